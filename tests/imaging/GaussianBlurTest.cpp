// Gaussian blur: whole pictures against a plain reference written here from the formulas,
// the run walk against the direct sum, threads against one thread, and the edge cases.
#include "imaging/GaussianBlur.h"
#include "imaging/GaussianKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <sstream>

namespace {

// ---- Plain reference: one pixel, one channel, one line at a time, in doubles and ints ----

using TChannels = std::array<int, 4>; // b, g, r, a

// Row-major picture of unpacked channels; At maps (x, y) to index y * W + x with no bounds check.
struct TRefImage {
    int W = 0, H = 0;
    std::vector<TChannels> Px;
    TChannels& At(int x, int y) { return Px[std::size_t(y * W + x)]; }
};

// Unpacks each pixel as b, g, r, a from the low byte up; y outer and x inner make the push order
// match At's indexing.
TRefImage ToRef(const TBitmap32& bmp)
{
    TRefImage r{bmp.Width(), bmp.Height(), {}};
    for (int y = 0; y < r.H; ++y)
        for (int x = 0; x < r.W; ++x) {
            const TColor32 c = bmp.Pixel(x, y);
            r.Px.push_back(
                {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), int(c >> 24)});
        }
    return r;
}

// Picks sigma so the Gaussian falls to 1/255 at |radius| + 1, solving exp(-r^2 / (2 sigma^2)) =
// 1/255. For radius 5, r = 6 and sigma = 6 / sqrt(2 ln 255), about 1.80, the value
// GaussSigmaForRadius is checked against below.
double RefSigma(double radius)
{
    const double r = std::fabs(radius) + 1.0;
    return std::sqrt(-(r * r) / (2.0 * std::log(1.0 / 255.0)));
}

// Direct convolution with integer weights, each output summed over the whole kernel with no
// shortcuts.
std::vector<int> RefRle(const std::vector<int>& s, double sigma)
{
    const int n = int(s.size());
    const double two = 2.0 * sigma * sigma;
    // Half-width where a weight reaches 1/255; for a sigma from RefSigma this is |radius| + 1
    // rounded up, give or take floating rounding.
    const int length = int(std::ceil(std::sqrt(-two * std::log(1.0 / 255.0))));
    std::vector<int> w(static_cast<std::size_t>(2 * length + 1));
    long long total = 0;
    for (int k = -length; k <= length; ++k) {
        // The centre weight is fixed at 255; the others are exp(...) * 255 truncated, so the tails
        // can be 0 or 1.
        w[std::size_t(k + length)] = k == 0 ? 255 : int(std::exp(-(k * k) / two) * 255.0);
        total += w[std::size_t(k + length)];
    }
    std::vector<int> out(static_cast<std::size_t>(n));
    for (int x = 0; x < n; ++x) {
        // Starting from total / 2 makes the later division round to nearest instead of down.
        long long sum = total / 2;
        for (int k = -length; k <= length; ++k)
            sum += w[std::size_t(k + length)] * s[std::size_t(std::clamp(x + k, 0, n - 1))];
        out[std::size_t(x)] = int(std::min<long long>(255, sum / total));
    }
    return out;
}

