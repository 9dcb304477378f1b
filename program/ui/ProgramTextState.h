#pragma once
// What a program keeps of its editor while its window is closed: the text
// buffer with its undo history and its colouring. The program's owner keeps
// it (the subroutine store, or the program windows for formulas), so that a
// window opened again continues the history.
#include "core/FormulaData.h"
#include "frame/ui/TextBuffer.h"

#include <QSyntaxHighlighter>

#include <memory>
#include <string>

// Colours program text by the colouring rules, block by block.
class ProgramHighlighter : public QSyntaxHighlighter {
public:
    explicit ProgramHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

class ProgramTextState : public ProgramEditState {
public:
    ProgramTextState();
    ~ProgramTextState() override;

    frame::CTextBuffer& buffer() { return m_buffer; }
    // The open window of the program, which answers what the store asks of
    // it; null while it has none.
    void setWindow(ProgramEditState* window) { m_window = window; }

    formula::OPDATA* appliedWindowCode() override;
    void subroutineMoved(int index) override;

    // A new state with `text` (the program's stored text) and this state's
    // undo history up to where it last held that text: a duplicated program
    // continues its original's history.
    std::shared_ptr<ProgramTextState> CopyWithHistory(const std::string& text);
    // Set while the history is walked for a copy: the buffer's changes then
    // are no edits.
    bool walking() const { return m_walking; }

private:
    frame::CTextBuffer m_buffer;
    bool m_walking = false;
    ProgramHighlighter* m_highlighter;
    ProgramEditState* m_window = nullptr;
};
