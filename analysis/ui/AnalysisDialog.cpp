/*
 * Builds the data analysis dialog from its own English texts, the shared range widgets and six
 * option boxes, and keeps it in step with its model. A user action goes to the model first, then
 * ShowModel reads the model's controls and rewrites the widgets, so no widget state is kept as a
 * second truth. The range widgets have to be added before the buttons, because the base places two
 * of their boxes beside the step button.
 */
#include "analysis/ui/AnalysisDialog.h"

#include "analysis/AnalysisStrings.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using analysis::AnalysisOption;

namespace {

namespace analysisText {
enum : uint32_t {
    Caption = 0,
    SameRange,
    Type,
    Logarithm,
    Extend,
    Exponential,
    Adaptive,
    YStatistics,
    XStatistics,
    Calculate,
};
} // namespace analysisText

const platform::StringEntry kAnalysisEnglish[] = {
    {analysisText::Caption, "Data analysis"},
    {analysisText::SameRange, "Apply the same analysis range to other functions plotted in this graph"},
    {analysisText::Type, "Type of analysis:"},
    {analysisText::Logarithm, "Fit the natural logarithm"},
    {analysisText::Extend, "Extend the fit line to X axis limits"},
    {analysisText::Exponential, "Use exponential interpolation"},
    {analysisText::Adaptive, "Use the adaptive algorithm for integration of a formula"},
    {analysisText::YStatistics, "Statistical analysis of Y values"},
    {analysisText::XStatistics, "Statistical analysis of X values"},
    {analysisText::Calculate, "Calculate"},
};

// Ties the English table to the dialog's identifier; the texts are then looked up by the enum
// values above.
const frame::DialogTexts AnalysisText(CAnalysisDialog::kDialogId, kAnalysisEnglish);

} // namespace

// The base receives m_model before that member is constructed. This works because the base
// constructor only stores the reference. The controls must exist before ShowModel writes to them,
// and the model is opened before its state is first shown.
CAnalysisDialog::CAnalysisDialog(analysis::AnalysisServices& services, analysis::AnalysisSettings settings,
                                 QWidget* parent)
    : CCurveDialogBase(m_model, parent)
    , m_model(services, std::move(settings), static_cast<QWidget*>(this))
{
    setObjectName("171");
    setWindowTitle(AnalysisText(analysisText::Caption));
    BuildControls();
    m_model.Open();
    ShowModel();
}

CAnalysisDialog::~CAnalysisDialog() = default;

void CAnalysisDialog::BuildControls()
{
    using namespace analysisString;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // AddRangeWidgets advances this by the six rows it fills, 0 to 5, so the type list lands in
    // row 6.
    int row = 0;
    AddRangeWidgets(*grid, row,
                    analysis::CurveRangeTexts{frame::TextById(RangeIsTAxis), frame::TextById(RangeIsXAxis),
                                              AnalysisText(analysisText::SameRange)});
    m_types = new QComboBox(this);
    m_types->setObjectName("1153");
    // The order of the items is the type number: the list index goes to SelectType unchanged and
    // comes back as c.type.
    for (uint32_t type : {LinearFitting, Integration, StatisticalAnalysis})
        m_types->addItem(frame::TextById(type));
    grid->addWidget(new QLabel(AnalysisText(analysisText::Type), this), row, 0);
    grid->addWidget(m_types, row++, 1, 1, 3);

    // The position in this array is the option's number, used both for the cast to AnalysisOption
    // and as index into c.options. The object names do not follow that order: 1162 stands fourth.
    const std::array<std::pair<uint32_t, const char*>, 6> options{{
        {analysisText::Logarithm, "1157"},
        {analysisText::Extend, "1158"},
        {analysisText::Exponential, "1159"},
        {analysisText::Adaptive, "1162"},
        {analysisText::YStatistics, "1160"},
        {analysisText::XStatistics, "1161"},
    }};
    for (size_t o = 0; o < options.size(); ++o) {
        m_options[o] = new QCheckBox(AnalysisText(options[o].first), this);
        m_options[o]->setObjectName(options[o].second);
        layout->addWidget(m_options[o]);
        // The clicked signal comes from the user only, so the setChecked calls in ShowModel do not
        // lead back here.
        connect(m_options[o], &QCheckBox::clicked, this, [this, o](bool checked) {
            m_model.SetOption(static_cast<AnalysisOption>(o), checked);
            ShowModel();
        });
    }
    AddButtons(*layout, AnalysisText(analysisText::Calculate));
    connect(m_types, qOverload<int>(&QComboBox::activated), this, [this](int type) {
        m_model.SelectType(type);
        ShowModel();
    });
}

void CAnalysisDialog::ShowModel()
{
    const analysis::AnalysisControls c = m_model.controls();
    range().Show(c.graphs, c.graph, c.curves, c.curve, c.range);
    {
        const QSignalBlocker blocker(m_types);
        m_types->setCurrentIndex(c.type);
    }
    // A negative graph index means no graph is selected, and then there is no type to choose.
    m_types->setEnabled(c.graph >= 0);
    for (size_t o = 0; o < m_options.size(); ++o) {
        m_options[o]->setVisible(c.options[o].shown);
        m_options[o]->setEnabled(c.options[o].enabled);
        m_options[o]->setChecked(c.options[o].checked);
    }
    // The step follows the same flag as the range boxes.
    stepButton()->setEnabled(c.range.enabled);
}