// Recursive (IIR) Gaussian approximation: a causal filter vp runs forwards and an anti-causal vm
// runs backwards, each with four taps, and the two are added.
std::vector<int> RefIir(const std::vector<int>& s, double sd)
{
    const double pi = 3.14159265358979323846;
    const double div = std::sqrt(2 * pi) * sd;
    const double x0 = -1.783 / sd, x1 = -1.723 / sd, x2 = 0.6318 / sd, x3 = 1.997 / sd;
    const double x4 = 1.6803 / div, x5 = 3.735 / div, x6 = -0.6803 / div, x7 = -0.2598 / div;
    // np/dp are the forward numerator and denominator taps, nm/dm the backward ones, and bdp/bdm
    // the edge corrections.
    double np[5], dp[5], nm[5], dm[5], bdp[5], bdm[5];
    np[0] = x4 + x6;
    np[1] = (std::exp(x1) * (x7 * std::sin(x3) - (x6 + 2 * x4) * std::cos(x3)) +
             std::exp(x0) * (x5 * std::sin(x2) - (2 * x6 + x4) * std::cos(x2)));
    np[2] = (2 * std::exp(x0 + x1) *
                 ((x4 + x6) * std::cos(x3) * std::cos(x2) - x5 * std::cos(x3) * std::sin(x2) -
                  x7 * std::cos(x2) * std::sin(x3)) +
             x6 * std::exp(2 * x0) + x4 * std::exp(2 * x1));
    np[3] = (std::exp(x1 + 2 * x0) * (x7 * std::sin(x3) - x6 * std::cos(x3)) +
             std::exp(x0 + 2 * x1) * (x5 * std::sin(x2) - x4 * std::cos(x2)));
    np[4] = 0.0;
    dp[0] = 0.0;
    dp[1] = -2 * std::exp(x1) * std::cos(x3) - 2 * std::exp(x0) * std::cos(x2);
    dp[2] =
        4 * std::cos(x3) * std::cos(x2) * std::exp(x0 + x1) + std::exp(2 * x1) + std::exp(2 * x0);
    dp[3] = -2 * std::cos(x2) * std::exp(x0 + 2 * x1) - 2 * std::cos(x3) * std::exp(x1 + 2 * x0);
    dp[4] = std::exp(2 * x0 + 2 * x1);
    double sumNp = 0, sumNm = 0, sumD = 0;
    for (int i = 0; i <= 4; ++i) {
        dm[i] = dp[i];
        // Backward numerator taps come from the forward ones as np[i] - dp[i] * np[0], with no tap
        // at 0.
        nm[i] = i == 0 ? 0.0 : np[i] - dp[i] * np[0];
        sumNp += np[i];
        sumNm += nm[i];
        sumD += dp[i];
    }
    // For a constant input v extended forever, each filter settles at v * sumN / (1 + sumD);
    // scaling dp by that factor lets the missing history past an edge be treated as the edge
    // sample repeated.
    for (int i = 0; i <= 4; ++i) {
        bdp[i] = dp[i] * (sumNp / (1.0 + sumD));
        bdm[i] = dm[i] * (sumNm / (1.0 + sumD));
    }

    const int n = int(s.size());
    std::vector<double> vp(std::size_t(n), 0.0), vm(std::size_t(n), 0.0);
    // Edge samples that stand in for everything before the start and after the end; the line needs
    // at least one sample.
    const double p = s.front(), m = s.back();
    for (int x = 0; x < n; ++x) {
        // Both passes advance in one loop, x forwards and b = n - 1 - x backwards; only the first
        // four steps have fewer than four real neighbours.
        const int terms = std::min(x, 4);
        const int b = n - 1 - x;
        int i = 0;
        for (; i <= terms; ++i) {
            vp[std::size_t(x)] += np[i] * s[std::size_t(x - i)] - dp[i] * vp[std::size_t(x - i)];
            vm[std::size_t(b)] += nm[i] * s[std::size_t(b + i)] - dm[i] * vm[std::size_t(b + i)];
        }
        // Taps that would reach past the edge use the edge sample with its correction instead of
        // unknown outputs.
        for (int j = i; j <= 4; ++j) {
            vp[std::size_t(x)] += (np[j] - bdp[j]) * p;
            vm[std::size_t(b)] += (nm[j] - bdm[j]) * m;
        }
    }
    std::vector<int> out(static_cast<std::size_t>(n));
    // The two passes are summed, clamped to 0..255 and rounded to nearest.
    for (int x = 0; x < n; ++x)
        out[std::size_t(x)] =
            int(std::nearbyint(std::clamp(vp[std::size_t(x)] + vm[std::size_t(x)], 0.0, 255.0)));
    return out;
}

