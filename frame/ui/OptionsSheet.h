#pragma once
// "Project defaults": the options sheet of nine pages, each applying its
// values to the current graph, all graphs, new graphs and new projects as
// its targets say (OptionsApply.h holds the steps).
#include "frame/OptionTargets.h"
#include "frame/OptionsValues.h"
#include "frame/ui/OptionsPage.h"

#include <QDialog>

#include <array>

class AppSettings;
class QPushButton;
class QTabWidget;

namespace frame {

class OptionsWindows;

class COptionsSheet : public QDialog, public OptionsPageSheet {
public:
    static constexpr uint32_t kDialogId = kOptionsSheetDialogId;
    static void RegisterStrings();

    // `windows` are the open graphs and windows; the sheet opens from the
    // active graph window when the windows name one.
    COptionsSheet(AppSettings& settings, OptionsWindows& windows, QWidget* parent = nullptr);
    ~COptionsSheet() override;

    AppSettings& settings() const override { return m_settings; }
    OptionsWindows& windows() const { return m_windows; }
    OptionsValues& values() override { return m_values; }
    OptionTargets& targets() override { return m_targets; }
    int& invalidEntry() override { return m_invalidEntry; }

    QTabWidget* tabs() const { return m_tabs; }
    COptionsPage* page(OptionsPage page) const { return m_pages[static_cast<size_t>(page)]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }

    void OnTargetsChanged() override;
    // Apply: nothing while an entry is refused.
    void ApplyOptions();
    // OK: Apply when it is offered, then the sheet closes unless an entry
    // was refused.
    void OnOptionsOK();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Clicks and keys that would show another page check the shown page's
    // pending entry first, and go no further when it is refused.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Validates the current page's pending entry; false keeps the sheet there.
    bool ValidateCurrentPage();
    void OnCurrentChanged(int index);

    AppSettings& m_settings;
    OptionsWindows& m_windows;
    OptionTargets m_targets;
    OptionsValues m_values;
    int m_invalidEntry = 0;
    int m_shownPage = 0;
    QTabWidget* m_tabs = nullptr;
    std::array<COptionsPage*, kOptionsPageCount> m_pages = {};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace frame
