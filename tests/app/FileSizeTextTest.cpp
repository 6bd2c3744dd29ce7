/*
 * Checks FileSizeToText at its unit borders and in its rounding. Each unit is 1024 times the one
 * before it, kilobytes are shown whole with ties rounded to even, and megabytes and gigabytes keep
 * a fractional digit when there is one.
 */
#include "appcore/FileSizeText.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(FileSizeText, UnitsAndRoundingAtTheirBorders)
{
    // The C locale fixes '.' as the decimal point whatever the machine's settings.
    QLocale::setDefault(QLocale::c());
    const struct {
        qint64 Size;
        const char* Text;
    } cases[] = {
        {0, "0 Bytes"},
        {1023, "1023 Bytes"},
        {1024, "1 KB"},
        {1536, "2 KB"},            // 1.5 KB: a tie, to the even 2
        {2560, "2 KB"},            // 2.5 KB: a tie, to the even 2
        {1024 * 1024 - 1, "1024 KB"},
        {1024 * 1024, "1 MB"},
        {1572864, "1.5 MB"},
        {157286400, "150 MB"},
        {qint64(100) * 1024 * 1024, "100 MB"},
        {qint64(1024) * 1024 * 1024, "1 GB"},
        {qint64(3) * 1024 * 1024 * 1024 / 2, "1.5 GB"},
    };
    // 1048575 bytes is 1023.999 KB, which rounds to "1024 KB" yet stays in kilobytes.
    for (const auto& c : cases)
        EXPECT_EQ(FileSizeToText(c.Size).toStdString(), c.Text) << c.Size;
}

} // namespace
