#pragma once
// What a program document asks of the program windows and tells them. It
// works on the application's parts, the graph windows, the kept editor
// texts and the commands over every program window; it knows neither the
// windows that show it nor the programming tools that serve it, and says
// what changed for them to show it afresh. ProgramWindows, which owns the
// documents, their windows and the tools, implements it.
#include "graph/FormulaTools.h"
#include "program/SubroutineStore.h"
#include "program/ui/ProgramWindowParts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGraphView;
class CProgramDoc;
class CurveUpdates;
class ProgramTextState;
class QWidget;

namespace frame {
class CMainFrame;
}

class ProgramDocHost {
public:
    virtual ~ProgramDocHost() = default;

    // What the documents work on.
    virtual const ProgramWindowParts& parts() const = 0;
    // The main frame, null while there is none.
    virtual frame::CMainFrame* mainFrame() const = 0;
    // The curve updates, null while there are none.
    virtual CurveUpdates* curveUpdates() const = 0;
    // The graph window at `index` among the graph windows (null for none),
    // and the index of `graph` (-1 for none).
    virtual CGraphView* graphAt(int index) const = 0;
    virtual int graphIndex(const CGraphView* graph) const = 0;
    // The subroutine store over the project's programs and the windows' copies.
    virtual program::SubroutineStore subroutineStore() = 0;
    // The kept editor text of a program; made on first use.
    virtual std::shared_ptr<ProgramTextState> subroutineText(int s) = 0;
    virtual std::shared_ptr<ProgramTextState> formulaText(CGraphView& graph, int formula) = 0;
    // The open program documents, in opening order.
    virtual std::vector<CProgramDoc*> documents() const = 0;
    // Some formula of some graph waits for "Update formula curves".
    virtual bool anyCurveWaiting() const = 0;

    // The commands over every program window: "Apply code changes" and
    // "Compile" (with `ask` the user chooses whether the dependent curves
    // are computed; false when a calculation was refused), "User DLL
    // functions..." from `document`, and the formula windows of `graph`
    // titled anew.
    virtual bool ApplyCodeChanges(bool compileOnly, bool ask = false) = 0;
    virtual void OnUserDllFunctions(CProgramDoc* document) = 0;
    virtual void RetitleFormulaWindows(const CGraphView* graph) const = 0;

    // The document's window: the owner of its questions and dialogs (null
    // while it has none), made the active window, closed.
    virtual QWidget* windowOf(const CProgramDoc& document) const = 0;
    virtual void ActivateWindow(CProgramDoc& document) = 0;
    virtual void CloseWindow(CProgramDoc& document) = 0;
    // Its editor: the caret's column, `text` put in at the caret, which then
    // stands at `caretColumn` with the focus in the editor, and the focus.
    virtual int caretColumn(const CProgramDoc& document) const = 0;
    virtual void InsertAtCaret(CProgramDoc& document, const std::string& text, int caretColumn) = 0;
    virtual void FocusEditor(CProgramDoc& document) = 0;

    // What changed: the document's title, its status line, its error lines
    // or whether the text is as compiled, its font size; a formula's
    // argument source, the X datasets its graph offers. Its windows and the
    // tools serving it show it afresh.
    virtual void TitleChanged(CProgramDoc& document) = 0;
    virtual void StatusChanged(CProgramDoc& document) = 0;
    virtual void ErrorLinesChanged(CProgramDoc& document) = 0;
    virtual void EditorFontChanged(CProgramDoc& document) = 0;
    virtual void ArgumentSourceChanged(CProgramDoc& document) = 0;
    virtual void XDatasetsChanged(CProgramDoc& document) = 0;
    // A formula's calculation refused its argument values (`refusal`, a
    // program string): the tools are shown for it with the values as typed,
    // and own the refusal's message (null when there are no tools); once the
    // message is answered the keyboard goes to the field at fault.
    virtual QWidget* ShowToolsForRefusal(CProgramDoc& document) = 0;
    virtual void FocusArgumentFieldAtFault(CProgramDoc& document, uint32_t refusal, tools::ArgumentSource source) = 0;
    // The range fields the tools serving the document show empty.
    struct EmptyRangeFields {
        bool minimum = false;
        bool maximum = false;
    };
    virtual EmptyRangeFields emptyRangeFields(const CProgramDoc& document) const = 0;
    // The document goes: nothing follows it any more.
    virtual void DocumentGoing(CProgramDoc& document) = 0;
};
