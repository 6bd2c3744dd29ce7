// Text and callouts in a document: typing through the engine, font attributes copied between
// objects, a starburst reshaped by the mouse, and callouts of older sidecars.
#include "support/EngineFixture.h"

#include "datatable/DataTable.h"
#include "engine/DocumentCells.h"
#include "imaging/ImageLoad.h"
#include "imaging/ImageSave.h"
#include "shapes/ImageText.h"
#include "shapes/RowCells.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

struct TTextFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 300, 200);

    // Drags out a new object from a to b, as the window does.
    TImgText* Drag(TShapeType type, TPoint a, TPoint b)
    {
        engine->CreateShape(type);
        engine->DrawShape(TPointerState{}, a.X, a.Y, b.X, b.Y);
        auto* shape = dynamic_cast<TImgText*>(engine->CurrentShape());
        engine->CreateShapeOver(false);
        return shape;
    }

    int InkInside(const TRect& r) const
    {
        int ink = 0;
        for (int y = r.Top + 3; y < r.Bottom - 3; ++y)
            for (int x = r.Left + 3; x < r.Right - 3; ++x)
                ink += engine->Bitmap()->Pixel(x, y) != 0xFFFFFFFFu;
        return ink;
    }
};

QString RowText(const TRow& row)
{
    QStringList cells;
    for (int i = 0; i < row.ItemCount(); ++i)
        cells.append(row.Items(i)->StoredText());
    return cells.join(u',');
}

