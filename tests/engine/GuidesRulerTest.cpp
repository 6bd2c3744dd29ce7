// Guides, the measuring ruler and the watermark: creating, picking, moving, snapping, storing
// in the document, and stamping the watermark.
#include "support/EngineFixture.h"

#include "appcore/WatermarkCells.h"
#include "shapes/RowCells.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a blank 300 × 100 engine drawn into its own view.
struct TGuidesFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 300, 100);

    // The document saved in memory and opened again.
    std::unique_ptr<TImageDraw> Reopened()
    {
        // The document is saved to bytes that source.Document points at, and these stay alive
        // until the new engine is built.
        const QByteArray stash = engine->SaveToStream();
        TImageDrawSource source;
        source.Owner = &view;
        source.Document = &stash;
        // The old engine is released before the new one is built on the same view, leaving the
        // fixture's pointer empty until the caller assigns a result to it.
        engine.reset();
        return std::make_unique<TImageDraw>(source);
    }
};

TEST_F(TGuidesFixture, OneGuideAPositionAndOnlyNewOnesChangeTheDocument)
{
    // CreateGuides takes x, y and whether the guide is horizontal; a second horizontal guide at
    // the same y, 40, is not added and leaves Changed unset.
    engine->Guides().CreateGuides(5, 40, true);
    EXPECT_TRUE(engine->Changed());
    EXPECT_FALSE(engine->Modified()); // no undo step for guides
    engine->SetChangedFlag(false);
    engine->Guides().CreateGuides(9, 40, true);
    EXPECT_FALSE(engine->Changed());
    EXPECT_EQ(engine->Guides().HorzGuides()->ItemCount(), 1);
    engine->Guides().CreateGuides(40, 40, false);
    EXPECT_EQ(engine->Guides().VertGuides()->ItemCount(), 1);
    engine->Guides().ClearGuides();
    EXPECT_EQ(engine->Guides().HorzGuides()->ItemCount() + engine->Guides().VertGuides()->ItemCount(), 0);
}

TEST_F(TGuidesFixture, GuidesArePickedOnTheirExactScreenRowAndMoved)
{
    // At scale 2 with a y offset of 5, the guide at y = 10 shows on screen row 10 × 2 + 5 = 25,
    // and rows 24 and 26 miss it; the vertical guide at x = 30 shows at column 60.
    engine->Guides().CreateGuides(0, 10, true);
    engine->Guides().CreateGuides(30, 0, false);
    engine->SetScale(2);
    view.SetOffsets(0, 5);
    for (int row : {24, 26})
        EXPECT_NE(engine->GetShapeCursor(TPointerState{}, 200, row, 100, row / 2), crVSplit) << row;
    EXPECT_EQ(engine->GetShapeCursor(TPointerState{}, 200, 25, 100, 10), crVSplit);
    EXPECT_EQ(engine->Guides().HorzGuidesIndex(), 0);
    // Moves the picked horizontal guide, which takes its new place from the y argument.
    engine->Guides().SetGuidesPosition(100, 33);
    EXPECT_EQ(CellInt(*engine->Guides().HorzGuides(), 0), 33);
    EXPECT_EQ(engine->GetShapeCursor(TPointerState{}, 60, 90, 30, 42), crHSplit);
    EXPECT_EQ(engine->Guides().VertGuidesIndex(), 0);
    // Locked guides are not picked.
    engine->Guides().SetLockGuides(true);
    EXPECT_NE(engine->GetShapeCursor(TPointerState{}, 60, 90, 30, 42), crHSplit);
}

