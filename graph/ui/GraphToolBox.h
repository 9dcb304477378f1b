#pragma once
// The tools of one graph window: the active tool, the tools it interrupted
// underneath it (a zoom band drawn while a line is being drawn), and the
// default tool, active while no other is. The window hands its mouse events
// to the active tool. Tools that end are kept until the event that ended
// them is over, so that a tool may finish itself in its own handler.
#include "graph/ui/GraphTool.h"

#include <vector>

class GraphToolBox : public GraphToolControl {
public:
    // `fallback` is active while no other tool is; it is never ended.
    void SetDefault(GraphTool* fallback) { m_default = fallback; }

    // The active tool: the newest started, else the default (null while
    // there is none).
    GraphTool* active() const override { return m_stack.empty() ? m_default : m_stack.back().get(); }
    // The first tool of type T, active or interrupted; null for none.
    template <typename T> T* Find() const
    {
        for (auto tool = m_stack.rbegin(); tool != m_stack.rend(); ++tool)
            if (auto* found = dynamic_cast<T*>(tool->get()))
                return found;
        return nullptr;
    }

    void Start(std::unique_ptr<GraphTool> tool) override;
    void Finish(GraphTool& tool) override;
    // `tool` becomes the active tool; the active one waits underneath it.
    void Interrupt(std::unique_ptr<GraphTool> tool);
    // `tool` leaves (GraphTool::Leave) and is ended; nothing when it is not
    // one of the window's tools.
    void Cancel(GraphTool& tool);

    // The window's events for the active tool. Ended tools are freed when
    // the outermost event is over.
    void LeftPress(PixelPoint at, bool shift);
    void LeftRelease(PixelPoint at);
    void RightPress(PixelPoint at, QPoint global);
    void MiddleRelease(PixelPoint at);
    void Move(PixelPoint at);
    // Paints the active tool over the graph.
    void Paint(QPainter& painter) const;

private:
    // An event being handled: ended tools stay until the outermost is over.
    class Dispatch {
    public:
        explicit Dispatch(GraphToolBox& box);
        ~Dispatch();
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;

    private:
        GraphToolBox& m_box;
    };

    GraphTool* m_default = nullptr;
    std::vector<std::unique_ptr<GraphTool>> m_stack;
    std::vector<std::unique_ptr<GraphTool>> m_ended;
    int m_depth = 0;
};
