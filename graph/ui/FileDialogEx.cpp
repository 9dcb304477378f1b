/*
 * Extends Qt's own file-open dialog with a panel of import settings and ties each control to the
 * settings object or to the caller's hide limit. The constructor builds the panel and its
 * connections first and fills in the stored values afterwards, with m_initializing holding back
 * the handlers that would store half-filled edits. Later changes are stored as the user makes
 * them. On acceptance done() has TakeOptions() read the panel again, and the dialog closes only if
 * that succeeds. The hide limit carries two facts in one integer: a negative value means that all
 * new curves are hidden, and its bitwise complement is the number to return to.
 */
#include "graph/ui/FileDialogEx.h"

#include "core/AppSettings.h"
#include "frame/MessageBoxes.h"
#include "frame/NumberEntry.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/LineEditNumber.h"
#include "frame/ui/TextById.h"
#include "graph/CurveTransferMessages.h"
#include "graph/FreeCurveImport.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>

namespace {

// The calls that use this bound also pass it as the text "100000", so the number and that text
// must be changed together.
constexpr double kMaxHideLimit = 100000;

// Sets the numeric control id as the Qt object name, so that a control can be found by its number,
// and returns the widget with its own type so that creation and naming fit in one expression.
template <typename Widget> Widget* named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// Used for the number edits only. The delimiter edits are tested with isEmpty() instead, because a
// space is a possible delimiter.
bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

namespace importText {
// These ids join the entries of kImportEnglish to the ImportText() calls in BuildPanel(), so a new
// text needs both an id here and an entry there.
enum : uint32_t {
    HeaderLine = 1,
    LinkDialog,
    HeaderDelimiters,
    ValueDelimiters,
    SkipLines,
    InsertName,
    IntoCurveNames,
    IntoXName,
    HideAll,
    HideFrom,
};
} // namespace importText

const platform::StringEntry kImportEnglish[] = {
    {importText::HeaderLine, "A line with column headers is present"},
    {importText::LinkDialog, "Open the X dataset selection dialog"},
    {importText::HeaderDelimiters, "Column header delimiters (\"\\t\" = Tab):"},
    {importText::ValueDelimiters, "Function value delimiters (\"\\t\" = Tab):"},
    {importText::SkipLines, "Number of first lines to skip:"},
    {importText::InsertName, "Insert the file name:"},
    {importText::IntoCurveNames, "into curve names"},
    {importText::IntoXName, "into X dataset name"},
    {importText::HideAll, "Hide all new curves"},
    {importText::HideFrom, "Hide new curves when the total number of plotted curves reaches"},
};

const frame::DialogTexts ImportText(CFileDialogEx::kDialogId, kImportEnglish);

} // namespace

// Walks the parts in pairs and keeps only the names, since Qt reads the patterns from the
// parentheses in a name. "Text files (*.txt)|*.txt|All files (*.*)|*.*||" splits into six parts;
// the last two are empty and are skipped, which leaves two filters joined by ";;".
QString NameFiltersOf(const std::string& filter)
{
    QStringList filters;
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i].isEmpty())
            filters.append(parts[i]);
    }
    return filters.join(QStringLiteral(";;"));
}

// The settings and the hide limit are kept as references and written while the dialog is open, so
// both must outlive it.
CFileDialogEx::CFileDialogEx(QWidget* parent, AppSettings& settings, int32_t& hideLimit, bool linkOffered)
    : QFileDialog(parent)
    , m_settings(settings)
    , m_hideLimit(hideLimit)
    , m_linkOffered(linkOffered)
{
    // Comes before the curveString texts for the filter and the title are loaded below.
    RegisterCurveTransferStrings();
    // The panel is inserted into the layout of Qt's widget-based dialog; a native system dialog
    // would not show it.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ReadOnly, true);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setDefaultSuffix(QStringLiteral("txt"));
    setNameFilter(NameFiltersOf(platform::loadString(curveString::TextFilesFilter)));
    setWindowTitle(frame::TextById(curveString::ImportDialogTitle));
    // rowCount() is the first row below the existing ones, and the panel spans all columns there.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(BuildPanel(), grid->rowCount(), 0, 1, grid->columnCount());
    OnInitDone();
}

