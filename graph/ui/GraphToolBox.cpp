/*
 * Keeps the running tools on a stack whose top receives the mouse events. A tool that ends moves
 * from m_stack to m_ended, and the Dispatch guard around each event empties m_ended once the
 * outermost one closes.
 */
#include "graph/ui/GraphToolBox.h"

#include <algorithm>

GraphToolBox::Dispatch::Dispatch(GraphToolBox& box)
    : m_box(box)
{
    ++m_box.m_depth;
}

GraphToolBox::Dispatch::~Dispatch()
{
    // A press (depth 1) whose handler calls Start (depth 2) frees nothing when Start returns; the
    // ended tool goes when the press itself returns to 0.
    if (--m_box.m_depth == 0)
        m_box.m_ended.clear();
}

void GraphToolBox::Start(std::unique_ptr<GraphTool> tool)
{
    const Dispatch dispatch(*this);
    // Only the top tool is cancelled; tools it had interrupted stay underneath the new one.
    if (!m_stack.empty())
        Cancel(*m_stack.back());
    m_stack.push_back(std::move(tool));
}

void GraphToolBox::Interrupt(std::unique_ptr<GraphTool> tool)
{
    m_stack.push_back(std::move(tool));
}

void GraphToolBox::Finish(GraphTool& tool)
{
    const auto found =
        std::find_if(m_stack.begin(), m_stack.end(), [&tool](const auto& t) { return t.get() == &tool; });
    if (found == m_stack.end())
        return;
    // Called outside an event, this leaves the tool in m_ended until the next Dispatch closes.
    m_ended.push_back(std::move(*found));
    m_stack.erase(found);
}

void GraphToolBox::Cancel(GraphTool& tool)
{
    const Dispatch dispatch(*this);
    if (std::none_of(m_stack.begin(), m_stack.end(), [&tool](const auto& t) { return t.get() == &tool; }))
        return;
    // Leave runs while the tool is still on the stack.
    tool.Leave();
    Finish(tool);
}

void GraphToolBox::LeftPress(PixelPoint at, bool shift)
{
    const Dispatch dispatch(*this);
    if (GraphTool* tool = active())
        tool->LeftPress(at, shift);
}

void GraphToolBox::LeftRelease(PixelPoint at)
{
    const Dispatch dispatch(*this);
    if (GraphTool* tool = active())
        tool->LeftRelease(at);
}

void GraphToolBox::RightPress(PixelPoint at, QPoint global)
{
    const Dispatch dispatch(*this);
    if (GraphTool* tool = active())
        tool->RightPress(at, global);
}

void GraphToolBox::MiddleRelease(PixelPoint at)
{
    const Dispatch dispatch(*this);
    if (GraphTool* tool = active())
        tool->MiddleRelease(at);
}

void GraphToolBox::Move(PixelPoint at)
{
    const Dispatch dispatch(*this);
    if (GraphTool* tool = active())
        tool->Move(at);
}

void GraphToolBox::Paint(QPainter& painter) const
{
    if (const GraphTool* tool = active())
        tool->Paint(painter);
}
