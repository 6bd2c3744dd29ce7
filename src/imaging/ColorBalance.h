#pragma once
// TGimpColorBalance: cyan-red, magenta-green and yellow-blue balance per tonal range, applied
// through three 256-entry lookup tables, optionally keeping each pixel's lightness.
#include "kit/Bitmap32.h"

#include <array>
#include <cstdint>

enum TTransferMode { tmShadows = 0, tmMidtones = 1, tmHighlights = 2 };

// The six shared transfer curves, indexed by input value.
struct TColorBalanceCurves {
    std::array<double, 256> HighlightsAdd, HighlightsSub;
    std::array<double, 256> MidtonesAdd, MidtonesSub;
    std::array<double, 256> ShadowsAdd, ShadowsSub;
};
const TColorBalanceCurves& ColorBalanceCurves();

class TGimpColorBalance {
public:
    using TLookup = std::array<std::uint8_t, 256>;

    TGimpColorBalance();

    // Copies the pixels to process.
    void SetSourceBitmap(const TBitmap32& bitmap) { FSourceBitmap = bitmap; }
    const TBitmap32& SourceBitmap() const { return FSourceBitmap; }

    bool PreserveLuminosity() const { return FPreserveLuminosity; }
    void SetPreserveLuminosity(bool on) { FPreserveLuminosity = on; }
    TTransferMode TransferMode() const { return FTransferMode; }
    void SetTransferMode(TTransferMode mode);

    // Amounts (panel range -100..100) of the current transfer mode's range; a changed amount
    // rebuilds the lookup tables.
    int CyanRed() const { return FCyanRed[FTransferMode]; }
    void SetCyanRed(int amount) { SetAmount(FCyanRed, amount); }
    int MagentaGreen() const { return FMagentaGreen[FTransferMode]; }
    void SetMagentaGreen(int amount) { SetAmount(FMagentaGreen, amount); }
    int YellowBlue() const { return FYellowBlue[FTransferMode]; }
    void SetYellowBlue(int amount) { SetAmount(FYellowBlue, amount); }

    const TLookup& RedLookup() const { return FRedLookup; }
    const TLookup& GreenLookup() const { return FGreenLookup; }
    const TLookup& BlueLookup() const { return FBlueLookup; }

    // Writes the balanced source pixels into dest, resized to the source size when it differs.
    // Alpha comes from dest's own pixel (normally the same picture as the source); a dest that
    // had to be resized has no pixels of its own and takes the source's alpha.
    void Execute(TBitmap32& dest) const;

private:
    using TAmounts = std::array<int, 3>;
    void SetAmount(TAmounts& amounts, int amount);
    void RebuildLookups();

    TBitmap32 FSourceBitmap;
    TAmounts FCyanRed{};
    TAmounts FMagentaGreen{};
    TAmounts FYellowBlue{};
    TLookup FRedLookup{};
    TLookup FGreenLookup{};
    TLookup FBlueLookup{};
    bool FPreserveLuminosity = true;
    TTransferMode FTransferMode = tmMidtones;
};

namespace balancerule {
// The table of one channel pair from its three range amounts (shadows, midtones, highlights).
TGimpColorBalance::TLookup BuildLookup(int shadows, int midtones, int highlights);
// One pixel: the looked-up colour, with the source pixel's lightness when preserving it.
TColor32 BalancePixel(TColor32 source, const TGimpColorBalance::TLookup& red,
                      const TGimpColorBalance::TLookup& green,
                      const TGimpColorBalance::TLookup& blue, bool preserveLuminosity,
                      unsigned alpha);
} // namespace balancerule