QWidget* CFileDialogEx::BuildPanel()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    m_headerLine = named(new QCheckBox(ImportText(importText::HeaderLine), panel), 1411);
    m_linkDialog = named(new QCheckBox(ImportText(importText::LinkDialog), panel), 1412);
    m_headerDelimiters = named(new QLineEdit(panel), 1413);
    m_valueDelimiters = named(new QLineEdit(panel), 1414);
    m_skipLines = named(new QLineEdit(panel), 1416);
    m_skipLines->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_headerLine, 0, 0, 1, 2);
    grid->addWidget(m_linkDialog, 0, 2, 1, 2);
    grid->addWidget(new QLabel(ImportText(importText::HeaderDelimiters), panel), 1, 0);
    grid->addWidget(m_headerDelimiters, 1, 1);
    grid->addWidget(new QLabel(ImportText(importText::ValueDelimiters), panel), 1, 2);
    grid->addWidget(m_valueDelimiters, 1, 3);
    grid->addWidget(new QLabel(ImportText(importText::SkipLines), panel), 2, 0);
    grid->addWidget(m_skipLines, 2, 1);

    auto* names = new QGroupBox(ImportText(importText::InsertName), panel);
    auto* namesLayout = new QHBoxLayout(names);
    m_fileNameInCurveNames = named(new QCheckBox(ImportText(importText::IntoCurveNames), names), 1477);
    m_fileNameInXName = named(new QCheckBox(ImportText(importText::IntoXName), names), 1478);
    namesLayout->addWidget(m_fileNameInCurveNames);
    namesLayout->addWidget(m_fileNameInXName);
    grid->addWidget(names, 2, 2, 1, 2);

    m_hideAll = named(new QRadioButton(ImportText(importText::HideAll), panel), 1471);
    m_hideFrom = named(new QRadioButton(ImportText(importText::HideFrom), panel), 1470);
    m_hideLimitEdit = named(new QLineEdit(panel), 1415);
    m_hideLimitEdit->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_hideAll, 3, 0);
    grid->addWidget(m_hideFrom, 3, 1, 1, 2);
    grid->addWidget(m_hideLimitEdit, 3, 3);

    // Also runs when OnInitDone() changes the box, which is harmless because it writes back the
    // state just read, as 0 or 1.
    connect(m_headerLine, &QCheckBox::toggled, this, [this](bool checked) {
        m_settings.freeCurveImport().headerLine = checked ? 1 : 0;
        m_headerDelimiters->setEnabled(checked);
    });
    // Knows only the modes 1 and -1, so a stored 2 or -2 would be lost here.
    // InitImportFileDialogControls() blocks the signal for that reason.
    connect(m_linkDialog, &QCheckBox::toggled, this,
            [this](bool checked) { m_settings.freeCurveImport().linkMode = checked ? 1 : -1; });
    // An emptied edit stores a blank; the confirmation refuses it.
    const auto storeDelimiters = [this] {
        // Both edits are stored together. While OnInitDone() fills the first one, the second is
        // still empty, and storing then would overwrite the saved value delimiters with a blank.
        if (m_initializing)
            return;
        m_settings.SetDelimiters(AppSettings::TextRoad::FreeCurves,
                                 UnescapeTabs(m_headerDelimiters->text().toStdString()),
                                 UnescapeTabs(m_valueDelimiters->text().toStdString()));
    };
    connect(m_headerDelimiters, &QLineEdit::textChanged, this, storeDelimiters);
    connect(m_valueDelimiters, &QLineEdit::textChanged, this, storeDelimiters);
    connect(m_fileNameInCurveNames, &QCheckBox::toggled, this,
            [this](bool checked) { m_settings.freeCurveImport().fileNameInCurveNames = checked ? 1 : 0; });
    connect(m_fileNameInXName, &QCheckBox::toggled, this,
            [this](bool checked) { m_settings.freeCurveImport().fileNameInXName = checked ? 1 : 0; });
    // The clicked signal comes from the user and not from setChecked(), so choosing the initial
    // button in OnInitDone() does not flip the limit. In the same way textEdited ignores
    // setText(), which lets the two number handlers below put a text back without calling
    // themselves.
    connect(m_hideAll, &QRadioButton::clicked, this, [this] { OnHideAllNewCurves(); });
    connect(m_hideFrom, &QRadioButton::clicked, this, [this] { OnHideFromLimit(); });
    connect(m_hideLimitEdit, &QLineEdit::textEdited, this, [this] { OnChangeHideLimit(); });
    connect(m_skipLines, &QLineEdit::textEdited, this, [this] { OnChangeSkipLines(); });
    return panel;
}