// One pass over every row or every column: premultiply by alpha, blur each of the four channels
// (alpha too) along the line, then divide back. For example, 200 at alpha 128 premultiplies to
// floor(100.39 + 0.5) = 100.
void RefPass(TRefImage& img, bool vertical, double radius, bool iir)
{
    const double sigma = RefSigma(radius);
    for (TChannels& c : img.Px)
        for (int k = 0; k < 3; ++k)
            c[k] = int(std::floor(c[k] * c[3] / 255.0 + 0.5)); // never a tie
    // A vertical pass walks one line per column, each line img.H samples long.
    const int lines = vertical ? img.W : img.H, count = vertical ? img.H : img.W;
    for (int line = 0; line < lines; ++line)
        for (int ch = 0; ch < 4; ++ch) {
            std::vector<int> s(static_cast<std::size_t>(count));
            for (int p = 0; p < count; ++p)
                s[std::size_t(p)] = (vertical ? img.At(line, p) : img.At(p, line))[ch];
            // The line is copied out whole before writing back, so blurred samples never feed the
            // rest of the same line.
            const std::vector<int> out = iir ? RefIir(s, sigma) : RefRle(s, sigma);
            for (int p = 0; p < count; ++p)
                (vertical ? img.At(line, p) : img.At(p, line))[ch] = out[std::size_t(p)];
        }
    // Alpha 255 needs no division, and alpha 0 keeps its premultiplied values because there is
    // nothing to divide by.
    for (TChannels& c : img.Px)
        if (c[3] > 0 && c[3] < 255)
            for (int k = 0; k < 3; ++k)
                c[k] = std::min(255, int(std::nearbyint(c[k] * 255.0 / c[3])));
}

// Vertical pass first, then horizontal; a radius of zero or less skips its pass. The recursive
// filter is used only when both radii exceed 1, so the vertical-only case (0, 3) with gbmBlurIIR
// runs run-length in both directions.
TRefImage RefBlur(TRefImage img, double horizontal, double vertical, TgmBlurMethod method)
{
    const bool iir = method == gbmBlurIIR && horizontal > 1 && vertical > 1;
    if (vertical > 0) RefPass(img, true, vertical, iir);
    if (horizontal > 0) RefPass(img, false, horizontal, iir);
    return img;
}

// ---- Pictures and comparison ----

// Flat areas (which the run walk handles), noise, soft and hard alpha, transparent pixels.
TBitmap32 MixedPicture(int w, int h, unsigned seed)
{
    // A fixed seed makes the picture the same on every run, so the reference and the filter see
    // identical input.
    TBitmap32 bmp(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TColor32 c;
            // Top third: one flat opaque colour, the long runs the run walk is meant for.
            if (y < h / 3)
                c = 0xFF2080E0u;
            else if (x < w / 4)
                c = (x + y) % 5 == 0 ? 0x00FF0000u : 0x80C03010u;
            else
                c = rng() | (y % 4 == 0 ? 0xFF000000u : 0u);
            // Rest: random colour and alpha, with every fourth row forced opaque.
            bmp.SetPixel(x, y, c);
        }
    return bmp;
}

// Empty string means an exact match; otherwise lists up to five differing pixels, with the
// reference rebuilt from its b, g, r, a channels.
std::string FirstMismatches(const TBitmap32& got, const TRefImage& want)
{
    std::ostringstream out;
    int shown = 0;
    for (int y = 0; y < want.H && shown < 5; ++y)
        for (int x = 0; x < want.W && shown < 5; ++x) {
            const TChannels& w = want.Px[std::size_t(y * want.W + x)];
            // Channels are passed back as r, g, b, a from indexes 2, 1, 0 and 3.
            const TColor32 wc =
                Color32(unsigned(w[2]), unsigned(w[1]), unsigned(w[0]), unsigned(w[3]));
            if (got.Pixel(x, y) != wc) {
                out << "(" << x << "," << y << ") got " << std::hex << got.Pixel(x, y)
                    << " expected " << wc << std::dec << "; ";
                ++shown;
            }
        }
    return out.str();
}

