#include "graph/ui/SetLimitsDialog.h"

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

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

CSetLimitsDialog::CSetLimitsDialog(const graph::GraphLimitValues& values, bool timeGraph,
                                   const std::string& numberFormat, const graph::ApplyBoxes& boxes,
                                   std::function<void(double& low, double& high)> modelTimeRange, QWidget* parent)
    : frame::CEntryDialog(parent)
    , m_modelTimeRange(std::move(modelTimeRange))
{
    setWindowTitle(Text("Axis and slider limits"));
    BuildControls(timeGraph, boxes);
    for (int i = 0; i < graph::kLimitsEditCount; ++i)
        m_fields[i] = std::make_unique<frame::LineEditField>(*m_edits[i]);
    m_model = std::make_unique<graph::SetLimitsDialogLogic>(values, timeGraph, numberFormat, *this);
    m_model->OnInitDialog();
    m_log->setChecked(values.logAbsY);
    m_sync->setChecked(values.timeSynced);

    for (int i = 0; i < graph::kLimitsEditCount; ++i) {
        const auto which = static_cast<LimitsEdit>(i);
        AddEntryEdit(
            m_edits[i], [this, which] { m_model->OnEditChanged(which); },
            [this, which] { return m_model->OnEditLeft(which); });
    }
    connect(m_optimal, &QPushButton::clicked, this, [this] {
        double low = 0.0, high = 0.0;
        if (m_modelTimeRange)
            m_modelTimeRange(low, high);
        m_model->OnOptimalLimits(low, high);
    });
}

CSetLimitsDialog::~CSetLimitsDialog() = default;

void CSetLimitsDialog::BuildControls(bool timeGraph, const graph::ApplyBoxes& boxes)
{
    for (QLineEdit*& edit : m_edits)
        edit = new QLineEdit(this);
    auto edit = [this](LimitsEdit which) { return m_edits[static_cast<size_t>(which)]; };
    auto* layout = new QVBoxLayout(this);

    auto* limits = new QGridLayout;
    limits->addWidget(new QLabel(Text("Minimum"), this), 0, 1);
    limits->addWidget(new QLabel(Text("Maximum"), this), 0, 2);
    limits->addWidget(new QLabel(Text("Multiplier"), this), 0, 3);
    limits->addWidget(new QLabel(Text(timeGraph ? "t" : "x"), this), 1, 0);
    limits->addWidget(edit(LimitsEdit::XMin), 1, 1);
    limits->addWidget(edit(LimitsEdit::XMax), 1, 2);
    limits->addWidget(edit(LimitsEdit::XMultiplier), 1, 3);
    limits->addWidget(new QLabel(Text("y"), this), 2, 0);
    limits->addWidget(edit(LimitsEdit::YMin), 2, 1);
    limits->addWidget(edit(LimitsEdit::YMax), 2, 2);
    limits->addWidget(edit(LimitsEdit::YMultiplier), 2, 3);
    m_log = new QCheckBox(Text("log10(|y|)"), this);
    limits->addWidget(m_log, 2, 4);
    limits->addWidget(new QLabel(Text("Slider limits"), this), 3, 0);
    limits->addWidget(edit(LimitsEdit::SliderMin), 3, 1);
    limits->addWidget(edit(LimitsEdit::SliderMax), 3, 2);
    m_optimal = new QPushButton(Text("Optimal limits"), this);
    limits->addWidget(m_optimal, 3, 3);
    limits->addWidget(new QLabel(Text("Current time:"), this), 4, 0);
    limits->addWidget(edit(LimitsEdit::CurrentTime), 4, 1);
    m_sync = new QCheckBox(Text("Synchronize"), this);
    limits->addWidget(m_sync, 4, 2);
    // A time graph's X multiplier is its time multiplier.
    if (!timeGraph) {
        limits->addWidget(new QLabel(Text("Time multiplier:"), this), 5, 0);
        limits->addWidget(edit(LimitsEdit::TimeMultiplier), 5, 1);
    } else {
        edit(LimitsEdit::TimeMultiplier)->hide();
    }
    layout->addLayout(limits);

    const char* const names[graph::kApplyBoxCount] = {"existing t-graphs", "existing x-graphs", "new graphs",
                                                      "new projects",      "existing x-graphs", "new x-graphs",
                                                      "new projects"};
    for (int i = 0; i < graph::kApplyBoxCount; ++i) {
        m_applyBoxes[i] = new QCheckBox(Text(names[i]), this);
        m_applyBoxes[i]->setChecked(boxes[static_cast<size_t>(i)].checked);
        m_applyBoxes[i]->setEnabled(boxes[static_cast<size_t>(i)].enabled);
    }
    auto addGroup = [this, layout](const char* title, int first, int last) {
        auto* group = new QGroupBox(Text(title), this);
        auto* row = new QHBoxLayout(group);
        for (int i = first; i <= last; ++i)
            row->addWidget(m_applyBoxes[i]);
        layout->addWidget(group);
    };
    addGroup("Apply time multiplier to:", static_cast<int>(ApplyBox::ExistingTimeGraphs),
             static_cast<int>(ApplyBox::NewProjectsTime));
    if (!timeGraph) {
        addGroup("Apply x multiplier to:", static_cast<int>(ApplyBox::ExistingXGraphs),
                 static_cast<int>(ApplyBox::NewProjectsXMultiplier));
    } else {
        for (int i = static_cast<int>(ApplyBox::ExistingXGraphs); i < graph::kApplyBoxCount; ++i)
            m_applyBoxes[i]->hide();
    }

    m_ok = AddOkCancel(*layout, [this] { return m_model->CheckOK(); });
}

graph::GraphLimitValues CSetLimitsDialog::values() const
{
    graph::GraphLimitValues v = m_model->values();
    v.logAbsY = m_log->isChecked();
    v.timeSynced = m_sync->isChecked();
    return v;
}

graph::ApplyBoxes CSetLimitsDialog::applyBoxes() const
{
    graph::ApplyBoxes boxes{};
    for (int i = 0; i < graph::kApplyBoxCount; ++i)
        boxes[static_cast<size_t>(i)] = {m_applyBoxes[i]->isChecked(), m_applyBoxes[i]->isEnabled()};
    return boxes;
}
