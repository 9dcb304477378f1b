/*
 * Builds the set of callbacks through which the time limits dialog measures graph data, rebuilds
 * model graphs and writes the status bar, then runs the dialog modally. A flag in the frame's
 * progress state spans the whole run and turns away a second call.
 */
#include "app/TimeLimitsCommand.h"

#include "app/GraphDataAmount.h"
#include "core/AppSettings.h"
#include "core/ModelHost.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/TimingDialog.h"

#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

void RunTimeLimitsDialog(ModelHost& host, const UserArrays& arrays, const AppSettings& settings,
                         frame::CMainFrame& frame, bool choosePrecision)
{
    frame::ProgressState& progress = frame.progress();
    // A command the memory check posted while the dialog was open.
    if (progress.timeLimitsDialogOpen)
        return;
    frame::TimeLimitsEnvironment environment;
    // Reads nTimes at each call, so the byte count follows the model while the dialog is open.
    environment.graphDataBytes = [&frame, &host] { return GraphWindowsDataBytes(frame, host.model().services.nTimes); };
    environment.freeCurveBytes = [&frame] { return GraphWindowsFreeCurveBytes(frame); };
    environment.reloadModelGraphs = [&frame] { frame.UpdateGraphsFromModelData(-1, 0, 1, 1); };
    environment.showStatus = [&frame](const std::string& text) {
        frame.SetStatusText(text);
        // The precision changes on this thread: the bar is drawn at once.
        frame.statusBar()->repaint();
    };
    environment.statusText = [&frame] { return frame.statusText(); };
    environment.frameProgress = &progress;
    progress.timeLimitsDialogOpen = true;
    {
        frame::CTimingDialog dialog(host, arrays, std::string(settings.numberFormat(0)), std::move(environment),
                                    &frame);
        // The zero timer fires only once exec() runs the event loop, so the click doesn't come
        // before the dialog's own loop.
        if (choosePrecision)
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.button(cmd::FxPrecision).click(); });
        dialog.exec();
    }
    // Cleared after the block above has destroyed the dialog, which uses `progress` through its
    // environment.
    progress.timeLimitsDialogOpen = false;
}
