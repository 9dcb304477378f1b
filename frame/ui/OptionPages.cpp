#include "frame/ui/OptionPages.h"

#include "frame/EditorFontSizes.h"
#include "frame/OptionsValues.h"
#include "frame/ui/LineEditNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace frame {

namespace {

constexpr int kTitleLength = 199;

TargetTexts defaultsOnly()
{
    TargetTexts texts;
    texts.currentGraph = nullptr;
    texts.allGraphs = nullptr;
    return texts;
}

TargetTexts programTargets()
{
    TargetTexts texts;
    texts.currentGraph = "Apply to the active code editor window";
    texts.allGraphs = "Apply to all existing programs";
    texts.newGraphs = "Apply to new programs (make project default)";
    return texts;
}

} // namespace

CXTitlePage::CXTitlePage(OptionsPageSheet& sheet)
    : COptionsPage(sheet, kAxisTitlePage, defaultsOnly())
    , m_time(new QLineEdit(valueArea()))
    , m_coordinate(new QLineEdit(valueArea()))
{
    auto* layout = new QFormLayout(valueArea());
    layout->setFormAlignment(Qt::AlignTop);
    layout->addRow(QStringLiteral("Default time (t) axis title:"), m_time);
    layout->addRow(QStringLiteral("Default coordinate (x) axis title:"), m_coordinate);
    for (QLineEdit* edit : {m_time, m_coordinate}) {
        edit->setMaxLength(kTitleLength);
        connect(edit, &QLineEdit::textEdited, this, [this] {
            values().timeAxisTitle = m_time->text().toStdString();
            values().coordinateAxisTitle = m_coordinate->text().toStdString();
            ValueChanged();
        });
    }
}

void CXTitlePage::ShowValues()
{
    m_time->setText(QString::fromStdString(values().timeAxisTitle));
    m_coordinate->setText(QString::fromStdString(values().coordinateAxisTitle));
}

CFormulasPage::CFormulasPage(OptionsPageSheet& sheet)
    : COptionsPage(sheet, kFormulasPage, TargetTexts{})
{
    const char* texts[3] = {"After a change of built-in arrays, recalculate formulas that depend on them",
                            "When the user modifies an array in the array editor, recalculate dependent formulas",
                            "Save point coordinates of formula plots to the project file"};
    auto* layout = new QVBoxLayout(valueArea());
    for (size_t i = 0; i < m_options.size(); ++i) {
        m_options[i] = new QCheckBox(QString::fromUtf8(texts[i]), valueArea());
        layout->addWidget(m_options[i]);
        connect(m_options[i], &QCheckBox::clicked, this, [this, i](bool ticked) {
            CalcOptions& options = values().calcOptions;
            int32_t* fields[3] = {&options.recalcAfterBuiltInArrays, &options.recalcAfterArrayEdit,
                                  &options.savePlotPoints};
            *fields[i] = ticked ? 1 : 0;
            ValueChanged();
        });
    }
    layout->addStretch();
}

void CFormulasPage::ShowValues()
{
    const CalcOptions& options = values().calcOptions;
    m_options[0]->setChecked(options.recalcAfterBuiltInArrays != 0);
    m_options[1]->setChecked(options.recalcAfterArrayEdit != 0);
    m_options[2]->setChecked(options.savePlotPoints != 0);
}

CCurveIDPage::CCurveIDPage(OptionsPageSheet& sheet)
    : COptionsPage(sheet, kCurveIdPage, TargetTexts{})
    , m_legend(new QCheckBox(QStringLiteral("Show curve identifiers in the legend"), valueArea()))
    , m_titles(new QCheckBox(
          QStringLiteral("Show graph number and  formula identifier in the formula code editor window title"),
          valueArea()))
{
    auto* layout = new QVBoxLayout(valueArea());
    layout->addWidget(m_legend);
    layout->addWidget(m_titles);
    layout->addStretch();
    connect(m_legend, &QCheckBox::clicked, this, [this](bool ticked) {
        values().curveIdsInLegend = ticked;
        ValueChanged();
    });
    connect(m_titles, &QCheckBox::clicked, this, [this](bool ticked) {
        values().formulaIdsInTitles = ticked;
        ValueChanged();
    });
}

