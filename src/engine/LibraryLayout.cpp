// Splitting and joining the library byte layout.
#include "engine/LibraryLayout.h"

#include <QStringDecoder>
#include <QtEndian>

bool SplitLibraryBytes(QByteArrayView bytes, qsizetype trailerSize, TLibraryParts* parts)
{
    // The 4-byte count must fit in front of the trailer, or nothing can be read.
    if (trailerSize < 0 || bytes.size() < trailerSize + 4) return false;
    // For example, 100 bytes with a 7-byte trailer put the count at bytes 89..92, so the text can
    // be at most 89 bytes long.
    const qsizetype lengthAt = bytes.size() - trailerSize - 4;
    const qint32 length = qFromLittleEndian<qint32>(bytes.data() + lengthAt);
    // Keeping the length within the bytes in front of the count keeps textAt at zero or above.
    if (length < 0 || length > lengthAt) return false;
    const qsizetype textAt = lengthAt - length;
    parts->Blocks = bytes.first(textAt);
    parts->TableText = DecodeLibraryText(bytes.sliced(textAt, length));
    return true;
}

QByteArray BuildLibraryBytes(const QByteArray& blocks, const QString& tableText,
                             const QByteArray& marker)
{
    const QByteArray text = tableText.toUtf8();
    QByteArray out = blocks;
    out.append(text);
    char length[4];
    // The count is of UTF-8 bytes, not of characters, to match what SplitLibraryBytes slices.
    qToLittleEndian<qint32>(qint32(text.size()), length);
    out.append(length, 4);
    out.append(marker);
    return out;
}

QString DecodeLibraryText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // The fallback order is UTF-8, then GB18030 where that codec exists, then Latin-1, which
    // accepts any bytes.
    if (!utf8.hasError()) return text;
    QStringDecoder gb("GB18030");
    if (gb.isValid()) {
        text = gb.decode(bytes);
        if (!gb.hasError()) return text;
    }
    return QString::fromLatin1(bytes);
}

bool IsTrueCellText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // Integer text such as "-3" is true and "0" is false. Other text is true only as "true" in any
    // case.
    if (ok) return n != 0;
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