struct TBlurCase {
    const char* Name;
    int W, H;
    double Horizontal, Vertical;
    TgmBlurMethod Method;
};

// Each case blurs the same kind of picture with the real filter and with the reference, and
// compares every pixel exactly.
TEST(GaussianBlurTest, MatchesThePlainReference)
{
    const TBlurCase cases[] = {
        {"run-length 5", 19, 13, 5, 5, gbmBlurRLE},
        {"recursive 5", 19, 13, 5, 5, gbmBlurIIR},
        {"run-length 2/7", 21, 18, 2, 7, gbmBlurRLE},
        {"recursive 2.5/1.5", 21, 18, 2.5, 1.5, gbmBlurIIR},
        {"recursive small radius uses run-length", 12, 9, 0.8, 3, gbmBlurIIR},
        {"vertical only", 17, 11, 0, 3, gbmBlurIIR},
        {"horizontal only", 17, 11, 4, 0, gbmBlurRLE},
        {"negative vertical radius skips its pass", 9, 9, 3, -3, gbmBlurRLE},
        {"recursive on a short picture", 6, 3, 3, 3, gbmBlurIIR},
        {"wide kernel on a tiny picture", 4, 5, 30, 30, gbmBlurRLE},
        // Whole blocks of lines and a partial one, runs of opaque pixels broken by translucent
        // ones at every position.
        {"recursive on blocks of lines", 67, 41, 3.5, 6, gbmBlurIIR},
        {"run-length on blocks of lines", 67, 41, 3.5, 6, gbmBlurRLE},
    };
    for (const TBlurCase& bc : cases) {
        TBitmap32 bmp = MixedPicture(bc.W, bc.H, 42);
        // The reference is taken from the picture before Execute blurs bmp in place.
        const TRefImage want = RefBlur(ToRef(bmp), bc.Horizontal, bc.Vertical, bc.Method);
        TgmGimpGaussianBlur blur;
        blur.SetHorizontal(bc.Horizontal);
        blur.SetVertical(bc.Vertical);
        blur.SetBlurMethod(bc.Method);
        blur.Execute(bmp);
        EXPECT_EQ(FirstMismatches(bmp, want), "") << bc.Name;
    }
}

// A flat picture must stay flat for every method, radius and shape, including one-pixel and
// one-line pictures.
TEST(GaussianBlurTest, UniformPicturesStayUniform)
{
    for (TgmBlurMethod method : {gbmBlurRLE, gbmBlurIIR})
        for (TColor32 colour : {0xFF000000u, 0xFFFFFFFFu, 0xFF3A7BC4u, 0x803A7BC4u})
            for (auto [w, h] :
                 {std::pair{1, 1}, std::pair{1, 40}, std::pair{40, 1}, std::pair{33, 17}})
                for (double r : {1.5, 5.0, 20.0}) {
                    TBitmap32 bmp(w, h, colour);
                    TgmGimpGaussianBlur blur;
                    blur.SetBlurMethod(method);
                    blur.SetHorizontal(r);
                    blur.SetVertical(r);
                    blur.Execute(bmp);
                    const TColor32 first = bmp.Pixel(0, 0);
                    for (int i = 0; i < w * h; ++i)
                        ASSERT_EQ(bmp.Bits()[i], first) << method << " " << r;
                    // Opaque colours come back exactly; half-transparent ones within the
                    // premultiply round trip.
                    if ((colour >> 24) == 255) {
                        // Opaque colours must come back exactly.
                        ASSERT_EQ(first, colour) << method << " " << r << " " << w << "x" << h;
                    } else {
                        // For half alpha only alpha is checked, because premultiplying and
                        // dividing back can shift the colour channels.
                        ASSERT_EQ(first >> 24, colour >> 24);
                    }
                }
}

