/*
 * Builds five options pages: axis titles, formulas, curve identifiers, code editor and import
 * hiding. They share one pattern: the constructor makes the controls in valueArea() and connects
 * them to handlers that write into values() and then call ValueChanged(), while ShowValues copies
 * values() into the controls. The handlers hang on signals that Qt sends for user actions only, so
 * filling the controls does not set them off. The import threshold is the exception: its text is
 * stored when ValidatePending reads it, not while it is typed.
 */
#include "frame/ui/OptionPages.h"

#include "frame/EditorFontSizes.h"
#include "frame/OptionsValues.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/LineEditNumber.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace frame {

namespace {

// The most characters either title edit takes. The edit counts UTF-16 units, while the stored
// title is UTF-8, so a title with accented letters can take more than 199 bytes.
constexpr int kTitleLength = 199;

// The axis titles page's texts.
const platform::StringEntry kXTitleStrings[] = {
    {1, "Default time (t) axis title:"},
    {2, "Default coordinate (x) axis title:"},
};
const DialogTexts XTitleText(CXTitlePage::kDialogId, kXTitleStrings);

// The formulas page's texts.
const platform::StringEntry kFormulasStrings[] = {
    {1, "After a change of built-in arrays, recalculate formulas that depend on them"},
    {2, "When the user modifies an array in the array editor, recalculate dependent formulas"},
    {3, "Save point coordinates of formula plots to the project file"},
};
const DialogTexts FormulasText(CFormulasPage::kDialogId, kFormulasStrings);

// The curve identifiers page's texts.
const platform::StringEntry kCurveIdStrings[] = {
    {1, "Show curve identifiers in the legend"},
    {2, "Show graph number and  formula identifier in the formula code editor window title"},
};
const DialogTexts CurveIdText(CCurveIDPage::kDialogId, kCurveIdStrings);

// The code editor page's texts.
const platform::StringEntry kCodeEditorStrings[] = {
    {1, "Font size:"},
    {2, "Show status bar"},
    {3, "Remember size and position of the code editor window"},
};
const DialogTexts CodeEditorText(CCodeEditorPage::kDialogId, kCodeEditorStrings);

// The import options page's texts.
const platform::StringEntry kImportOptionsStrings[] = {
    {1, "Hide all new curves"},
    {2, "Hide new curves when the total number of plotted curves reaches"},
};
const DialogTexts ImportOptionsText(CImportOptionsPage::kDialogId, kImportOptionsStrings);

// Clears two of the three target texts; newGraphs keeps the value TargetTexts starts with.
TargetTexts defaultsOnly()
{
    TargetTexts texts;
    texts.currentGraph = 0;
    texts.allGraphs = 0;
    return texts;
}

TargetTexts programTargets()
{
    TargetTexts texts;
    texts.currentGraph = options_text::CurrentProgram;
    texts.allGraphs = options_text::AllPrograms;
    texts.newGraphs = options_text::NewPrograms;
    return texts;
}

// Registers the pages' texts before the page base is built.
TargetTexts registeredPageTexts(TargetTexts texts)
{
    // Base class arguments are evaluated before any member is initialised, so check boxes made in
    // a member initialiser, such as the one with CurveIdText(1), already find their text. Each
    // page built comes through here and registers the texts of all five pages again, so
    // registering has to stay repeatable.
    RegisterOptionPagesStrings();
    return texts;
}

} // namespace

void RegisterOptionPagesStrings()
{
    XTitleText.Register();
    FormulasText.Register();
    CurveIdText.Register();
    CodeEditorText.Register();
    ImportOptionsText.Register();
}

