#pragma once
// The information window ("Info"): a plain text in a non-proportional font
// that reports are appended to and the user can edit, search and copy. Its
// text buffer, with the undo history, belongs to the application side
// (InformationSide) and outlives the window.
#include "frame/ui/DocView.h"
#include "frame/ui/InformationSide.h"

#include <QFont>

#include <cstdint>
#include <string>

namespace frame {

class CLogFrame;
class CTextBuffer;
class CTextEditView;

class CLogDoc : public CDocument {
public:
    // Its caption is the window's title, "Info".
    static constexpr uint32_t kDialogId = 4106;
    static void RegisterStrings();
    static std::string Title();

    explicit CLogDoc(InformationSide& information);

    bool OnNewDocument() override;
    CTextBuffer& buffer() const;
    InformationSide& information() const { return m_information; }
    const QFont& font() const { return m_font; }
    // Takes the project's font size (10 to 40 points) into the font and
    // gives it to every view.
    void ChangeFontSize();
    // "A line can not be longer than 255 characters.", owned by the frame.
    void WarnLineTooLong();

    CLogFrame* m_frame = nullptr;

private:
    // Command 22: the current graph window becomes the active child.
    void OnActivateGraphWindow();
    // Command 43: "Text editor options" of the window.
    void OnEditorOptions();

    InformationSide& m_information;
    QFont m_font;
};

// The view: the editing view of the document's buffer, with the context
// menu of the information window.
class CLogView : public CView {
public:
    explicit CLogView(CLogDoc& document);

    CLogDoc& document() const { return static_cast<CLogDoc&>(*GetDocument()); }
    CTextEditView& edit() const { return *m_edit; }

    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;
    std::vector<int> ProgrammingMenuEntries() const override;
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI& ui) override;

    // "Text editor options (font size %d pt)...", the menu entry of command 43.
    std::string EditorOptionsText() const;

private:
    void OnContextMenu(const QPoint& position);

    CTextEditView* m_edit;
};

} // namespace frame
