#pragma once
// "Conflicting identifiers found": the names that a new or pasted object
// shares with objects of other kinds (normal mode), or that user objects of
// an older project share with names the language now defines (built-in
// mode). The dialog keeps its own layout, so it opens at its first size
// every time.
#include "frame/NameConflictList.h"
#include "frame/ui/SizingDialog.h"

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace frame {

class CNameConflictDialog : public CSizingDialog {
public:
    static constexpr uint32_t kDialogId = kNameConflictDialogId;
    static void RegisterStrings();

    static constexpr int kIgnoreAndContinue = 7;

    // Normal mode: `header` explains the list; with `ask` the user chooses
    // "Ignore and continue" (accepted) or Cancel, else there is only OK.
    CNameConflictDialog(std::vector<int> kinds, std::vector<std::string> names, std::string header, bool ask,
                        QWidget* parent = nullptr);
    // Built-in mode: only OK.
    CNameConflictDialog(std::vector<int> kinds, std::vector<std::string> names, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QLabel* headerText() const { return m_header; }
    QLabel* note() const { return m_note; }
    QPushButton* ignoreButton() const { return m_ignore; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void Build(const std::vector<std::string>& rows, const std::string& header, const std::string& note, bool ask);

    SIZINGLAYOUT m_ownLayout;
    QLabel* m_header = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_ignore = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace frame
