#pragma once
// The Break dialog: shown while a formula calculation runs longer than its
// time-out. It polls the job every 50 ms, closes itself when the job is done
// and answers "stop" when the user presses "Stop calculation".

#include "formula/BreakDialogHook.h"

#include <QDialog>
#include <QTimer>

#include <cstdint>

class QLabel;
class QPushButton;

class CBreakCalcDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr uint32_t kDialogId = 4125;
    static void RegisterStrings();
    static constexpr int kTimerMs = 50;

    enum Field { GraphField, FormulaField, FormulaIdField, ArgumentField, PointsField, TimeField, FieldCount };

    explicit CBreakCalcDlg(formula::BreakCalcProgress& progress, QWidget* parent = nullptr);

    QString fieldText(Field field) const;
    QPushButton* stopButton() const { return m_stopButton; }

    // One poll of the job: closes the dialog (rejected) once the job is done.
    void OnTimer();

private:
    void showFields(const formula::BreakCalcFields& fields);

    formula::BreakCalcProgress& m_progress;
    formula::BreakCalcFields m_shown;
    QLabel* m_fields[FieldCount] = {};
    QPushButton* m_stopButton = nullptr;
    QTimer m_timer;
};

// Installs the Break dialog as the handler of the calculation's waiting side.
// A job waited for on another thread (the fitting worker) shows it on the
// window thread, while the asking thread waits.
void InstallBreakCalcDialog();
