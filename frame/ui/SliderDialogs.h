/*
 * Declares two dialogs that are both a window and the view of the logic object they own. The logic
 * reaches the edits through field() and the window through owner(), while the dialog forwards its
 * results and error code from the logic. The accessors that return widgets hand out references to
 * children that live only as long as the dialog.
 */
#pragma once
// The time bar's "Slider limits and time multiplier" (dialog 142) and
// "Slider animation options" (dialog 141): the widgets over SliderRangeDialogLogic
// and AnimationDialogLogic.
#include "frame/SliderDialogs.h"
#include "frame/ui/EntryDialog.h"
#include "frame/ui/LineEditNumber.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace frame {

// Inside the dialog m_model is null until the constructor has built the widgets, so nothing that
// reads it may run earlier.
class CSliderRangeDialog : public CEntryDialog, public SliderDialogView {
public:
    static constexpr uint32_t kDialogId = 4123;
    static void RegisterStrings();

    // `optimalRange` answers "Optimal limits".
    CSliderRangeDialog(const GraphTimeState& state, bool showTimeEdit, const std::string& numberFormat,
                       std::function<void(double& low, double& high)> optimalRange, QWidget* parent = nullptr);
    ~CSliderRangeDialog() override;

    SliderRangeValues values() const;
    // The index is not checked; it has to be below EditCount.
    QLineEdit& edit(SliderRangeDialogLogic::Edit which) const { return *m_edits[which]; }
    QCheckBox& timeEditBox() const { return *m_showTimeEdit; }
    QPushButton& optimalButton() const { return *m_optimal; }
    QPushButton& okButton() const { return *m_ok; }

    NumberEditField& field(int which) override { return *m_fields[which]; }
    // The cast fixes which base address the void pointer holds. With several base classes these
    // addresses can differ, so a receiver has to cast back to QWidget* and to no other type.
    void* owner() override { return static_cast<QWidget*>(this); }

protected:
    int entryError() const override { return m_model->errorCode(); }

private:
    std::unique_ptr<SliderRangeDialogLogic> m_model;
    QLineEdit* m_edits[SliderRangeDialogLogic::EditCount] = {};
    // Wrappers around the edits, which the dialog owns as child widgets. Being members, they are
    // destroyed before the QWidget base deletes those children.
    std::unique_ptr<LineEditField> m_fields[SliderRangeDialogLogic::EditCount];
    QCheckBox* m_showTimeEdit = nullptr;
    QPushButton* m_optimal = nullptr;
    QPushButton* m_ok = nullptr;
};

class CSliderSpeedDialog : public CEntryDialog, public SliderDialogView {
public:
    static constexpr uint32_t kDialogId = 4124;
    static void RegisterStrings();

    // `range` is the active graph's slider range.
    CSliderSpeedDialog(const AnimationSettings& settings, double range, QWidget* parent = nullptr);
    ~CSliderSpeedDialog() override;

    // A reference into the logic object: copy the settings if they are needed after the dialog is
    // gone.
    const AnimationSettings& settings() const { return m_model->settings(); }
    QLineEdit& edit(AnimationDialogLogic::Edit which) const { return *m_edits[which]; }
    QCheckBox& constantIntervalBox() const { return *m_constantInterval; }
    QCheckBox& constantIncrementBox() const { return *m_constantIncrement; }
    QPushButton& okButton() const { return *m_ok; }

    NumberEditField& field(int which) override { return *m_fields[which]; }
    void* owner() override { return static_cast<QWidget*>(this); }

protected:
    int entryError() const override { return m_model->errorCode(); }

private:
    // The option boxes and which edits take entries.
    void ShowOptions();

    std::unique_ptr<AnimationDialogLogic> m_model;
    QLineEdit* m_edits[AnimationDialogLogic::EditCount] = {};
    std::unique_ptr<LineEditField> m_fields[AnimationDialogLogic::EditCount];
    QCheckBox* m_constantInterval = nullptr;
    QCheckBox* m_constantIncrement = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace frame
