#include "app/PrintCommand.h"

#include "app/WindowServices.h"
#include "dialogs/DialogExec.h"
#include "dialogs/ImagePrintForm.h"
#include "dialogs/PrinterList.h"
#include "engine/ImageDraw.h"
#include "engine/ObjectClipboard.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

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
    s.Position = std::clamp(ConfigInt(PrintPosition, 0), 0, 8);
    s.SizeMode = std::clamp(ConfigInt(PrintSizeMode, 1), 0, 2);
    s.Fitting = std::clamp(ConfigInt(PrintFitting, 0), 0, 2);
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

} // namespace

void PrintPicture(TImageDraw& e, QWidget* parent, bool withoutObjects)
{
    if (PrinterChoices().isEmpty()) {
        ShowInfo(parent, LangText(1, 155));
        return;
    }
    // The one copy of the picture printing makes: opaque, over white paper.
    if (!withoutObjects) e.Draw();
    QImage picture = ImageOverWhite(withoutObjects || !e.Bitmap() ? e.SrcBmp() : *e.Bitmap());
    const QScreen* screen = parent ? parent->screen() : nullptr;
    const double screenDpi = screen ? screen->logicalDotsPerInch() : 96;
    TfrmImagePrint dialog(std::move(picture), StoredPrintSettings(), screenDpi, parent);
    dialog.SetPdfFileName(SuggestedPdfName(e.FileName()));
    dialog.ChooseFile = [&dialog](const QString& suggested) {
        return QFileDialog::getSaveFileName(&dialog, LangText(4, 30), suggested,
                                            LangText(4, 33) + QStringLiteral(" (*.pdf)"));
    };
    ExecDialog(dialog);
    StorePrintSettings(dialog.Settings());
}
