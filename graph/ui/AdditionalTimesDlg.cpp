#include "graph/ui/AdditionalTimesDlg.h"

#include "frame/FrameStrings.h"
#include "graph/SpecValueEntry.h"
#include "graph/ui/SpecValueDlg.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr uint32_t kAdditionalTimeCaption = 2012; // "Additional time"

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

void Fill(QListWidget& list, const std::vector<std::string>& texts, int select)
{
    list.clear();
    for (const std::string& text : texts)
        list.addItem(QString::fromStdString(text));
    list.setCurrentRow(select);
    if (select < 0)
        list.clearSelection();
}

QDialogButtonBox* OkCancel(QDialog& dialog)
{
    frame::RegisterFrameStrings();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdString(platform::loadString(frame::ids::ButtonOk)));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QString::fromStdString(platform::loadString(frame::ids::ButtonCancel)));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

CNewTimeSetDlg::CNewTimeSetDlg(const SPECPOINTSET& set, const std::string& numberFormat, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Text("Set of equidistant additional times"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* const labels[] = {"tMin =", "tMax =", "N ="};
    for (int i = 0; i < graph::kTimeSetFieldCount; ++i) {
        grid->addWidget(new QLabel(Text(labels[i]), this), i, 0);
        m_edits[i] = new QLineEdit(this);
        grid->addWidget(m_edits[i], i, 1);
        m_fields[i] = std::make_unique<frame::LineEditField>(*m_edits[i]);
    }
    layout->addLayout(grid);
    QDialogButtonBox* buttons = OkCancel(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    m_logic = std::make_unique<graph::TimeSetLogic>(set, numberFormat, *this);
    m_logic->Fill();
    for (int i = 0; i < graph::kTimeSetFieldCount; ++i) {
        const auto which = static_cast<graph::TimeSetField>(i);
        connect(m_edits[i], &QLineEdit::textEdited, this, [this, which] { m_logic->OnFieldChanged(which); });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_logic->Read())
            accept();
    });
    m_edits[0]->selectAll();
    m_edits[0]->setFocus();
}

CNewTimeSetDlg::~CNewTimeSetDlg() = default;

CAdditionalTimesDlg::CAdditionalTimesDlg(const AdditionalTimes& times, std::vector<graph::TimeGraphEntry> graphs,
                                         int32_t activeWindow, const std::string& numberFormat, QWidget* parent)
    : QDialog(parent)
    , m_logic(times, std::move(graphs), activeWindow, numberFormat)
{
    setWindowTitle(Text("Additional times"));
    resize(720, 520);
    auto* layout = new QVBoxLayout(this);

    auto* abscissas = new QGroupBox(
        Text("Select the sets of curve abscissas that should be included in the set of additional times:"), this);
    auto* abscissaGrid = new QGridLayout(abscissas);
    abscissaGrid->addWidget(new QLabel(Text("Graph:"), abscissas), 0, 0);
    abscissaGrid->addWidget(new QLabel(Text("Curve abscissa sets of the selected graph:"), abscissas), 0, 1);
    m_graphs = new QListWidget(abscissas);
    m_datasets = new QListWidget(abscissas);
    m_datasets->setSelectionMode(QAbstractItemView::MultiSelection);
    abscissaGrid->addWidget(m_graphs, 1, 0);
    abscissaGrid->addWidget(m_datasets, 1, 1);
    abscissaGrid->setColumnStretch(1, 2);
    layout->addWidget(abscissas);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(Text("Sets of equidistant time values:"), this), 0, 0);
    lists->addWidget(new QLabel(Text("Individual times:"), this), 0, 1);
    m_timeSets = new QListWidget(this);
    m_times = new QListWidget(this);
    lists->addWidget(m_timeSets, 1, 0);
    lists->addWidget(m_times, 1, 1);
    auto buttonRow = [this](void (CAdditionalTimesDlg::*add)(), void (CAdditionalTimesDlg::*change)(),
                            void (CAdditionalTimesDlg::*remove)()) {
        auto* row = new QHBoxLayout;
        const std::pair<const char*, void (CAdditionalTimesDlg::*)()> buttons[] = {
            {"Add...", add}, {"Change...", change}, {"Delete", remove}};
        for (const auto& [text, handler] : buttons) {
            auto* button = new QPushButton(Text(text), this);
            connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
            row->addWidget(button);
        }
        return row;
    };
    lists->addLayout(buttonRow(&CAdditionalTimesDlg::OnAddTimeSet, &CAdditionalTimesDlg::OnChangeTimeSet,
                               &CAdditionalTimesDlg::OnDeleteTimeSet),
                     2, 0);
    lists->addLayout(buttonRow(&CAdditionalTimesDlg::OnAddTime, &CAdditionalTimesDlg::OnChangeTime,
                               &CAdditionalTimesDlg::OnDeleteTime),
                     2, 1);
    layout->addLayout(lists, 1);
    connect(m_timeSets, &QListWidget::itemDoubleClicked, this, [this] { OnChangeTimeSet(); });
    connect(m_times, &QListWidget::itemDoubleClicked, this, [this] { OnChangeTime(); });

    QDialogButtonBox* buttons = OkCancel(*this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    layout->addWidget(buttons);

    Fill(*m_graphs, m_logic.GraphTexts(), m_logic.selectedGraph());
    FillDatasets();
    connect(m_graphs, &QListWidget::currentRowChanged, this, [this](int row) {
        m_logic.SelectGraph(row, ChosenDatasets());
        FillDatasets();
    });
    FillTimeSets(-1);
    FillTimes(-1);
}

