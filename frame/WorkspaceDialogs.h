#pragma once
// The dialogs of the workspace commands (Free curves, Formulas, Global
// parameters, Subroutines, Arrays, Additional times). Each belongs to the
// part of the program that edits what it shows and is registered here by
// it; a command whose dialog is not registered stays disabled.
#include <functional>
#include <string>

struct AdditionalTimes;

namespace frame {

// What the workspace commands use of a program editor's document; the
// program editor's documents implement it.
class ProgramDocumentPort {
public:
    virtual ~ProgramDocumentPort() = default;
    // It holds a formula of a graph, else a subroutine.
    virtual bool isFormula() const = 0;
    // The selected curve of the formula's graph view.
    virtual int selectedCurve() const = 0;
    virtual void setSelectedCurve(int curve) = 0;
    // Its text counts as changed since the last compile.
    virtual void MarkChangedSinceCompile() = 0;
    // The caret's column in its editor; `text` inserted at the caret, which
    // then goes to `caretColumn` of its line.
    virtual int caretColumn() const = 0;
    virtual void InsertAtCaret(const std::string& text, int caretColumn) = 0;
    // Its frame becomes the active window, as after a click on its caption
    // (the programming tools follow it); or only takes the focus.
    virtual void ActivateFrame() = 0;
    virtual void FocusFrame() = 0;
};

// Each runs its dialog modally with what the command hands it. The program
// document is the one whose editor was active last, null after a graph
// window was activated.
struct WorkspaceDialogs {
    // The list of free curves.
    std::function<void()> freeCurves;
    // The list of formulas (not the choice of a fitting formula).
    std::function<void()> formulaList;
    // The global parameters; with a document the dialog also serves its editor.
    std::function<void(ProgramDocumentPort* document)> globalParameters;
    // The subroutine list; ends with 4 x k + c: k the selected subroutine
    // (-1: none), c 1 when closed with "Insert reference", plus 2 when
    // subroutines were changed.
    std::function<int(ProgramDocumentPort* document)> subroutines;
    // The list of arrays.
    std::function<void(ProgramDocumentPort* document)> arrays;
    // The additional times: the dialog works on a copy and writes it back on OK.
    std::function<void(AdditionalTimes& times)> additionalTimes;
};

} // namespace frame
