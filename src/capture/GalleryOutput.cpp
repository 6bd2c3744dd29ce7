/*
 * Adds a capture to a gallery in a fixed order. It checks the picture and the catalogue, resolves
 * the current category, loads its picture table and picks a free file number. It then writes the
 * image, inserts the row, and raises the catalogue counter and the category's count before saving
 * both tables. Each failure returns an Error text with Added false. PropValue reads a missing
 * property as 0, and SetPropValue grows the property list before writing.
 */
#include "capture/GalleryOutput.h"

#include "datatable/DataTable.h"
#include "datatable/Row.h"
#include "imaging/ImageFormat.h"
#include "imaging/ImageSave.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// Catalogue: properties 0 current category, 3 last number used; column 5 the picture count.
constexpr int propCurrentCategory = 0;
constexpr int propCounter = 3;
constexpr int catCellCount = 5;
// A category row whose cell here is nonzero is refused as the current category.
constexpr int catCellDeleted = 4;
// Picture table columns.
constexpr int picCellCount = 16;
enum : int {
    picName = 0,
    picFormat = 1,
    picFileSize = 2,
    picCreated = 4,
    picModified = 5,
    picFile = 6,
    picId = 11,
    picWidth = 14,
    picHeight = 15,
};
// A counter beyond this is a damaged table, not a gallery of two billion pictures.
constexpr int kMaxCounter = 1 << 30;

// Any value outside the three listed cases, cfJpg included, gives JPEG.
TImageFormat ImageFormatOf(int captureFormat)
{
    switch (captureFormat) {
    case cfPng:
        return ifPng;
    case cfGif:
        return ifGif;
    case cfBmp:
        return ifBmp;
    default:
        return ifJpg;
    }
}

int PropValue(const TDataTable& table, int index)
{
    // A missing property reads as 0, so a catalogue without properties has category 0 and counter
    // 0.
    return index < table.PropCount() ? table.Props(index)->Value() : 0;
}

void SetPropValue(TDataTable& table, int index, int value)
{
    if (table.PropCount() <= index) table.SetPropCount(index + 1);
    table.Props(index)->SetValue(value);
}

} // namespace

bool GalleryExists(const QString& galleryDir)
{
    return !galleryDir.isEmpty() &&
           QFileInfo(QDir(galleryDir).filePath(QStringLiteral("Catalog.dat"))).isFile();
}

TGalleryAddResult AddCaptureToGallery(const QString& galleryDir, const TBitmap32& picture,
                                      int captureFormat, const QString& dateTimeText)
{
    TGalleryAddResult result;
    if (picture.Empty()) {
        result.Error = QStringLiteral("the capture is empty");
        return result;
    }
    if (!GalleryExists(galleryDir)) {
        result.Error = QStringLiteral("there is no gallery in %1").arg(galleryDir);
        return result;
    }
    const QDir gallery(galleryDir);
    TDataTable catalogue;
    // The catalogue must load fully. The picture table below is refused only when damaged, so a
    // category without its file starts from an empty table.
    if (catalogue.Load(gallery.filePath(QStringLiteral("Catalog.dat"))) != lrLoaded) {
        result.Error = QStringLiteral("the gallery's catalogue cannot be read");
        return result;
    }
    const int category = PropValue(catalogue, propCurrentCategory);
    // The current category is a row index. It is refused when out of range or when its deleted
    // cell is nonzero; a row too short to have that cell counts as not deleted.
    if (category < 0 || category >= catalogue.ItemCount() ||
        (catalogue.Items(category)->ItemCount() > catCellDeleted &&
         catalogue.Items(category)->Value(catCellDeleted) != 0)) {
        result.Error = QStringLiteral("the gallery has no current category");
        return result;
    }
    TDataTable pictures;
    // For example, category 2 gives "2.dat" beside the catalogue.
    const QString picturesFile =
        gallery.filePath(QString::number(category) + QStringLiteral(".dat"));
    if (pictures.Load(picturesFile) == lrDamaged) {
        result.Error = QStringLiteral("the category's picture table cannot be read");
        return result;
    }
    // The name is set so Save writes this path whatever Load left behind.
    pictures.SetFileName(picturesFile);

    const TImageFormat format = ImageFormatOf(captureFormat);
    const QString extension = GetImageFormatExt(format);
    const QDir files(gallery.filePath(QStringLiteral("Files")));
    if (!files.exists() && !gallery.mkpath(QStringLiteral("Files"))) {
        result.Error = QStringLiteral("the gallery's Files folder cannot be made");
        return result;
    }
    // A negative counter restarts from 0. The loop increments before testing, so with counter 7
    // the first name tried is "8." plus the format's extension. It moves on to 9 when that file or
    // its ".vexa" sidecar exists.
    int number = std::max(0, PropValue(catalogue, propCounter));
    QString name;
    do {
        if (++number > kMaxCounter) {
            result.Error = QStringLiteral("the gallery's counter is out of range");
            return result;
        }
        name = QString::number(number) + QLatin1Char('.') + extension;
    } while (QFileInfo::exists(files.filePath(name)) ||
             QFileInfo::exists(files.filePath(name + QStringLiteral(".vexa"))));

    const QString path = files.filePath(name);
    // JPEG at quality kind 9, BMP at 24 bits, PNG without alpha, as the gallery stores them.
    const int kind = format == ifJpg ? 9 : format == ifBmp ? 24 : 0;
    // kind is 9 for JPEG, 24 for BMP and 0 otherwise. result.Error is passed in for the save's
    // error text, and no table is touched when the save fails.
    if (!SaveBitmap32ToFile(picture, path, format, kind, &result.Error)) return result;

    // The row is filled with picCellCount empty cells first, so each fixed column index below
    // exists; columns not set stay empty.
    TRow* row = new TRow;
    for (int i = 0; i < picCellCount; ++i)
        row->AddItem(QString());
    row->Items(picName)->SetText(dateTimeText);
    row->Items(picFormat)->SetValue(int(format));
    row->Items(picFileSize)->SetText(QString::number(QFileInfo(path).size()));
    row->Items(picCreated)->SetText(dateTimeText);
    row->Items(picModified)->SetText(dateTimeText);
    row->Items(picFile)->SetText(name);
    row->Items(picId)->SetValue(number);
    row->Items(picWidth)->SetValue(picture.Width());
    row->Items(picHeight)->SetValue(picture.Height());
    // The row goes in at index 0, so the newest capture comes first in the table.
    pictures.InsertItem(0, row);
    // The counter stores the number actually used, so numbers skipped over existing files are not
    // tried again.
    SetPropValue(catalogue, propCounter, number);
    TRow& categoryRow = *catalogue.Items(category);
    // The category row is padded until cell catCellCount exists, and that cell's value is then
    // raised by one.
    while (categoryRow.ItemCount() <= catCellCount)
        categoryRow.AddItem(QString());
    categoryRow.Items(catCellCount)->SetValue(categoryRow.Value(catCellCount) + 1);
    // The picture table is saved before the catalogue, and || skips the catalogue save when the
    // picture table fails.
    if (!pictures.Save() || !catalogue.Save()) {
        result.Error = QStringLiteral("the gallery's tables could not be written");
        return result;
    }
    result.Added = true;
    result.FileName = name;
    return result;
}
