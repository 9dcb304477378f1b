/*
 * Covers the dialog logic for linking data to an existing X dataset, without any window. The first
 * test turns a curve set into table rows and a list of linked curves. The second follows one
 * request: it seeds a choice, clicks and column modes change the choice, and Apply writes it back
 * or returns a message.
 */
#include "tables/XDatasetLinkChoice.h"

#include "graph/CurveSet.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

using namespace linkdialog;

TEST(XDatasetLinkChoice, RowsAndLinkedCurvesShowTheGraphsDatasets)
{
    CurveSet curves;
    testcurves::AddFreeCurves(curves, {0.5, 1.25}, 2);
    // The second dataset has one curve but no points, which shows that the count column counts
    // points, not curves.
    testcurves::AddFreeCurves(curves, {}, 1);
    curves.freeCurve(1).name = "U";
    const std::vector<XDatasetRow> rows = XDatasetRows(curves, "%-.3e");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (XDatasetRow{"1", curves.xDataset(0).name, "5.000e-001", "1.250e+000", "2"}));
    EXPECT_EQ(rows[1].count, "0");
    EXPECT_EQ(rows[1].first, "");
    const LinkedCurves linked = LinkedCurvesOf(curves, 0);
    EXPECT_EQ(linked.freeCurves, 2);
    EXPECT_EQ(linked.entries.back(), "FC2 : U");
    EXPECT_TRUE(LinkedCurvesOf(curves, -1).entries.empty());
}

TEST(XDatasetLinkChoice, AClickOnTheChosenRowTakesTheChoiceBack)
{
    XDatasetLinkRequest request;
    request.linkIndex = 0;
    request.columnMode = 1;
    request.reverse = 1;
    XDatasetLinkChoice choice(Form::Import, 2, request);
    EXPECT_EQ(choice.chosen(), 0);
    EXPECT_EQ(choice.Note(), "(data will be linked to X dataset No. 1)");
    EXPECT_EQ(choice.LinkedHeading(), "Curves linked to the selected X dataset (No. 1):");
    choice.ClickRow(0); // the header row counts as the first
    EXPECT_EQ(choice.chosen(), -1);
    EXPECT_EQ(choice.Note(), "(new X datasets will be created)");
    EXPECT_EQ(choice.DatasetsHeading(), "X datasets of the current graph (no X dataset selected):");
    choice.ClickRow(3); // beyond the datasets
    EXPECT_EQ(choice.chosen(), -1);

    // Column use 0 offers no reverse order, and the tick comes back after.
    EXPECT_TRUE(choice.reverseChecked());
    // The tick is remembered separately from what is shown: mode 0 reports it as off, mode 2 shows
    // it again.
    choice.SetColumnMode(0);
    EXPECT_FALSE(choice.reverseEnabled());
    EXPECT_FALSE(choice.reverseChecked());
    choice.SetColumnMode(2);
    EXPECT_TRUE(choice.reverseChecked());
    EXPECT_EQ(choice.Apply(request),
              "A new X dataset can only be created when the imported data has the column with "
              "X values, which must not be skipped during import.");
    // The refused Apply has written the choice all the same: linkIndex went from 0 to -1.
    EXPECT_EQ(request.linkIndex, -1);
    choice.SetColumnMode(0);
    EXPECT_EQ(choice.Apply(request), "");
    // In mode 0 the remembered tick is not passed on, so the request's 1 becomes 0.
    EXPECT_EQ(request.reverse, 0);

    XDatasetLinkChoice create(Form::Create, 2, request);
    EXPECT_EQ(create.Note(), "(a new X dataset will be created)");
}
