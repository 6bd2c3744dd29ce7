/*
 * Picks the unit by size in steps of 1024 and formats the number through Rounded, which rounds
 * with std::nearbyint and drops a trailing ".0".
 */
#include "appcore/FileSizeText.h"

#include <QLocale>

#include <cmath>

namespace {

// value rounded to decimals places (ties to even) in its shortest form.
QString Rounded(double value, int decimals)
{
    const double scale = decimals ? 10.0 : 1.0;
    const double rounded = std::nearbyint(value * scale) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    if (decimals && text.endsWith(QStringLiteral(".0"))) text.chop(2);
    return text.replace(u'.', QLocale().decimalPoint());
}

} // namespace

QString FileSizeToText(qint64 size)
{
    constexpr double kKilo = 1024.0;
    if (size < 1024) return QString::number(size) + QStringLiteral(" Bytes");
    // 1536 bytes is 1.5 KB, which rounds to even with no decimals and shows as "2 KB"; 1.5 MB
    // keeps its decimal and shows as "1.5 MB".
    if (size < 1024 * 1024) return Rounded(double(size) / kKilo, 0) + QStringLiteral(" KB");
    const bool giga = size >= qint64(1024) * 1024 * 1024;
    const double value = double(size) / (giga ? kKilo * kKilo * kKilo : kKilo * kKilo);
    return Rounded(value, value > 100 ? 0 : 1) + (giga ? QStringLiteral(" GB") : QStringLiteral(" MB"));
}