void CCurveIDPage::ShowValues()
{
    m_legend->setChecked(values().curveIdsInLegend);
    m_titles->setChecked(values().formulaIdsInTitles);
}

CCodeEditorPage::CCodeEditorPage(OptionsPageSheet& sheet)
    : COptionsPage(sheet, kCodeEditorPage, programTargets())
    , m_sizes(new QComboBox(valueArea()))
    , m_statusBar(new QCheckBox(QStringLiteral("Show status bar"), valueArea()))
    , m_remember(new QCheckBox(QStringLiteral("Remember size and position of the code editor window"), valueArea()))
{
    for (int size : kEditorFontSizes)
        m_sizes->addItem(QString::number(size), size);
    auto* layout = new QFormLayout(valueArea());
    layout->setFormAlignment(Qt::AlignTop);
    layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->addRow(QStringLiteral("Font size:"), m_sizes);
    layout->addRow(m_statusBar);
    layout->addRow(m_remember);
    connect(m_sizes, &QComboBox::activated, this, [this](int index) {
        values().codeEditor.fontSize = m_sizes->itemData(index).toInt();
        ValueChanged();
    });
    connect(m_statusBar, &QCheckBox::clicked, this, [this](bool ticked) {
        values().codeEditor.statusBar = ticked ? 1 : 0;
        ValueChanged();
    });
    connect(m_remember, &QCheckBox::clicked, this, [this](bool ticked) {
        values().codeEditor.rememberPlacement = ticked ? 1 : 0;
        ValueChanged();
    });
}

void CCodeEditorPage::ShowValues()
{
    const PRGVIEWDATA& settings = values().codeEditor;
    // A size the list does not offer shows no selection.
    m_sizes->setCurrentIndex(m_sizes->findData(settings.fontSize));
    m_statusBar->setChecked(settings.statusBar != 0);
    m_remember->setChecked(settings.rememberPlacement != 0);
}

namespace {

// The page of one value names its sources in the singular.
TargetTexts ImportPageTexts()
{
    TargetTexts texts;
    texts.singleValue = true;
    return texts;
}

} // namespace

CImportOptionsPage::CImportOptionsPage(OptionsPageSheet& sheet)
    : COptionsPage(sheet, kImportPage, ImportPageTexts())
    , m_hideAll(new QRadioButton(QStringLiteral("Hide all new curves"), valueArea()))
    , m_hideFrom(new QRadioButton(QStringLiteral("Hide new curves when the total number of plotted curves reaches"),
                                  valueArea()))
    , m_threshold(new QLineEdit(valueArea()))
{
    m_threshold->setObjectName(QStringLiteral("threshold"));
    auto* layout = new QGridLayout(valueArea());
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(m_hideAll, 0, 0);
    layout->addWidget(m_hideFrom, 1, 0);
    layout->addWidget(m_threshold, 1, 1);
    layout->setColumnStretch(2, 1);
    connect(m_hideAll, &QRadioButton::clicked, this, [this] { OnHideAll(true); });
    connect(m_hideFrom, &QRadioButton::clicked, this, [this] { OnHideAll(false); });
    ValidateOnLeaving(*m_threshold);
    // Typing is a change of the page's value even before it is read.
    connect(m_threshold, &QLineEdit::textEdited, this, [this] { ValueChanged(); });
}

void CImportOptionsPage::ShowValues()
{
    const int32_t value = values().importHiding;
    m_threshold->setText(QString::number(ShownImportThreshold(value)));
    m_threshold->setModified(false);
    m_threshold->setEnabled(value >= 0);
    (value < 0 ? m_hideAll : m_hideFrom)->setChecked(true);
}

void CImportOptionsPage::OnHideAll(bool hideAll)
{
    int32_t& value = values().importHiding;
    if ((value < 0) == hideAll)
        return;
    value = ImportThresholdHidingAll(value, hideAll);
    m_threshold->setEnabled(!hideAll);
    ValueChanged();
}

bool CImportOptionsPage::ValidatePending()
{
    if (!m_threshold->isModified())
        return true;
    LineEditField field(*m_threshold);
    int32_t read = values().importHiding;
    const int code = ReadImportThresholdEdit(window(), field, read);
    sheet().invalidEntry() = code;
    if (code != 0)
        return false;
    values().importHiding = read;
    m_threshold->setModified(false);
    ValueChanged();
    return true;
}

} // namespace frame
