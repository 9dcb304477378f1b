#pragma once
// COverwritePromptDlg: asks whether a pasted object replaces the object of
// the same name in its list: Yes, Yes to All, No, No to All or Cancel. With
// the list of coinciding names that ends a paste, the questions of the paste
// protocol (program/PasteProtocol).
#include "program/IdentifierRules.h"
#include "program/PasteProtocol.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class COverwritePromptDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4303;
    // Results.
    static constexpr int kYes = program::OverwriteYes, kYesToAll = program::OverwriteYesToAll,
                         kNo = program::OverwriteNo, kNoToAll = program::OverwriteNoToAll,
                         kCancel = program::OverwriteCancel;
    // Object kinds as the identifier rules number them: 1 global parameter,
    // 2 local parameter, 3 subroutine, 4 DLL function, 5 array.
    COverwritePromptDlg(int kind, const std::string& name, QWidget* parent = nullptr);
};

// Runs the prompt, or the scripted answer of tests when one is set.
int RunOverwritePrompt(int kind, const std::string& name, QWidget* parent);
void SetOverwritePromptAnswer(int answer); // 0: ask

// The names of pasted objects that coincide with identifiers of existing
// objects, under `header`; nothing when there are none.
void ShowPastedConflicts(const std::vector<program::IdentifierConflict>& conflicts, const std::string& header,
                         QWidget* parent);
