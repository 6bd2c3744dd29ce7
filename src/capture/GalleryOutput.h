#pragma once
// A capture added to the gallery folder: the picture file under the next free number in
// "Files/", then a row at the top of the current category's picture table, then the
// catalogue's counter. The folder is the gallery's layout: "Catalog.dat" (categories; property
// 0 the current one, property 3 the last number used), "<category>.dat" (its pictures).
#include "kit/Bitmap32.h"

#include <QDateTime>
#include <QString>

// Formats of captures in the gallery, as the capture settings store them.
enum TCaptureFormat { cfJpg, cfPng, cfGif, cfBmp };

struct TGalleryAddResult {
    bool Added = false;
    QString FileName; // the picture's file name in "Files/"
    QString Error;    // why nothing was added
};

// True when galleryDir holds a gallery ("Catalog.dat").
bool GalleryExists(const QString& galleryDir);

// dateTimeText: the capture's date and time as the gallery shows it. Nothing is written for
// an empty picture, without a gallery, or when a table of the gallery cannot be read. The file
// number goes up until neither the picture's name nor its edit-data sidecar exists, so no
// file is ever replaced; the row is added only once the file was written.
TGalleryAddResult AddCaptureToGallery(const QString& galleryDir, const TBitmap32& picture,
                                      int captureFormat, const QString& dateTimeText);