void CFileDialogEx::OnInitDone()
{
    m_initializing = true;
    const FreeCurveImportOptions& options = m_settings.freeCurveImport();
    m_headerLine->setChecked(options.headerLine != 0);
    m_fileNameInCurveNames->setChecked(options.fileNameInCurveNames != 0);
    m_fileNameInXName->setChecked(options.fileNameInXName != 0);
    m_headerDelimiters->setEnabled(options.headerLine != 0);
    const auto& delimiters = m_settings.delimiters(AppSettings::TextRoad::FreeCurves);
    m_headerDelimiters->setText(QString::fromStdString(EscapeTabs(FixedTextView(delimiters[0]))));
    m_valueDelimiters->setText(QString::fromStdString(EscapeTabs(FixedTextView(delimiters[1]))));
    // The complement is used rather than a minus sign so that 0 has a negative form too: ~0 is -1.
    // A stored -21 means "hide all" and shows ~(-21) = 20 in the disabled edit.
    const bool hideAll = m_hideLimit < 0;
    (hideAll ? m_hideAll : m_hideFrom)->setChecked(true);
    m_hideLimitEdit->setText(QString::number(hideAll ? ~m_hideLimit : m_hideLimit));
    m_hideLimitEdit->setEnabled(!hideAll);
    m_skipLines->setText(QString::number(options.skipLines));
    m_initializing = false;
    InitImportFileDialogControls();
}

void CFileDialogEx::InitImportFileDialogControls()
{
    // selectFile() ignores an empty name: the name typed or chosen last
    // would stay and a second Open would import the same files again.
    if (auto* name = findChild<QLineEdit*>("fileNameEdit"))
        name->clear();
    const int32_t mode = m_settings.freeCurveImport().linkMode;
    // Without the blocker, ticking the box for mode 2 would run the toggled handler and turn the
    // mode into 1, and clearing it for -2 would give -1.
    const QSignalBlocker quiet(m_linkDialog);
    m_linkDialog->setChecked(mode > 0);
    m_linkDialog->setEnabled(m_linkOffered && mode != 2 && mode != -2);
}

void CFileDialogEx::OnHideAllNewCurves()
{
    // A second click on the chosen button must do nothing, since another complement would switch
    // back to a limit.
    if (m_hideLimit < 0)
        return;
    // Shows the last accepted limit again, in place of whatever the edit holds, before the value
    // is turned into its complement: 20 becomes -21.
    m_hideLimitEdit->setText(QString::number(m_hideLimit));
    m_hideLimit = ~m_hideLimit;
    m_hideLimitEdit->setEnabled(false);
}

void CFileDialogEx::OnHideFromLimit()
{
    // Complements only a negative value, so that a repeated click leaves a valid limit as it is.
    if (m_hideLimit < 0)
        m_hideLimit = ~m_hideLimit;
    m_hideLimitEdit->setEnabled(true);
}

