/*
 * Gets the parameter editor out of the way before a fit: a shown editor is closed only after the
 * user agrees, one still starting is ended without a question, and with no editor the caller goes
 * on at once.
 */
#include "analysis/FitEditorLink.h"

#include "analysis/FitStrings.h"
#include "core/ParameterEditor.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace analysis {

bool ProjectEditorLink::editorShown() const
{
    return m_editor.accepted();
}

bool ProjectEditorLink::editorProcessRuns() const
{
    return m_editor.processId() != 0;
}

void ProjectEditorLink::closeEditor()
{
    m_editor.CloseParameterEditor();
}

bool CloseParameterEditorForFitting(ParameterEditorLink& editor)
{
    if (editor.editorShown()) {
        // The question may come before any other part of the fitting has
        // registered its texts.
        RegisterFitStrings();
        platform::MessageBoxRequest request;
        request.text = platform::loadString(fitString::CloseEditorQuestion);
        request.type = platform::mb::YesNo | platform::mb::IconQuestion;
        // Any answer but Yes counts as a refusal: the editor stays and the caller gets false.
        if (platform::showProgramMessageBox(std::move(request)) != platform::answer::Yes)
            return false;
    } else if (!editor.editorProcessRuns()) {
        return true;
    }
    editor.closeEditor();
    return true;
}

} // namespace analysis
