// Smoothing the edge of cut-out pixels. The staircase of a slanted selection edge becomes a
// ramp of alphas in which what stays behind (Z) and what is cut out (F) add up to full
// opacity. Only outer corners of the selection's rectangles are treated; from each, runs are
// traced along the edge inside the selection and along the background outside it.
#include "shapes/ImgSelection.h"

#include <algorithm>
#include <optional>

namespace {

struct TDir {
    int DX;
    int DY;
};
constexpr TDir kLeft{-1, 0}, kRight{1, 0}, kUp{0, -1}, kDown{0, 1};

// One line of the run table for an outer corner (Z mask 3, 6, 9 or 12).
struct TCornerRuns {
    // Mask bits from Mask: 1 left, 2 up, 4 right, 8 down, each set where that neighbour has
    // nonzero Z alpha. A and B are the inner runs and C and D the outer runs; each Masks pair
    // lists the neighbour masks that let a run continue.
    int Mask;
    TDir ADir;
    int AMasks[2];
    TDir CDir;
    int CMasks[2];
    TDir BDir;
    int BMasks[2];
    TDir DDir;
    int DMasks[2];
    int StraightH; // the Z mask of a straight horizontal edge
    int StraightV;
};
// Mask 3 has background to the left and above. So the inner runs go right (A) and down (B) through
// selected pixels, and the outer runs go left (C) and up (D) through background.
constexpr TCornerRuns kCorners[] = {
    {3, kRight, {2, 6}, kLeft, {8, 12}, kDown, {1, 9}, kUp, {4, 12}, 2, 1},
    {6, kLeft, {2, 3}, kRight, {8, 9}, kDown, {4, 12}, kUp, {1, 9}, 2, 4},
    {9, kRight, {8, 12}, kLeft, {2, 6}, kUp, {1, 3}, kDown, {4, 6}, 8, 1},
    {12, kLeft, {8, 9}, kRight, {2, 3}, kUp, {4, 6}, kDown, {1, 3}, 8, 4},
};

class TEdgeSmoother {
public:
    // Alphas are copied into ZA and FA, and ramps write there. Mask keeps reading Z's unchanged
    // pixels, so every corner sees the original staircase until WriteBack.
    TEdgeSmoother(TBitmap32& z, TBitmap32& f)
        : Z(z), F(f), W(z.Width()), H(z.Height()), ZA(std::size_t(W) * H), FA(ZA.size()),
          ZC(ZA.size()), FC(ZA.size())
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                ZA[Index(x, y)] = int(z.Pixel(x, y) >> 24);
                FA[Index(x, y)] = int(f.Pixel(x, y) >> 24);
            }
    }

    void Corner(int x, int y)
    {
        // Only a selected pixel (Z alpha 0) can be a corner.
        if (ZA[Index(x, y)] > 0) return;
        const int n = Mask(Z, x, y);
        const TCornerRuns* c = nullptr;
        for (const TCornerRuns& k : kCorners)
            if (k.Mask == n) c = &k;
        if (!c) return;
        int lastMask = n;
        const std::vector<TPoint> a = Inner(x, y, c->ADir, c->AMasks, lastMask);
        const int lastA = lastMask;
        const std::vector<TPoint> b = Inner(x, y, c->BDir, c->BMasks, lastMask);
        const int lastB = lastMask;
        const std::vector<TPoint> cRun =
            Outer(x + c->CDir.DX, y + c->CDir.DY, c->CDir, c->CMasks, int(a.size()) / 4 + 1);
        const std::vector<TPoint> dRun =
            Outer(x + c->DDir.DX, y + c->DDir.DY, c->DDir, c->DMasks, int(b.size()) / 4 + 1);
        // The corner's mask says both background neighbours lie inside the box.
        const TColor32 cH = Z.Pixel(x + c->CDir.DX, y + c->CDir.DY);
        const TColor32 cV = Z.Pixel(x + c->DDir.DX, y + c->DDir.DY);
        const TColor32 cP = F.Pixel(x, y);
        // A single-pixel horizontal run beside a longer vertical one is a vertical step, so only
        // the vertical ramp is drawn, and the reverse. When both lengths are 1, or both exceed 1,
        // both ramps are drawn.
        const bool horizontal = !(a.size() == 1 && b.size() > 1);
        const bool vertical = !(a.size() > 1 && b.size() == 1);
        // The run counts as straight when it ended on a pixel with the edge's plain straight mask.
        if (horizontal) Ramp(a, cRun, lastA == c->StraightH, cH, cP);
        if (vertical) Ramp(b, dRun, lastB == c->StraightV, cV, cP);
    }

    void WriteBack()
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::size_t i = Index(x, y);
                // Pixels without a colour override keep their own colour; every pixel gets its
                // ramped alpha.
                const TColor32 z = ZC[i] ? *ZC[i] : Z.Pixel(x, y);
                const TColor32 f = FC[i] ? *FC[i] : F.Pixel(x, y);
                Z.SetPixel(x, y, (z & 0xFFFFFFu) | TColor32(ZA[i]) << 24);
                F.SetPixel(x, y, (f & 0xFFFFFFu) | TColor32(FA[i]) << 24);
            }
    }

    // A selected pixel with background on three sides takes their mean at half alpha.
    void Notch(int x, int y)
    {
        if ((Z.Pixel(x, y) >> 24) != 0) return;
        const int n = Mask(Z, x, y);
        // These are the masks with three neighbours set.
        if (n != 7 && n != 11 && n != 13 && n != 14) return;
        unsigned sum[3] = {0, 0, 0};
        unsigned alpha = 255;
        const TPoint around[4] = {{x - 1, y}, {x, y - 1}, {x + 1, y}, {x, y + 1}};
        for (int k = 0; k < 4; ++k) {
            if (!(n & (1 << k))) continue;
            const TColor32 c = Z.Pixel(around[k].X, around[k].Y);
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += (c >> (8 * ch)) & 0xFF;
            alpha = std::min(alpha, unsigned(c >> 24));
        }
        // Alpha is half the smallest neighbour alpha, and each channel is the sum divided by the
        // three neighbours. This runs after WriteBack, so it reads the smoothed Z.
        Z.SetPixel(x, y, (alpha / 2) << 24 | (sum[2] / 3) << 16 | (sum[1] / 3) << 8 | sum[0] / 3);
    }

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }

