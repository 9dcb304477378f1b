#include "frame/ui/PacedTimer.h"

#include <QCoreApplication>
#include <QEvent>

namespace frame {

PacedTimer::PacedTimer(std::function<void()> tick, QObject* parent)
    : QObject(parent)
    , m_tick(std::move(tick))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

void PacedTimer::start()
{
    m_active = true;
    m_timer.start();
}

void PacedTimer::start(int intervalMs)
{
    m_timer.setInterval(intervalMs);
    start();
}

void PacedTimer::stop()
{
    m_active = false;
    m_timer.stop();
}

namespace {

// The interval to the next tick begins: posted at low priority behind the
// windows' paint events of the tick.
const QEvent::Type kPaced = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

void PacedTimer::Tick()
{
    m_tick();
    // The tick may have stopped the timer, or started it anew.
    if (m_active && !m_timer.isActive())
        QCoreApplication::postEvent(this, new QEvent(kPaced), Qt::LowEventPriority);
}

bool PacedTimer::event(QEvent* event)
{
    if (event->type() != kPaced)
        return QObject::event(event);
    if (m_active && !m_timer.isActive())
        m_timer.start();
    return true;
}

} // namespace frame