std::vector<int> CAdditionalTimesDlg::ChosenDatasets() const
{
    std::vector<int> chosen;
    for (int i = 0; i < m_datasets->count(); ++i) {
        if (m_datasets->item(i)->isSelected())
            chosen.push_back(i);
    }
    return chosen;
}

void CAdditionalTimesDlg::FillDatasets()
{
    Fill(*m_datasets, m_logic.DatasetTexts(), -1);
    for (int k : m_logic.ChosenDatasets()) {
        if (k < m_datasets->count())
            m_datasets->item(k)->setSelected(true);
    }
}

void CAdditionalTimesDlg::FillTimeSets(int select)
{
    Fill(*m_timeSets, m_logic.TimeSetTexts(), select);
}

void CAdditionalTimesDlg::FillTimes(int select)
{
    Fill(*m_times, m_logic.TimeTexts(), select);
}

void CAdditionalTimesDlg::OnAddTimeSet()
{
    CNewTimeSetDlg dialog(graph::UnsetTimeSet(), m_logic.numberFormat(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_logic.AddTimeSet(m_timeSets->currentRow(), dialog.set());
    FillTimeSets(-1);
}

void CAdditionalTimesDlg::OnChangeTimeSet()
{
    const int row = m_timeSets->currentRow();
    const SPECPOINTSET* set = m_logic.timeSet(row);
    if (!set)
        return;
    CNewTimeSetDlg dialog(*set, m_logic.numberFormat(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_logic.ChangeTimeSet(row, dialog.set());
    FillTimeSets(row);
}

void CAdditionalTimesDlg::OnDeleteTimeSet()
{
    const int row = m_timeSets->currentRow();
    if (!m_logic.timeSet(row))
        return;
    m_logic.DeleteTimeSet(row);
    FillTimeSets(-1);
}

bool CAdditionalTimesDlg::EditTime(double& value)
{
    CSpecValueDlg dialog(&value, "t =", platform::loadString(kAdditionalTimeCaption), m_logic.numberFormat(), this);
    return dialog.exec() == QDialog::Accepted;
}

void CAdditionalTimesDlg::OnAddTime()
{
    double value = graph::NoSpecValue();
    if (EditTime(value))
        FillTimes(m_logic.AddTime(value, this));
}

void CAdditionalTimesDlg::OnChangeTime()
{
    const int row = m_times->currentRow();
    const double* time = m_logic.time(row);
    if (!time)
        return;
    double value = *time;
    if (EditTime(value))
        FillTimes(m_logic.ChangeTime(row, value, this));
}

void CAdditionalTimesDlg::OnDeleteTime()
{
    const int row = m_times->currentRow();
    if (!m_logic.time(row))
        return;
    m_logic.DeleteTime(row);
    FillTimes(-1);
}

void CAdditionalTimesDlg::OnOK()
{
    m_logic.SaveAbscissaSelection(ChosenDatasets());
    accept();
}