// With premultiplied blurring, transparent red adds nothing, and blurred blue and alpha come from
// the same 255/0 pattern, so any pixel that gains alpha divides back to pure blue.
TEST(GaussianBlurTest, TransparentColourDoesNotBleed)
{
    for (TgmBlurMethod method : {gbmBlurRLE, gbmBlurIIR}) {
        // Opaque blue on the left, fully transparent red on the right.
        TBitmap32 bmp(30, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 30; ++x)
                bmp.SetPixel(x, y, x < 15 ? 0xFF0000FFu : 0x00FF0000u);
        TgmGimpGaussianBlur blur;
        blur.SetBlurMethod(method);
        blur.SetHorizontal(4);
        blur.SetVertical(4);
        blur.Execute(bmp);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 30; ++x) {
                const TColor32 c = bmp.Pixel(x, y);
                ASSERT_EQ(RedComponent(c), 0) << method << " " << x << "," << y;
                if (AlphaComponent(c) > 0) {
                    ASSERT_EQ(BlueComponent(c), 255) << method << " " << x << "," << y;
                }
            }
        // Far inside the blue half stays opaque, while the seam at x = 15 gets a partial alpha.
        EXPECT_EQ(AlphaComponent(bmp.Pixel(0, 5)), 255);
        EXPECT_GT(AlphaComponent(bmp.Pixel(15, 5)), 0);
        EXPECT_LT(AlphaComponent(bmp.Pixel(15, 5)), 255);

        // An all-transparent picture keeps alpha 0 everywhere, whatever its colour bytes.
        TBitmap32 clear(20, 20, 0x00FFFFFFu);
        blur.Execute(clear);
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ(AlphaComponent(clear.Bits()[i]), 0) << method;
    }
}

TEST(GaussianBlurTest, RadiusZeroAndOnePixelWidePictures)
{
    // With both radii 0 the picture must come back unchanged.
    const TBitmap32 original = MixedPicture(16, 16, 3);
    TBitmap32 bmp = original;
    TgmGimpGaussianBlur blur;
    blur.SetHorizontal(0);
    blur.SetVertical(0);
    blur.Execute(bmp);
    EXPECT_TRUE(std::equal(bmp.Bits(), bmp.Bits() + 256, original.Bits()));

    // A one-pixel-wide opaque column: the horizontal pass sees only replicated samples.
    for (TgmBlurMethod method : {gbmBlurRLE, gbmBlurIIR}) {
        TBitmap32 column(1, 30);
        for (int y = 0; y < 30; ++y)
            column.SetPixel(0, y, 0xFF000000u | (y * 0x00080402u));
        TBitmap32 both = column, verticalOnly = column;
        blur.SetBlurMethod(method);
        blur.SetVertical(4);
        blur.SetHorizontal(4);
        blur.Execute(both);
        blur.SetHorizontal(0);
        blur.Execute(verticalOnly);
        // Blurring a one-sample line with repeated edges gives the sample back, so adding the
        // horizontal pass changes nothing.
        EXPECT_TRUE(std::equal(both.Bits(), both.Bits() + 30, verticalOnly.Bits())) << method;
        // The vertical pass still smooths the gradient, so the column must change.
        EXPECT_FALSE(std::equal(both.Bits(), both.Bits() + 30, column.Bits())) << method;
    }
}

// Splitting the work across any thread count, including more threads than lines, must give
// byte-identical output.
TEST(GaussianBlurTest, ThreadsGiveTheSameResultAsOneThread)
{
    const TBitmap32 original = MixedPicture(61, 47, 8);
    for (TgmBlurMethod method : {gbmBlurRLE, gbmBlurIIR}) {
        TgmGimpGaussianBlur blur;
        blur.SetBlurMethod(method);
        blur.SetHorizontal(3.5);
        blur.SetVertical(6);
        blur.SetThreadCount(1);
        TBitmap32 single = original;
        blur.Execute(single);
        // The blur object is reused, so each thread count changes only the thread setting.
        for (int threads : {2, 3, 5, 64}) {
            TBitmap32 many = original;
            blur.SetThreadCount(threads);
            blur.Execute(many);
            ASSERT_TRUE(std::equal(many.Bits(), many.Bits() + 61 * 47, single.Bits()))
                << method << " " << threads;
        }
    }
}

