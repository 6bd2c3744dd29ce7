// Where a captured picture goes: the editor, the clipboard or the gallery folder.
#include "app/MainWindow.h"

#include "app/WindowServices.h"
#include "appcore/Globals.h"
#include "capture/GalleryOutput.h"
#include "kit/Bitmap32.h"
#include "lang/Texts.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>

void TfrmZorozOvarav::CaptureOutput(const TBitmap32& picture)
{
    if (picture.Empty()) return;
    enum { toEditor, toClipboard, toGallery };
    switch (ConfigInt(ConfigCells::CaptureOutputTarget)) {
    case toClipboard:
        QGuiApplication::clipboard()->setImage(picture.AsQImage().copy());
        return;
    case toGallery: {
        // A capture is never lost: without a gallery, or when it cannot take the picture, the
        // picture opens in the editor and the user is told.
        if (!GalleryExists(GalleryDir)) {
            OpenCapturedPicture(picture);
            ShowInfo(this, LangText(Txt::CaptureNoGallery));
            return;
        }
        const QString now =
            QDateTime::currentDateTime().toString(DateFormat + QLatin1Char(' ') + LongTimeFormat);
        const TGalleryAddResult added =
            AddCaptureToGallery(GalleryDir, picture, ConfigInt(ConfigCells::CaptureFormat), now);
        if (added.Added) return;
        OpenCapturedPicture(picture);
        // The reason is for whoever looks into it; the user is told in the interface language.
        qWarning("Capture not added to the gallery: %s", qPrintable(added.Error));
        ShowInfo(this, LangText(Txt::CaptureGalleryFailed));
        return;
    }
    default:
        // The capture's size becomes the size of later new pictures.
        SetConfigText(ConfigCells::NewWidth, QString::number(picture.Width()));
        SetConfigText(ConfigCells::NewHeight, QString::number(picture.Height()));
        OpenCapturedPicture(picture);
        return;
    }
}
