/*
 * Tests the gradient stop list, with each case reading three slash-separated lists through
 * TGradientStops::Read and comparing what Write puts back. Read turns unsound lists into a usable
 * set of stops, and the add, move and delete calls keep the stops sorted by position. Their count
 * stays between kMinStops and kMaxStops.
 */
#include "datatable/Row.h"
#include "engine/GradientStops.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Cell 0 is left empty so the three lists land in cells 1 to 3, the cells Described reads back
// after Write.
TGradientStops ReadStops(const QString& colours, const QString& opacities, const QString& positions)
{
    TRow row;
    for (const QString& cell : {QString(), colours, opacities, positions})
        row.AddItem(cell);
    TGradientStops stops;
    stops.Read(row);
    return stops;
}

// Joins the three written cells with spaces, so one string holds the whole state.
std::string Described(const TGradientStops& stops)
{
    TRow row;
    stops.Write(row);
    return (row.Items(1)->Text() + u' ' + row.Items(2)->Text() + u' ' + row.Items(3)->Text())
        .toStdString();
}

// Each case shows a rule. The shortest list sets the count (three colours, two opacities, two
// stops). Positions are held to 0..1 and sorted with their colours (-2 becomes 0 and 7 becomes 1).
// An unreadable opacity reads as 100 and 250 is held to 100, an unreadable position reads as 0,
// and 0.1234 is written as 0.123. A lone stop is doubled out to 1, or to 0 when it already sits at
// 1. Empty lists give a ForeColor pair from 0 to 1.
TEST(GradientStops, StoredStopsAreReadAsFarAsTheyAreSound)
{
    const struct {
        const char* Name;
        const char* Colours;
        const char* Opacities;
        const char* Positions;
        const char* Expected;
    } cases[] = {
        {"sound", "255/ForeColor", "100/50", "0/1", "255/ForeColor 100/50 0/1"},
        {"lists of other lengths", "1/2/3", "100/90", "0/0.5/1", "1/2 100/90 0/0.5"},
        {"unsorted, out of range", "1/2/3", "100/100/100", "0.8/-2/7", "2/1/3 100/100/100 0/0.8/1"},
        {"bad numbers", "1/2", "x/250", "y/0.1234", "1/2 100/100 0/0.123"},
        {"one stop", "7", "40", "0.3", "7/7 40/40 0.3/1"},
        {"one stop at the end", "7", "40", "1", "7/7 40/40 0/1"},
        {"nothing", "", "", "", "ForeColor/ForeColor 100/100 0/1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Described(ReadStops(QString::fromUtf8(c.Colours), QString::fromUtf8(c.Opacities),
                                      QString::fromUtf8(c.Positions))),
                  c.Expected)
            << c.Name;
    // Lists longer than the limit are cut to kMaxStops.
    const TGradientStops capped = ReadStops(QStringLiteral("1/").repeated(25),
                                            QStringLiteral("100/").repeated(25),
                                            QStringLiteral("0.5/").repeated(25));
    EXPECT_EQ(capped.Count(), TGradientStops::kMaxStops);
}

TEST(GradientStops, AddMoveAndDeleteKeepTheStopsInOrderAndWithinTheirCounts)
{
    TGradientStops stops =
        ReadStops(QStringLiteral("1/2"), QStringLiteral("100/100"), QStringLiteral("0/1"));
    // Add returns the sorted index of the new stop: 0.5 goes between 0 and 1, and 0.25 then takes
    // index 1 in front of it.
    EXPECT_EQ(stops.Add(0.5, QStringLiteral("3")), 1);
    EXPECT_EQ(stops.Add(0.25, QStringLiteral("4")), 1);
    EXPECT_EQ(Described(stops), "1/4/3/2 100/100/100/100 0/0.25/0.5/1");
    // Dragged past its neighbours either way, a stop changes places with them.
    EXPECT_EQ(stops.Move(1, 0.75), 2);
    EXPECT_EQ(Described(stops), "1/3/4/2 100/100/100/100 0/0.5/0.75/1");
    EXPECT_EQ(stops.Move(2, 0.1), 1);
    EXPECT_EQ(Described(stops), "1/4/3/2 100/100/100/100 0/0.1/0.5/1");
    while (stops.CanAdd())
        stops.Add(0.9, QStringLiteral("5"));
    EXPECT_EQ(stops.Count(), TGradientStops::kMaxStops);
    // Add returns -1 once the list is full.
    EXPECT_EQ(stops.Add(0.2, QStringLiteral("6")), -1);
    // Delete returns false once only kMinStops are left, which ends the loop.
    while (stops.Delete(0)) {
    }
    EXPECT_EQ(stops.Count(), TGradientStops::kMinStops);
    EXPECT_FALSE(stops.CanDelete());
}

} // namespace
