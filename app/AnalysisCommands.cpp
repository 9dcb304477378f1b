/*
 * Runs the two analysis dialogs as modal commands. Register binds the command ids to handlers that
 * share RunDialog, which builds the services and settings afresh for each run and keeps them only
 * as long as the dialog.
 */
#include "app/AnalysisCommands.h"

#include "analysis/AnalysisServices.h"
#include "analysis/ui/AnalysisDialog.h"
#include "analysis/ui/ProgramAnalysisServices.h"
#include "analysis/ui/SmoothingDialog.h"
#include "core/AppSettings.h"
#include "core/FixedText.h"
#include "core/ParameterEditor.h"
#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"

CAnalysisCommands::CAnalysisCommands(AnalysisCommandParts parts)
    : m_parts(std::move(parts))
{
}

void CAnalysisCommands::Register(frame::CCmdTarget& target)
{
    // The handlers capture this, so the object must outlive the target's use of them.
    target.OnCommand(cmd::ElementaryAnalysis, [this] { OnElementaryAnalysis(); });
    target.OnCommand(cmd::Smoothing, [this] { OnSmoothing(); });
}

analysis::AnalysisSettings CAnalysisCommands::Settings() const
{
    const AppSettings& settings = m_parts.settings;
    analysis::AnalysisSettings s;
    s.formats.doubleData = std::string(settings.numberFormat(0));
    s.formats.floatData = std::string(settings.numberFormat(1));
    const DefaultSettings project = settings.Settings(SettingCopy::Project);
    s.timeAxisTitle = std::string(FixedTextView(project.axisTitles[0]));
    s.coordinateAxisTitle = std::string(FixedTextView(project.axisTitles[1]));
    return s;
}

template <typename Dialog> void CAnalysisCommands::RunDialog()
{
    // The frame is looked up at each run; without one the command does nothing, and the editor is
    // not notified.
    frame::CMainFrame* frame = m_parts.mainFrame ? m_parts.mainFrame() : nullptr;
    if (!frame)
        return;
    ProgramAnalysisServices services(AnalysisProgramParts{*frame, m_parts.host, m_parts.workspace, m_parts.windows,
                                                          m_parts.information, m_parts.curveUpdates,
                                                          m_parts.refreshProgramWindows});
    m_parts.editor.NotifyEditorDialogState(false);
    {
        // The block destroys the dialog before the editor hears that it has closed. The services
        // are declared outside it because the dialog works through them until its end.
        Dialog dialog(services, Settings(), frame);
        dialog.exec();
    }
    m_parts.editor.NotifyEditorDialogState(true);
}

void CAnalysisCommands::OnElementaryAnalysis()
{
    RunDialog<CAnalysisDialog>();
}

void CAnalysisCommands::OnSmoothing()
{
    RunDialog<CSmoothingDialog>();
}
