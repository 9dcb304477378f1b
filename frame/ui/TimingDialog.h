#pragma once
// "Time limits and amount of data" (dialog 144, command 1059): the widgets
// over TimingDialogLogic, which holds the dialog's logic.
#include "frame/TimingDialogLogic.h"
#include "frame/ui/LineEditNumber.h"

#include <QDialog>
#include <QTimer>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace frame {

class CTimingDialog : public QDialog, public TimingDialogView {
public:
    static constexpr uint32_t kDialogId = 4122;
    static void RegisterStrings();

    static constexpr int kRunTimerMs = 21;     // timer 1069
    static constexpr int kMemoryTimerMs = 200; // timer 1139

    CTimingDialog(ModelHost& host, const UserArrays& arrays, const std::string& numberFormat,
                  TimeLimitsEnvironment environment, QWidget* parent = nullptr);
    ~CTimingDialog() override;

    TimingDialogLogic& model() { return *m_model; }
    QLineEdit& edit(Edit which) const { return *m_edits[which]; }
    QPushButton& button(int id) const;
    QCheckBox& checkBox(int id) const;
    QLabel& figure(int id) const;
    bool memoryTimerActive() const { return m_memoryTimer.isActive(); }
    bool runTimerActive() const { return m_runTimer.isActive(); }

    // TimingDialogView.
    NumberEditField& field(Edit which) override { return *m_fields[which]; }
    void ShowTexts(const TimingTexts& texts) override;
    void ShowRunFigures(const RunFigures& figures) override;
    void ShowControls(const TimingControls& controls) override;
    void ShowMemory(const MemoryMarks& memory) override;
    void EnableControls(bool enabled) override;
    bool RunPrecisionDialog(const std::vector<std::string>& names, std::vector<int32_t>& flags,
                            std::optional<PrecisionChoice::CoupledEntries> coupled) override;
    void BringToFront() override;
    void* owner() override { return static_cast<QWidget*>(this); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void OnOK();
    void SetText(QLineEdit& edit, const std::string& text);

    std::unique_ptr<TimingDialogLogic> m_model;
    QLineEdit* m_edits[EditCount] = {};
    std::unique_ptr<LineEditField> m_fields[EditCount];
    QLineEdit* m_lastTime = nullptr; // 1134
    QLabel* m_currentTimeLabel = nullptr;
    QLabel* m_timeCount = nullptr;   // 1135
    QLabel* m_computeTime = nullptr; // 1139
    QLabel* m_amount = nullptr;      // 1136
    QLabel* m_used = nullptr;        // 1145
    QLabel* m_available = nullptr;   // 1138
    QLabel* m_memoryMark = nullptr;  // 1141
    QLabel* m_amountMark = nullptr;  // 1164
    QLabel* m_usedMark = nullptr;    // 1147
    QPushButton* m_startStop = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_resetComputeTime = nullptr;
    QPushButton* m_lastTimeButton = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_precision = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_keepFirst = nullptr;
    QCheckBox* m_primary = nullptr;
    QCheckBox* m_all = nullptr;
    QTimer m_runTimer;
    QTimer m_memoryTimer;
    bool m_painted = false;
};

} // namespace frame
