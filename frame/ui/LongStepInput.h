#pragma once
// While a long step runs on the window thread (opening or saving a project,
// CBusyProgress), the only input that gets through is what closes the
// program: the main window's menu bar and its menus (where the frame greys
// every command but Quit meanwhile) and the windows the step itself opens to
// ask something: modal ones, and those it lets through without blocking the
// frame (the Break dialog of a formula the step computes). Clicks, keys and
// drops meant for anything else are dropped, so that nothing changes the
// project while it is read or written. The window system's close is no input
// and goes through as it is.
#include <QObject>
#include <QPointer>

class QEvent;
class QMainWindow;
class QWidget;
class QWindow;

namespace frame {

class LongStepInput : public QObject {
public:
    // Watches the application's events from now on.
    explicit LongStepInput(QMainWindow& frame);
    ~LongStepInput() override;

    // `window`, which the step opens without blocking the frame, takes input
    // as the step's modal windows do.
    static void LetThrough(QWidget& window);
    // Whether `window` is one that a step opened and lets through.
    static bool LetsThrough(const QWidget& window);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool Allowed(QObject& receiver, QEvent& event) const;

    QMainWindow& m_frame;
    // The modal window that was open when the step began: the step runs on
    // its behalf, and it waits too.
    QPointer<QWindow> m_modalBefore;
};

} // namespace frame
