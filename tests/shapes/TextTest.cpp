// The text object's hit test, row and properties by name.
#include "TextTestSupport.h"

#include "datatable/Row.h"
#include "shapes/RowCells.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each case builds a fresh 100 x 60 callout, turns it by Angle and probes one point; only a hit
// also requires the move cursor to be current.
TEST(TextTest, BodyHitIncludesTheTail)
{
    const struct {
        int Style;
        float Angle;
        TPoint P;
        bool Hit;
    } cases[] = {
        {1, 0, {50, 30}, true},   // in the frame
        {1, 0, {110, 30}, false}, // beside it
        {1, 0, {62, 70}, true},   // in the tail, below the frame
        {1, 0, {20, 75}, false},  // below the frame, off the tail
        {9, 0, {9, 75}, true},    // near the elliptical bubble's tip
        {0, 0, {55, 75}, false},  // the note has no tail
        {1, 90, {50, 30}, true},  // turned: the centre still hits
        {1, 90, {5, 5}, false},   // a corner of the unturned frame is outside the turned one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.Style << " at " << c.P.X << "," << c.P.Y);
        TTestOwner owner;
        auto t = MakeCallout(owner, c.Style, {0, 0, 100, 60});
        t->SetAngle(c.Angle);
        EXPECT_EQ(t->PtInShape(c.P.X, c.P.Y), c.Hit);
        if (c.Hit) {
            EXPECT_EQ(t->CurrentCursor(), crSizeAll);
        }
    }
}

TEST(TextTest, RowsKeepEveryStyleAndTheText)
{
    // Commas, a pipe, a hash and a newline sit beside CJK text, so the stored cell must keep the
    // row's separators out while reading back restores every character.
    const QString text = QStringLiteral("a, b | c # d\n第二行，中文");
    for (const TShapeType type : {shText, shCallout}) {
        // Text boxes are tried with styles 0 to 5 and callouts with 0 to 11.
        for (int style = 0; style < (type == shText ? 6 : 12); ++style) {
            SCOPED_TRACE(testing::Message() << int(type) << " style " << style);
            TTestOwner owner;
            auto t = MakeText(owner, type, style, {10, 20, 130, 90});
            // For these callout styles point 1 is dragged off its default, so equal Points after
            // the round trip show the points were read from the row rather than rebuilt from the
            // style.
            const bool pointOne = type == shCallout && (style == 1 || (style >= 5 && style <= 7) ||
                                                        style == 9 || style == 11);
            if (pointOne) DragHandle(*t, 10, 3, 4); // points off their defaults
            t->SetText(text);
            t->SetFontName(QStringLiteral("Noto Sans CJK SC"));
            t->SetFontSize(33);
            t->SetFontColor(0x123456);
            t->SetFontBold(true);
            t->SetFontUnderline(true);
            t->SetAlignment(2);
            t->SetLayout(1);
            TRow row;
            t->WriteToRow(row);
            // The text cell carries none of the table's separators.
            const QString stored = CellText(row, 39);
            EXPECT_FALSE(stored.contains(u',') || stored.contains(u'|') || stored.contains(u'#'));

            // The copy starts with the default style and is filled only from the row, so style,
            // zone and points must all come from what WriteToRow stored.
            TImgText back(&owner, 1, nullptr, type);
            back.ReadFromRow(row);
            EXPECT_EQ(back.Text(), text);
            EXPECT_EQ(back.FontName(), QStringLiteral("Noto Sans CJK SC"));
            EXPECT_EQ(back.FontSize(), 33);
            EXPECT_EQ(back.FontColor(), 0x123456u);
            EXPECT_TRUE(back.FontBold());
            // Italic is never set, so reading it back false shows each flag is kept on its own.
            EXPECT_FALSE(back.FontItalic());
            EXPECT_TRUE(back.FontUnderline());
            EXPECT_EQ(back.Alignment(), 2);
            EXPECT_EQ(back.Layout(), 1);
            EXPECT_EQ(back.TextType(), type == shCallout ? 1 : 0);
            EXPECT_EQ(back.PointsZone(), t->PointsZone());
            EXPECT_EQ(back.Points(), t->Points());
            EXPECT_EQ(back.StyleId(), style);
        }
    }
}