TEST_F(TGuidesFixture, AMovedObjectSnapsToAGuide)
{
    // A vertical guide at x = 100; the rectangle spans x 10 to 30.
    engine->Guides().CreateGuides(100, 0, false);
    TRectangleRow row;
    row.Frame = {10, 10, 30, 20};
    TImgShape* shape = engine->CreateShapeAuto(RectangleRowText(row), nullptr, 0, 0);
    engine->ClickShape(selOne, shape->Id());
    engine->MovePrepare();
    engine->MoveShape(TPointerState{}, 15, 15, 87, 15); // the right edge would reach 102
    // A drag of 72 would put the right edge at 102, so the shape snaps back 2 pixels, bringing
    // that edge to the guide.
    EXPECT_EQ(shape->SRect(), (TRect{80, 10, 100, 20}));
    engine->MoveShape(TPointerState{}, 15, 15, 50, 15); // far from the guide: no snap
    EXPECT_EQ(shape->SRect(), (TRect{45, 10, 65, 20}));
}

TEST_F(TGuidesFixture, GuidesAndTheRulerAreKeptInTheDocument)
{
    {
        auto back = Reopened();
        EXPECT_EQ(back->Guides().HorzGuides()->ItemCount(), 0); // an empty cell holds no guide at 0
        EXPECT_EQ(back->Guides().VertGuides()->ItemCount(), 0);
        EXPECT_FALSE(back->Guides().RulerEnabled());
        engine = std::move(back);
    }
    for (int y : {12, 240, -3})
        engine->Guides().CreateGuides(0, y, true);
    // The ruler runs from (10, 20) to (300, 20).
    engine->Guides().CreateRuler(10, 20, 300, 20);
    auto back = Reopened();
    ASSERT_EQ(back->Guides().HorzGuides()->ItemCount(), 3);
    EXPECT_EQ(CellInt(*back->Guides().HorzGuides(), 2), -3);
    // The property row stores the guides in cell 18 as a dot-joined list in creation order, with
    // negative positions kept, and the ruler in cell 17 as a leading -1 followed by the two
    // points.
    EXPECT_EQ(CellText(*back->DT()->PropertyRow(), 18), QStringLiteral("12.240.-3"));
    EXPECT_EQ(CellText(*back->DT()->PropertyRow(), 17), QStringLiteral("-1.10.20.300.20"));
    EXPECT_TRUE(back->Guides().RulerEnabled());
    EXPECT_EQ(back->Guides().RulerP2(), (TPoint{300, 20}));
}

TEST_F(TGuidesFixture, RulerLengthAndAngle)
{
    struct TCase {
        TPoint A, B;
        double Length, Angle;
    };
    // Length is Euclidean. The angle is in degrees with y growing downwards, so (3, 4) below the
    // start gives -53.13 and (10, -10) above it gives 45; equal points report -90.
    for (const TCase& c : {TCase{{0, 0}, {3, 4}, 5, -53.130102}, TCase{{10, 20}, {300, 20}, 290, 0},
                           TCase{{0, 0}, {10, -10}, 14.142136, 45}, TCase{{0, 0}, {0, 10}, 10, -90},
                           TCase{{5, 5}, {-5, 5}, 10, 180}, TCase{{7, 7}, {7, 7}, 0, -90}}) {
        EXPECT_NEAR(TGuidesRuler::RulerLength(c.A, c.B), c.Length, 1e-5);
        EXPECT_NEAR(TGuidesRuler::RulerAngle(c.A, c.B), c.Angle, 1e-5);
    }
}

