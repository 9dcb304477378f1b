/*
 * Edits the declared library functions in two modal steps. The list dialog keeps a working copy of
 * the table in m_entries; its buttons, list commands and clipboard keys change that copy, mark it
 * as unapplied and rebuild the lines. New and Edit go through m_define, which by default runs the
 * definition dialog and returns a declaration once its checks pass. OnApply writes the copy to the
 * table and binds it anew, and OK applies before it closes. Row numbers in the list are indexes
 * into m_entries, so each change of the copy must be followed by RefreshLines.
 */
#include "program/ui/DllFunctionsDialog.h"

#include "core/ClipboardError.h"
#include "core/ClipboardFormats.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/LineEditNumber.h"
#include "frame/ui/NameConflictDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ProgramStrings.h"
#include "program/ui/OverwritePromptDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Control identifiers of the list dialog's buttons.
enum Button {
    // A value serves both as the key of the button's text in kListStrings and as its identifier in
    // m_buttons. It must therefore differ from the other buttons, from 0, which is the window
    // title, and from the message texts below.
    New = 3,
    InsertBefore = 1361,
    Duplicate = 5,
    Delete = 6,
    Edit = 8,
    CopyAll = 1213,
    DeleteAll = 4,
    Copy = 1214,
    Ok = 1,
    Cancel = 2,
    Apply = 1212,
    Paste = 1360,
    PasteBefore = 1362,
    Cut = 1363,
    OkInsert = 7,
    OkNoInsert = 9,
};

// The kind given to the overwrite question when a pasted name is already taken.
constexpr int kDllFunctionKind = 4;

// The texts of the two dialogs: the list dialog's buttons by their control
// identifiers, the definition dialog's labels, and the questions and names
// both use in their messages.
namespace dll_texts {

// Entries without a number count on from the one before, so SaveQuestion is 1301 and
// ExportNameLabel 1401. The ranges must stay clear of the button identifiers, which share the same
// tables.
enum : uint32_t {
    DeleteAllQuestion = 1300,
    SaveQuestion,
    PastedNamesCoincide,
    FileName,
    ProgramNameLabel = 1400,
    ExportNameLabel,
    PathLabel,
    CountLabel,
    Browse,
    BrowseCaption,
    LibraryFilter,
    AllFilesFilter,
    CountName,
    EnteredNameCoincides,
};

// The list dialog's texts.
const platform::StringEntry kListStrings[] = {
    {0, "DLL functions"},
    {New, "New"},
    {InsertBefore, "Insert before"},
    {Duplicate, "Duplicate"},
    {Edit, "Edit"},
    {Delete, "Delete"},
    {DeleteAll, "Delete All"},
    {Copy, "Copy"},
    {CopyAll, "Copy All"},
    {Cut, "Cut"},
    {Paste, "Paste"},
    {PasteBefore, "Paste before"},
    {Apply, "Apply"},
    {Ok, "OK"},
    {OkInsert, "OK, insert reference"},
    {OkNoInsert, "OK, don't insert reference"},
    {Cancel, "Cancel"},
    {DeleteAllQuestion, "Do you want to delete all DLL functions?"},
    {SaveQuestion, "Do you want to save DLL specification changes?"},
    {PastedNamesCoincide,
     "Names of some pasted DLL functions coincide with the following identifiers of existing objects:"},
};

// The definition dialog's texts.
const platform::StringEntry kSpecStrings[] = {
    {0, "DLL function definition"},
    {ProgramNameLabel, "Function name in programs:"},
    {ExportNameLabel, "Function name in the DLL file:"},
    {PathLabel, "DLL file name:"},
    {CountLabel, "Number of arguments*:"},
    {Browse, "Browse..."},
    {BrowseCaption, "Browse for a DLL file"},
    {LibraryFilter, "Shared libraries (*.so)"},
    {AllFilesFilter, "All files (*)"},
    {CountName, "Number of arguments"},
    {EnteredNameCoincides, "The entered name coincides with the following identifiers:"},
    {FileName, "File name "},
    {Ok, "OK"},
    {Cancel, "Cancel"},
};

const frame::DialogTexts ListText(CSelectDllFuncDialog::kDialogId, kListStrings);
const frame::DialogTexts SpecText(CDllFuncSpecDialog::kDialogId, kSpecStrings);

} // namespace dll_texts

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The limit counts UTF-8 bytes, while the length limit of a line edit counts UTF-16 units. Ten
// Cyrillic letters are 10 for the field but 20 here, so the cut is needed even after the field has
// limited the typing.
std::string Trimmed(const QString& text, size_t limit)
{
    std::string s = text.trimmed().toStdString();
    if (s.size() > limit)
        s.resize(limit);
    return s;
}

