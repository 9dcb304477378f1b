/*
 * Creates the graph, curve and range widgets, passes the user's changes to a CurveRangeDialog and
 * displays its state. Lists and boxes act at once, while the four number edits are read through a
 * callback that the dialog's entry registration runs. After each accepted change the "changed"
 * callback lets the dialog call Show, which rewrites the widgets. The m_showing flag keeps those
 * rewrites from being taken for user input.
 */
#include "analysis/ui/CurveRangeWidgets.h"

#include "analysis/AnalysisStrings.h"
#include "frame/NumberEntry.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/LineEditNumber.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace analysis {
namespace {

constexpr int kEditCharacters = 50;

namespace rangeText {
enum : uint32_t {
    Graph = 1,
    Curve,
    EntireCurve,
    XMin,
    XMax,
    TMin,
    TMax,
    FirstPoint,
    LastPoint,
    CloseWhenDone,
};
} // namespace rangeText

const platform::StringEntry kRangeEnglish[] = {
    {rangeText::Graph, "Graph:"},
    {rangeText::Curve, "Curve:"},
    {rangeText::EntireCurve, "Entire curve"},
    {rangeText::XMin, "xMin ="},
    {rangeText::XMax, "xMax ="},
    {rangeText::TMin, "tMin ="},
    {rangeText::TMax, "tMax ="},
    {rangeText::FirstPoint, "First point No.:"},
    {rangeText::LastPoint, "Last point No.:"},
    {rangeText::CloseWhenDone, "Close this dialog window when finished"},
};

// These texts have a dialog identifier of their own, so the dialogs that hold the widgets share
// one set of them.
const frame::DialogTexts RangeText(CurveRangeWidgets::kDialogId, kRangeEnglish);

QLineEdit* NewEdit(QWidget& parent, const char* id)
{
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(id);
    edit->setMaxLength(kEditCharacters);
    return edit;
}

QCheckBox* NewCheckBox(QWidget& parent, const QString& text, const char* id)
{
    auto* box = new QCheckBox(text, &parent);
    box->setObjectName(id);
    return box;
}

// Labels that Show never changes are made without an object name.
QLabel* NewLabel(QWidget& parent, const QString& text, const char* id = nullptr)
{
    auto* label = new QLabel(text, &parent);
    if (id)
        label->setObjectName(id);
    return label;
}

void SetEdit(QLineEdit& edit, const std::string& text, bool enabled)
{
    // In Qt setText also clears the edit's modified flag, so a number written here is not read
    // back by ReadEntry as if the user had typed it.
    edit.setText(QString::fromStdString(text));
    edit.setCursorPosition(0); // a number too long for its field shows from its first digit
    edit.setEnabled(enabled);
}

} // namespace

void FillComboBox(QComboBox& box, const std::vector<std::string>& items, int current)
{
    // Without the blocker, clearing the box and adding the first item would each signal a changed
    // index. An index of -1 for current leaves nothing selected.
    const QSignalBlocker blocker(&box);
    box.clear();
    for (const std::string& item : items)
        box.addItem(QString::fromStdString(item));
    box.setCurrentIndex(current);
}

