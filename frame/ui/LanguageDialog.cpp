/*
 * Lets the user pick the interface language, at first start and later by command. The first-start
 * dialog only returns a code. CLanguageDlg works on its own copy of the language list and changes
 * the LanguageState it was given in accept alone, so Cancel discards a refresh as well as a
 * choice. A trailing star marks the language already chosen for the next start when it differs
 * from the one in effect. RunUserInterfaceLanguageCommand builds that dialog with the built-in
 * English texts and shows a notice when another language was chosen.
 */
#include "frame/ui/LanguageDialog.h"

#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

namespace {

constexpr uint32_t kInitLangNote = 1;
constexpr uint32_t kInitLangAvailable = 2;

const platform::StringEntry kInitLangStrings[] = {
    {0, "Select user interface language"},
    {kInitLangNote, "[ This dialog appears only when Curvidor is started for the first time. ]"},
    {kInitLangAvailable, "Available languages:"},
};

const platform::StringEntry kLanguageStrings[] = {
    {0, "User interface language"},
    {CLanguageDlg::kRefreshId, "Refresh list"},
    {CLanguageDlg::kFootnoteId, "*Language will be changed at the next restart of Curvidor."},
};

const DialogTexts InitLangText(CInitLangDlg::kDialogId, kInitLangStrings);
const DialogTexts LanguageText(CLanguageDlg::kDialogId, kLanguageStrings);

void RegisterLanguageDialogStrings()
{
    InitLangText.Register();
    LanguageText.Register();
}

// The buttons get their parent when the caller adds them to its layout. QDialog::accept is
// virtual, so OK in CLanguageDlg reaches that class's own accept. Both dialogs take the two
// captions through InitLangText.
QDialogButtonBox* OkCancelButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(InitLangText.shared(ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(InitLangText.shared(ids::ButtonCancel));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Builds a dialog from the built-in English texts, as the language dialog is
// built whatever language is in effect (so a user lost in a foreign language
// can always find the way back); the language in effect returns afterwards.
class BuiltInEnglishTexts {
public:
    BuiltInEnglishTexts()
        : m_saved(platform::languageStrings())
    {
        platform::setLanguageStrings(nullptr);
    }
    ~BuiltInEnglishTexts() { platform::setLanguageStrings(m_saved); }
    BuiltInEnglishTexts(const BuiltInEnglishTexts&) = delete;
    BuiltInEnglishTexts& operator=(const BuiltInEnglishTexts&) = delete;

private:
    std::shared_ptr<const platform::StringTable> m_saved;
};

} // namespace

CInitLangDlg::CInitLangDlg(const LanguageList& languages, QWidget* parent)
    : QDialog(parent)
    , m_languages(languages)
{
    RegisterLanguageDialogStrings();
    setWindowTitle(InitLangText(0));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(InitLangText(kInitLangNote)));
    layout->addWidget(new QLabel(InitLangText(kInitLangAvailable)));
    m_list = new QListWidget;
    for (const LanguageEntry& entry : m_languages.entries)
        m_list->addItem(QString::fromStdString(entry.name));
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(m_list);
    layout->addWidget(OkCancelButtons(this));
}

std::string CInitLangDlg::selectedCode() const
{
    int row = m_list->currentRow();
    // With no row selected, as in an empty list, currentRow is -1 and the code falls back to
    // English.
    if (row < 0 || row >= static_cast<int>(m_languages.count()))
        return "EN";
    return m_languages.entries[static_cast<size_t>(row)].code;
}

std::optional<std::string> RunFirstStartLanguageDialog(const LanguageList& languages)
{
    // With one language or none there is nothing to choose; the caller gets the same empty result
    // as after Cancel.
    if (languages.count() <= 1)
        return std::nullopt;
    CInitLangDlg dialog(languages);
    dialog.raise();
    dialog.activateWindow();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedCode();
}

CLanguageDlg::CLanguageDlg(LanguageState& state, ScanLanguages scan, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_scan(std::move(scan))
    , m_languages(state.languages)
{
    RegisterLanguageDialogStrings();
    setWindowTitle(LanguageText(0));
    auto* layout = new QVBoxLayout(this);
    m_languageInEffect = new QLabel(QString::fromStdString(state.languageName));
    layout->addWidget(m_languageInEffect);
    m_list = new QListWidget;
    layout->addWidget(m_list, 1);
    m_footnote = new QLabel(LanguageText(CLanguageDlg::kFootnoteId));
    layout->addWidget(m_footnote);
    m_refresh = new QPushButton(LanguageText(CLanguageDlg::kRefreshId));
    connect(m_refresh, &QPushButton::clicked, this, &CLanguageDlg::RefreshList);
    layout->addWidget(m_refresh, 0, Qt::AlignLeft);
    layout->addWidget(OkCancelButtons(this));

    FillList();
    // The list opens on the language chosen for the next start. With EN in effect and DE chosen at
    // row 2, row 2 is selected and gets the star; with EN chosen as well, its row is selected
    // without one.
    const int chosen = m_languages.findExact(state.nextLanguage);
    if (chosen >= 0) {
        m_list->setCurrentRow(chosen);
        if (!platform::EqualNoCase(state.nextLanguage, state.languageCode)) {
            m_starredRow = chosen;
            m_list->item(chosen)->setText(QString::fromStdString(m_languages.entries[size_t(chosen)].name + "*"));
        }
    }
    m_footnote->setVisible(m_starredRow >= 0);
    // Connected only now, so that filling the list and selecting the initial row don't reach
    // OnSelectionChanged.
    connect(m_list, &QListWidget::currentRowChanged, this, &CLanguageDlg::OnSelectionChanged);
}

void CLanguageDlg::FillList()
{
    m_list->clear();
    for (const LanguageEntry& entry : m_languages.entries)
        m_list->addItem(QString::fromStdString(entry.name));
}

void CLanguageDlg::ClearStar()
{
    if (m_starredRow >= 0 && m_starredRow < m_list->count())
        m_list->item(m_starredRow)->setText(QString::fromStdString(m_languages.entries[size_t(m_starredRow)].name));
    m_starredRow = -1;
    m_footnote->hide();
}

void CLanguageDlg::OnSelectionChanged(int row)
{
    // Moving off the starred row drops the mark for good; coming back to it counts as a fresh
    // choice in accept.
    if (m_starredRow >= 0 && row != m_starredRow)
        ClearStar();
}

void CLanguageDlg::RefreshList()
{
    m_languages = m_scan ? m_scan() : LanguageList::EnglishOnly();
    int inEffect = m_languages.find(m_state.languageCode);
    // The language in effect stays in the list even when the scan doesn't find it: if the scan
    // gives 3 entries without it, it is appended as row 3.
    if (inEffect < 0) {
        m_languages.entries.push_back({m_state.languageCode, m_state.languageName});
        inEffect = static_cast<int>(m_languages.count()) - 1;
    }
    m_codeInEffect = m_languages.entries[size_t(inEffect)].code;
    m_nameInEffect = m_languages.entries[size_t(inEffect)].name;

    // The old row number means nothing in the new list, so the star goes before the rows are
    // replaced. The language in effect becomes the selection, and OK without another click makes
    // it the choice for the next start.
    m_starredRow = -1;
    m_footnote->hide();
    m_list->blockSignals(true);
    FillList();
    m_list->setCurrentRow(inEffect);
    m_list->blockSignals(false);
    m_languageInEffect->setText(QString::fromStdString(m_nameInEffect));
    m_scannedAnew = true;
}

void CLanguageDlg::accept()
{
    // The scan's results go into the state even if no row is selected, and before the comparison
    // at the end, which then uses the code as the scan spelled it.
    if (m_scannedAnew) {
        m_state.languages = m_languages;
        m_state.languageCode = m_codeInEffect;
        m_state.languageName = m_nameInEffect;
        m_state.rewriteLanguageFile = true;
    }
    const int row = m_list->currentRow();
    // A row still starred is the choice already stored, so nextLanguage stays as it is and no new
    // notice is due.
    if (row < 0 || row == m_starredRow) {
        done(kSameLanguage);
        return;
    }
    m_state.nextLanguage = m_languages.entries[size_t(row)].code;
    done(platform::EqualNoCase(m_state.nextLanguage, m_state.languageCode) ? kSameLanguage : kLanguageAtNextStart);
}

int RunUserInterfaceLanguageCommand(LanguageState& state, const CLanguageDlg::ScanLanguages& scan, QWidget* parent)
{
    std::unique_ptr<CLanguageDlg> dialog;
    {
        // English is needed only while the constructor puts its captions into the widgets; the
        // language in effect is back before exec runs.
        BuiltInEnglishTexts english;
        dialog = std::make_unique<CLanguageDlg>(state, scan, parent);
    }
    const int result = dialog->exec();
    if (result == CLanguageDlg::kLanguageAtNextStart) {
        platform::MessageBoxRequest request;
        request.owner = parent;
        request.text = "Language will be changed at the next restart of Curvidor.";
        request.type = platform::mb::Ok | platform::mb::IconInformation;
        platform::showMessageBox(std::move(request));
    }
    return result;
}

} // namespace frame
