#include "imaging/BlendModes.h"

#include "kit/ColorHsl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kShifts[3] = {0, 8, 16}; // blue, green, red bytes of a pixel

int Channel(TColor32 c, int k) { return int((c >> kShifts[k]) & 0xFF); }

TColor32 WithChannels(TColor32 alphaFrom, int b, int g, int r)
{
    return (alphaFrom & 0xFF000000u) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}

int LayerWeight(TColor32 F, TColor32 M) { return blendrule::Weight(F, std::min<TColor32>(M, 255)); }

// B = B + ((f - B) * c) shr 8 for each colour channel, f = rule(F, B) of that channel.
template <int (*Rule)(int, int)> void MixWithRule(TColor32 F, TColor32& B, TColor32 M)
{
    const int c = LayerWeight(F, M);
    if (c == 0) return;
    int out[3];
    for (int k = 0; k < 3; ++k) {
        const int b = Channel(B, k);
        out[k] = blendrule::Mix(Rule(Channel(F, k), b), b, c);
    }
    B = WithChannels(B, out[0], out[1], out[2]);
}

// Mixes the picture towards a whole target colour computed from F and B.
template <TColor32 (*Target)(TColor32, TColor32)>
void MixWithTarget(TColor32 F, TColor32& B, TColor32 M)
{
    const int c = LayerWeight(F, M);
    if (c == 0) return;
    const TColor32 t = Target(F, B);
    int out[3];
    for (int k = 0; k < 3; ++k)
        out[k] = blendrule::Mix(Channel(t, k), Channel(B, k), c);
    B = WithChannels(B, out[0], out[1], out[2]);
}

// Only one channel k is mixed, towards the layer's value.
template <int K> void MixOneChannel(TColor32 F, TColor32& B, TColor32 M)
{
    const int c = LayerWeight(F, M);
    if (c == 0) return;
    const int mixed = blendrule::Mix(Channel(F, K), Channel(B, K), c);
    B = (B & ~(TColor32(0xFF) << kShifts[K])) | (TColor32(mixed) << kShifts[K]);
}

// Target colour: the layer's hue with the picture's saturation and lightness.
TColor32 HueTarget(TColor32 F, TColor32 B)
{
    float fh, fs, fl, bh, bs, bl;
    RGBtoHSL(F, fh, fs, fl);
    RGBtoHSL(B, bh, bs, bl);
    return HSLtoRGB(fh, bs, bl);
}

// Target colour: the picture's hue and lightness with the layer's saturation.
TColor32 SaturationTarget(TColor32 F, TColor32 B)
{
    float fh, fs, fl, bh, bs, bl;
    RGBtoHSL(F, fh, fs, fl);
    RGBtoHSL(B, bh, bs, bl);
    return HSLtoRGB(bh, fs, bl);
}

// Target colour: the picture's hue and saturation with the layer's lightness.
TColor32 LightnessTarget(TColor32 F, TColor32 B)
{
    float fh, fs, fl, bh, bs, bl;
    RGBtoHSL(F, fh, fs, fl);
    RGBtoHSL(B, bh, bs, bl);
    return HSLtoRGB(bh, bs, fl);
}

} // namespace

