/*
 * Runs the options sheet: it owns the working values and targets, hosts the pages in tabs and
 * decides when an entry must be checked. Pages edit the shared values through the OptionsPageSheet
 * interface and report back through OnTargetsChanged, which refreshes them all and the Apply
 * button. Apply, OK and a change of page first pass through ValidateCurrentPage, which leaves a
 * refusal's code in m_invalidEntry. m_shownPage names the page being checked and moves on only
 * after the check has passed.
 */
#include "frame/ui/OptionsSheet.h"

#include "core/AppSettings.h"
#include "frame/DialogStrings.h"
#include "frame/FrameStrings.h"
#include "frame/OptionsApply.h"
#include "frame/OptionsGraphs.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/FontsPage.h"
#include "frame/ui/MultiplierPage.h"
#include "frame/ui/NumberFormatPage.h"
#include "frame/ui/OptionPages.h"
#include "frame/ui/OptionsSheetStrings.h"
#include "frame/ui/PageChangeRequest.h"
#include "platform/StringTable.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frame {

void COptionsSheet::RegisterStrings()
{
    OptionsSheetText.Register();
    RegisterOptionPagesStrings();
    CFontsPage::RegisterStrings();
    CMultiplierPage::RegisterStrings();
    CNumberFormatPage::RegisterStrings();
}

COptionsSheet::COptionsSheet(AppSettings& settings, OptionsWindows& windows, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_windows(windows)
    , m_targets(windows.activeGraph() >= 0)
    , m_values(LoadOptionsValues(settings, SettingCopy::Project))
{
    RegisterStrings();
    setWindowTitle(OptionsSheetText.shared(ids::ProjectDefaults));
    // Must come before the pages are created, since their constructors ask the targets which boxes
    // exist.
    AddOptionsPages(m_targets, windows);

    m_tabs = new QTabWidget(this);
    // Every page's caption stays in sight.
    m_tabs->setUsesScrollButtons(false);
    // The position here is the page's number everywhere: the OptionsPage value used by page(), the
    // tab index and the offset of the caption. CXTitlePage at index 3, for instance, gets text
    // FirstTabCaption + 3 = 4, "X axis title".
    m_pages = {
        new CFontsPage(*this),         new CMultiplierPage(*this, true), new CMultiplierPage(*this, false),
        new CXTitlePage(*this),        new CFormulasPage(*this),         new CCodeEditorPage(*this),
        new CImportOptionsPage(*this), new CCurveIDPage(*this),          new CNumberFormatPage(*this),
    };
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->Fill();
        m_tabs->addTab(m_pages[i], OptionsSheetText(options_text::FirstTabCaption + static_cast<uint32_t>(i)));
    }
    // Connected once the tabs are in place, so that adding the first one does not reach
    // OnCurrentChanged.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnCurrentChanged(index); });
    WatchPageChangeRequests(*m_tabs, *this);

    m_ok = new QPushButton(OptionsSheetText.shared(ids::ButtonOk), this);
    m_cancel = new QPushButton(OptionsSheetText.shared(ids::ButtonCancel2), this);
    m_apply = new QPushButton(OptionsSheetText.shared(ids::ButtonApply), this);
    for (QPushButton* button : {m_ok, m_cancel, m_apply})
        button->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOptionsOK(); });
    MakeDismissButton(*m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] { ApplyOptions(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // Last, because it uses all the pages and the Apply button.
    OnTargetsChanged();
}

COptionsSheet::~COptionsSheet() = default;

void COptionsSheet::OnTargetsChanged()
{
    for (COptionsPage* page : m_pages)
        page->ShowTargets();
    m_apply->setEnabled(m_targets.applyEnabled());
}

void COptionsSheet::ApplyOptions()
{
    // ValidateCurrentPage clears the code first, so a code found here comes from this check and
    // not from an earlier one.
    if (!ValidateCurrentPage() || m_invalidEntry != 0)
        return;
    // The qualifier is needed: inside the class the plain name finds the member function, which
    // hides the free one.
    frame::ApplyOptions(this, m_values, m_targets, m_settings, m_windows);
    for (COptionsPage* page : m_pages)
        page->Fill();
    OnTargetsChanged();
}

void COptionsSheet::OnOptionsOK()
{
    // Checked before Apply is looked at, since taking a pending entry can be the very change that
    // enables the button. With Apply disabled the sheet closes without applying anything.
    if (!ValidateCurrentPage())
        return;
    if (m_apply->isEnabled())
        ApplyOptions();
    // ApplyOptions returns nothing, so a refusal during its own check shows only in the code.
    if (m_invalidEntry == 0)
        accept();
}

bool COptionsSheet::ValidateCurrentPage()
{
    m_invalidEntry = 0;
    // An entry left for the control that acts now is read by its own check,
    // whose refusal is told once.
    return LeavingCheck::RunPendingIn(*this) && m_pages[static_cast<size_t>(m_shownPage)]->ValidatePending();
}

bool COptionsSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the click or key before the tabs see it, and the shown page stays.
    // The check runs only for events that ask for another page.
    if (AsksForAnotherPage(*m_tabs, m_shownPage, watched, event) && !ValidateCurrentPage())
        return true;
    return QDialog::eventFilter(watched, event);
}

void COptionsSheet::OnCurrentChanged(int index)
{
    if (index == m_shownPage)
        return;
    // A page with a refused entry cannot be left (a change of page that did
    // not come through the tab bar's clicks and keys).
    if (!ValidateCurrentPage()) {
        // The tabs have already switched, so they are set back without announcing another change.
        // Going from page 2 to page 5 with a refused entry ends on page 2, with m_shownPage still
        // 2.
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_shownPage);
        return;
    }
    m_shownPage = index;
}

void COptionsSheet::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The sheet's buttons are not auto-default, so Enter is turned into OK here; other keys, such
    // as Escape, keep QDialog's handling.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        OnOptionsOK();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace frame
