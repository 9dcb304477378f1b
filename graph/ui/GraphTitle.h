#pragma once
// The name of one graph window and the titles that follow it: the title
// dialog, the document title "%d: %s" of the window number and the name, the
// frame's caption and the main window's title while the graph is active.
#include <cstdint>
#include <functional>
#include <string>

class GraphFrameWindow;
class GraphTableLink;
class GraphViewState;
class QWidget;

namespace frame {
class CDocument;
class CMainFrame;
} // namespace frame

class GraphTitle {
public:
    // What the title takes of its graph window.
    struct Window {
        // The view, which parents the dialog and is drawn anew.
        QWidget& view;
        GraphViewState& state;
        GraphTableLink& table;
        frame::CMainFrame& main;
        // The view's document and its child frame; either may be null.
        std::function<frame::CDocument*()> document;
        std::function<GraphFrameWindow*()> frame;
    };

    explicit GraphTitle(Window window);
    GraphTitle(const GraphTitle&) = delete;
    GraphTitle& operator=(const GraphTitle&) = delete;

    // Command 1061: "New graph title", the graph's name into the titles of
    // its document and frame.
    void OnChangeGraphTitle();
    // The graph takes name `title`: its document title and its frame's
    // caption follow.
    void Rename(const std::string& title);
    // The window number after a graph before it went: frame, document title
    // and the formula editors' records follow.
    void Renumber(int32_t number);
    // The document title "%d: %s" of the window number + 1 and the name.
    void UpdateDocumentTitle();

private:
    Window m_window;
};