CXTitlePage::CXTitlePage(OptionsPageSheet& sheet)
    : COptionsPage(sheet, kAxisTitlePage, registeredPageTexts(defaultsOnly()))
    , m_time(new QLineEdit(valueArea()))
    , m_coordinate(new QLineEdit(valueArea()))
{
    auto* layout = new QFormLayout(valueArea());
    layout->setFormAlignment(Qt::AlignTop);
    layout->addRow(XTitleText(1), m_time);
    layout->addRow(XTitleText(2), m_coordinate);
    for (QLineEdit* edit : {m_time, m_coordinate}) {
        edit->setMaxLength(kTitleLength);
        // One handler serves both edits and stores both titles, whichever of them was typed in. It
        // stores on every keystroke, so this page has no pending text to validate.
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
    : COptionsPage(sheet, kFormulasPage, registeredPageTexts(TargetTexts{}))
{
    auto* layout = new QVBoxLayout(valueArea());
    // The position i ties three things together: the text with id i + 1, the check box and the
    // field in the handler. For i = 1 that is text 2, the second box and recalcAfterArrayEdit. A
    // new option must be added at the same position in each, and in ShowValues.
    for (size_t i = 0; i < m_options.size(); ++i) {
        m_options[i] = new QCheckBox(FormulasText(static_cast<uint32_t>(i) + 1), valueArea());
        layout->addWidget(m_options[i]);
        connect(m_options[i], &QCheckBox::clicked, this, [this, i](bool ticked) {
            // The options are looked up through values() at each click instead of being kept from
            // construction, so the click changes the values the page holds at that moment.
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
    // Any value other than 0 shows as ticked. Showing does not write back, so such a value stays
    // as it is until the user clicks the box, which stores 1 or 0.
    const CalcOptions& options = values().calcOptions;
    m_options[0]->setChecked(options.recalcAfterBuiltInArrays != 0);
    m_options[1]->setChecked(options.recalcAfterArrayEdit != 0);
    m_options[2]->setChecked(options.savePlotPoints != 0);
}

CCurveIDPage::CCurveIDPage(OptionsPageSheet& sheet)
    : COptionsPage(sheet, kCurveIdPage, registeredPageTexts(TargetTexts{}))
    , m_legend(new QCheckBox(CurveIdText(1), valueArea()))
    , m_titles(new QCheckBox(CurveIdText(2), valueArea()))
{
    auto* layout = new QVBoxLayout(valueArea());
    layout->addWidget(m_legend);
    layout->addWidget(m_titles);
    layout->addStretch();
    // Connected to clicked and not to toggled, because toggled would also fire when ShowValues
    // calls setChecked and would report a change the user never made.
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
    : COptionsPage(sheet, kCodeEditorPage, registeredPageTexts(programTargets()))
    , m_sizes(new QComboBox(valueArea()))
    , m_statusBar(new QCheckBox(CodeEditorText(2), valueArea()))
    , m_remember(new QCheckBox(CodeEditorText(3), valueArea()))
{
    // Each size is stored twice, as the text to show and as the item's data. The handler and
    // ShowValues use the data, so the order and the wording of the list can change without
    // touching them.
    for (int size : kEditorFontSizes)
        m_sizes->addItem(QString::number(size), size);
    auto* layout = new QFormLayout(valueArea());
    layout->setFormAlignment(Qt::AlignTop);
    layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->addRow(CodeEditorText(1), m_sizes);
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
    : COptionsPage(sheet, kImportPage, registeredPageTexts(ImportPageTexts()))
    , m_hideAll(new QRadioButton(ImportOptionsText(1), valueArea()))
    , m_hideFrom(new QRadioButton(ImportOptionsText(2), valueArea()))
    , m_threshold(new QLineEdit(valueArea()))
{
    m_threshold->setObjectName(QStringLiteral("threshold"));
    auto* layout = new QGridLayout(valueArea());
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(m_hideAll, 0, 0);
    layout->addWidget(m_hideFrom, 1, 0);
    layout->addWidget(m_threshold, 1, 1);
    // The empty third column takes all the spare width, which keeps the edit right beside its
    // button.
    layout->setColumnStretch(2, 1);
    // The two radio buttons have the same parent, so Qt unticks one when the other is clicked;
    // each handler only has to say which was chosen.
    connect(m_hideAll, &QRadioButton::clicked, this, [this] { OnHideAll(true); });
    connect(m_hideFrom, &QRadioButton::clicked, this, [this] { OnHideAll(false); });
    ValidateOnLeaving(*m_threshold);
    // Typing is a change of the page's value even before it is read.
    connect(m_threshold, &QLineEdit::textEdited, this, [this] { ValueChanged(); });
}

void CImportOptionsPage::ShowValues()
{
    // One number holds both the choice and the threshold: below 0 it means that all new curves are
    // hidden, and from 0 up it is the threshold in use. The edit is filled in both cases but can
    // be typed in only in the second.
    const int32_t value = values().importHiding;
    m_threshold->setText(QString::number(ShownImportThreshold(value)));
    // An unmodified edit makes ValidatePending return at once, so text that was only shown is
    // never read back.
    m_threshold->setModified(false);
    m_threshold->setEnabled(value >= 0);
    (value < 0 ? m_hideAll : m_hideFrom)->setChecked(true);
}

void CImportOptionsPage::OnHideAll(bool hideAll)
{
    int32_t& value = values().importHiding;
    // A click on the button that is already chosen ends here, so it neither converts the number
    // nor reports a change. With a value of 5 and hideAll false, both sides are false and nothing
    // happens; with hideAll true they differ and the value is converted.
    if ((value < 0) == hideAll)
        return;
    value = ImportThresholdHidingAll(value, hideAll);
    m_threshold->setEnabled(!hideAll);
    ValueChanged();
}

// Returns true when there is nothing to read or the read succeeded. The number is read into a
// copy, so a failed read leaves the stored value alone, and the edit stays modified so that the
// next call tries again.
bool CImportOptionsPage::ValidatePending()
{
    if (!m_threshold->isModified())
        return true;
    LineEditField field(*m_threshold);
    int32_t read = values().importHiding;
    const int code = ReadImportThresholdEdit(window(), field, read);
    // Set before the test on purpose of order: a successful read also stores its 0 here and so
    // replaces an earlier failure's code.
    sheet().invalidEntry() = code;
    if (code != 0)
        return false;
    values().importHiding = read;
    m_threshold->setModified(false);
    ValueChanged();
    return true;
}

} // namespace frame