// The dialog becomes the Qt parent of the widgets and owns them; the members are plain pointers.
// The caller's row moves on by six: two lists, two boxes and two limit rows.
CurveRangeWidgets::CurveRangeWidgets(QWidget& dialog, QGridLayout& layout, int& row, const CurveRangeTexts& texts)
    : m_dialog(dialog)
    , m_texts(texts)
{
    graphs = new QComboBox(&dialog);
    graphs->setObjectName("1151");
    curves = new QComboBox(&dialog);
    curves->setObjectName("1154");
    layout.addWidget(NewLabel(dialog, RangeText(rangeText::Graph)), row, 0);
    layout.addWidget(graphs, row++, 1, 1, 3);
    layout.addWidget(NewLabel(dialog, RangeText(rangeText::Curve)), row, 0);
    layout.addWidget(curves, row++, 1, 1, 3);

    entireCurve = NewCheckBox(dialog, RangeText(rangeText::EntireCurve), "1155");
    // The x text is only a start value; Show picks the time or the x text for the current graph.
    axisRange = NewCheckBox(dialog, texts.axisBoxX, "1156");
    layout.addWidget(entireCurve, row++, 0, 1, 4);
    layout.addWidget(axisRange, row++, 0, 1, 4);
    xMinLabel = NewLabel(dialog, RangeText(rangeText::XMin), "1204");
    xMaxLabel = NewLabel(dialog, RangeText(rangeText::XMax), "1205");
    xMin = NewEdit(dialog, "1146");
    xMax = NewEdit(dialog, "1148");
    firstPoint = NewEdit(dialog, "1147");
    lastPoint = NewEdit(dialog, "1149");
    firstCount = NewLabel(dialog, QString(), "1129");
    lastCount = NewLabel(dialog, QString(), "1130");
    // Builds one limit row: the label in column 0, the limit in column 1, and the point text,
    // number and count together across columns 2 and 3.
    const auto pointRow = [&](QLabel* label, QLineEdit* limit, const QString& pointText, QLineEdit* point,
                              QLabel* count) {
        layout.addWidget(label, row, 0);
        layout.addWidget(limit, row, 1);
        auto* points = new QHBoxLayout;
        points->addWidget(NewLabel(dialog, pointText));
        points->addWidget(point);
        points->addWidget(count);
        layout.addLayout(points, row++, 2, 1, 2);
    };
    pointRow(xMinLabel, xMin, RangeText(rangeText::FirstPoint), firstPoint, firstCount);
    pointRow(xMaxLabel, xMax, RangeText(rangeText::LastPoint), lastPoint, lastCount);
    // This box and the next get no place in the grid. The dialog adds them to its own layout,
    // further down.
    sameRange = NewCheckBox(dialog, texts.sameRange, "1150");
    closeWhenDone = NewCheckBox(dialog, RangeText(rangeText::CloseWhenDone), "1152");
}

// The connections keep references to the model and to this object, so both have to last as long as
// the dialog's signals can arrive.
void CurveRangeWidgets::Connect(CurveRangeDialog& model, const AddEntry& addEntry, std::function<void()> changed)
{
    // Wraps a step so that it is skipped while Show is writing and is otherwise followed by the
    // redraw. The callbacks are copied into the handler because it outlives this call.
    const auto user = [this, changed](std::function<void()> step) {
        return [this, changed, step = std::move(step)] {
            if (m_showing)
                return;
            step();
            changed();
        };
    };
    // This signal also comes when the program changes the index, unlike the clicked signal of the
    // boxes, so the handler checks m_showing itself.
    QObject::connect(graphs, qOverload<int>(&QComboBox::currentIndexChanged), &m_dialog,
                     [this, &model, changed](int index) {
                         if (m_showing)
                             return;
                         model.SelectGraph(index);
                         changed();
                     });
    QObject::connect(curves, qOverload<int>(&QComboBox::currentIndexChanged), &m_dialog,
                     [this, &model, changed](int index) {
                         if (m_showing)
                             return;
                         model.SelectCurve(index);
                         changed();
                     });
    QObject::connect(entireCurve, &QCheckBox::clicked, &m_dialog,
                     user([this, &model] { model.SetEntireCurve(entireCurve->isChecked()); }));
    QObject::connect(axisRange, &QCheckBox::clicked, &m_dialog,
                     user([this, &model] { model.SetAxisRange(axisRange->isChecked()); }));
    QObject::connect(sameRange, &QCheckBox::clicked, &m_dialog,
                     user([this, &model] { model.SetSameRange(sameRange->isChecked()); }));
    QObject::connect(closeWhenDone, &QCheckBox::clicked, &m_dialog,
                     user([this, &model] { model.SetCloseWhenDone(closeWhenDone->isChecked()); }));

    // The name is worked out when an entry is read, not when it is connected, so the same edit is
    // called tMin in messages for a time graph and xMin for another.
    const auto limitName = [&model](const char* time, const char* x) { return model.timeGraph() ? time : x; };
    const auto entry = [&](QLineEdit* edit, std::function<std::string()> name, std::function<void(double)> enter) {
        addEntry(edit, [this, &model, edit, name = std::move(name), enter = std::move(enter), changed] {
            // A refused entry is left in its edit, selected, for the user
            // to correct: showing the record again would put back the old
            // value while the dialog still waits for a correction.
            const bool read = ReadEntry(model, edit, name(), enter);
            if (read)
                changed();
            return read;
        });
    };
    entry(
        xMin, [=] { return std::string(limitName("tMin", "xMin")); }, [&model](double v) { model.EnterRangeStart(v); });
    entry(
        xMax, [=] { return std::string(limitName("tMax", "xMax")); }, [&model](double v) { model.EnterRangeEnd(v); });
    // The point number names are loaded by identifier at each reading and so come in the language
    // in use then.
    entry(
        firstPoint, [] { return platform::loadString(analysisString::FirstPointNumber); },
        [&model](double v) { model.EnterFirstPoint(v); });
    entry(
        lastPoint, [] { return platform::loadString(analysisString::LastPointNumber); },
        [&model](double v) { model.EnterLastPoint(v); });
}

