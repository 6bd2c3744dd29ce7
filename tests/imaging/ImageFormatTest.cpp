/*
 * Checks the helpers that map between file names, format values, stored ordinals and the leading
 * bytes of a file. Each test is a table of inputs with their expected results, run in one loop
 * that prints the failing input.
 */
#include "imaging/ImageFormat.h"

#include <gtest/gtest.h>

namespace {

// Only the text after the last dot of the final path part counts, in any letter case. A dot in a
// directory name or an earlier extension is ignored. WMF and ICO names still give ifUnknown,
// although both formats have values of their own.
TEST(ImageFormat, KindFromExtension)
{
    const struct {
        const char* Name;
        TImageFormat Expected;
    } cases[] = {
        {"a.bmp", ifBmp},
        {"a.PNG", ifPng},
        {"a.jpg", ifJpg},
        {"photo.JPEG", ifJpg},
        {"photo.Jpe", ifJpg},
        {"a.gif", ifGif},
        {"a.emf", ifEmf},
        {"scan.tif", ifTiff},
        {"scan.TIFF", ifTiff},
        {"clip.wmf", ifUnknown},
        {"icon.ico", ifUnknown},
        {"noextension", ifUnknown},
        {"dir.png/file", ifUnknown},
        {"/tmp/x.y/pic.gif", ifGif},
        {"a.png.bak", ifUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetImageFormatByExt(QString::fromUtf8(c.Name)), c.Expected) << c.Name;
}

// 0x80 | ifPng still gives "png", so bit 7 is dropped. The values 9 and 127 name no format and
// give an empty string, like ifUnknown.
TEST(ImageFormat, ExtensionOfKindLooksAtLowSevenBits)
{
    const struct {
        int Format;
        const char* Expected;
    } cases[] = {
        {ifBmp, "bmp"},  {ifPng, "png"},        {ifJpg, "jpg"}, {ifGif, "gif"},
        {ifUnknown, ""}, {ifWmf, "wmf"},        {ifEmf, "emf"}, {ifTiff, "tiff"},
        {ifIco, "ico"},  {0x80 | ifPng, "png"}, {9, ""},        {127, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetImageFormatExt(c.Format), QString::fromUtf8(c.Expected)) << c.Format;
}

// Ordinals 0 to 8 map to formats, 0 being ifBmp and 8 ifIco. Anything outside that range,
// negatives included, becomes ifUnknown.
TEST(ImageFormat, StoredOrdinalsAboveIcoReadAsUnknown)
{
    EXPECT_EQ(ImageFormatFromOrdinal(8), ifIco);
    EXPECT_EQ(ImageFormatFromOrdinal(9), ifUnknown);
    EXPECT_EQ(ImageFormatFromOrdinal(-1), ifUnknown);
    EXPECT_EQ(ImageFormatFromOrdinal(0), ifBmp);
}

// Only GIF87a and GIF89a count as GIF. Input shorter than the whole signature, and empty input,
// give ifUnknown rather than a partial match.
TEST(ImageFormat, KindFromSignature)
{
    const struct {
        QByteArray Bytes;
        TImageFormat Expected;
    } cases[] = {
        {QByteArray("\x89PNG\r\n\x1a\n....", 12), ifPng},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), ifJpg},
        {QByteArray("GIF89a"), ifGif},
        {QByteArray("GIF87a"), ifGif},
        {QByteArray("GIF88a"), ifUnknown},
        {QByteArray("BM"), ifBmp},
        {QByteArray("II*\0", 4), ifTiff},
        {QByteArray("MM\0*", 4), ifTiff},
        {QByteArray("\0\0\1\0", 4), ifIco},
        {QByteArray("\xD7\xCD\xC6\x9A", 4), ifWmf},
        {QByteArray("\x89PN", 3), ifUnknown},
        {QByteArray(), ifUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectImageFormat(reinterpret_cast<const std::uint8_t*>(c.Bytes.constData()),
                                    std::size_t(c.Bytes.size())),
                  c.Expected)
            << c.Bytes.toHex().toStdString();
    // EMF is told by record type 1 in the first byte and " EMF" at offset 40, so this buffer is 44
    // bytes.
    QByteArray emf(44, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    EXPECT_EQ(DetectImageFormat(reinterpret_cast<const std::uint8_t*>(emf.constData()), 44), ifEmf);
}

} // namespace
