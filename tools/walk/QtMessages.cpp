/*
 * Routes Qt's messages into the walk's log through a file-wide pointer, since Qt's message handler
 * is a plain function that carries no object of its own.
 */
#include "tools/walk/QtMessages.h"

#include "tools/walk/common/WalkLog.h"

#include <QString>

namespace {

WalkLog* g_log = nullptr;

const char* KindOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "message";
}

void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_log)
        g_log->Note(std::string("Qt ") + KindOf(type) + ": " + message.toStdString());
}

} // namespace

QtMessagesToLog::QtMessagesToLog(WalkLog& log)
{
    g_log = &log;
    m_previous = qInstallMessageHandler(OnQtMessage);
}

QtMessagesToLog::~QtMessagesToLog()
{
    // The handler goes first and the pointer after it; a message handled while no log is set is
    // dropped.
    qInstallMessageHandler(m_previous);
    g_log = nullptr;
}
