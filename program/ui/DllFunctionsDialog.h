#pragma once
// The user library functions dialogs: CSelectDllFuncDialog ("DLL
// functions"), the list of declared functions, which works on a copy of the
// project's table and puts it back with Apply; and CDllFuncSpecDialog ("DLL
// function definition"), which edits one declaration.
#include "program/DllTable.h"
#include "program/IdentifierRules.h"
#include "program/ui/DllFuncList.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

class CDllFuncSpecDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4312;
    // `names`: what the name in programs meets, the other entries of the
    // list as its working list; `position`: the entry's place in that list.
    CDllFuncSpecDialog(program::DllDeclaration entry, bool empty, program::NameSpaces names, int position,
                       QWidget* parent);

    const program::DllDeclaration& declaration() const { return m_entry; }
    QLineEdit* programNameEdit() const { return m_programName; }
    QLineEdit* exportEdit() const { return m_export; }
    QLineEdit* pathEdit() const { return m_path; }
    QLineEdit* countEdit() const { return m_count; }
    QLabel* hint() const { return m_hint; }
    QLabel* example() const { return m_example; }

    // OK: the checks of the fields; the dialog stays open on a refusal.
    void accept() override;

private:
    bool ReadArgumentCount();
    void UpdateHint();
    void UpdateExample();
    void OnBrowse();

    program::DllDeclaration m_entry;
    program::NameSpaces m_names;
    int m_position;
    bool m_empty;
    QLineEdit* m_programName;
    QLineEdit* m_export;
    QLineEdit* m_path;
    QLineEdit* m_count;
    QLabel* m_hint;
    QLabel* m_example;
};

class CSelectDllFuncDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = CDllFuncList::kDialogId;
    // Runs the definition dialog on `entry` (a new empty one when `empty`) at
    // `position`; the edited declaration, or nothing on Cancel. Tests
    // replace it.
    using DefineEntry = std::function<std::optional<program::DllDeclaration>(const program::DllDeclaration& entry,
                                                                             bool empty, int position)>;

    // `apply` puts a changed table into effect (the programs compile anew).
    // `insertsReference`: opened from a program window, whose "OK, insert
    // reference" inserts the selected function. `permission` decides which
    // libraries load: the list shows the table's libraries that may load
    // without asking, and a library the user names or pastes, or Apply,
    // asks for the rest.
    CSelectDllFuncDialog(DllFunctions& table, program::NameSpaces names, std::function<void()> apply,
                         bool insertsReference, QWidget* parent, program::LibraryPermission permission = {});

    // selection * 4, + 1 when closed by OK, + 2 when the table changed while
    // the dialog was open.
    int resultCode() const { return m_resultCode; }
    CDllFuncList* list() const { return m_list; }
    const std::vector<program::BoundDeclaration>& entries() const { return m_entries; }
    int selection() const;
    void Select(int index);
    void setDefineEntry(DefineEntry define) { m_define = std::move(define); }

    void OnNew(bool before);
    void OnEdit();
    void OnDuplicate();
    void OnDelete();
    void OnDeleteAll();
    // Copy and Copy All; false when the clipboard could not take the block.
    bool OnCopy(bool all);
    void OnCut();
    void OnPaste(bool before);
    void OnApply();
    void OnOk(bool insertReference);

protected:
    // Escape and the close box: unapplied changes are offered for saving.
    void reject() override;
    // The list's clipboard keys act wherever the focus is in the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The Cancel button: ends without applying and without asking.
    void EndWithoutApplying();
    void Insert(int index, const program::DllDeclaration& declaration);
    void RefreshLines();
    void UpdateButtons();
    void OnListCommand(CDllFuncList::Command command);
    std::vector<std::string> WorkingNames() const;
    program::NameSpaces NamesFor() const;

    DllFunctions& m_table;
    program::LibraryPermission m_permission;
    program::NameSpaces m_names;
    std::function<void()> m_apply;
    DefineEntry m_define;
    std::vector<program::BoundDeclaration> m_entries;
    bool m_unapplied = false;
    bool m_changedWhileOpen = false;
    int m_resultCode = 0;
    CDllFuncList* m_list;
    std::vector<std::pair<int, QPushButton*>> m_buttons;
};
