/*
 * Builds the parts that the options pages have in common and carries the user's clicks to the
 * sheet. The working values and targets live in the sheet, not in the page: Fill has the derived
 * page copy the values into its controls, and ShowTargets copies the ticks and enabled states. A
 * change goes the other way, into the sheet's targets, followed by its OnTargetsChanged.
 */
#include "frame/ui/OptionsPage.h"

#include "frame/ui/FieldLeaving.h"
#include "frame/ui/OptionsSheetStrings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

COptionsPage::COptionsPage(OptionsPageSheet& sheet, OptionsPage page, const TargetTexts& texts)
    : m_sheet(sheet)
    , m_page(page)
    , m_values(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_values, 1);

    const std::array<uint32_t, 4> labels = {texts.currentGraph, texts.allGraphs, texts.newGraphs, texts.newProjects};
    for (size_t i = 0; i < labels.size(); ++i) {
        // The index is also the OptionTarget value, so the labels must keep the order of that
        // enumeration. A target without a text, or one the sheet does not list for this page,
        // leaves a null pointer in m_targets, which ShowTargets skips.
        const OptionTarget target = static_cast<OptionTarget>(i);
        if (!labels[i] || !sheet.targets().exists(page, target))
            continue;
        auto* box = new QCheckBox(OptionsSheetText(labels[i]), this);
        // Qt emits clicked for the user's action but not for setChecked, so ShowTargets can set
        // the ticks without calling SetTarget again.
        connect(box, &QCheckBox::clicked, this, [this, target](bool ticked) {
            m_sheet.targets().SetTarget(m_page, target, ticked);
            m_sheet.OnTargetsChanged();
        });
        layout->addWidget(box);
        m_targets[i] = box;
    }

    // Indexed by the SettingCopy value; the order of the buttons from left to right comes from the
    // loop below instead.
    const uint32_t sourceTexts[3] = {options_text::Reset,
                                     texts.singleValue ? options_text::ProgramDefault : options_text::ProgramDefaults,
                                     texts.singleValue ? options_text::ProjectSetting : options_text::ProjectSettings};
    auto* sources = new QHBoxLayout;
    for (SettingCopy copy : {SettingCopy::BuiltIn, SettingCopy::Project, SettingCopy::ProgramDefault}) {
        auto* button = new QPushButton(OptionsSheetText(sourceTexts[static_cast<size_t>(copy)]), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, copy] { OnSource(copy); });
        sources->addWidget(button);
        m_sources[static_cast<size_t>(copy)] = button;
    }
    layout->addLayout(sources);
}

OptionsValues& COptionsPage::values() const
{
    return m_sheet.values();
}

void COptionsPage::Fill()
{
    // Controls may signal a change while they are being filled; the flag makes ValueChanged ignore
    // it.
    m_filling = true;
    ShowValues();
    m_filling = false;
}

void COptionsPage::ShowTargets()
{
    const OptionTargets& targets = m_sheet.targets();
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (!m_targets[i])
            continue;
        const OptionTarget target = static_cast<OptionTarget>(i);
        m_targets[i]->setChecked(targets.ticked(m_page, target));
        m_targets[i]->setEnabled(targets.enabled(m_page, target));
    }
    const bool valuesOn = targets.valuesEnabled(m_page);
    m_values->setEnabled(valuesOn);
    for (QPushButton* source : m_sources)
        source->setEnabled(valuesOn);
}

void COptionsPage::ValueChanged()
{
    if (m_filling)
        return;
    m_sheet.targets().ValueChanged(m_page);
    m_sheet.OnTargetsChanged();
}

void COptionsPage::ValidateOnLeaving(QWidget& edit)
{
    CheckWhenFocusLeaves(edit, [this] { return ValidatePending(); });
}

void COptionsPage::OnSource(SettingCopy copy)
{
    // The values are loaded before Fill shows them. ValueChanged is called afterwards because,
    // during Fill, m_filling would have silenced it.
    LoadPageValues(values(), m_page, m_sheet.settings(), copy);
    Fill();
    ValueChanged();
}

} // namespace frame