TEST_F(TTextFixture, TypingGoesIntoTheSelectedTextObject)
{
    TImgText* text = Drag(shText, {20, 20}, {200, 100});
    ASSERT_NE(text, nullptr);
    engine->Draw();
    EXPECT_EQ(InkInside(text->SRect()), 0);

    const QString typed = QStringLiteral("你好, world | #1\n第二行");
    engine->SetPropertyStr(QStringLiteral("Text"), typed, true);
    EXPECT_EQ(text->Text(), typed);
    EXPECT_GT(InkInside(text->SRect()), 100);

    // The row keeps the text escaped; an object made from the row has it back.
    engine->WriteShapesToRows();
    const TRow& row = *engine->DT()->Items(engine->DT()->ItemCount() - 1);
    EXPECT_EQ(CellText(row, 39), EscapeCellText(typed));
    auto* copy = dynamic_cast<TImgText*>(engine->CreateShapeAuto(RowText(row), nullptr, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Text(), typed);
    EXPECT_EQ(copy->ShapeType(), shText);
}

TEST_F(TTextFixture, PropertyPasteCarriesTheFont)
{
    TImgText* source = Drag(shCallout, {10, 10}, {100, 60});
    for (const auto& [name, value] : {std::pair{"FontSize", 40},
                                      {"FontColor", 0x00FF00},
                                      {"FontBold", 1},
                                      {"FontItalic", 1},
                                      {"FontUnderline", 1},
                                      {"Alignment", 2},
                                      {"Layout", 1}})
        engine->SetProperty(QString::fromLatin1(name), value, false);
    engine->SetPropertyStr(QStringLiteral("FontName"), QStringLiteral("Tahoma"), false);
    engine->SetPropertyStr(QStringLiteral("Text"), QStringLiteral("source"), false);
    engine->CopyProperty();

    TImgText* target = Drag(shCallout, {120, 10}, {200, 60});
    engine->SetPropertyStr(QStringLiteral("Text"), QStringLiteral("target"), false);
    ASSERT_TRUE(engine->PastePropEnabled());
    engine->PasteProperty(0);
    EXPECT_EQ(target->FontSize(), 40);
    EXPECT_EQ(target->FontColor(), 0x00FF00u);
    EXPECT_TRUE(target->FontBold() && target->FontItalic() && target->FontUnderline());
    EXPECT_EQ(target->Alignment(), 2);
    EXPECT_EQ(target->Layout(), 1);
    EXPECT_EQ(target->FontName(), QStringLiteral("Tahoma"));
    EXPECT_EQ(target->Text(), QStringLiteral("target")); // the text is not a property
    EXPECT_EQ(source->Text(), QStringLiteral("source"));
}

TEST_F(TTextFixture, StarburstSpikesFollowPointOneDraggedWithTheMouse)
{
    TImgText* burst = Drag(shCallout, {50, 50}, {250, 150});
    engine->SetProperty(QStringLiteral("StyleId"), 11, true);
    const TFloatPoint c = RectCentre(burst->SRect());
    auto depth = [&](int k) {
        const TGPPoint p = burst->Points()[std::size_t(k)];
        return std::hypot(p.X - c.X, p.Y - c.Y);
    };
    EXPECT_NEAR(depth(3), 36, 1); // a new style is recalculated with deeper spikes

    TBitmap32 screen(400, 300, 0);
    engine->PaintControlLayer(screen);
    const TRect handle = burst->StyleCtrRects()[1];
    const TPoint p1{(handle.Left + handle.Right) / 2, (handle.Top + handle.Bottom) / 2};
    ASSERT_TRUE(engine->LocateShape(TPointerState{}, p1.X, p1.Y, p1.X, p1.Y));
    ASSERT_EQ(burst->CurrentCtrIndex(), 10);
    engine->ClickShape(selOne, burst->Id());
    const TPoint to{RoundHalfEven((p1.X + c.X) / 2), RoundHalfEven((p1.Y + c.Y) / 2)};
    engine->DrawShape(TPointerState{}, p1.X, p1.Y, to.X, to.Y);
    engine->AdjustShapeOver();
    EXPECT_NEAR(depth(1), 18, 2);
    EXPECT_NEAR(depth(3), depth(1), 1);
    EXPECT_NEAR(depth(2), 50, 1);
}

// The sidecar with its document table replaced by what edit makes of it.
QByteArray WithTable(const QByteArray& sidecar, const std::function<void(TDataTable&)>& edit)
{
    const auto* end = reinterpret_cast<const unsigned char*>(sidecar.constData()) + sidecar.size();
    const int length = int(end[-4] | end[-3] << 8 | end[-2] << 16 | end[-1] << 24);
    const qsizetype start = sidecar.size() - 4 - length;
    TDataTable table;
    table.Init(QString::fromUtf8(sidecar.mid(start, length)));
    edit(table);
    const QByteArray text = table.ToString(true).toUtf8();
    QByteArray out = sidecar.left(start) + text;
    for (int i = 0; i < 4; ++i)
        out.append(char((text.size() >> (8 * i)) & 0xFF));
    return out;
}

TEST(TextSidecarTest, CalloutPointsOfOlderDocumentsAreMadeAbsolute)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("callout.png"));
    ASSERT_TRUE(SaveBitmap32ToFile(TBitmap32(200, 150, 0xFFFFFFFFu), path, ifPng, 24));
    TImgView32 view;
    int id = 0;
    QString absolute;
    {
        auto engine = OpenPicture(view, path);
        engine->CreateShape(shCallout);
        engine->DrawShape(TPointerState{}, 40, 30, 139, 89);
        id = engine->CurrentShape()->Id();
        engine->CreateShapeOver(false);
        absolute = dynamic_cast<TImgText*>(engine->ShapeById(id))->GetPoints();
        ASSERT_TRUE(engine->Save().Written);
    }
    // The same points relative to the frame (40, 30), as older versions wrote them.
    QStringList relative = absolute.split(u'.');
    for (int i = 0; i < relative.size(); ++i)
        relative[i] = QString::number(relative[i].toInt() - (i < relative.size() / 2 ? 40 : 30));

    const QString sidecar = path + QStringLiteral(".vexa");
    QFile file(sidecar);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    for (const int version : {12, 13}) {
        SCOPED_TRACE(version);
        const QByteArray older = WithTable(saved, [&](TDataTable& table) {
            SetCellInt(*table.PropertyRow(), DocumentCells::propVersion, version);
            for (int i = 0; i < table.ItemCount(); ++i)
                if (CellInt(*table.Items(i), 0) == id)
                    SetCellText(*table.Items(i), 38, relative.join(u'.'));
        });
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older);
        file.close();
        auto reopened = OpenPicture(view, path);
        ASSERT_EQ(reopened->SidecarState(), TSidecarState::Applied);
        auto* callout = dynamic_cast<TImgText*>(reopened->ShapeById(id));
        ASSERT_NE(callout, nullptr);
        // Version 13 already keeps absolute points: they are taken as they are.
        EXPECT_EQ(callout->GetPoints(), version < 13 ? absolute : relative.join(u'.'));
        for (int i = 0; i < reopened->DT()->ItemCount(); ++i) {
            const TRow& row = *reopened->DT()->Items(i);
            if (CellInt(row, 0) == id) {
                EXPECT_EQ(CellText(row, 38), callout->GetPoints());
            }
        }
    }
}

} // namespace