namespace blendrule {

// f = F B shr 8
int Multiply(int F, int B) { return (F * B) >> 8; }
// f = 255 - ((255 - B)(255 - F) shr 8)
int Screen(int F, int B) { return 255 - (((255 - B) * (255 - F)) >> 8); }
// f = 255 - (255 - B)(255 - F) div 128 when B >= 128, else B F shr 7
int Overlay(int F, int B) { return B >= 128 ? 255 - (255 - B) * (255 - F) / 128 : (B * F) >> 7; }
// f = 255 when F = 255, else min(255, B^2 div (255 - F))
int Reflect(int F, int B) { return F == 255 ? 255 : std::min(255, B * B / (255 - F)); }
// m = B F shr 8, s = screen(F, B); f = m + ((s - m) B shr 8)
int SoftLight(int F, int B)
{
    const int m = (B * F) >> 8;
    const int s = Screen(F, B);
    return m + (((s - m) * B) >> 8);
}
// f = round(sqrt(F B)) through the table
int BrightLight(int F, int B) { return BlendSqrtTable()[F * B]; }
// f = 255 - (255 - F)(255 - B) div 128 when F >= 128, else B F shr 7
int HardLight(int F, int B) { return F >= 128 ? 255 - (255 - F) * (255 - B) / 128 : (B * F) >> 7; }
// f = 255 when F = 255, else min(255, 256 B div (255 - F))
int ColorDodge(int F, int B) { return F == 255 ? 255 : std::min(255, B * 256 / (255 - F)); }
// f = 0 when F = 0, else max(0, 255 - 256 (255 - B) div F)
int ColorBurn(int F, int B) { return F == 0 ? 0 : std::max(0, 255 - (255 - B) * 256 / F); }
// f = max(F, B)
int Lighten(int F, int B) { return std::max(F, B); }
// f = min(F, B)
int Darken(int F, int B) { return std::min(F, B); }
// f = min(255, F + B)
int Additive(int F, int B) { return std::min(255, F + B); }
// f = F + B - 256 when F + B >= 256, else 0
int Subtractive(int F, int B) { return F + B >= 256 ? F + B - 256 : 0; }
// f = (F + B) shr 1
int Average(int F, int B) { return (F + B) >> 1; }
// f = |B - F|
int Difference(int F, int B) { return std::abs(B - F); }
// f = B + F - B F div 128
int Exclusion(int F, int B) { return B + F - B * F / 128; }
// f = 255 - |255 - B - F|
int Negation(int F, int B) { return 255 - std::abs(255 - B - F); }
// f = 255 when B = 255, else min(255, F^2 div (255 - B))
int Glow(int F, int B) { return B == 255 ? 255 : std::min(255, F * F / (255 - B)); }
// f = 0 when B = 0, else 255 - min(255, (255 - F)^2 div B)
int Heat(int F, int B) { return B == 0 ? 0 : 255 - std::min(255, (255 - F) * (255 - F) / B); }
// f = 0 when F = 0, else 255 - min(255, (255 - B)^2 div F)
int Freeze(int F, int B) { return F == 0 ? 0 : 255 - std::min(255, (255 - B) * (255 - B) / F); }

} // namespace blendrule

const std::uint8_t* BlendSqrtTable()
{
    static const std::uint8_t* table = [] {
        auto* t = new std::uint8_t[65536];
        for (int i = 0; i < 65536; ++i)
            t[i] = std::uint8_t(std::min(255L, std::lround(std::sqrt(double(i)))));
        return t;
    }();
    return table;
}

const TBlendMap& CustomBlendMap()
{
    static const TBlendMap* map = [] {
        auto* m = new TBlendMap;
        for (std::uint32_t f = 0; f < 256; ++f)
            for (int b = 0; b < 256; ++b)
                (*m)[f][std::size_t(b)] = f | (f << 8) | (f << 16);
        return m;
    }();
    return *map;
}

// Nothing when F and B are the same 32-bit value; otherwise per channel
// B = (F c + B (256 - c)) shr 8.
void BlendNormal(TColor32 F, TColor32& B, TColor32 M)
{
    const int c = LayerWeight(F, M);
    if (c == 0 || F == B) return;
    int out[3];
    for (int k = 0; k < 3; ++k)
        out[k] = (Channel(F, k) * c + Channel(B, k) * (256 - c)) >> 8;
    B = WithChannels(B, out[0], out[1], out[2]);
}

void BlendMultiply(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::Multiply>(F, B, M);
}
void BlendScreen(TColor32 F, TColor32& B, TColor32 M) { MixWithRule<blendrule::Screen>(F, B, M); }
void BlendOverlay(TColor32 F, TColor32& B, TColor32 M) { MixWithRule<blendrule::Overlay>(F, B, M); }
void BlendReflect(TColor32 F, TColor32& B, TColor32 M) { MixWithRule<blendrule::Reflect>(F, B, M); }
void BlendSoftLight(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::SoftLight>(F, B, M);
}
void BlendBrightLight(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::BrightLight>(F, B, M);
}
void BlendHardLight(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::HardLight>(F, B, M);
}
void BlendColorDodge(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::ColorDodge>(F, B, M);
}
void BlendColorBurn(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::ColorBurn>(F, B, M);
}
void BlendLighten(TColor32 F, TColor32& B, TColor32 M) { MixWithRule<blendrule::Lighten>(F, B, M); }
void BlendDarken(TColor32 F, TColor32& B, TColor32 M) { MixWithRule<blendrule::Darken>(F, B, M); }
void BlendAdditive(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::Additive>(F, B, M);
}
void BlendSubtractive(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::Subtractive>(F, B, M);
}
void BlendAverage(TColor32 F, TColor32& B, TColor32 M) { MixWithRule<blendrule::Average>(F, B, M); }
void BlendDifference(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::Difference>(F, B, M);
}
void BlendExclusion(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::Exclusion>(F, B, M);
}
void BlendNegation(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithRule<blendrule::Negation>(F, B, M);
}