TEST_F(TGuidesFixture, TheRulerIsPickedAtItsEndsOrMiddleAndDraggedFromWhereTheDragBegan)
{
    std::vector<std::array<int, 4>> reported;
    engine->OnRulerChanged = [&](TImageDraw*, int x1, int y1, int x2, int y2) {
        reported.push_back({x1, y1, x2, y2});
    };
    engine->Guides().CreateRuler(10, 10, 100, 10);
    struct TPick {
        int X, Y, Mode;
    };
    // Mode 1 is near the first end and mode 2 near the second. Mode 0 is on the line away from the
    // ends (5 pixels off at y = 15). Mode -1 is a miss (20 pixels off at y = 30).
    for (const TPick& p :
         {TPick{12, 12, 1}, TPick{98, 9, 2}, TPick{55, 15, 0}, TPick{55, 30, -1}}) {
        const TCursor cursor = engine->GetShapeCursor(TPointerState{}, p.X, p.Y, p.X, p.Y);
        EXPECT_EQ(engine->Guides().RulerPickMode(), p.Mode) << p.X << "," << p.Y;
        if (p.Mode >= 0) {
            EXPECT_EQ(cursor, crRulerPick);
        }
    }
    engine->GetShapeCursor(TPointerState{}, 12, 12, 12, 12); // the start point
    engine->Guides().BackupRulerPosition();
    // SetRulerPosition moves the backed-up point by the offset from press to current point: (22,
    // 17) − (12, 12) = (10, 5) added to (10, 10) gives (20, 15).
    engine->Guides().SetRulerPosition(12, 12, 20, 14);
    engine->Guides().SetRulerPosition(12, 12, 22, 17); // measured from the press, not accumulated
    EXPECT_EQ(engine->Guides().RulerP1(), (TPoint{20, 15}));
    EXPECT_EQ(engine->Guides().RulerP2(), (TPoint{100, 10}));
    engine->GetShapeCursor(TPointerState{}, 60, 12, 60, 12); // the middle
    engine->Guides().BackupRulerPosition();
    // A middle pick moves both ends by (5, 10): (20, 15) becomes (25, 25) and (100, 10) becomes
    // (105, 20).
    engine->Guides().SetRulerPosition(60, 12, 65, 22);
    EXPECT_EQ(engine->Guides().RulerP1(), (TPoint{25, 25}));
    EXPECT_EQ(engine->Guides().RulerP2(), (TPoint{105, 20}));
    reported.clear();
    engine->Guides().ClearRuler();
    EXPECT_FALSE(engine->Guides().RulerEnabled());
    ASSERT_EQ(reported.size(), 1u); // cleared, the event still gives the old points
    EXPECT_EQ(reported[0], (std::array<int, 4>{25, 25, 105, 20}));
}

TEST_F(TGuidesFixture, CroppingMovesGuidesButNotTheRuler)
{
    engine->Guides().CreateGuides(0, 150 - 100, true);
    engine->Guides().CreateGuides(30, 0, false);
    engine->Guides().CreateRuler(1, 2, 3, 4);
    engine->CreateShape(shCrop);
    // The crop starts at y = 20, so the horizontal guide at 50 moves to 30; x starts at 0, so the
    // vertical guide keeps 30.
    engine->DrawShape(TPointerState{}, 0, 20, 299, 99);
    engine->CreateShapeOver(false);
    engine->Crop();
    EXPECT_EQ(CellInt(*engine->Guides().HorzGuides(), 0), 30);
    EXPECT_EQ(CellInt(*engine->Guides().VertGuides(), 0), 30);
    EXPECT_EQ(engine->Guides().RulerP1(), (TPoint{1, 2}));
}

// Location settings and the top-left corners expected for the stamps.
struct TWatermarkCase {
    int LocationType, Location;
    std::vector<TPoint> Stamps;
};

TEST_F(TGuidesFixture, WatermarkStampsByLocation)
{
    // A 30 × 10 green mark stamped at opacity 128 over white.
    const TBitmap32 mark(30, 10, 0xFF00FF00u);
    // 300 x 100 picture, margins of 10 %: 30 and 10 pixels.
    const TWatermarkCase cases[] = {
        {0, 0, {{30, 10}}},  {0, 1, {{240, 10}}}, {0, 2, {{30, 80}}},
        {0, 3, {{240, 80}}}, {0, 4, {{135, 45}}}, {0, 9, {{0, 0}}},
    };
    for (const TWatermarkCase& c : cases) {
        TWatermarkSettings s;
        s.LocationType = c.LocationType;
        s.Location = c.Location;
        s.ED1 = s.ED2 = 10;
        s.WMOpacity = 128;
        engine->AddWatermarkPicture(mark, s);
        engine->InitBitmap();
        engine->Draw();
        EXPECT_EQ(engine->WMStamps(), c.Stamps) << c.Location;
        const TPoint at = c.Stamps[0];
        const TColor32 shown = view.Bitmap().Pixel(at.X + 1, at.Y + 1);
        // The red channel is white's 255 scaled by 1 − 128/255, about 127.
        EXPECT_NEAR(int((shown >> 16) & 0xFF), 127, 2); // half green over white
        EXPECT_EQ((shown >> 8) & 0xFF, 0xFFu);
    }
    EXPECT_EQ(engine->DT()->ItemCount(), 0); // never a document object
    // An empty bitmap turns the watermark off.
    engine->AddWatermarkPicture(TBitmap32(), TWatermarkSettings{});
    EXPECT_FALSE(engine->WMEnabled());
}