int Ask(QWidget* owner, const std::string& text, unsigned type)
{
    return frame::ShowMessageBox(platform::languageStrings().get(), owner, text, nullptr, type);
}

void Refuse(QWidget* owner, const std::string& text)
{
    Ask(owner, text, platform::mb::Ok | platform::mb::IconStop);
}

// A name in programs no other name meets; the list's working names stand
// for the stored ones.
std::string UniqueDllName(std::string_view base, program::NameSpaces names)
{
    // The argument is a copy, so clearing it leaves the caller's names alone. The names in
    // workingList remain and still count as taken.
    names.dllFunctions.clear();
    return program::UniqueNameIn(base, names);
}

// Copy and paste both take the format name from here, so that what one writes the other finds.
std::string MimeType()
{
    return ClipboardMimeType(ClipboardFormatNames()[static_cast<size_t>(ClipboardFormat::DllFunctions)]);
}

} // namespace

CDllFuncSpecDialog::CDllFuncSpecDialog(program::DllDeclaration entry, bool empty, program::NameSpaces names,
                                       int position, QWidget* parent)
    : QDialog(parent)
    , m_entry(std::move(entry))
    , m_names(std::move(names))
    , m_position(position)
    , m_empty(empty)
    , m_programName(new QLineEdit(this))
    , m_export(new QLineEdit(this))
    , m_path(new QLineEdit(this))
    , m_count(new QLineEdit(this))
    , m_hint(new QLabel(this))
    , m_example(new QLabel(this))
{
    program::RegisterProgramStrings();
    using namespace dll_texts;
    setWindowTitle(SpecText(0));
    m_programName->setMaxLength(static_cast<int>(program::kMaxDllProgramNameLength));
    if (empty) {
        m_programName->setText(Q(UniqueDllName("DLL", m_names)));
        // setText clears the modified flag, so it is set again afterwards: the proposed name
        // counts as entered.
        m_programName->setModified(true);
    } else {
        m_programName->setText(Q(m_entry.programName));
    }
    m_export->setText(Q(m_entry.exportName));
    m_path->setText(Q(m_entry.path));
    // Filled by code, the field stays unmodified, and its check on leaving passes at once until
    // the user types.
    m_count->setText(QString::number(m_entry.argumentCount));
    m_hint->setWordWrap(true);
    auto* browse = new QPushButton(SpecText(Browse), this);
    auto* form = new QFormLayout;
    form->addRow(SpecText(ProgramNameLabel), m_programName);
    form->addRow(SpecText(ExportNameLabel), m_export);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path);
    pathRow->addWidget(browse);
    form->addRow(SpecText(PathLabel), pathRow);
    form->addRow(SpecText(CountLabel), m_count);
    auto* ok = new QPushButton(SpecText(Ok), this);
    auto* cancel = new QPushButton(SpecText(Cancel), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_hint);
    layout->addWidget(m_example);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CDllFuncSpecDialog::accept);
    frame::MakeDismissButton(*cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // A number that was read changes both the prototype and the example, so both labels are
    // refreshed here. A failed read leaves them showing the last good count.
    frame::CheckWhenLeftForItsDialog(*m_count, [this] {
        if (!m_count->isModified())
            return true;
        if (!ReadArgumentCount())
            return false;
        UpdateHint();
        UpdateExample();
        return true;
    });
    // The name appears in the call example but is no input of the prototype hint, so only the
    // example is rebuilt.
    connect(m_programName, &QLineEdit::editingFinished, this, [this] { UpdateExample(); });
    UpdateHint();
    UpdateExample();
}