// A callout row carries alignment 7, layout -3, zone 42 and font sizes from 0 to far too big or
// unparsable; ReadFromRow must bring each into range, and the point count must follow the style
// whatever the points cell holds.
TEST(TextTest, DamagedRowsAreBroughtIntoRange)
{
    const struct {
        const char* FontSize;
        int ExpectedSize;
        const char* Points;
        int ExpectedCount;
    } cases[] = {
        {"0", TImgText::kMinFontSize, "", 3},
        {"-40", TImgText::kMinFontSize, "1.2", 3},
        {"99999999", TImgText::kMaxFontSize, "1.2.3.4.5.6.7.8", 3},
        {"big", 12, "x.y.z.u.v.w", 3},
        {"24", 24, "60.80.30.100.130.100", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FontSize);
        TRow row;
        SetCellInt(row, 1, shCallout);
        SetCellInt(row, 10, 10);
        SetCellInt(row, 11, 20);
        SetCellInt(row, 12, 130);
        SetCellInt(row, 13, 90);
        SetCellInt(row, 24, 1);
        SetCellText(row, 26, QString::fromLatin1(c.FontSize));
        SetCellInt(row, 31, 7);
        SetCellInt(row, 32, -3);
        SetCellInt(row, 36, 42);
        // Each points cell here, empty, short, long or non-numeric, must still leave three points.
        SetCellText(row, 38, QString::fromLatin1(c.Points));
        TTestOwner owner;
        TImgText t(&owner, 1, nullptr, shCallout);
        t.ReadFromRow(row);
        EXPECT_EQ(t.FontSize(), c.ExpectedSize);
        EXPECT_EQ(t.Alignment(), 2);
        EXPECT_EQ(t.Layout(), 0);
        EXPECT_GE(t.PointsZone(), 0);
        EXPECT_LE(t.PointsZone(), 8);
        EXPECT_EQ(t.PointsCount(), c.ExpectedCount);
        // Drawing and hit testing carry no expectation: the damaged row only has to leave an
        // object that can do both.
        TBitmap32 target(200, 200, 0);
        t.Draw(&target);
        t.PtInShape(60, 100);
    }
}

// Tails whose base sits on the bottom, right and top edge; stored zones 0 and 7 are replaced by
// the zone the base implies, while a zone on the base's own side is kept.
TEST(TextTest, BubbleReadWithoutAZoneKeepsItsTail)
{
    const struct {
        // The string lists the three x values, then the three y values: the first case is P0 (85,
        // 60), tip (55, 78) and P2 (65, 60), so its base lies on the bottom edge.
        const char* Points; // P0, tip, P2 of a frame (0, 0)-(100, 60)
        int Zone;
    } cases[] = {
        {"85.55.65.60.78.60", 5},   // tail base on the bottom edge, right half
        {"100.130.100.9.20.21", 3}, // on the right edge, upper half
        {"15.40.35.0.-30.0", 1},    // on the top edge, left half
    };
    // Zone 0, and a zone on another side than the base (7: the left edge), are replaced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Points);
        TRow row;
        SetCellInt(row, 1, shCallout);
        SetCellInt(row, 12, 100);
        SetCellInt(row, 13, 60);
        SetCellInt(row, 24, 1);
        SetCellText(row, 38, QString::fromLatin1(c.Points));
        for (const int stored : {0, 7}) {
            SetCellInt(row, 36, stored);
            TTestOwner owner;
            TImgText t(&owner, 1, nullptr, shCallout);
            t.ReadFromRow(row);
            EXPECT_EQ(t.PointsZone(), c.Zone);
            EXPECT_EQ(t.GetPoints(), QString::fromLatin1(c.Points)); // the points stay
        }
        // A zone on the base's side is kept, whichever half.
        SetCellInt(row, 36, c.Zone % 2 ? c.Zone + 1 : c.Zone - 1);
        TTestOwner owner;
        TImgText t(&owner, 1, nullptr, shCallout);
        t.ReadFromRow(row);
        // The stored zone is the other half of the same side, 5 becoming 6, 3 becoming 4 and 1
        // becoming 2, and each is kept as stored.
        EXPECT_EQ(t.PointsZone(), c.Zone % 2 ? c.Zone + 1 : c.Zone - 1);
    }
}

