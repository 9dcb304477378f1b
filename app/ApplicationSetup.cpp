#include "app/ApplicationSetup.h"

#include "app/ProgramTexts.h"
#include "frame/FrameStrings.h"
#include "frame/ui/CommandIcons.h"
#include "frame/ui/QtMessageBox.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QApplication>

#include <clocale>
#include <string>

void PrepareApplication()
{
    // Numbers as text never follow the user's locale; Qt has set it from the
    // environment by now.
    std::setlocale(LC_NUMERIC, "C");

    RegisterProgramTexts();
    const std::string programName = platform::loadString(frame::ids::ApplicationName);
    QApplication::setApplicationName(QString::fromStdString(programName));
    // The installed desktop entry, which names the icon and the project file type.
    QApplication::setDesktopFileName(QStringLiteral("curvidor"));
    QApplication::setWindowIcon(frame::WindowIcon());
    platform::setApplicationTitle(programName);
    frame::InstallQtMessageBox();
}
