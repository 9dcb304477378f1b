#pragma once
// A repeating timer whose next tick comes an interval after the last tick's
// work has ended and the windows have drawn what it changed, not an interval
// after it began: work that grows with the project (an animation step that
// computes the formulas again, a run's take-over of new data) makes the
// ticks come slower, and the input that waited meanwhile is taken in before
// the next tick, instead of ticks that follow one another so closely that
// keys and clicks wait behind them.
#include <QObject>
#include <QTimer>

#include <functional>

namespace frame {

class PacedTimer : public QObject {
public:
    explicit PacedTimer(std::function<void()> tick, QObject* parent = nullptr);

    void setInterval(int intervalMs) { m_timer.setInterval(intervalMs); }
    // Starts, or starts again, with the interval set last or `intervalMs`.
    void start();
    void start(int intervalMs);
    void stop();
    // From the start to the stop, also while a tick's work runs.
    bool isActive() const { return m_active; }

protected:
    bool event(QEvent* event) override;

private:
    void Tick();

    std::function<void()> m_tick;
    QTimer m_timer;
    bool m_active = false;
};

} // namespace frame