// Reads the count field into m_entry and returns false when it holds no acceptable number. The
// entry's count can thus change before OK; this does no harm after Cancel, because the caller
// takes declaration() only from an accepted dialog.
bool CDllFuncSpecDialog::ReadArgumentCount()
{
    double typed = 0.0;
    // The bounds lie a hair outside -20 and 20, so that both ends pass despite floating-point
    // error, while the texts name the round limits.
    const int code = frame::ReadNumberFromEdit(
        this, m_count, typed, dll_texts::SpecText(dll_texts::CountName).toStdString(), 1, -20.0000001, "-20", 1,
        20.0000001, "20", platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    if (code != frame::entry::Ok)
        return false;
    m_entry.argumentCount = program::RoundArgumentCount(typed);
    // The text is rewritten only when rounding really changed the number. A typed 3 stays as it
    // is, whereas 2.5 is replaced by the count that was stored.
    if (std::fabs(m_entry.argumentCount - typed) > 1e-8)
        m_count->setText(QString::number(m_entry.argumentCount));
    return true;
}

void CDllFuncSpecDialog::UpdateHint()
{
    m_hint->setText(Q(program::DllPrototypeHint(m_entry.argumentCount)));
}

void CDllFuncSpecDialog::UpdateExample()
{
    m_example->setText(Q(program::DllCallExample(m_programName->text().toStdString(), m_entry.argumentCount)));
}

void CDllFuncSpecDialog::OnBrowse()
{
    using namespace dll_texts;
    QFileDialog dialog(this, SpecText(BrowseCaption));
    dialog.setNameFilters({SpecText(LibraryFilter), SpecText(AllFilesFilter)});
    dialog.setDefaultSuffix(QStringLiteral("so"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
    // The dialog opens at the present file. A relative path is resolved against the working
    // directory, and the directory is set before the file is selected in it.
    if (!m_path->text().isEmpty()) {
        const QFileInfo current(m_path->text());
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    // ExistingFile mode lets one file be chosen, so the first entry is the whole answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_path->setText(dialog.selectedFiles().front());
    m_path->setModified(true);
}

// Checks the count, path, name and export name in that order and stops at the first refusal with
// the dialog still open. The three texts are stored in m_entry only after all of them have passed.
void CDllFuncSpecDialog::accept()
{
    // The count left for OK is read by its own check, whose refusal is told once.
    if (!frame::LeavingCheck::RunPendingIn(*this) || !ReadArgumentCount())
        return;
    const std::string path = Trimmed(m_path->text(), program::kMaxDllPathLength);
    if (path.empty()) {
        Refuse(this,
               platform::formatText(platform::loadString(program::ids::NameEmpty),
                                    {dll_texts::SpecText(dll_texts::FileName).toStdString()}));
        m_path->setFocus();
        return;
    }
    // Library paths tell case apart here: a path changed only in case names
    // another file.
    const bool pathChanged = path != m_entry.path;
    const bool countChanged = m_count->isModified();
    // With no field marked as changed the dialog ends like Cancel, and the caller sees no edit. A
    // new entry does not take this way, since its proposed values may be just what the user wants.
    if (!m_empty && !pathChanged && !countChanged && !m_programName->isModified() && !m_export->isModified()) {
        reject();
        return;
    }
    // The position tells the check which name in the working list is the entry's own; a new entry
    // has -1. The name is trimmed and cut before it is checked.
    const program::IdentifierCheck check = program::ValidateIdentifier(
        Trimmed(m_programName->text(), program::kMaxDllProgramNameLength), program::DllFunctionName, m_position,
        m_names, platform::loadString(program::ids::FunctionNameSubject));
    if (!check.accepted) {
        Refuse(this, check.message);
        m_programName->selectAll();
        m_programName->setFocus();
        return;
    }
    // An accepted name may still coincide with other identifiers. The user decides: confirming
    // goes on with the name, anything else returns to the field.
    if (!check.conflicts.empty()) {
        std::vector<int> kinds;
        std::vector<std::string> names;
        for (const program::IdentifierConflict& conflict : check.conflicts) {
            kinds.push_back(conflict.kind);
            names.push_back(conflict.name);
        }
        frame::CNameConflictDialog conflicts(
            kinds, names, dll_texts::SpecText(dll_texts::EnteredNameCoincides).toStdString(), true, this);
        if (conflicts.exec() != QDialog::Accepted) {
            m_programName->setFocus();
            return;
        }
    }
    const std::string exportName = Trimmed(m_export->text(), program::kMaxDllExportLength);
    if (exportName.empty()) {
        Refuse(this,
               platform::formatText(platform::loadString(program::ids::NameEmpty),
                                    {platform::loadString(program::ids::FunctionNameSubject)}));
        m_export->setFocus();
        return;
    }
    m_entry.path = path;
    // The name is taken from the check's result, not read from the field again.
    m_entry.programName = check.name;
    m_entry.exportName = exportName;
    // The base method is called by name, because a plain accept() would run these checks again
    // without end.
    QDialog::accept();
}

CSelectDllFuncDialog::CSelectDllFuncDialog(DllFunctions& table, program::NameSpaces names, std::function<void()> apply,
                                           bool insertsReference, QWidget* parent,
                                           program::LibraryPermission permission)
    : QDialog(parent)
    , m_table(table)
    , m_permission(std::move(permission))
    , m_names(std::move(names))
    , m_apply(std::move(apply))
    , m_list(new CDllFuncList(insertsReference, this))
{
    program::RegisterProgramStrings();
    setWindowTitle(dll_texts::ListText(0));
    // Bound without the final true that Insert and OnEdit pass, so that merely opening the list
    // does not ask about libraries.
    for (const program::DllDeclaration& declaration : program::DeclarationsOf(table))
        m_entries.push_back(program::BindDeclaration(declaration, m_permission));
    // The default way to define an entry, which setDefineEntry can replace. NamesFor is called at
    // each run, so the definition dialog meets the names as they stand in the list at that moment.
    m_define = [this](const program::DllDeclaration& entry, bool empty, int position) {
        CDllFuncSpecDialog dialog(entry, empty, NamesFor(), position, this);
        return dialog.exec() == QDialog::Accepted ? std::optional(dialog.declaration()) : std::nullopt;
    };

    // The order here is the order on screen, filled row by row in two columns. Delete is at index
    // 4 and lands in row 2, column 0; DeleteAll at index 5 lands beside it.
    const int buttons[] = {New, InsertBefore, Duplicate,   Edit,  Delete, DeleteAll, Copy,       CopyAll,
                           Cut, Paste,        PasteBefore, Apply, Ok,     OkInsert,  OkNoInsert, Cancel};
    auto* grid = new QGridLayout;
    int at = 0;
    for (const int id : buttons) {
        auto* button = new QPushButton(dll_texts::ListText(static_cast<uint32_t>(id)), this);
        // Push buttons in a dialog are auto-default otherwise, and Enter would press one of them.
        button->setAutoDefault(false);
        m_buttons.emplace_back(id, button);
        grid->addWidget(button, at / 2, at % 2);
        ++at;
    }
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(grid);
    // The handler is moved into the connection, which works because each identifier stands once in
    // m_buttons.
    auto on = [this](int id, std::function<void()> handler) {
        for (auto& [buttonId, button] : m_buttons)
            if (buttonId == id)
                connect(button, &QPushButton::clicked, this, std::move(handler));
    };
    on(New, [this] { OnNew(false); });
    on(InsertBefore, [this] { OnNew(true); });
    on(Duplicate, [this] { OnDuplicate(); });
    on(Edit, [this] { OnEdit(); });
    on(Delete, [this] { OnDelete(); });
    on(DeleteAll, [this] { OnDeleteAll(); });
    on(Copy, [this] { OnCopy(false); });
    on(CopyAll, [this] { OnCopy(true); });
    on(Cut, [this] { OnCut(); });
    on(Paste, [this] { OnPaste(false); });
    on(PasteBefore, [this] { OnPaste(true); });
    on(Apply, [this] { OnApply(); });
    // A plain OK also reports the selected row, just as OkInsert does; only OkNoInsert leaves it
    // out.
    on(Ok, [this] { OnOk(true); });
    on(OkInsert, [this] { OnOk(true); });
    on(OkNoInsert, [this] { OnOk(false); });
    // Cancel bypasses reject, which would ask about unapplied changes.
    on(Cancel, [this] { EndWithoutApplying(); });
    // The plain OK and the pair of OK buttons exclude each other: opened from a program window,
    // the dialog shows the pair, otherwise the single one.
    for (auto& [id, button] : m_buttons) {
        if (id == Ok)
            button->setVisible(!insertsReference);
        if (id == OkInsert || id == OkNoInsert)
            button->setVisible(insertsReference);
    }
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    m_list->setHandler([this](CDllFuncList::Command command) { OnListCommand(command); });
    // The lines are built once the entries, buttons and connections exist, since a change of row
    // already calls UpdateButtons. The dialog then starts without a selection.
    RefreshLines();
    m_list->setCurrentRow(-1);
    UpdateButtons();
}

// The row is checked against m_entries, because the list widget lags behind while a change is
// under way. After the last of three entries is erased, row 2 is still current but only two
// entries remain, so the result is -1.
int CSelectDllFuncDialog::selection() const
{
    const int row = m_list->currentRow();
    return row >= 0 && row < static_cast<int>(m_entries.size()) ? row : -1;
}

void CSelectDllFuncDialog::Select(int index)
{
    // Setting the row that is already current sends no signal, so the buttons are updated
    // explicitly as well.
    m_list->setCurrentRow(index);
    UpdateButtons();
}

std::vector<std::string> CSelectDllFuncDialog::WorkingNames() const
{
    std::vector<std::string> names;
    for (const program::BoundDeclaration& entry : m_entries)
        names.push_back(entry.declaration.programName);
    return names;
}

// Joins the names given at construction with the list's present ones, so that a name added but not
// yet applied already counts as taken.
program::NameSpaces CSelectDllFuncDialog::NamesFor() const
{
    program::NameSpaces names = m_names;
    names.workingList = WorkingNames();
    return names;
}

void CSelectDllFuncDialog::keyPressEvent(QKeyEvent* event)
{
    // Keys the focused widget did not consume arrive here. Those that are not clipboard chords go
    // on to QDialog, where Escape leads to reject.
    if (!m_list->HandleClipboardKey(event))
        QDialog::keyPressEvent(event);
}

void CSelectDllFuncDialog::OnListCommand(CDllFuncList::Command command)
{
    // The list has made the row current by now, so the handlers find it through selection().
    // InsertReference also applies the changes and closes the dialog.
    switch (command) {
    case CDllFuncList::EditDefinition: OnEdit(); break;
    case CDllFuncList::InsertReference: OnOk(true); break;
    case CDllFuncList::InsertBefore: OnNew(true); break;
    case CDllFuncList::Duplicate: OnDuplicate(); break;
    case CDllFuncList::Copy: OnCopy(false); break;
    case CDllFuncList::PasteBefore: OnPaste(true); break;
    case CDllFuncList::Cut: OnCut(); break;
    case CDllFuncList::Delete: OnDelete(); break;
    }
}

void CSelectDllFuncDialog::RefreshLines()
{
    // Read before clear(), which drops the current row. The same index is selected again
    // afterwards, so callers that want another row call Select after this.
    const int selected = selection();
    m_list->clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_list->addItem(Q(program::DllListLine(static_cast<int>(i) + 1, m_entries[i])));
    m_list->setCurrentRow(selected < static_cast<int>(m_entries.size()) ? selected : -1);
}

void CSelectDllFuncDialog::UpdateButtons()
{
    const bool selected = selection() >= 0;
    const bool any = !m_entries.empty();
    // Two conditions decide: the commands on all entries need a list that is not empty, and those
    // on one entry need a selection. Buttons not named here, such as New, Paste and Apply, stay
    // enabled.
    for (auto& [id, button] : m_buttons) {
        switch (id) {
        case DeleteAll:
        case CopyAll: button->setEnabled(any); break;
        case Edit:
        case InsertBefore:
        case Duplicate:
        case Delete:
        case Copy:
        case Cut:
        case PasteBefore:
        case OkInsert: button->setEnabled(selected); break;
        default: break;
        }
    }
    // Without a selection the keyboard rests on New, not on the list, whose
    // focus would make its first line current and so selected.
    if (!selected)
        for (auto& [id, button] : m_buttons)
            if (id == New)
                button->setFocus();
}

// Adds to the working copy at an index from 0 to its size, where the size means the end. The lines
// are left to the caller, so that a paste of many entries redraws them once.
void CSelectDllFuncDialog::Insert(int index, const program::DllDeclaration& declaration)
{
    m_entries.insert(m_entries.begin() + index, program::BindDeclaration(declaration, m_permission, true));
    m_unapplied = m_changedWhileOpen = true;
}

void CSelectDllFuncDialog::OnNew(bool before)
{
    // Without a selection "before" has no target, and the entry goes to the end. The position -1
    // below says that it has no place in the list yet.
    const int index = before && selection() >= 0 ? selection() : static_cast<int>(m_entries.size());
    const std::optional<program::DllDeclaration> defined = m_define(program::DllDeclaration{}, true, -1);
    if (!defined)
        return;
    Insert(index, *defined);
    RefreshLines();
    Select(index);
}

void CSelectDllFuncDialog::OnEdit()
{
    const int index = selection();
    if (index < 0)
        return;
    const std::optional<program::DllDeclaration> defined = m_define(m_entries[index].declaration, false, index);
    // An edit that changes nothing leaves the entry bound as it was and does not mark the list as
    // unapplied.
    if (!defined || *defined == m_entries[index].declaration)
        return;
    m_entries[index] = program::BindDeclaration(*defined, m_permission, true);
    m_unapplied = m_changedWhileOpen = true;
    RefreshLines();
    Select(index);
}

void CSelectDllFuncDialog::OnDuplicate()
{
    const int index = selection();
    if (index < 0)
        return;
    program::DllDeclaration copy = m_entries[index].declaration;
    // The original's name is part of the working list, so the copy gets a different one. Its
    // export name, path and argument count stay the same.
    copy.programName = UniqueDllName(copy.programName, NamesFor());
    Insert(index + 1, copy);
    RefreshLines();
    Select(index + 1);
}

void CSelectDllFuncDialog::OnDelete()
{
    const int index = selection();
    if (index < 0)
        return;
    m_entries.erase(m_entries.begin() + index);
    m_unapplied = m_changedWhileOpen = true;
    RefreshLines();
    // The entry that moved up into the gap is selected, so Delete can be repeated. Deleting row 1
    // of three selects the former third; deleting row 2 leaves no selection.
    Select(index < static_cast<int>(m_entries.size()) ? index : -1);
}

void CSelectDllFuncDialog::OnDeleteAll()
{
    // Any answer but Yes leaves the list untouched.
    if (Ask(this, dll_texts::ListText(dll_texts::DeleteAllQuestion).toStdString(),
            platform::mb::YesNo | platform::mb::IconExclamation) != platform::answer::Yes)
        return;
    m_entries.clear();
    m_unapplied = m_changedWhileOpen = true;
    RefreshLines();
    UpdateButtons();
}

bool CSelectDllFuncDialog::OnCopy(bool all)
{
    std::vector<program::DllDeclaration> copied;
    if (all) {
        for (const program::BoundDeclaration& entry : m_entries)
            copied.push_back(entry.declaration);
    } else if (selection() >= 0) {
        copied.push_back(m_entries[selection()].declaration);
    }
    // With nothing to copy the clipboard keeps its content, and the false result stops OnCut from
    // deleting.
    if (copied.empty())
        return false;
    const std::vector<uint8_t> block = program::WriteDllFunctionBlock(copied);
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) {
        ShowClipboardError(this, 1);
        return false;
    }
    auto* data = new QMimeData;
    data->setData(Q(MimeType()),
                  QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
    // The clipboard takes ownership of the data object, so it is not deleted here.
    clipboard->setMimeData(data);
    // The format is looked up again, because setMimeData returns no result. OnCut relies on this
    // answer before it removes the entry.
    if (!clipboard->mimeData() || !clipboard->mimeData()->hasFormat(Q(MimeType()))) {
        ShowClipboardError(this, 1);
        return false;
    }
    return true;
}

void CSelectDllFuncDialog::OnCut()
{
    // Only what reached the clipboard is taken out of the list.
    if (OnCopy(false))
        OnDelete();
}

// Reads the block from the clipboard and settles each declaration in turn: insert, replace, warn
// or stop. Names are validated against a fresh NamesFor() each time, so entries inserted earlier
// in the same paste count as well.
void CSelectDllFuncDialog::OnPaste(bool before)
{
    const QMimeData* data = QApplication::clipboard() ? QApplication::clipboard()->mimeData() : nullptr;
    if (!data || !data->hasFormat(Q(MimeType())))
        return;
    const QByteArray bytes = data->data(Q(MimeType()));
    const auto pasted = program::ReadDllFunctionBlock(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
    // A block that cannot be read changes nothing.
    if (!pasted)
        return;
    int at = before && selection() >= 0 ? selection() : static_cast<int>(m_entries.size());
    int first = -1;
    program::PasteProtocol protocol;
    for (const program::DllDeclaration& declaration : *pasted) {
        const program::IdentifierCheck check =
            program::ValidateIdentifier(declaration.programName, program::DllFunctionName, -1, NamesFor(),
                                        platform::loadString(program::ids::FunctionNameSubject));
        const program::PasteProtocol::Step step = protocol.Next(check, static_cast<int>(m_entries.size()), [&] {
            return RunOverwritePrompt(kDllFunctionKind, declaration.programName, this);
        });
        // Tested before the switch, where a break would leave only the switch and not the loop.
        // Entries already pasted stay in the list.
        if (step == program::PasteProtocol::Step::Stop)
            break;
        program::DllDeclaration entry = declaration;
        switch (step) {
        case program::PasteProtocol::Step::Insert:
            entry.programName = check.name;
            Insert(at, entry);
            first = first < 0 ? at : first;
            // The insertion point moves on so that the pasted order is kept: starting at 2, three
            // inserted entries take the places 2, 3 and 4.
            ++at;
            break;
        case program::PasteProtocol::Step::Replace:
            // The entry at the found position is overwritten in place. The list does not grow, so
            // the insertion point stays where it is.
            m_entries[check.position] = program::BindDeclaration(entry, m_permission, true);
            first = first < 0 ? check.position : first;
            m_unapplied = m_changedWhileOpen = true;
            break;
        case program::PasteProtocol::Step::Warn:
            Ask(this, program::PasteProtocol::RefusalMessage(check, entry.programName),
                platform::mb::Ok | platform::mb::IconExclamation);
            break;
        default: break;
        }
    }
    RefreshLines();
    // The first entry inserted or replaced becomes the selection. If there was none, the former
    // selection stays.
    if (first >= 0)
        Select(first);
    ShowPastedConflicts(protocol.conflicts(), dll_texts::ListText(dll_texts::PastedNamesCoincide).toStdString(), this);
}

void CSelectDllFuncDialog::OnApply()
{
    // The declarations are copied out first, since they are needed both for the table and for
    // rebuilding m_entries below.
    std::vector<program::DllDeclaration> working;
    for (const program::BoundDeclaration& entry : m_entries)
        working.push_back(entry.declaration);
    // The dialog's own references go first, so that a replaced library file
    // is loaded anew.
    for (program::BoundDeclaration& entry : m_entries)
        entry.function = {};
    const bool changed = program::ApplyDllFunctions(m_table, working, m_unapplied, m_permission);
    // The old entries lost their functions above, so they are bound again from the declarations.
    // The order is the same, which lets RefreshLines keep the selected row for OnOk.
    m_entries.clear();
    for (const program::DllDeclaration& declaration : working)
        m_entries.push_back(program::BindDeclaration(declaration, m_permission));
    RefreshLines();
    // The callback runs only when the table really changed, which spares the programs a needless
    // compilation.
    if (changed) {
        m_changedWhileOpen = true;
        if (m_apply)
            m_apply();
    }
    m_unapplied = false;
}

void CSelectDllFuncDialog::OnOk(bool insertReference)
{
    // Applying comes first, because it can still set m_changedWhileOpen, which goes into the
    // result code.
    OnApply();
    const int selected = insertReference ? selection() : -1;
    // Row 2 with changes gives 2 * 4 + 1 + 2 = 11. Without a reference the row is -1, and the code
    // is -3, or -1 with changes.
    m_resultCode = selected * 4 + 1 + (m_changedWhileOpen ? 2 : 0);
    done(QDialog::Accepted);
}

void CSelectDllFuncDialog::reject()
{
    // Yes applies and closes as OK without a reference, No closes without applying, and Cancel
    // keeps the dialog open. With nothing unapplied it closes at once.
    if (m_unapplied) {
        const int answer = Ask(this, dll_texts::ListText(dll_texts::SaveQuestion).toStdString(),
                               platform::mb::YesNoCancel | platform::mb::IconExclamation);
        if (answer == platform::answer::Cancel)
            return;
        if (answer == platform::answer::Yes) {
            OnOk(false);
            return;
        }
    }
    EndWithoutApplying();
}

void CSelectDllFuncDialog::EndWithoutApplying()
{
    // The bit for OK stays clear: row 1 without changes gives 4, and no selection gives -4.
    m_resultCode = selection() * 4 + (m_changedWhileOpen ? 2 : 0);
    // The base method is named, because the dialog's own reject would come back here and could ask
    // the question again.
    QDialog::reject();
}
