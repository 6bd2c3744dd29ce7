#include "app/PrintCommand.h"

#include "app/WindowServices.h"
#include "dialogs/DialogExec.h"
#include "dialogs/ImagePrintForm.h"
#include "dialogs/PrinterList.h"
#include "engine/ImageDraw.h"
#include "engine/ObjectClipboard.h"
#include "lang/Texts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// A margin cell: decimal text with "."; a missing or unreadable one is the default.
double MarginCell(TConfigCell at, double fallback)
{
    bool ok = false;
    const double cm = ConfigText(at).trimmed().toDouble(&ok);
    return ok && std::isfinite(cm) && cm >= 0 && cm <= 999 ? cm : fallback;
}

TPrintSettings StoredPrintSettings()
{
    using namespace ConfigCells;
    TPrintSettings s;
    s.Position = std::clamp(ConfigInt(PrintPosition), 0, 8);
    s.SizeMode = std::clamp(ConfigInt(PrintSizeMode), 0, 2);
    s.Fitting = std::clamp(ConfigInt(PrintFitting), 0, 2);
    s.MarginTop = MarginCell(PrintMarginTop, 0.81);
    s.MarginBottom = MarginCell(PrintMarginBottom, 0.81);
    s.MarginLeft = MarginCell(PrintMarginLeft, 0.76);
    s.MarginRight = MarginCell(PrintMarginRight, 0.76);
    return s;
}

void StorePrintSettings(const TPrintSettings& s)
{
    using namespace ConfigCells;
    SetConfigText(PrintPosition, QString::number(s.Position));
    SetConfigText(PrintSizeMode, QString::number(s.SizeMode));
    SetConfigText(PrintFitting, QString::number(s.Fitting));
    // Decimal text with "." whatever the locale.
    const auto cm = [](double v) { return QString::number(v, 'f', 2); };
    SetConfigText(PrintMarginTop, cm(s.MarginTop));
    SetConfigText(PrintMarginBottom, cm(s.MarginBottom));
    SetConfigText(PrintMarginLeft, cm(s.MarginLeft));
    SetConfigText(PrintMarginRight, cm(s.MarginRight));
}

// The PDF file beside the picture's file, named after it; in the home folder for a picture
// without a file.
QString SuggestedPdfName(const QString& pictureFile)
{
    const QFileInfo info(pictureFile);
    if (pictureFile.isEmpty() || !info.dir().exists())
        return QDir::home().filePath(QStringLiteral("picture.pdf"));
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

// The picture as paper shows it, over white: a view of the bitmap's own pixels when they
// are all opaque (no copy), else one copy over white.
QImage PictureOverWhite(const TBitmap32& bitmap)
{
    const TColor32* pixels = bitmap.Bits();
    const std::size_t count = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    const bool opaque =
        std::all_of(pixels, pixels + count, [](TColor32 c) { return (c >> 24) == 0xFF; });
    if (!opaque) return ImageOverWhite(bitmap);
    return QImage(reinterpret_cast<const uchar*>(pixels), bitmap.Width(), bitmap.Height(),
                  bitmap.Width() * 4, QImage::Format_RGB32);
}

} // namespace

void PrintPicture(TImageDraw& e, QWidget* parent, bool withoutObjects)
{
    if (PrinterChoices().isEmpty()) {
        ShowInfo(parent, LangText(Txt::NoPrinter));
        return;
    }
    if (!withoutObjects) e.Draw();
    // The pixels stay as they are while the dialog is open: a copy that shares them (a
    // change of the document's bitmap would give that bitmap pixels of its own).
    TBitmap32 shared;
    shared.ShareFrom(withoutObjects || !e.Bitmap() ? e.SrcBmp() : *e.Bitmap());
    QImage picture = PictureOverWhite(shared);
    const QScreen* screen = parent ? parent->screen() : nullptr;
    const double screenDpi = screen ? screen->logicalDotsPerInch() : 96;
    TfrmImagePrint dialog(std::move(picture), StoredPrintSettings(), screenDpi, parent);
    dialog.SetPdfFileName(SuggestedPdfName(e.FileName()));
    dialog.ChooseFile = [&dialog](const QString& suggested) {
        return QFileDialog::getSaveFileName(&dialog, LangText(Txt::PrintToPdf), suggested,
                                            LangText(Txt::PrintPdfFiles) +
                                                QStringLiteral(" (*.pdf)"));
    };
    ExecDialog(dialog);
    StorePrintSettings(dialog.Settings());
}
