/*
 * Joins the shared range widgets to a derived dialog's model and adds the step, OK and Cancel
 * buttons. Entries and clicks change the model, after which the derived ShowModel redraws
 * everything.
 */
#include "analysis/ui/CurveDialogBase.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCurveDialogBase::CCurveDialogBase(analysis::CurveRangeDialog& model, QWidget* parent)
    : frame::CEntryDialog(parent)
    , m_model(model)
{
}

CCurveDialogBase::~CCurveDialogBase() = default;

void CCurveDialogBase::AddRangeWidgets(QGridLayout& grid, int& row, const analysis::CurveRangeTexts& texts)
{
    m_range = std::make_unique<analysis::CurveRangeWidgets>(*this, grid, row, texts);
    m_range->Connect(
        m_model,
        [this](QLineEdit* edit, std::function<bool()> left) {
            AddEntryEdit(
                edit, [] {}, std::move(left));
        },
        [this] { ShowModel(); });
}

void CCurveDialogBase::AddButtons(QVBoxLayout& layout, const QString& stepText)
{
    // Both boxes were created by AddRangeWidgets, which must therefore run before this.
    layout.addWidget(m_range->sameRange);
    layout.addWidget(m_range->closeWhenDone);
    m_step = new QPushButton(stepText, this);
    m_step->setObjectName("1216");
    // Enter in an edit must not start a calculation.
    m_step->setAutoDefault(false);
    layout.addWidget(m_step);
    AddOkCancel(layout, [this] {
        m_model.StoreInGraphs();
        return true;
    });
    connect(m_step, &QPushButton::clicked, this, [this] {
        const bool close = m_model.RunStep();
        ShowModel();
        if (close) {
            m_model.StoreInGraphs();
            accept();
        }
    });
}