// f = glow(F, B) per channel, mixed with weights c and 255 - c: B = (c f + (255 - c) B) shr 8.
void BlendGlow(TColor32 F, TColor32& B, TColor32 M)
{
    const int c = LayerWeight(F, M);
    if (c == 0) return;
    int out[3];
    for (int k = 0; k < 3; ++k) {
        const int b = Channel(B, k);
        out[k] = (c * blendrule::Glow(Channel(F, k), b) + (255 - c) * b) >> 8;
    }
    B = WithChannels(B, out[0], out[1], out[2]);
}

void BlendHeat(TColor32 F, TColor32& B, TColor32 M) { MixWithRule<blendrule::Heat>(F, B, M); }
void BlendFreeze(TColor32 F, TColor32& B, TColor32 M) { MixWithRule<blendrule::Freeze>(F, B, M); }
void BlendRed(TColor32 F, TColor32& B, TColor32 M) { MixOneChannel<2>(F, B, M); }
void BlendGreen(TColor32 F, TColor32& B, TColor32 M) { MixOneChannel<1>(F, B, M); }
void BlendBlue(TColor32 F, TColor32& B, TColor32 M) { MixOneChannel<0>(F, B, M); }
void BlendHue(TColor32 F, TColor32& B, TColor32 M) { MixWithTarget<HueTarget>(F, B, M); }
void BlendSaturation(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithTarget<SaturationTarget>(F, B, M);
}
void BlendLightness(TColor32 F, TColor32& B, TColor32 M)
{
    MixWithTarget<LightnessTarget>(F, B, M);
}

// f = the byte of the channel being mixed in the map entry [F][B].
void BlendCustomMap(TColor32 F, TColor32& B, TColor32 M)
{
    const int c = LayerWeight(F, M);
    if (c == 0) return;
    const TBlendMap& map = CustomBlendMap();
    int out[3];
    for (int k = 0; k < 3; ++k) {
        const int b = Channel(B, k);
        const int f = int((map[std::size_t(Channel(F, k))][std::size_t(b)] >> kShifts[k]) & 0xFF);
        out[k] = blendrule::Mix(f, b, c);
    }
    B = WithChannels(B, out[0], out[1], out[2]);
}

namespace {

struct TBlendModeEntry {
    const char* Name;
    TBlendModeFunc Func;
};

constexpr TBlendModeEntry kBlendModes[BlendModeCount] = {
    {"Normal", BlendNormal},
    {"Multiply", BlendMultiply},
    {"Screen", BlendScreen},
    {"Overlay", BlendOverlay},
    {"Reflect", BlendReflect},
    {"Soft Light", BlendSoftLight},
    {"Bright Light", BlendBrightLight},
    {"Hard Light", BlendHardLight},
    {"Color Dodge", BlendColorDodge},
    {"Color Burn", BlendColorBurn},
    {"Lighten", BlendLighten},
    {"Darken", BlendDarken},
    {"Additive", BlendAdditive},
    {"Subtractive", BlendSubtractive},
    {"Average", BlendAverage},
    {"Difference", BlendDifference},
    {"Exclusion", BlendExclusion},
    {"Negation", BlendNegation},
    {"Glow", BlendGlow},
    {"Heat", BlendHeat},
    {"Freeze", BlendFreeze},
    {"Red", BlendRed},
    {"Green", BlendGreen},
    {"Blue", BlendBlue},
    {"Hue", BlendHue},
    {"Saturation", BlendSaturation},
    {"Lightness", BlendLightness},
    {"Custom BlendMap", BlendCustomMap},
};

} // namespace

QStringList BlendModeList()
{
    QStringList names;
    names.reserve(BlendModeCount);
    for (const TBlendModeEntry& e : kBlendModes)
        names << QString::fromLatin1(e.Name);
    return names;
}

TBlendModeFunc GetBlendMode(int index)
{
    if (index < 0 || index >= BlendModeCount) return nullptr;
    return kBlendModes[index].Func;
}
