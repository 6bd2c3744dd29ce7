#pragma once
// Deterministic value noise for the generated media: the same seed always gives the same
// pictures, so every build ships identical files.
#include <cmath>
#include <cstdint>

namespace media {

inline std::uint32_t HashInts(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= std::uint32_t(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= std::uint32_t(y) * 0xC2B2AE3Du;
    h *= 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x165667B1u;
    h ^= h >> 13;
    return h;
}

// Uniform value in [0, 1) for a lattice point.
inline double LatticeValue(int x, int y, std::uint32_t seed)
{
    return double(HashInts(x, y, seed) & 0xFFFFFFu) / double(0x1000000);
}

inline double SmoothStep(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

// Smoothly interpolated lattice noise in [0, 1). With a period > 0 the lattice wraps, which
// makes seamless tiles.
inline double ValueNoise(double x, double y, std::uint32_t seed, int period = 0)
{
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = SmoothStep(x - x0);
    const double fy = SmoothStep(y - y0);
    auto at = [&](int ix, int iy) {
        if (period > 0) {
            ix = ((ix % period) + period) % period;
            iy = ((iy % period) + period) % period;
        }
        return LatticeValue(ix, iy, seed);
    };
    const double a = at(x0, y0), b = at(x0 + 1, y0);
    const double c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    const double top = a + (b - a) * fx;
    const double bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

// Fractal sum of octaves, normalised to [0, 1). period applies to the first octave and doubles
// with each further one, so tiles stay seamless.
inline double Fbm(double x, double y, std::uint32_t seed, int octaves, int period = 0)
{
    double sum = 0.0, amplitude = 1.0, norm = 0.0, frequency = 1.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * ValueNoise(x * frequency, y * frequency, seed + std::uint32_t(i) * 101u,
                                      period > 0 ? period * int(frequency) : 0);
        norm += amplitude;
        amplitude *= 0.5;
        frequency *= 2.0;
    }
    return sum / norm;
}

inline double Clamp01(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

inline double Mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace media
