#pragma once
// Files shown by the desktop's own program for their kind (a PDF viewer for a
// manual): the desktop's opener ("xdg-open") is started with the file's path
// as its one argument, without a shell. The opener may run as long as the
// viewer it starts; it tells a failure (no program for the file's kind, no
// display) by its exit code, which is heard when it ends.
#include <QObject>

#include <functional>
#include <string>

class DesktopOpener : public QObject {
public:
    // `opener`: the program that opens a file on this desktop, found on the
    // search path when it is a bare name.
    explicit DesktopOpener(std::string opener = "xdg-open", QObject* parent = nullptr);
    ~DesktopOpener() override;

    // Asks the desktop to show the file at `path`; `failed` runs when the
    // opener cannot be started, or once it ends with a failure.
    void Open(const std::string& path, std::function<void()> failed);

private:
    std::string m_opener;
};
