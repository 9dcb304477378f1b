/*
 * Runs the fitting dialog and the formula list as modal dialogs over the main frame's graphs.
 * Connect supplies the frame and builds the graph adapter; until then both commands return at
 * once. While the fitting dialog runs, m_dialog points at it, which routes the model's status text
 * there and keeps a second one from opening.
 */
#include "app/FittingCommands.h"

#include "analysis/FitEditorLink.h"
#include "analysis/ui/NLSFDialog.h"
#include "analysis/ui/NLSFNewFormula.h"
#include "app/FitGraphWindows.h"
#include "core/AppSettings.h"
#include "core/ModelHost.h"
#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/MainFrame.h"

CFittingCommands::CFittingCommands(FittingParts parts)
    : m_parts(parts)
{
}

// Defined here, where FitGraphWindows is complete: the header only declares it, and m_graphs must
// be able to delete it.
CFittingCommands::~CFittingCommands() = default;

void CFittingCommands::Connect(frame::CMainFrame& frame)
{
    m_frame = &frame;
    m_graphs = std::make_unique<FitGraphWindows>(frame, m_parts.host);
}

void CFittingCommands::Register(frame::CCmdTarget& target)
{
    target.OnCommand(
        cmd::NonlinearFitting, [this] { OnNonlinearFitting(); },
        [this](frame::CCmdUI& ui) { ui.Enable(m_frame != nullptr); });
}

void CFittingCommands::OnNonlinearFitting()
{
    if (!m_frame || m_dialog)
        return;
    analysis::ProjectEditorLink editor(m_parts.editor);
    if (!analysis::CloseParameterEditorForFitting(editor))
        return;
    analysis::FitDialogParts parts{m_parts.fitting,
                                   m_parts.workspace,
                                   m_parts.host,
                                   m_parts.formulas,
                                   m_parts.windows,
                                   *m_graphs,
                                   std::string(m_parts.settings.numberFormat(0)),
                                   [this](const std::string& text) { m_parts.information.AppendReport(text); }};
    analysis::CNLSFDialog dialog(parts, m_frame);
    // exec() serves events until the dialog closes, so the pointer is set before it and cleared
    // before the local dialog is destroyed.
    m_dialog = &dialog;
    dialog.exec();
    m_dialog = nullptr;
    m_parts.host.model().services.fitIteration = -1;
}

void CFittingCommands::ShowModelStatus(const std::string& text)
{
    if (m_dialog)
        m_dialog->statusTextChanged(text);
}

void CFittingCommands::OnFormulaList()
{
    if (!m_frame)
        return;
    analysis::CNLSF_NewFormula dialog(*m_graphs, m_parts.windows, nullptr, m_frame);
    dialog.exec();
    // The action runs only after exec() has returned, when the list is no longer modal.
    if (const auto& action = dialog.actionAfterClose())
        action();
}
