#include "tools/walk/WalkCommands.h"

#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"

#include <QAction>

namespace {

struct SkippedCommand {
    int id;
    const char* why;
};

constexpr SkippedCommand kSkippedCommands[] = {
    // The walk ends the program itself, through the frame's close box, once
    // its actions are done.
    {cmd::AppExit, "ends the program"},
};

} // namespace

bool IsWalked(frame::CMainFrame& frame, const QAction& action)
{
    for (const SkippedCommand& skipped : kSkippedCommands) {
        if (&action == frame.action(skipped.id))
            return false;
    }
    return true;
}
