// Interface texts by (section, index), and the table built into the program.
#include "AppCoreFixture.h"

#include "appcore/Globals.h"
#include "appcore/LangTableFormat.h"
#include "appcore/LangText.h"
#include "appcore/StartUp.h"
#include "lang/Texts.h"

namespace {

class LangTextTest : public testing::Test {
protected:
    // Sections of 3, 4 and 2 texts; each text names its place and language.
    void SetUp() override
    {
        LangDT =
            std::make_unique<TDataTable>(LangTableFormat::Key(), LangTableFormat::TextColumns());
        const int sizes[] = {3, 4, 2};
        for (int s = 0; s < 3; ++s) {
            LangDT->Props(s)->SetValue(sizes[s]);
            for (int i = 0; i < sizes[s]; ++i)
                LangDT->AddItem(QStringList{QString("zh %1.%2").arg(s).arg(i), "unused",
                                            QString("en %1.%2").arg(s).arg(i)});
        }
    }
    void TearDown() override { ResetGlobals(); }
};

TEST_F(LangTextTest, SectionsAreAddressedBySummingTheSizesBeforeThem)
{
    LangIndex = 0;
    EXPECT_EQ(GetLangText(0, 0), "zh 0.0");
    EXPECT_EQ(GetLangText(1, 0), "zh 1.0");
    EXPECT_EQ(GetLangText(1, 3), "zh 1.3");
    EXPECT_EQ(GetLangText(2, 1), "zh 2.1");
    EXPECT_EQ(GetLangText(1, 2, true), "zh 1.2:");
    LangIndex = 2;
    EXPECT_EQ(GetLangText(2, 0), "en 2.0");
    EXPECT_EQ(GetLangText(1, 1, true), "en 1.1:");
}

TEST_F(LangTextTest, AddressesOutsideTheTableGiveEmptyText)
{
    LangIndex = 0;
    // Past the last row, negative numbers, a section beyond the property cells.
    EXPECT_EQ(GetLangText(2, 2), "");
    EXPECT_EQ(GetLangText(-1, 0), "");
    EXPECT_EQ(GetLangText(0, -1), "");
    EXPECT_EQ(GetLangText(11, 0), "");
    // A damaged section size is not a number: nothing is guessed.
    LangDT->Props(0)->SetText("x");
    EXPECT_EQ(GetLangText(1, 0), "");
    EXPECT_EQ(GetLangText(0, 1), "zh 0.1");
    LangIndex = 7; // a column the rows do not have
    EXPECT_EQ(GetLangText(0, 0), "");
    LangDT.reset();
    EXPECT_EQ(GetLangText(0, 0), "");
}

TEST(BuiltInLangTableTest, ProgramTitleIsInSectionZero)
{
    ASSERT_TRUE(LoadLangTable());
    LangIndex = 0;
    const QString title = GetLangText(0, 160);
    EXPECT_EQ(title, "岚翠画图");
    EXPECT_EQ(GetLangText(Txt::Ok), "确 定");
    LangIndex = 2;
    EXPECT_EQ(GetLangText(Txt::Cancel), "Cancel");
    ResetGlobals();
}

TEST(BuiltInLangTableTest, AnUnreadableTableLeavesEveryTextEmpty)
{
    EXPECT_FALSE(LoadLangTable("/nonexistent/DbLang.db"));
    EXPECT_EQ(GetLangText(Txt::AppTitle), "");
    ResetGlobals();
}

} // namespace