// UpgradePoints shifts points stored relative to the frame by its top-left corner, so x 85 becomes
// 185 and y 60 becomes 110, while the fractions stay, the tip's y being (128 - 50) / 60 = 1.3.
TEST(TextTest, OlderDocumentsPointsAreMadeAbsolute)
{
    // Points relative to the frame (100, 50)-(200, 110), and no zone.
    TRow row;
    SetCellInt(row, 1, shCallout);
    // Columns 10 to 13 take the frame's left, top, right and bottom.
    for (const auto& [column, value] : {std::pair{10, 100}, {11, 50}, {12, 200}, {13, 110}})
        SetCellInt(row, column, value);
    SetCellInt(row, 24, 1);
    SetCellText(row, 38, QStringLiteral("85.55.65.60.78.60"));
    TTestOwner owner;
    TImgText t(&owner, 1, nullptr, shCallout);
    t.ReadFromRow(row);
    t.UpgradePoints();
    EXPECT_EQ(t.GetPoints(), QStringLiteral("185.155.165.110.128.110"));
    EXPECT_EQ(t.PointsZone(), 5); // the tail base lies on the bottom edge
    EXPECT_FLOAT_EQ(t.PointsRateX()[0], 0.85f);
    EXPECT_FLOAT_EQ(t.PointsRateY()[1], 1.3f);
    // The clouds' points are built in: nothing moves.
    t.SetStyleId(2);
    t.InitPoints(false);
    t.UpgradePoints();
    EXPECT_FLOAT_EQ(t.PointsRateX()[0], 0.22f);
}

// One object takes each property by name; out-of-range values are brought into range (font size
// 5000 to 1000, layout 9 to 2, italic 4 to 1), and names that aren't text properties return false.
TEST(TextTest, PropertiesByName)
{
    TTestOwner owner;
    TImgText t(&owner, 1, nullptr, shText);
    const struct {
        const char* Name;
        int Value;
        std::function<int(const TImgText&)> Read;
        int Expected;
    } cases[] = {
        {"FontSize", 5000, [](const TImgText& s) { return s.FontSize(); }, 1000},
        {"FontColor", 0xABCDEF, [](const TImgText& s) { return int(s.FontColor()); }, 0xABCDEF},
        {"Alignment", 1, [](const TImgText& s) { return s.Alignment(); }, 1},
        {"Layout", 9, [](const TImgText& s) { return s.Layout(); }, 2},
        {"FontBold", 1, [](const TImgText& s) { return int(s.FontBold()); }, 1},
        {"FontItalic", 4, [](const TImgText& s) { return int(s.FontItalic()); }, 1},
        {"FontUnderline", 1, [](const TImgText& s) { return int(s.FontUnderline()); }, 1},
    };
    // Each case sets a different property, so reusing one object lets no case overwrite another's
    // value before it is read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(t.SetKindProperty(QString::fromLatin1(c.Name), c.Value));
        EXPECT_EQ(c.Read(t), c.Expected);
    }
    EXPECT_FALSE(t.SetKindProperty(QStringLiteral("ArrowType"), 1));
    EXPECT_TRUE(t.SetKindPropertyStr(QStringLiteral("Text"), QStringLiteral("你好")));
    EXPECT_EQ(t.Text(), QStringLiteral("你好"));
    EXPECT_TRUE(t.SetKindPropertyStr(QStringLiteral("FontName"), QStringLiteral("Tahoma")));
    EXPECT_EQ(t.FontName(), QStringLiteral("Tahoma"));
    EXPECT_FALSE(t.SetKindPropertyStr(QStringLiteral("Name"), QStringLiteral("x")));
}

} // namespace
