// One-click effect previews on a 24-megapixel photo through the engine: the preview computed
// for what the view shows (the whole photo fitted at a fifth of its size, or a 1600 x 1000
// view at 100 %) beside the plain preview of the whole picture at full size, for pixel-wise
// effects (grey, old photo) and neighbourhood ones (blur, mosaic). Each row is one
// recomputation as the dialog's slider makes it, the view's composition included.
#include "support/PhotoPicture.h"

#include "engine/EffectTable.h"
#include "engine/ImageDraw.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

enum TViewKind { vkPlain, vkFit, vkFull };

struct TPreviewDocument {
    TImgView32 View;
    std::unique_ptr<TImageDraw> Engine;
    TPreviewDocument(TEffectMode mode, TViewKind kind)
    {
        TImageDrawSource source;
        source.Owner = &View;
        source.Width = kPhotoWidth;
        source.Height = kPhotoHeight;
        Engine = std::make_unique<TImageDraw>(source);
        Engine->SrcBmp() = Photo24();
        Engine->SrcBmpToSrcBmp_A();
        Engine->InitBitmap();
        // The plain row has a view that shows nothing, so the whole picture is computed.
        const double scale = kind == vkFull ? 1.0 : 0.2;
        if (kind == vkFit) View.SetViewportSize(1200, 800);
        if (kind == vkFull) {
            View.SetViewportSize(1600, 1000);
            View.SetOffsets(-2200, -1500);
        }
        View.SetScale(scale);
        Engine->SetScale(float(scale));
        Engine->SetEffectMode(mode);
        Engine->EffectBegin(false);
    }
};

const TEffectMode kModes[] = {emGrayscale, emOldPhoto, emBlur, emMosaic};

void BM_EffectPreview(benchmark::State& state)
{
    const TEffectMode mode = kModes[state.range(0)];
    const auto kind = TViewKind(state.range(1));
    const TEffectEntry& entry = *FindEffect(mode);
    TPreviewDocument document(mode, kind);
    const TEffectValues values = DefaultEffectValues(entry);
    for (auto _ : state)
        document.Engine->EffectDo2(values);
    static const char* const kViews[] = {"plain full size", "view fit 0.2", "view 100 %"};
    state.SetLabel(std::string(entry.Name) + ", " + kViews[kind]);
}
BENCHMARK(BM_EffectPreview)
    ->ArgsProduct({{0, 1, 2, 3}, {vkPlain, vkFit, vkFull}})
    ->Unit(benchmark::kMillisecond);

} // namespace