TEST(GaussianBlurTest, HostileRadiiFinish)
{
    const TBitmap32 original = MixedPicture(8, 8, 5);
    // NaN and both infinities must leave the picture unchanged; 1e12 only has to finish.
    for (double r : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e12}) {
        TBitmap32 bmp = original;
        TgmGimpGaussianBlur blur;
        blur.SetHorizontal(r);
        blur.SetVertical(r);
        blur.Execute(bmp);
        // !(r > 0) catches NaN and -inf, and isinf catches +inf.
        if (!(r > 0) || std::isinf(r)) {
            EXPECT_TRUE(std::equal(bmp.Bits(), bmp.Bits() + 64, original.Bits())) << r;
        }
    }
    // An empty bitmap must stay empty and not fail.
    TBitmap32 empty;
    TgmGimpGaussianBlur().Execute(empty);
    EXPECT_TRUE(empty.Empty());
}

// ---- The line filters ----

TEST(GaussianKernelTest, RunWalkEqualsDirectSum)
{
    // Five line kinds: 0 new random every sample, 1 changes about one time in nine, 2 steps every
    // 40 samples, 3 half 0 and half 255, 4 one constant value.
    std::mt19937 rng(13);
    TGaussRleWork work;
    for (double radius : {0.5, 1.0, 3.0, 7.5, 25.0})
        for (int lineKind = 0; lineKind < 5; ++lineKind)
            for (int count : {1, 2, 5, 64, 301}) {
                std::vector<std::uint8_t> line(static_cast<std::size_t>(count));
                int value = int(rng() % 256);
                for (int i = 0; i < count; ++i) {
                    if (lineKind == 0 || (lineKind == 1 && rng() % 9 == 0) ||
                        (lineKind == 2 && i % 40 == 0))
                        value = int(rng() % 256);
                    if (lineKind == 3) value = i < count / 2 ? 0 : 255;
                    line[std::size_t(i)] = std::uint8_t(value);
                }
                // One curve per radius is shared by the three line filters, so any difference
                // comes from how they walk the line.
                const TGaussRleCurve curve = MakeGaussRleCurve(GaussSigmaForRadius(radius));
                std::vector<std::uint8_t> direct(line.size()), runs(line.size()),
                    picked(line.size());
                // The run walk and the filter that picks between the two must match the direct sum
                // byte for byte.
                BlurLineRleDirect(line.data(), count, direct.data(), curve, work);
                BlurLineRleRuns(line.data(), count, runs.data(), curve, work);
                BlurLineRle(line.data(), count, picked.data(), curve, work);
                ASSERT_EQ(direct, runs) << radius << " " << lineKind << " " << count;
                ASSERT_EQ(direct, picked) << radius << " " << lineKind << " " << count;
            }
}

// The curve is 2 * Length + 1 weights with 255 at the centre, and Total must equal their sum.
TEST(GaussianKernelTest, CurveAndItsDivision)
{
    const TGaussRleCurve c = MakeGaussRleCurve(GaussSigmaForRadius(5));
    EXPECT_NEAR(GaussSigmaForRadius(5), 6.0 / std::sqrt(2.0 * std::log(255.0)), 1e-12);
    ASSERT_EQ(int(c.Curve.size()), 2 * c.Length + 1);
    EXPECT_EQ(c.Curve[std::size_t(c.Length)], 255);
    int total = 0;
    for (int w : c.Curve)
        total += w;
    EXPECT_EQ(c.Total, total);
    const pixelmath::TExactDivider div(std::uint32_t(c.Total));
    // Every numerator up to 256 * Total is checked, above 255 * Total + Total / 2, the largest
    // rounded sum the reference can form.
    for (std::uint32_t n = 0; n <= 256u * std::uint32_t(c.Total); ++n)
        ASSERT_EQ(div.Divide(n), n / std::uint32_t(c.Total)) << n;
}

