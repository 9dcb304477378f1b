#pragma once
#include "core/LanguageChoice.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace frame {

// The first-start dialog "Select user interface language" (dialog 218): the
// languages found next to the program, the first one selected.
class CInitLangDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 218;
    static constexpr uint32_t kListId = 1080;

    explicit CInitLangDlg(const LanguageList& languages, QWidget* parent = nullptr);

    QListWidget* languageList() const { return m_list; }
    // The code of the selected language (OnOK).
    std::string selectedCode() const;

private:
    LanguageList m_languages;
    QListWidget* m_list = nullptr;
};

// The first-start dialog as ChooseLanguageAtStart asks for it: the chosen
// code, or nothing when cancelled.
std::optional<std::string> RunFirstStartLanguageDialog(const LanguageList& languages);

// The dialog "User interface language" (dialog 215): the known languages with
// the one chosen for the next start, a new scan of the program folder, and
// the choice, which takes effect at the next start.
class CLanguageDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 215;
    static constexpr uint32_t kListId = 1080;
    static constexpr uint32_t kRefreshId = 1321;
    static constexpr uint32_t kLanguageInEffectId = 1322;
    static constexpr uint32_t kFootnoteId = 1093;
    // Results of OK; Cancel gives QDialog::Rejected.
    static constexpr int kSameLanguage = 1;
    static constexpr int kLanguageAtNextStart = 2;

    using ScanLanguages = std::function<LanguageList()>;

    CLanguageDlg(LanguageState& state, ScanLanguages scan, QWidget* parent = nullptr);

    QListWidget* languageList() const { return m_list; }
    QLabel* languageInEffect() const { return m_languageInEffect; }
    QLabel* footnote() const { return m_footnote; }
    QPushButton* refreshButton() const { return m_refresh; }

    // "Refresh list": scans the program folder anew.
    void RefreshList();
    // OK: records the choice and ends with kSameLanguage or kLanguageAtNextStart.
    void accept() override;

private:
    void FillList();
    void OnSelectionChanged(int row);
    void ClearStar();

    LanguageState& m_state;
    ScanLanguages m_scan;
    LanguageList m_languages; // the dialog's own list
    int m_starredRow = -1;    // the entry of the language chosen for the next start, when marked
    bool m_scannedAnew = false;
    std::string m_codeInEffect; // the language in effect as the scan found it
    std::string m_nameInEffect;
    QListWidget* m_list = nullptr;
    QPushButton* m_refresh = nullptr;
    QLabel* m_languageInEffect = nullptr;
    QLabel* m_footnote = nullptr;
};

// The main frame's command "User interface language..." (after the frame has
// ended any cursor display of the active graph): shows the dialog built from
// the English texts, whatever language is in effect, and, when another
// language was chosen, says that it takes effect at the next start. Returns
// the dialog's result.
int RunUserInterfaceLanguageCommand(LanguageState& state, const CLanguageDlg::ScanLanguages& scan, QWidget* parent);

} // namespace frame
