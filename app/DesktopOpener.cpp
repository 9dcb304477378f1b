#include "app/DesktopOpener.h"

#include <QProcess>

DesktopOpener::DesktopOpener(std::string opener, QObject* parent)
    : QObject(parent)
    , m_opener(std::move(opener))
{
}

// An opener still running (on a desktop without a launcher it waits for the
// viewer it started) ends with the program; the viewer, its child, stays.
DesktopOpener::~DesktopOpener()
{
    for (QProcess* process : findChildren<QProcess*>()) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

void DesktopOpener::Open(const std::string& path, std::function<void()> failed)
{
    auto* process = new QProcess(this);
    process->setProgram(QString::fromStdString(m_opener));
    process->setArguments({QString::fromStdString(path)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::errorOccurred, this, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failed();
        process->deleteLater();
    });
    connect(process, &QProcess::finished, this, [process, failed](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            failed();
        process->deleteLater();
    });
    process->start();
}
