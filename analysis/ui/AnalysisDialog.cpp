#include "analysis/ui/AnalysisDialog.h"

#include "analysis/AnalysisStrings.h"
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

QString Loaded(uint32_t id)
{
    return QString::fromStdString(platform::loadString(id));
}

} // namespace

CAnalysisDialog::CAnalysisDialog(analysis::AnalysisServices& services, analysis::AnalysisSettings settings,
                                 QWidget* parent)
    : CCurveDialogBase(m_model, parent)
    , m_model(services, std::move(settings), static_cast<QWidget*>(this))
{
    setObjectName("171");
    setWindowTitle(QString::fromUtf8("Data analysis"));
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
    int row = 0;
    AddRangeWidgets(*grid, row,
                    analysis::CurveRangeTexts{
                        Loaded(RangeIsTAxis), Loaded(RangeIsXAxis),
                        QString::fromUtf8("Apply the same analysis range to other functions plotted in this graph")});
    m_types = new QComboBox(this);
    m_types->setObjectName("1153");
    for (uint32_t type : {LinearFitting, Integration, StatisticalAnalysis})
        m_types->addItem(Loaded(type));
    grid->addWidget(new QLabel(QString::fromUtf8("Type of analysis:"), this), row, 0);
    grid->addWidget(m_types, row++, 1, 1, 3);

    const std::array<std::pair<const char*, const char*>, 6> options{{
        {"Fit the natural logarithm", "1157"},
        {"Extend the fit line to X axis limits", "1158"},
        {"Use exponential interpolation", "1159"},
        {"Use the adaptive algorithm for integration of a formula", "1162"},
        {"Statistical analysis of Y values", "1160"},
        {"Statistical analysis of X values", "1161"},
    }};
    for (size_t o = 0; o < options.size(); ++o) {
        m_options[o] = new QCheckBox(QString::fromUtf8(options[o].first), this);
        m_options[o]->setObjectName(options[o].second);
        layout->addWidget(m_options[o]);
        connect(m_options[o], &QCheckBox::clicked, this, [this, o](bool checked) {
            m_model.SetOption(static_cast<AnalysisOption>(o), checked);
            ShowModel();
        });
    }
    AddButtons(*layout, QString::fromUtf8("Calculate"));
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
    m_types->setEnabled(c.graph >= 0);
    for (size_t o = 0; o < m_options.size(); ++o) {
        m_options[o]->setVisible(c.options[o].shown);
        m_options[o]->setEnabled(c.options[o].enabled);
        m_options[o]->setChecked(c.options[o].checked);
    }
    stepButton()->setEnabled(c.range.enabled);
}
