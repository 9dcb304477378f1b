/*
 * Moves parameter values between the sheet's records and a page's controls. Activating a page
 * refills it if the current layer has changed, and leaving it runs a due field check, whose
 * refusal arrives through the records' m_inputInvalid flag. The Show methods fill controls from
 * the records, first running any check that still waits on an edit they overwrite. Changes are
 * reported to the sheet through SetModified.
 */
#include "editor/ui/ParmPage.h"

#include "frame/ui/TextById.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <mutex>
#include <set>

#include "editor/ui/PageControls.h"
#include "platform/StringTable.h"

CParmPage::CParmPage(PageSheet& sheet, uint32_t dialogId, const char* className)
    : m_sheet(sheet)
    , m_dialogId(dialogId)
{
    setObjectName(className);
}

bool CParmPage::OnSetActive()
{
    // A page with m_shownLayer at -1 matches no real layer and so is filled completely.
    if (m_shownLayer == Records().m_currentLayer)
        ShowLayerOptions();
    else
        ShowLayer();
    return true;
}

bool CParmPage::OnKillActive()
{
    // Cleared first, so that an earlier refusal does not hold the page when no check is due now.
    Records().m_inputInvalid = 0;
    // CommitNow returns true when a check was due, whether or not the entry was accepted; the flag
    // below tells which.
    for (CParmEdit* edit : m_edits)
        if (edit->CommitNow())
            break;
    return Records().m_inputInvalid == 0;
}

void CParmPage::ShowLayer()
{
    // Set before the values are shown, because CLayerParmPage::Layer returns it as the record to
    // show.
    m_shownLayer = Records().m_currentLayer;
    ShowValues();
}

void CParmPage::SetModified(bool modified)
{
    m_sheet.SetPageModified(this, modified);
}

editor::SheetRecords& CParmPage::Records()
{
    return m_sheet.records();
}

editor::FieldPage CParmPage::FieldPage()
{
    // The callback holds this page's pointer, so the result must not outlive the page.
    return editor::FieldPage{Records(), this, [this](bool modified) { SetModified(modified); }};
}

QString CParmPage::Text(uint32_t id)
{
    return frame::TextById(id);
}

QString CParmPage::ControlText(uint32_t control) const
{
    return Text(platform::DialogTextId(m_dialogId, control));
}

void CParmPage::AddControlTexts(std::initializer_list<platform::StringEntry> texts) const
{
    // Each dialog's texts are registered once, whichever page object asks.
    static std::mutex mutex;
    // Holds identifiers made from dialog and control, so equal control ids in two dialogs both get
    // their text. A second text for a known identifier is ignored.
    static std::set<uint32_t> registered;
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<platform::StringEntry> entries;
    for (const platform::StringEntry& text : texts) {
        const uint32_t id = platform::DialogTextId(m_dialogId, text.id);
        if (registered.insert(id).second)
            entries.push_back({id, text.text});
    }
    platform::addBuiltInStrings(entries);
}

QLabel* CParmPage::MakeLabel(uint32_t control)
{
    // The text is read once, here, so AddControlTexts has to run before the label is made.
    auto* label = new QLabel(ControlText(control));
    label->setObjectName(QString::number(control));
    return label;
}

CParmEdit* CParmPage::MakeEdit(uint32_t control)
{
    auto* edit = new CParmEdit(static_cast<int>(control));
    // OnKillActive goes through this list; an edit made without MakeEdit would not be checked when
    // the page is left.
    m_edits.push_back(edit);
    return edit;
}

void CParmPage::ShowParameter(int record, int parm, QLabel* label, CParmEdit* edit, bool activate)
{
    // Takes in what was typed before the text is replaced; the value shown below is read after
    // that.
    edit->RunPendingCheck();
    editor::SheetRecords& records = Records();
    if (label)
        label->setText(QString::fromStdString(editor::ParameterLabel(records, record, parm)));
    // Done before the value is read, so that the edit shows the parameter as it stands once in
    // use.
    if (activate)
        editor::ActivateShownParameter(records, record, parm);
    edit->setText(QString::fromStdString(editor::ParameterValueText(records, record, parm)));
    edit->setEnabled(true);
    const auto& flags = records.m_marks[record].parmModified;
    // Follows setText, which clears the flag. A parameter beyond the end of the flags counts as
    // unmodified.
    edit->setModified(parm >= 0 && static_cast<size_t>(parm) < flags.size() && flags[parm] != 0);
}

void CParmPage::ShowParameterRows(std::span<const editor::VoltageParameter> parameters,
                                  const std::array<QLabel*, 4>& labels, const std::array<CParmEdit*, 4>& edits,
                                  const std::array<QLabel*, 4>& units, bool activate)
{
    // With two parameters, rows 0 and 1 are filled and rows 2 and 3 hidden. Parameters past the
    // fourth are not shown.
    for (size_t row = 0; row < labels.size(); ++row) {
        const bool shown = row < parameters.size();
        labels[row]->setVisible(shown);
        edits[row]->setVisible(shown);
        units[row]->setVisible(shown);
        if (!shown)
            continue;
        ShowParameter(0, parameters[row].parm, labels[row], edits[row], activate);
        units[row]->setText(parameters[row].unit);
    }
}

void CParmPage::ClearField(QLabel* label, const std::string& description, CParmEdit* edit)
{
    // A check left waiting would later read the emptied edit instead of the typed text.
    edit->RunPendingCheck();
    if (label)
        label->setText(QString::fromStdString(description));
    edit->clear();
    edit->setModified(false);
    // ShowParameter enables the edit again.
    edit->setEnabled(false);
}

void CParmPage::ShowModelParameter(int record, int parm, QLabel* label, QComboBox* combo,
                                   std::span<const int16_t> counts, CParmEdit* value, QPushButton* button,
                                   QWidget* companion)
{
    editor::SheetRecords& records = Records();
    const editor::Parameter& model = records.m_records[record].params[parm];
    label->setText(QString::fromStdString(model.description + " (" + model.name + "):"));
    const int chosen = records.IntegerAt(record, parm);
    combo->setCurrentIndex(chosen);
    // Model 0 is the constant one, and its value is the parameter right after the selector. With
    // counts {1, 0, 3}, model 0 shows the edit, model 1 neither edit nor button, and model 2 the
    // button.
    const bool constant = chosen == 0;
    value->setVisible(constant);
    if (companion)
        companion->setVisible(constant);
    // A model without parameters of its own has nothing for the button to open.
    const bool hasParameters =
        !constant && chosen > 0 && static_cast<size_t>(chosen) < counts.size() && counts[chosen] > 0;
    button->setVisible(hasParameters);
    button->setEnabled(hasParameters);
    if (constant)
        ShowParameter(record, parm + 1, nullptr, value);
}

bool CParmPage::SelectFunctionModel(int record, int parm, QLabel* label, QComboBox* combo,
                                    std::span<const int16_t> counts, CParmEdit* value, QPushButton* button,
                                    QWidget* companion, int n, bool force)
{
    // When the model is not taken, the controls are left as they are and the page is not marked
    // modified.
    if (!editor::ApplyFunctionModel(Records(), record, parm, combo->currentIndex(), counts, n, force))
        return false;
    // Refills from the records, since the new model decides whether the edit or the button is
    // visible.
    ShowModelParameter(record, parm, label, combo, counts, value, button, companion);
    SetModified(true);
    return true;
}
