#pragma once
// The common part of the options sheet's pages: the value controls (off
// while the page has no target), the target boxes and the three source
// buttons. Each page shows its working values and tells the sheet of the
// user's changes.
#include "core/DefaultSettings.h"
#include "frame/OptionTargets.h"
#include "frame/OptionsValues.h"
#include "frame/ui/OptionsSheetStrings.h"

#include <QWidget>

#include <array>
#include <cstdint>

class AppSettings;
class QCheckBox;
class QPushButton;

namespace frame {

// The texts of a page's target boxes, texts of the sheet
// (options_text); 0 for a target the page lacks.
struct TargetTexts {
    uint32_t currentGraph = options_text::CurrentGraph;
    uint32_t allGraphs = options_text::AllGraphs;
    uint32_t newGraphs = options_text::NewGraphs;
    uint32_t newProjects = options_text::NewProjects;
    // Pages of one value name their sources in the singular.
    bool singleValue = false;
};

// The sheet as its pages see it: the settings, the working values and
// targets that the pages show and change, and the code of a refused entry.
class OptionsPageSheet {
public:
    virtual AppSettings& settings() const = 0;
    virtual OptionsValues& values() = 0;
    virtual OptionTargets& targets() = 0;
    // The code of the last refused number entry on any page, 0 when none.
    virtual int& invalidEntry() = 0;
    // A target or value changed on some page: every page shows its targets
    // again and Apply follows the pages' modified marks.
    virtual void OnTargetsChanged() = 0;

protected:
    ~OptionsPageSheet() = default;
};

class COptionsPage : public QWidget {
public:
    COptionsPage(OptionsPageSheet& sheet, OptionsPage page, const TargetTexts& texts);

    OptionsPage page() const { return m_page; }
    // Shows the working values in the controls.
    void Fill();
    // Validates an entry not taken yet; false when it was refused (the
    // sheet's invalid-entry flag holds the code then).
    virtual bool ValidatePending() { return true; }
    // Shows the targets' ticks and states and enables the values with them.
    void ShowTargets();

    QCheckBox* targetBox(OptionTarget target) const { return m_targets[static_cast<size_t>(target)]; }
    QPushButton* sourceButton(SettingCopy copy) const { return m_sources[static_cast<size_t>(copy)]; }
    QWidget* valueArea() const { return m_values; }

protected:
    virtual void ShowValues() = 0;
    // The user changed a value of the page.
    void ValueChanged();
    // Leaving `edit` validates the page's pending entry (ValidatePending).
    void ValidateOnLeaving(QWidget& edit);
    bool filling() const { return m_filling; }
    OptionsPageSheet& sheet() const { return m_sheet; }
    OptionsValues& values() const;

private:
    void OnSource(SettingCopy copy);

    OptionsPageSheet& m_sheet;
    OptionsPage m_page;
    QWidget* m_values;
    std::array<QCheckBox*, 4> m_targets = {};
    std::array<QPushButton*, 3> m_sources = {};
    bool m_filling = false;
};

} // namespace frame