private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(W) + x; }

    int Mask(const TBitmap32& b, int x, int y) const
    {
        int m = 0;
        // Neighbours outside the box count as not background.
        if (Inside(x - 1, y) && (b.Pixel(x - 1, y) >> 24)) m |= 1;
        if (Inside(x, y - 1) && (b.Pixel(x, y - 1) >> 24)) m |= 2;
        if (Inside(x + 1, y) && (b.Pixel(x + 1, y) >> 24)) m |= 4;
        if (Inside(x, y + 1) && (b.Pixel(x, y + 1) >> 24)) m |= 8;
        return m;
    }

    // The corner and the selected pixels after it along the edge.
    std::vector<TPoint> Inner(int x, int y, TDir d, const int (&masks)[2], int& lastMask)
    {
        // lastMask ends as the mask of the run's last pixel. The run stops at background or at a
        // pixel whose mask is neither allowed value.
        std::vector<TPoint> run{{x, y}};
        lastMask = Mask(Z, x, y);
        for (int px = x + d.DX, py = y + d.DY; Inside(px, py); px += d.DX, py += d.DY) {
            const int m = Mask(Z, px, py);
            if ((Z.Pixel(px, py) >> 24) != 0 || (m != masks[0] && m != masks[1])) break;
            run.push_back({px, py});
            lastMask = m;
        }
        return run;
    }

    // Background pixels beside the corner, at most limit of them.
    std::vector<TPoint> Outer(int x, int y, TDir d, const int (&masks)[2], int limit)
    {
        std::vector<TPoint> run;
        for (int px = x, py = y; Inside(px, py) && int(run.size()) < limit;
             px += d.DX, py += d.DY) {
            // A background pixel continues the run only while its selected neighbours, read from
            // F, form an allowed mask.
            const int m = Mask(F, px, py);
            if ((Z.Pixel(px, py) >> 24) == 0 || (m != masks[0] && m != masks[1])) break;
            run.push_back({px, py});
        }
        return run;
    }

    void Ramp(const std::vector<TPoint>& inner, const std::vector<TPoint>& outer, bool straight,
              TColor32 behind, TColor32 cut)
    {
        int a = int(inner.size());
        if (a == 1) a = 2;
        else if ((a == 2 || a == 3) && straight) a = 4;
        // With inner 4 and outer 2: p = 4 and s = 55. Outer pixels, farthest first, get Z alphas
        // 200 and 145, and inner pixels get 90 and 35. F gets 255 minus each, so every pair sums
        // to full opacity.
        const int p = a / 2 + int(outer.size());
        const int s = 275 / (p + 1);
        int v = 255;
        for (auto it = outer.rbegin(); it != outer.rend(); ++it) {
            v -= s;
            const std::size_t i = Index(it->X, it->Y);
            ZA[i] = v;
            FA[i] = 255 - v;
            // Outer pixels show the cut colour in F, and inner pixels show the background colour
            // in Z, so both halves of the blend have colour.
            FC[i] = cut;
        }
        for (int k = 0; k < a / 2 && k < int(inner.size()); ++k) {
            v = std::max(v - s, 0);
            const std::size_t i = Index(inner[std::size_t(k)].X, inner[std::size_t(k)].Y);
            ZA[i] = v;
            FA[i] = 255 - v;
            ZC[i] = behind;
        }
    }

    TBitmap32& Z;
    TBitmap32& F;
    int W;
    int H;
    std::vector<int> ZA;
    std::vector<int> FA;
    std::vector<std::optional<TColor32>> ZC;
    std::vector<std::optional<TColor32>> FC;
};

} // namespace

void TImgSelection::AntiAliasing(TBitmap32& z, TBitmap32& f, int DX, int DY) const
{
    if (z.Empty() || z.Width() != f.Width() || z.Height() != f.Height()) return;
    TEdgeSmoother smoother(z, f);
    std::vector<TPoint> points;
    for (const TPoint& p : FAliasPoints)
        if (smoother.Inside(p.X - DX, p.Y - DY)) points.push_back({p.X - DX, p.Y - DY});
    if (points.empty()) return;
    // Every corner is ramped before WriteBack, and notches are filled only after it.
    for (const TPoint& p : points)
        smoother.Corner(p.X, p.Y);
    smoother.WriteBack();
    for (const TPoint& p : points)
        smoother.Notch(p.X, p.Y);
}
