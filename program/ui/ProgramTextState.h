#pragma once
// What a program keeps of its editor while its window is closed: the text
// buffer with its undo history and its colouring. The program's owner keeps
// it (the subroutine store, or the program windows for formulas), so that a
// window opened again continues the history.
#include "core/FormulaData.h"
#include "frame/ui/TextBuffer.h"

#include <QSyntaxHighlighter>

class CProgramDoc;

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
    // The open document of the program, null while it has no window.
    CProgramDoc* document() const { return m_document; }
    void setDocument(CProgramDoc* document) { m_document = document; }

    formula::OPDATA* appliedWindowCode() override;
    void subroutineMoved(int index) override;

private:
    frame::CTextBuffer m_buffer;
    ProgramHighlighter* m_highlighter;
    CProgramDoc* m_document = nullptr;
};
