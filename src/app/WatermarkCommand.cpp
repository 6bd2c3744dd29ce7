/*
 * Moves the watermark settings between the configuration cells and TWatermarkValues, stamps them
 * on a TImageDraw document and runs the watermark dialog. ReadWatermarkSettings clamps each stored
 * number into the dialog's range, and the two writers store values back as text, angles as 0..359.
 * ApplyWatermark passes the engine an empty picture, the rendered text or a file path and then
 * restores the document's changed flag. EditWatermark previews each dialog change through
 * ApplyWatermark and finally reapplies whatever is stored.
 */
#include "app/WatermarkCommand.h"

#include "app/WindowPlacement.h"
#include "app/WindowServices.h"
#include "appcore/WatermarkCells.h"
#include "dialogs/DialogExec.h"
#include "engine/ImageDraw.h"
#include "imaging/ImageLoad.h"
#include "shapes/RowCells.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

using namespace WatermarkCells;

// A line of text as a picture of its own, transparent around the letters.
TBitmap32 TextPicture(const QString& text, int pixelSize, TColor color)
{
    QFont font;
    // Same range as FontSize gets when the settings are read.
    font.setPixelSize(std::clamp(pixelSize, 6, 500));
    const QFontMetrics metrics(font);
    // At least 1x1, so empty text or a zero advance still gives a valid image.
    const QSize size(std::max(1, metrics.horizontalAdvance(text)), std::max(1, metrics.height()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(Color32FromColor(color)));
    // The baseline sits at the ascent, so the letters start at the image's top edge.
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.end();
    bool transparent = false;
    int bitDepth = 0;
    // The transparency and bit depth outputs are not needed here.
    return std::move(*GPBitmapToBitmap32(std::move(image), transparent, bitDepth));
}

} // namespace

TWatermarkValues ReadWatermarkSettings()
{
    TWatermarkValues v;
    v.Enabled = ConfigBool(Enabled);
    // Any stored kind other than 1 counts as 0.
    v.Kind = ConfigInt(Kind) == 1 ? 1 : 0;
    v.LocationType = ConfigInt(LocationType) != 0 ? 1 : 0;
    v.Location = std::clamp(ConfigInt(Location), 0, 4);
    v.ED1 = std::clamp(ConfigInt(MarginX), 1, 99);
    v.ED2 = std::clamp(ConfigInt(MarginY), 1, 99);
    v.SD1 = std::clamp(ConfigInt(SpacingX), 0, 999);
    v.SD2 = std::clamp(ConfigInt(SpacingY), 0, 999);
    // Stored 0..359; shown -90..90.
    const int angle = ((ConfigInt(Angle) % 360) + 360) % 360;
    v.Angle = std::clamp(angle > 180 ? angle - 360 : angle, -90, 90);
    v.Opacity = std::clamp(ConfigInt(Opacity), 0, 255);
    v.File = UnescapeCellText(ConfigText(File));
    v.UseTC = ConfigBool(UseTransparentColor);
    // Only the low 24 bits are kept as the colour.
    v.TC = TColor(ConfigInt(TransparentColor)) & 0xFFFFFF;
    v.Text = UnescapeCellText(ConfigText(Text));
    v.TextColor = TColor(ConfigInt(TextColor)) & 0xFFFFFF;
    v.FontSize = std::clamp(ConfigInt(FontSize), 6, 500);
    return v;
}

void WriteWatermarkPlacement(const TWatermarkValues& v)
{
    // Numbers are stored as text.
    const auto put = [](TConfigCell at, int value) { SetConfigText(at, QString::number(value)); };
    put(LocationType, v.LocationType);
    put(MarginX, v.ED1);
    put(MarginY, v.ED2);
    put(SpacingX, v.SD1);
    put(SpacingY, v.SD2);
}

void WriteWatermarkSettings(const TWatermarkValues& v)
{
    const auto put = [](TConfigCell at, int value) { SetConfigText(at, QString::number(value)); };
    SetConfigBool(Enabled, v.Enabled);
    put(Kind, v.Kind);
    put(LocationType, v.LocationType);
    put(Location, v.Location);
    put(MarginX, v.ED1);
    put(MarginY, v.ED2);
    put(SpacingX, v.SD1);
    put(SpacingY, v.SD2);
    // Negative angles go back to 0..359: -10 is stored as 350, the inverse of reading.
    put(Angle, v.Angle < 0 ? v.Angle + 360 : v.Angle);
    put(Opacity, v.Opacity);
    SetConfigText(File, EscapeCellText(v.File));
    SetConfigBool(UseTransparentColor, v.UseTC);
    put(TransparentColor, int(v.TC));
    SetConfigText(Text, EscapeCellText(v.Text));
    put(TextColor, int(v.TextColor));
    put(FontSize, v.FontSize);
}

void ApplyWatermark(TImageDraw& e, const TWatermarkValues& v)
{
    // Taken before the watermark changes, since stamping it may set the document's changed flag.
    const bool changed = e.Changed();
    TWatermarkSettings s;
    s.LocationType = v.LocationType;
    s.Location = v.Location;
    s.ED1 = v.ED1;
    s.ED2 = v.ED2;
    s.SD1 = v.SD1;
    s.SD2 = v.SD2;
    s.WMAngle = v.Angle < 0 ? v.Angle + 360 : v.Angle;
    s.WMOpacity = v.Opacity;
    s.WMUseTC = v.UseTC;
    s.WMTC = v.TC;
    if (!v.Enabled)
        e.AddWatermarkPicture(TBitmap32(), s); // switches it off
    else if (v.Kind == 1)
        e.AddWatermarkPicture(
            v.Text.isEmpty() ? TBitmap32() : TextPicture(v.Text, v.FontSize, v.TextColor), s);
    else
        e.AddWatermark(v.File, s);
    e.SetChangedFlag(changed);
}

void EditWatermark(TImageDraw& e, QWidget* parent)
{
    const bool changed = e.Changed();
    TWatermarkValues stored = ReadWatermarkSettings();
    TfrmImageWatermark dialog(stored, parent);
    RestoreDialogPlace(dialog, ConfigCells::WatermarkDialogPlace);
    // stored is captured by reference and updated, so each placement change is written once, not
    // on every preview.
    dialog.OnPreview = [&e, &stored](const TWatermarkValues& values) {
        // Margins and spacings are kept as they change, even when the dialog is cancelled.
        if (values.ED1 != stored.ED1 || values.ED2 != stored.ED2 || values.SD1 != stored.SD1 ||
            values.SD2 != stored.SD2) {
            WriteWatermarkPlacement(values);
            stored = values;
        }
        ApplyWatermark(e, values);
        // The bitmap is rebuilt and drawn so the preview shows at once.
        e.InitBitmap();
        e.Draw();
    };
    dialog.ChooseFile = [parent] { return ChoosePictureFile(parent); };
    const bool accepted = ExecDialog(dialog) == QDialog::Accepted;
    SaveDialogPlace(dialog, ConfigCells::WatermarkDialogPlace);
    if (accepted) WriteWatermarkSettings(dialog.Values());
    // The stored watermark, whichever way the dialog closed.
    ApplyWatermark(e, ReadWatermarkSettings());
    e.InitBitmap();
    e.Draw();
    // A cancelled dialog leaves an unchanged document unchanged; OK marks it changed.
    e.SetChangedFlag(accepted || changed);
}
