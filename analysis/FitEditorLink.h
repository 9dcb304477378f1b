#pragma once
// "Nonlinear fitting" does not run beside the parameter editor: the editor's
// parameters could change under the fit. Before the fitting dialog opens, a
// shown editor is closed when the user agrees, and an editor process that
// has not shown its sheet yet is ended. Either goes through the editor link's
// own child process, never through a remembered process identifier.
class ParameterEditor;

namespace analysis {

// The parameter editor as the fitting command sees it; tests serve it with
// a fake.
class ParameterEditorLink {
public:
    virtual ~ParameterEditorLink() = default;
    // The editor greeted and shows its sheet.
    virtual bool editorShown() const = 0;
    // Our child process of an editor runs.
    virtual bool editorProcessRuns() const = 0;
    // Ends the editor without its latest changes: the close message to its
    // sheet, else the end of our child process.
    virtual void closeEditor() = 0;
};

// The project's editor link.
class ProjectEditorLink : public ParameterEditorLink {
public:
    explicit ProjectEditorLink(ParameterEditor& editor)
        : m_editor(editor)
    {
    }
    bool editorShown() const override;
    bool editorProcessRuns() const override;
    void closeEditor() override;

private:
    ParameterEditor& m_editor;
};

// Asks (string 2240) whether to close a shown editor; false when the user
// keeps it, and the fitting dialog is not to open.
bool CloseParameterEditorForFitting(ParameterEditorLink& editor);

} // namespace analysis
