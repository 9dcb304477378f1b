/*
 * Edits the axis and slider limits of a graph and the choice of where its multipliers apply. The
 * numbers belong to graph::SetLimitsDialogLogic, which is told of changed and left edits and
 * checks them on OK, while the check boxes keep their own state until values() and applyBoxes()
 * read it. The constructor depends on its order: controls, then one field per edit, then the logic
 * with its first fill, then the edit handlers. The kind of graph decides which controls are shown,
 * but all of them are created, so the index loops hold for both kinds.
 */
#include "graph/ui/SetLimitsDialog.h"

#include "frame/ui/DialogTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using graph::ApplyBox;
using graph::LimitsEdit;

namespace {

namespace limitsText {
// These values are the keys that tie the table below to the LimitsText lookups, so a new id needs
// an entry there too.
enum : uint32_t {
    Caption = 0,
    Minimum,
    Maximum,
    Multiplier,
    T,
    X,
    Y,
    Log,
    Slider,
    Optimal,
    CurrentTime,
    Synchronize,
    TimeMultiplier,
    ExistingT,
    ExistingX,
    NewGraphs,
    NewProjects,
    NewX,
    TimeGroup,
    XGroup,
};
} // namespace limitsText

const platform::StringEntry kLimitsEnglish[] = {
    {limitsText::Caption, "Axis and slider limits"},
    {limitsText::Minimum, "Minimum"},
    {limitsText::Maximum, "Maximum"},
    {limitsText::Multiplier, "Multiplier"},
    {limitsText::T, "t"},
    {limitsText::X, "x"},
    {limitsText::Y, "y"},
    {limitsText::Log, "log10(|y|)"},
    {limitsText::Slider, "Slider limits"},
    {limitsText::Optimal, "Optimal limits"},
    {limitsText::CurrentTime, "Current time:"},
    {limitsText::Synchronize, "Synchronize"},
    {limitsText::TimeMultiplier, "Time multiplier:"},
    {limitsText::ExistingT, "existing t-graphs"},
    {limitsText::ExistingX, "existing x-graphs"},
    {limitsText::NewGraphs, "new graphs"},
    {limitsText::NewProjects, "new projects"},
    {limitsText::NewX, "new x-graphs"},
    {limitsText::TimeGroup, "Apply time multiplier to:"},
    {limitsText::XGroup, "Apply x multiplier to:"},
};

const frame::DialogTexts LimitsText(CSetLimitsDialog::kDialogId, kLimitsEnglish);

} // namespace

CSetLimitsDialog::CSetLimitsDialog(const graph::GraphLimitValues& values, bool timeGraph,
                                   const std::string& numberFormat, const graph::ApplyBoxes& boxes,
                                   std::function<void(double& low, double& high)> modelTimeRange, QWidget* parent)
    : frame::CEntryDialog(parent)
    , m_modelTimeRange(std::move(modelTimeRange))
{
    setWindowTitle(LimitsText(limitsText::Caption));
    BuildControls(timeGraph, boxes);
    // Each field wraps the edit of the same index, so every edit must exist by now, including one
    // the dialog hides.
    for (int i = 0; i < graph::kLimitsEditCount; ++i)
        m_fields[i] = std::make_unique<frame::LineEditField>(*m_edits[i]);
    // The logic receives this dialog, so the fields have to be in place before it is created and
    // filled.
    m_model = std::make_unique<graph::SetLimitsDialogLogic>(values, timeGraph, numberFormat, *this);
    m_model->OnInitDialog();
    // Set from the caller's values directly; values() reads both boxes back the same way.
    m_log->setChecked(values.logAbsY);
    m_sync->setChecked(values.timeSynced);

    for (int i = 0; i < graph::kLimitsEditCount; ++i) {
        const auto which = static_cast<LimitsEdit>(i);
        // Attached after OnInitDialog, so the first fill does not count as a change by the user.
        // `which` is captured by value because each handler outlives its pass of the loop.
        AddEntryEdit(
            m_edits[i], [this, which] { m_model->OnEditChanged(which); },
            [this, which] { return m_model->OnEditLeft(which); });
    }
    connect(m_optimal, &QPushButton::clicked, this, [this] {
        // Both stay 0 when no range function was passed, and the logic then receives 0 and 0.
        double low = 0.0, high = 0.0;
        if (m_modelTimeRange)
            m_modelTimeRange(low, high);
        m_model->OnOptimalLimits(low, high);
    });
}

CSetLimitsDialog::~CSetLimitsDialog() = default;

