// "Model f(x=const,t) functions" driven through its buttons, with "New X
// value" and the function choice answered in the user's place.
#include "graph/testing/FakeModelData.h"
#include "graph/ui/NewXDialog.h"
#include "graph/ui/SelectXTimeDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Layer 1 spans 0..2 with "n"; layer 2 spans 2..4 with "E".
FakeModelData model()
{
    FakeModelData data;
    data.times = {0};
    data.SetGrid(1, {0, 2});
    data.SetGrid(2, {2, 4});
    data.coordinateFunctions = {{1, "n", {{0, 0}}}, {2, "E", {{0, 0}}}};
    data.limits.gridMin = 0;
    data.limits.gridMax = 4;
    return data;
}

// Answers the nested dialogs in turn: a typed x for "New X value", the rows
// to choose in the function choice. A choice that is refused leaves the
// dialog open: the answer then reports Cancel.
struct Answers {
    std::deque<std::string> xs;
    std::deque<std::vector<int>> choices;

    bool operator()(QDialog& dialog)
    {
        if (auto* newX = dynamic_cast<CNewXDialog*>(&dialog)) {
            newX->edit().setText(QString::fromStdString(xs.front()));
            newX->edit().setModified(true);
            xs.pop_front();
            newX->accept();
        } else if (auto* functions = dynamic_cast<CSelectFunctionDialog2*>(&dialog)) {
            for (int row : choices.front())
                functions->list().item(row)->setSelected(true);
            choices.pop_front();
            functions->accept();
        }
        return dialog.result() == QDialog::Accepted;
    }
};

std::vector<std::string> rows(const QListWidget& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text().toStdString());
    return texts;
}

TEST(SelectXTimeDialog, NewEntriesAtTwoCoordinatesAndAnXOutsideALayerRefused)
{
    FakeModelData data = model();
    GraphViewState s;
    s.m_isTimeGraph = 1;
    graph::FixedXDialogLogic logic(s, data);
    auto answers = std::make_shared<Answers>();
    answers->xs = {"0.5", "1,5", "3"};
    answers->choices = {{0}, {0, 1}, {0}};
    CSelectXTimeDialog::Services services;
    services.numberFormat = "%g";
    services.newXBounds = {0, 4};
    services.functionEntries = {"1\tn", "2\tE"};
    services.run = [answers](QDialog& dialog) { return (*answers)(dialog); };
    SIZINGLAYOUT layout;
    CSelectXTimeDialog dialog(logic, s, services, layout);
    EXPECT_FALSE(dialog.button(6).isEnabled()) << "Delete without a selection";
    EXPECT_FALSE(dialog.button(4).isEnabled()) << "Delete All without entries";

    ScriptedMessageBoxes boxes;
    dialog.button(3).click();
    EXPECT_EQ(rows(dialog.list()), (std::vector<std::string>{"1\tn (x = 0.5)"}));
    EXPECT_EQ(dialog.list().currentRow(), 0) << "the first new entry is selected";
    EXPECT_TRUE(dialog.button(6).isEnabled());
    EXPECT_FALSE(dialog.button(9).isEnabled()) << "no format before the curve exists";

    // At 1.5 "E" lies outside its layer: the choice is refused, nothing added.
    dialog.button(3).click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("When x = 1.5, functions belonging to layer No. 2"), std::string::npos);
    EXPECT_EQ(dialog.list().count(), 1);
    EXPECT_EQ(dialog.xLabel().text(), "1.5");

    dialog.button(3).click();
    EXPECT_EQ(boxes.shown.size(), 2u) << "3 is outside layer 1";
    answers->xs = {"1"};
    answers->choices = {{0}};
    dialog.button(3).click();
    EXPECT_EQ(rows(dialog.list()), (std::vector<std::string>{"1\tn (x = 0.5)", "2\tn (x = 1)"}));
}

// The list grows with the dialog; the buttons below it keep to the bottom,
// those above it stay; the next opening comes back at the size left.
TEST(SelectXTimeDialog, TheListGrowsWithTheDialogWhichKeepsItsSize)
{
    FakeModelData data = model();
    GraphViewState s;
    s.m_isTimeGraph = 1;
    graph::FixedXDialogLogic logic(s, data);
    SIZINGLAYOUT layout;
    QSize left;
    {
        CSelectXTimeDialog dialog(logic, s, {}, layout);
        dialog.show();
        EXPECT_EQ(dialog.minimumHeight(), dialog.height() / 2);
        const QRect list = dialog.list().geometry();
        const QRect newButton = dialog.button(3).geometry();
        const QRect deleteButton = dialog.button(6).geometry();
        dialog.resize(dialog.width() + 50, dialog.height() + 40);
        EXPECT_EQ(dialog.list().geometry(), list.adjusted(0, 0, 50, 40));
        EXPECT_EQ(dialog.button(3).geometry(), newButton);
        EXPECT_EQ(dialog.button(6).geometry(), deleteButton.translated(0, 40));
        left = dialog.size();
    }
    CSelectXTimeDialog again(logic, s, {}, layout);
    EXPECT_EQ(again.size(), left);
}

TEST(SelectXTimeDialog, AnXOutsideTheStoredGridIsRefusedByNewXValue)
{
    double x = 1;
    CNewXDialog dialog(x, "%g", {0, 4});
    EXPECT_EQ(dialog.edit().text(), "1");
    ScriptedMessageBoxes boxes;
    dialog.edit().setText("9");
    dialog.edit().setModified(true);
    dialog.accept();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(x, 1);
    dialog.edit().setText("2.5");
    dialog.edit().setModified(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(x, 2.5);
}

} // namespace