// Reads the edit, records in the model whether the entry was refused, and passes an accepted value
// to enter. The caller redraws only after true.
bool CurveRangeWidgets::ReadEntry(CurveRangeDialog& model, QLineEdit* edit, const std::string& name,
                                  const std::function<void(double)>& enter)
{
    // An edit the user did not change has nothing to read, but the answer is still false while an
    // earlier refusal stands. A refused edit stays modified and is therefore read again next time.
    if (!edit->isModified() || !edit->isEnabled())
        return !model.inputError();
    double value = 0.0;
    // Limits and point numbers share the same bounds here, -1e150 to 1e150; a narrower range for
    // point numbers is not checked at this place.
    const int code = frame::ReadNumberFromEdit(&m_dialog, edit, value, name, 0, -1e150, "-1e150", 0, 1e150, "1e150",
                                               platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    model.setInputError(code != frame::entry::Ok);
    if (code != frame::entry::Ok)
        return false;
    // Cleared before the value is entered, so that leaving the edit again without typing does not
    // enter it twice.
    edit->setModified(false);
    enter(value);
    return true;
}

void CurveRangeWidgets::Show(const std::vector<std::string>& graphList, int graph,
                             const std::vector<std::string>& curveList, int curve, const CurveRangeControls& range)
{
    // Raised for the whole rewrite, because the handlers made in Connect would otherwise change
    // the model from a half-updated display.
    m_showing = true;
    FillComboBox(*graphs, graphList, graph);
    FillComboBox(*curves, curveList, curve);
    graphs->setEnabled(!graphList.empty());
    curves->setEnabled(!curveList.empty());
    // In a time graph the limits are labelled tMin and tMax, matching the names used when the
    // entries are read.
    xMinLabel->setText(RangeText(range.timeGraph ? rangeText::TMin : rangeText::XMin));
    xMaxLabel->setText(RangeText(range.timeGraph ? rangeText::TMax : rangeText::XMax));
    axisRange->setText(range.timeGraph ? m_texts.axisBoxTime : m_texts.axisBoxX);
    entireCurve->setChecked(range.entireCurve);
    axisRange->setChecked(range.axisRange);
    entireCurve->setEnabled(range.enabled);
    axisRange->setEnabled(range.enabled);
    // The edits have an enabling flag apart from the boxes, so the boxes can stay usable while the
    // numbers are locked.
    SetEdit(*xMin, range.xMin, range.editsEnabled);
    SetEdit(*xMax, range.xMax, range.editsEnabled);
    SetEdit(*firstPoint, range.firstPoint, range.editsEnabled);
    SetEdit(*lastPoint, range.lastPoint, range.editsEnabled);
    // Both rows show the same number of points, next to the first and the last point number.
    firstCount->setText(QString::fromStdString(range.pointCount));
    lastCount->setText(QString::fromStdString(range.pointCount));
    sameRange->setChecked(range.sameRange);
    closeWhenDone->setChecked(range.closeWhenDone);
    sameRange->setEnabled(range.enabled);
    closeWhenDone->setEnabled(range.enabled);
    m_showing = false;
}

} // namespace analysis
