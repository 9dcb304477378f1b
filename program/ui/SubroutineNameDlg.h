#pragma once
// "Subroutine name and formal parameters" (CSubroutineNameDlg): edits the
// name and the formal-parameter list of one subroutine. OK checks both
// (SubroutineHeader) and stays open on a refusal with the focus on the
// faulty field; it ends accepted only when a field was changed.
#include "program/SubroutineHeader.h"

#include "frame/ui/SizingDialog.h"

#include <cstdint>

class QLineEdit;
class QPlainTextEdit;

class CSubroutineNameDlg : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4305;
    // `index`: the subroutine's place in the store; `names`: the project's
    // other names; `layout`: the size the dialog keeps while the program runs.
    CSubroutineNameDlg(const std::string& name, const std::string& typedFormals, int index, program::NameSpaces names,
                       SIZINGLAYOUT& layout, QWidget* parent);

    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* formalsEdit() const { return m_formals; }
    // After an accepted end: what was checked, and which fields changed.
    const program::SubroutineHeaderCheck& header() const { return m_header; }
    bool nameChanged() const { return m_nameChanged; }
    bool formalsChanged() const { return m_formalsChanged; }

    void accept() override;

private:
    void ShowRefusal(const std::string& message);

    int m_index;
    program::NameSpaces m_names;
    QLineEdit* m_name;
    QPlainTextEdit* m_formals;
    program::SubroutineHeaderCheck m_header;
    bool m_nameChanged = false;
    bool m_formalsChanged = false;
};
