/*
 * Checks which paste commands the menu offers for given clipboard contents. A ClipboardOffer says
 * what the clipboard holds, and PasteMenuItems turns it into an ordered list, guided by one flag
 * for a data table and one for the presence of X datasets. The tests compare the command ids and,
 * where the shortcut matters, the item texts.
 */
#include "frame/CommandIds.h"
#include "frame/FrameStrings.h"
#include "frame/PasteMenuItems.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

// Keeps the order of the items, so the comparisons check the sequence in the menu as well as the
// choice.
std::vector<int> commands(const std::vector<PasteMenuItem>& items)
{
    std::vector<int> ids;
    for (const PasteMenuItem& item : items)
        ids.push_back(item.command);
    return ids;
}

ClipboardOffer textOffer(std::string_view firstLine)
{
    ClipboardOffer offer;
    offer.text = true;
    offer.firstTextLine = firstLine;
    return offer;
}

} // namespace

TEST(PasteMenuItems, CurveItemsOnlyForPlotDataTextInAnyLetterCase)
{
    // The header is matched as a prefix: more text may follow it, but a missing last letter or a
    // leading space makes it ordinary text.
    struct Case {
        std::string_view line;
        bool curve;
    } cases[] = {
        {"Curvidor plot data", true},
        {"CURVIDOR PLOT DATA and more", true},
        {"curvidor plot dat", false},
        {" Curvidor plot data", false},
        {"1 2 3", false},
    };
    for (const Case& c : cases) {
        const auto items = commands(PasteMenuItems(textOffer(c.line), false, false));
        EXPECT_EQ(items, c.curve ? std::vector<int>{cmd::PasteFreeCurve} : std::vector<int>{}) << c.line;
    }
}

TEST(PasteMenuItems, FormatRecordBesideAnyTextOffersTheCurveAndLinkingNeedsXDatasets)
{
    ClipboardOffer offer = textOffer("no header");
    offer.curveFormat = true;
    EXPECT_EQ(commands(PasteMenuItems(offer, false, false)), std::vector<int>{cmd::PasteFreeCurve});
    // With X datasets present the linked variant is added after the plain one.
    EXPECT_EQ(commands(PasteMenuItems(offer, false, true)),
              (std::vector<int>{cmd::PasteFreeCurve, cmd::PasteLinkedFreeCurve}));
    offer.text = false; // a format record alone is no curve
    EXPECT_TRUE(PasteMenuItems(offer, false, true).empty());
}

TEST(PasteMenuItems, DataTableTakesCurvesAndFormulasOnlyWithoutTheKeyInTheText)
{
    ClipboardOffer offer = textOffer("Curvidor plot data");
    offer.formulaData = offer.textLabel = offer.line = offer.objectGroup = true;

    const auto inGraph = PasteMenuItems(offer, false, false);
    EXPECT_EQ(commands(inGraph),
              (std::vector<int>{cmd::PasteFreeCurve, cmd::PasteFormula, cmd::PasteTextLabel, cmd::PasteLine,
                                cmd::PasteObjectGroup}));
    EXPECT_EQ(inGraph[0].text, ids::PasteFreeCurveCtrlV);
    EXPECT_EQ(inGraph[1].text, ids::PasteFormulaCtrlV);

    // The label, line and group are still on offer but have no place in a table. The two items
    // left use the texts without Ctrl+V.
    const auto inTable = PasteMenuItems(offer, true, false);
    EXPECT_EQ(commands(inTable), (std::vector<int>{cmd::PasteFreeCurve, cmd::PasteFormula}));
    EXPECT_EQ(inTable[0].text, ids::PasteFreeCurve);
    EXPECT_EQ(inTable[1].text, ids::PasteFormula);

    ClipboardOffer labelOnly;
    labelOnly.textLabel = true;
    EXPECT_TRUE(PasteMenuItems(labelOnly, true, true).empty());
}