// Twelve lines are interleaved so sample x of lane l sits at x * lanes + l; each lane must match
// the same line blurred alone and RefIir.
TEST(GaussianKernelTest, InterleavedLanesEqualSingleLines)
{
    std::mt19937 rng(17);
    std::vector<double> work;
    const TGaussIirCoefficients k = MakeGaussIirCoefficients(GaussSigmaForRadius(4));
    for (int count : {1, 2, 4, 5, 9, 100}) {
        const int lanes = 12;
        std::vector<std::uint8_t> block(static_cast<std::size_t>(count * lanes)), out(block.size());
        for (auto& v : block)
            v = std::uint8_t(rng() % 256);
        BlurLanesIir(block.data(), count, lanes, out.data(), k, work);
        for (int l = 0; l < lanes; ++l) {
            std::vector<std::uint8_t> line(static_cast<std::size_t>(count)),
                single(static_cast<std::size_t>(count));
            for (int x = 0; x < count; ++x)
                line[std::size_t(x)] = block[std::size_t(x * lanes + l)];
            BlurLanesIir(line.data(), count, 1, single.data(), k, work);
            std::vector<int> s(line.begin(), line.end());
            const std::vector<int> ref = RefIir(s, GaussSigmaForRadius(4));
            for (int x = 0; x < count; ++x) {
                ASSERT_EQ(out[std::size_t(x * lanes + l)], single[std::size_t(x)]) << count;
                ASSERT_EQ(int(single[std::size_t(x)]), ref[std::size_t(x)]) << count << " " << x;
            }
        }
    }
}

// Each vector form must give the same bytes as the plain form for every lane and sample count, on
// forms the machine supports.
TEST(GaussianKernelTest, EveryRegisterFormGivesThePlainBytes)
{
    // Lane counts that fill whole registers of each form and leave every possible remainder;
    // lines shorter than, equal to and longer than the four-sample start.
    const int laneCounts[] = {1, 2, 3, 4, 5, 7, 8, 12, 16, 17, 24, 31, 64, 70};
    const int sampleCounts[] = {1, 2, 3, 4, 5, 6, 9, 100, 777};
    std::mt19937 rng(23);
    std::vector<double> work;
    for (double radius : {1.5, 5.0, 40.0}) {
        const TGaussIirCoefficients k = MakeGaussIirCoefficients(GaussSigmaForRadius(radius));
        for (int lanes : laneCounts)
            for (int count : sampleCounts) {
                // Noise, flat runs and the extremes, which the clamping meets.
                std::vector<std::uint8_t> block(std::size_t(count) * std::size_t(lanes));
                for (std::size_t i = 0; i < block.size(); ++i) {
                    // Kind 3 repeats the previous byte, making flat runs among noise and the 0 and
                    // 255 extremes.
                    const unsigned kind = rng() % 4;
                    block[i] = kind == 0   ? std::uint8_t(rng())
                               : kind == 1 ? 255
                               : kind == 2 ? 0
                                           : (i == 0 ? 128 : block[i - 1]);
                }
                std::vector<std::uint8_t> plain(block.size()), other(block.size());
                BlurLanesIirAs(TIirLanesForm::Plain, block.data(), count, lanes, plain.data(), k,
                               work);
                for (TIirLanesForm form :
                     {TIirLanesForm::Sse2, TIirLanesForm::Avx2, TIirLanesForm::Avx512}) {
                    // Forms this processor lacks are skipped instead of failing.
                    if (!IirLanesFormAvailable(form)) continue;
                    // Prefilling with 0x5A makes any byte a form fails to write show up as a
                    // mismatch.
                    std::fill(other.begin(), other.end(), std::uint8_t(0x5A));
                    BlurLanesIirAs(form, block.data(), count, lanes, other.data(), k, work);
                    ASSERT_EQ(other, plain) << "form " << int(form) << " radius " << radius
                                            << " lanes " << lanes << " count " << count;
                }
            }
    }
}

} // namespace
