#pragma once
// The byte layout shared by libraries, packages and embedded tables:
//   blocks | table text | int32 LE byte count of the table text | [marker]
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct TLibraryParts {
    QByteArrayView Blocks; // everything in front of the table text
    QString TableText;
};

// Splits bytes whose last trailerSize bytes are a marker (not checked here). False when the
// byte count is negative or larger than the bytes in front of it.
bool SplitLibraryBytes(QByteArrayView bytes, qsizetype trailerSize, TLibraryParts* parts);

// Joins blocks and table text (and the package marker when given).
QByteArray BuildLibraryBytes(const QByteArray& blocks, const QString& tableText,
                             const QByteArray& marker = QByteArray());

// Table text in a library is UTF-8; older files that are not valid UTF-8 are GB18030.
QString DecodeLibraryText(QByteArrayView bytes);

// A cell text read as a boolean without throwing: empty and "0" are false, other integers
// and "true" are true, anything else false.
bool IsTrueCellText(const QString& text);