// `value` is written only on success, so a caller's number survives a refused entry.
bool CFileDialogEx::ReadBoundedNumber(QLineEdit* edit, double upper, const char* upperText, int32_t& value)
{
    double number = 0;
    const int code = frame::ReadNumberFromEdit(this, edit, number, std::string(), 0, 0, "0", 0, upper, upperText,
                                               platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    if (code != frame::entry::Ok)
        return false;
    value = static_cast<int32_t>(std::trunc(number));
    return true;
}

void CFileDialogEx::OnChangeHideLimit()
{
    if (m_initializing || m_hideLimit < 0)
        return;
    // An edit emptied in the middle of typing counts as 0 without a message, so the user can clear
    // it and type a new number.
    if (blank(m_hideLimitEdit->text())) {
        m_hideLimit = 0;
        return;
    }
    int32_t limit = 0;
    // A refused entry is replaced by the last accepted limit, which keeps the edit and the stored
    // value in step.
    if (ReadBoundedNumber(m_hideLimitEdit, kMaxHideLimit, "100000", limit))
        m_hideLimit = limit;
    else
        m_hideLimitEdit->setText(QString::number(m_hideLimit));
}

void CFileDialogEx::OnChangeSkipLines()
{
    if (m_initializing)
        return;
    // A reference into the settings, so the assignments below store the number at once.
    int32_t& skip = m_settings.freeCurveImport().skipLines;
    if (blank(m_skipLines->text())) {
        skip = 0;
        return;
    }
    int32_t lines = 0;
    if (ReadBoundedNumber(m_skipLines, kMaxSkipLines, "10000000", lines))
        skip = lines;
    else
        m_skipLines->setText(QString::number(skip));
}

// Only acceptance is checked. Cancelling goes straight through and does not take back what the
// handlers have already stored.
void CFileDialogEx::done(int result)
{
    if (result == QDialog::Accepted && !TakeOptions())
        return;
    QFileDialog::done(result);
}

// Checks everything before it writes anything: the two numbers are read into locals, so a refusal
// at any step leaves the stored options as they were. A refused delimiter also gets the focus.
bool CFileDialogEx::TakeOptions()
{
    const auto refuse = [this](uint32_t text, QLineEdit* edit) {
        frame::ShowMessageBox(platform::languageStrings().get(), this, platform::loadString(text), nullptr,
                              platform::mb::IconStop);
        edit->setFocus();
        return false;
    };
    const bool header = m_headerLine->isChecked();
    // The header delimiters matter only when a header line is expected. The text is not trimmed,
    // so a single space passes.
    if (header && m_headerDelimiters->text().isEmpty())
        return refuse(curveString::HeaderDelimiterMissing, m_headerDelimiters);
    if (m_valueDelimiters->text().isEmpty())
        return refuse(curveString::ValueDelimiterMissing, m_valueDelimiters);
    // With "hide all" chosen, the negative value is carried through unchanged and the disabled
    // edit is not read.
    int32_t limit = m_hideLimit;
    if (m_hideLimit >= 0 && !ReadBoundedNumber(m_hideLimitEdit, kMaxHideLimit, "100000", limit))
        return false;
    int32_t skip = 0;
    if (!ReadBoundedNumber(m_skipLines, kMaxSkipLines, "10000000", skip))
        return false;
    m_hideLimit = limit;
    FreeCurveImportOptions& options = m_settings.freeCurveImport();
    options.skipLines = skip;
    options.headerLine = header ? 1 : 0;
    options.fileNameInCurveNames = m_fileNameInCurveNames->isChecked() ? 1 : 0;
    options.fileNameInXName = m_fileNameInXName->isChecked() ? 1 : 0;
    const auto& current = m_settings.delimiters(AppSettings::TextRoad::FreeCurves);
    // Without a header line the stored header delimiters are passed back unchanged, so they are
    // still there when the box is ticked again.
    const std::string headerDelimiters =
        header ? UnescapeTabs(m_headerDelimiters->text().toStdString()) : std::string(FixedTextView(current[0]));
    m_settings.SetDelimiters(AppSettings::TextRoad::FreeCurves, headerDelimiters,
                             UnescapeTabs(m_valueDelimiters->text().toStdString()));
    return true;
}

std::vector<std::string> CFileDialogEx::selectedPaths() const
{
    std::vector<std::string> paths;
    // toStdString() gives UTF-8, so users of these paths must not take them for the local 8-bit
    // code page.
    for (const QString& file : selectedFiles())
        paths.push_back(file.toStdString());
    return paths;
}