TEST_F(TGuidesFixture, TiledWatermarkStepsAndEvenExtremeOverlapsEnd)
{
    TWatermarkSettings s;
    s.LocationType = 1;
    s.SD1 = 10;
    s.SD2 = 10;
    // Steps are width + SD1 = 100 across and height + SD2 = 40 down.
    engine->AddWatermarkPicture(TBitmap32(90, 30, 0xFF0000FFu), s);
    engine->InitBitmap();
    // Each row at 0, 100 and 200 (300 is not below 270); rows at 0, 40 and 80 (below 90).
    std::vector<TPoint> expected;
    for (int y : {0, 40, 80})
        for (int x : {0, 100, 200})
            expected.push_back({x, y});
    EXPECT_EQ(engine->WMStamps(), expected);

    // Spacing that cancels the size still steps a pixel at a time.
    engine = MakeBlankEngine(view, 40, 20);
    // Both steps would be zero or less (4 − 200 and 2 − 4).
    s.SD1 = -200;
    s.SD2 = -4;
    engine->AddWatermarkPicture(TBitmap32(4, 2, 0xFF0000FFu), s);
    engine->InitBitmap();
    EXPECT_EQ(engine->WMStamps().size(), std::size_t(39 * 20));
}

// A new engine takes its watermark from the settings row, reading it as the watermark dialog
// writes it; a blank cell reads as that cell's default (opacity 127: half see-through).
TEST(WatermarkRow, ANewEngineStampsTheSettingsRowWithTheDefaultsOfItsBlankCells)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mark,1.png"));
    QImage mark(30, 10, QImage::Format_ARGB32);
    mark.fill(QColor(0, 255, 0));
    ASSERT_TRUE(mark.save(file));
    TRow row;
    SetCellBool(row, WatermarkCells::Enabled.Cell, true);
    // The path is stored escaped, and the comma in the file name must survive being read back.
    SetCellText(row, WatermarkCells::File.Cell, EscapeCellText(file));
    SetCellInt(row, WatermarkCells::Location.Cell, 0); // top left, margins 10 %
    TImgView32 view;
    TImageDrawSource source;
    source.Owner = &view;
    source.Width = 300;
    source.Height = 100;
    source.WatermarkRow = &row;
    TImageDraw engine(source);
    engine.InitBitmap();
    engine.Draw();
    ASSERT_TRUE(engine.WMEnabled());
    EXPECT_EQ(engine.WMStamps(), (std::vector<TPoint>{{30, 10}}));
    const TColor32 shown = view.Bitmap().Pixel(31, 11);
    // With the default opacity of 127 the red channel is 255 × (1 − 127/255) = 128.
    EXPECT_NEAR(int((shown >> 16) & 0xFF), 128, 2); // half green over white
    EXPECT_EQ((shown >> 8) & 0xFF, 0xFFu);

    // A text watermark is the window's to draw.
    SetCellInt(row, WatermarkCells::Kind.Cell, 1);
    // Kind 1 marks a text watermark, which the engine does not enable.
    TImageDraw textKind(source);
    EXPECT_FALSE(textKind.WMEnabled());
}

} // namespace
