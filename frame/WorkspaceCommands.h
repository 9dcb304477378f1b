#pragma once
// The application's workspace commands: each runs the dialog registered for
// it (WorkspaceDialogs) and, for the subroutine list, inserts the call of the
// chosen subroutine into the program editor that was active.
#include <functional>

#include "frame/WorkspaceDialogs.h"

struct AdditionalTimes;
struct Subroutines;

namespace frame {

class CCmdTarget;

// The subroutine list's result 4 x k + c taken apart.
struct SubroutineListResult {
    int selected = -1; // k, -1 when none
    int closing = 0;   // c
    bool insertReference() const { return closing == 1 || closing == 3; }
    bool subroutinesChanged() const { return closing > 1; }
};
SubroutineListResult SplitSubroutineListResult(int code);

class WorkspaceCommands {
public:
    // What the commands read of the main frame.
    struct Frame {
        std::function<int()> graphViewCount;
        std::function<ProgramDocumentPort*()> activeProgramDocument;
        std::function<void*()> owner; // of the message boxes
    };

    WorkspaceCommands(const WorkspaceDialogs& dialogs, const Subroutines& subroutines, AdditionalTimes& times,
                      Frame frame);

    // The six commands, each enabled while its dialog is registered.
    void Register(CCmdTarget& target);

    void OnFreeCurves();
    void OnFormulas();
    void OnGlobalParameters();
    void OnSubroutines();
    void OnArrays();
    void OnAdditionalTimes();

private:
    ProgramDocumentPort* activeDocument() const;

    const WorkspaceDialogs& m_dialogs;
    const Subroutines& m_subroutines;
    AdditionalTimes& m_times;
    Frame m_frame;
};

} // namespace frame
