#pragma once
// COverwritePromptDlg: asks whether a pasted object replaces the object of
// the same name in its list: Yes, Yes to All, No, No to All or Cancel.
#include <QDialog>

#include <string>

class COverwritePromptDlg : public QDialog {
public:
    // Results.
    static constexpr int kYes = 3, kYesToAll = 4, kNo = 5, kNoToAll = 6, kCancel = 2;
    // Object kinds as the identifier rules number them: 1 global parameter,
    // 2 local parameter, 3 subroutine, 4 DLL function, 5 array.
    COverwritePromptDlg(int kind, const std::string& name, QWidget* parent = nullptr);
};

// Runs the prompt, or the scripted answer of tests when one is set.
int RunOverwritePrompt(int kind, const std::string& name, QWidget* parent);
void SetOverwritePromptAnswer(int answer); // 0: ask