void CSetLimitsDialog::BuildControls(bool timeGraph, const graph::ApplyBoxes& boxes)
{
    // The loop variable is a reference to the pointer, so the new edit lands in m_edits. Qt's
    // default tab order follows creation, here the order of LimitsEdit.
    for (QLineEdit*& edit : m_edits)
        edit = new QLineEdit(this);
    auto edit = [this](LimitsEdit which) { return m_edits[static_cast<size_t>(which)]; };
    auto* layout = new QVBoxLayout(this);

    // Column 0 holds the row labels and columns 1 to 3 minimum, maximum and multiplier. The slider
    // row has no multiplier and uses column 3 for the "Optimal limits" button.
    auto* limits = new QGridLayout;
    limits->addWidget(new QLabel(LimitsText(limitsText::Minimum), this), 0, 1);
    limits->addWidget(new QLabel(LimitsText(limitsText::Maximum), this), 0, 2);
    limits->addWidget(new QLabel(LimitsText(limitsText::Multiplier), this), 0, 3);
    limits->addWidget(new QLabel(LimitsText(timeGraph ? limitsText::T : limitsText::X), this), 1, 0);
    limits->addWidget(edit(LimitsEdit::XMin), 1, 1);
    limits->addWidget(edit(LimitsEdit::XMax), 1, 2);
    limits->addWidget(edit(LimitsEdit::XMultiplier), 1, 3);
    limits->addWidget(new QLabel(LimitsText(limitsText::Y), this), 2, 0);
    limits->addWidget(edit(LimitsEdit::YMin), 2, 1);
    limits->addWidget(edit(LimitsEdit::YMax), 2, 2);
    limits->addWidget(edit(LimitsEdit::YMultiplier), 2, 3);
    m_log = new QCheckBox(LimitsText(limitsText::Log), this);
    limits->addWidget(m_log, 2, 4);
    limits->addWidget(new QLabel(LimitsText(limitsText::Slider), this), 3, 0);
    limits->addWidget(edit(LimitsEdit::SliderMin), 3, 1);
    limits->addWidget(edit(LimitsEdit::SliderMax), 3, 2);
    m_optimal = new QPushButton(LimitsText(limitsText::Optimal), this);
    limits->addWidget(m_optimal, 3, 3);
    limits->addWidget(new QLabel(LimitsText(limitsText::CurrentTime), this), 4, 0);
    limits->addWidget(edit(LimitsEdit::CurrentTime), 4, 1);
    m_sync = new QCheckBox(LimitsText(limitsText::Synchronize), this);
    limits->addWidget(m_sync, 4, 2);
    // A time graph's X multiplier is its time multiplier.
    if (!timeGraph) {
        limits->addWidget(new QLabel(LimitsText(limitsText::TimeMultiplier), this), 5, 0);
        limits->addWidget(edit(LimitsEdit::TimeMultiplier), 5, 1);
    } else {
        // A child widget in no layout would appear in the dialog's top left corner, so it has to
        // be hidden.
        edit(LimitsEdit::TimeMultiplier)->hide();
    }
    layout->addLayout(limits);

    // The order must be that of ApplyBox, since one index picks the text, the box and its state.
    // Texts that occur twice, such as "new projects", are told apart by their group's title.
    const uint32_t names[graph::kApplyBoxCount] = {
        limitsText::ExistingT, limitsText::ExistingX, limitsText::NewGraphs,  limitsText::NewProjects,
        limitsText::ExistingX, limitsText::NewX,      limitsText::NewProjects};
    for (int i = 0; i < graph::kApplyBoxCount; ++i) {
        m_applyBoxes[i] = new QCheckBox(LimitsText(names[i]), this);
        m_applyBoxes[i]->setChecked(boxes[static_cast<size_t>(i)].checked);
        m_applyBoxes[i]->setEnabled(boxes[static_cast<size_t>(i)].enabled);
    }
    // `last` is included, so the boxes of a group must be neighbours in ApplyBox.
    auto addGroup = [this, layout](uint32_t title, int first, int last) {
        auto* group = new QGroupBox(LimitsText(title), this);
        auto* row = new QHBoxLayout(group);
        for (int i = first; i <= last; ++i)
            row->addWidget(m_applyBoxes[i]);
        layout->addWidget(group);
    };
    addGroup(limitsText::TimeGroup, static_cast<int>(ApplyBox::ExistingTimeGraphs),
             static_cast<int>(ApplyBox::NewProjectsTime));
    if (!timeGraph) {
        addGroup(limitsText::XGroup, static_cast<int>(ApplyBox::ExistingXGraphs),
                 static_cast<int>(ApplyBox::NewProjectsXMultiplier));
    } else {
        // Hides everything from the first x box to the end of the array, which relies on the x
        // boxes being last in ApplyBox.
        for (int i = static_cast<int>(ApplyBox::ExistingXGraphs); i < graph::kApplyBoxCount; ++i)
            m_applyBoxes[i]->hide();
    }

    // The logic does not exist yet at this point. The lambda captures `this` and looks m_model up
    // when it is called, by which time the constructor has set it.
    m_ok = AddOkCancel(*layout, [this] { return m_model->CheckOK(); });
}

// Takes the numbers from the logic and overwrites the two flags from their boxes, because the
// logic is not told when a box is toggled.
graph::GraphLimitValues CSetLimitsDialog::values() const
{
    graph::GraphLimitValues v = m_model->values();
    v.logAbsY = m_log->isChecked();
    v.timeSynced = m_sync->isChecked();
    return v;
}

// Covers the hidden boxes of a time graph as well; hiding changes neither state, so they come back
// as they were passed in.
graph::ApplyBoxes CSetLimitsDialog::applyBoxes() const
{
    graph::ApplyBoxes boxes{};
    for (int i = 0; i < graph::kApplyBoxCount; ++i)
        boxes[static_cast<size_t>(i)] = {m_applyBoxes[i]->isChecked(), m_applyBoxes[i]->isEnabled()};
    return boxes;
}
