#include "frame/ui/BreakCalcDlg.h"

#include "frame/ui/DialogTexts.h"
#include "frame/ui/LongStepInput.h"
#include "frame/ui/MainFrame.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>

namespace {

constexpr uint32_t kFirstFieldLabel = 1; // one per field
constexpr uint32_t kSeconds = 7;
constexpr uint32_t kStopCalculation = 8;

const platform::StringEntry kBreakCalcStrings[] = {
    {kFirstFieldLabel, "Graph:"},
    {kFirstFieldLabel + 1, "Formula:"},
    {kFirstFieldLabel + 2, "Formula ID:"},
    {kFirstFieldLabel + 3, "Argument value:"},
    {kFirstFieldLabel + 4, "n ="},
    {kFirstFieldLabel + 5, "Time:"},
    {kSeconds, "s"},
    {kStopCalculation, "Stop calculation"},
};

const frame::DialogTexts BreakText(CBreakCalcDlg::kDialogId, kBreakCalcStrings);

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The main frame, when a long step of it runs on this thread.
frame::CMainFrame* frameInLongStep()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<frame::CMainFrame*>(window);
            frame && frame->longStepRunning() && QThread::currentThread() == frame->thread())
            return frame;
    return nullptr;
}

bool runDialog(formula::BreakCalcProgress& progress)
{
    CBreakCalcDlg dialog(progress, QApplication::activeWindow());
    frame::CMainFrame* frame = frameInLongStep();
    if (!frame)
        return dialog.exec() == QDialog::Accepted;
    // Within a long step (a project being opened) the frame's menus, Quit
    // and its close stay within reach: the dialog blocks nothing and takes
    // no activation, and the step's input rule and pump serve it. A menu the
    // user has opened stays open: the dialog shows once it is closed. A
    // close ends the job, and the dialog closes itself.
    bool ended = false;
    QObject::connect(&dialog, &QDialog::finished, [&ended] { ended = true; });
    dialog.setWindowModality(Qt::NonModal);
    dialog.setAttribute(Qt::WA_ShowWithoutActivating);
    frame::LongStepInput::LetThrough(dialog);
    while (!ended && QApplication::activePopupWidget() && frame->PumpLongStep(true)) { }
    if (!ended)
        dialog.show();
    while (!ended && frame->PumpLongStep(true)) { }
    return dialog.result() == QDialog::Accepted;
}

} // namespace

void CBreakCalcDlg::RegisterStrings()
{
    BreakText.Register();
}

CBreakCalcDlg::CBreakCalcDlg(formula::BreakCalcProgress& progress, QWidget* parent)
    : QDialog(parent)
    , m_progress(progress)
{
    RegisterStrings();
    setModal(true);
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < FieldCount; ++i) {
        layout->addWidget(new QLabel(BreakText(kFirstFieldLabel + static_cast<uint32_t>(i)), this), i, 0);
        m_fields[i] = new QLabel(this);
        m_fields[i]->setMinimumWidth(160);
        layout->addWidget(m_fields[i], i, 1);
    }
    layout->addWidget(new QLabel(BreakText(kSeconds), this), TimeField, 2);
    m_stopButton = new QPushButton(BreakText(kStopCalculation), this);
    m_stopButton->setDefault(true);
    layout->addWidget(m_stopButton, FieldCount, 0, 1, 3, Qt::AlignHCenter);
    connect(m_stopButton, &QPushButton::clicked, this, &QDialog::accept);

    m_shown = m_progress.openFields();
    showFields(m_shown);
    connect(&m_timer, &QTimer::timeout, this, &CBreakCalcDlg::OnTimer);
    m_timer.start(kTimerMs);
}

QString CBreakCalcDlg::fieldText(Field field) const
{
    return m_fields[field]->text();
}

void CBreakCalcDlg::OnTimer()
{
    // The fields that do not change stay as they are.
    if (!m_progress.tick(m_shown)) {
        m_timer.stop();
        reject();
        return;
    }
    showFields(m_shown);
}

void CBreakCalcDlg::showFields(const formula::BreakCalcFields& fields)
{
    setWindowTitle(fromUtf8(fields.caption));
    const std::string* texts[FieldCount] = {&fields.graph,    &fields.formula, &fields.formulaId,
                                            &fields.argument, &fields.points,  &fields.seconds};
    for (int i = 0; i < FieldCount; ++i)
        m_fields[i]->setText(fromUtf8(*texts[i]));
}

void InstallBreakCalcDialog()
{
    formula::setBreakDialogHandler([](formula::BreakCalcProgress& progress) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return false;
        if (QThread::currentThread() == application->thread())
            return runDialog(progress);
        bool stop = false;
        QMetaObject::invokeMethod(
            application, [&] { stop = runDialog(progress); }, Qt::BlockingQueuedConnection);
        return stop;
    });
}
