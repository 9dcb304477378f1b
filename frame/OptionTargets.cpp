/*
 * Keeps the ticks of each page's targets and works out from them which pages count as modified.
 * SetTarget and ValueChanged carry the user's actions: the first applies the rules that tie ticks
 * together, then compares the tick total over all pages before and after. With no tick left
 * anywhere, no page stays modified, yet the sheet remembers that something was changed, so a later
 * tick can bring Apply back.
 */
#include "frame/OptionTargets.h"

#include <algorithm>

namespace frame {

OptionTargets::OptionTargets(bool hasActiveGraph)
    : m_hasActiveGraph(hasActiveGraph)
{
}

// Pages are only appended, so a returned index stays valid.
int OptionTargets::AddPage(const TargetPageSetup& setup)
{
    Page added;
    added.setup = setup;
    m_pages.push_back(added);
    return static_cast<int>(m_pages.size()) - 1;
}

bool OptionTargets::exists(int index, OptionTarget target) const
{
    const TargetPageSetup& setup = page(index).setup;
    switch (target) {
    case OptionTarget::CurrentGraph:
    case OptionTarget::AllGraphs: return setup.graphTargets;
    case OptionTarget::NewGraphs: return setup.newGraphsBox;
    case OptionTarget::NewProjects: return true;
    }
    return false;
}

bool OptionTargets::ticked(int index, OptionTarget target) const
{
    return page(index).ticked[static_cast<size_t>(target)];
}

bool OptionTargets::enabled(int index, OptionTarget target) const
{
    const Page& p = page(index);
    if (!exists(index, target))
        return false;
    switch (target) {
    case OptionTarget::CurrentGraph:
        // Ticking all of several graphs takes the current one along.
        return (m_hasActiveGraph || p.setup.programTargets) && p.setup.activeGraphOfKind &&
            !(ticked(index, OptionTarget::AllGraphs) && p.setup.graphCount > 1);
    // A program page does not depend on the window the sheet was opened from, so m_hasActiveGraph
    // is waived for it.
    case OptionTarget::AllGraphs: return (m_hasActiveGraph || p.setup.programTargets) && p.setup.graphCount > 0;
    default: return true;
    }
}

int OptionTargets::tickedCount(int index) const
{
    // Ticks count even where the target has no box. A page without a new-graphs box keeps its
    // initial tick, which SetTarget refuses to clear, so its count never falls to 0.
    const Page& p = page(index);
    return static_cast<int>(std::count(p.ticked.begin(), p.ticked.end(), true));
}

int OptionTargets::total() const
{
    int sum = 0;
    for (int index = 0; index < pageCount(); ++index)
        sum += tickedCount(index);
    return sum;
}

bool OptionTargets::applyEnabled() const
{
    return std::any_of(m_pages.begin(), m_pages.end(), [](const Page& p) { return p.modified; });
}

// Keeps the two graph ticks consistent. With three graphs, ticking "all" also ticks "current", and
// unticking "all" leaves "current" as it is. With one graph the two go on and off together.
void OptionTargets::SetGraphTarget(Page& p, OptionTarget target, bool ticked)
{
    tick(p, target) = ticked;
    const bool fewGraphs = p.setup.graphCount < 2;
    if (target == OptionTarget::CurrentGraph) {
        // With fewer than two graphs the current graph is all of them.
        if (fewGraphs)
            tick(p, OptionTarget::AllGraphs) = ticked;
    } else if (ticked) {
        // All programs take the active window along only when there is one.
        tick(p, OptionTarget::CurrentGraph) = !p.setup.programTargets || p.setup.activeGraphOfKind;
    } else if (fewGraphs) {
        tick(p, OptionTarget::CurrentGraph) = false;
    }
}

void OptionTargets::SetTarget(int index, OptionTarget target, bool ticked)
{
    if (!exists(index, target) || !enabled(index, target))
        return;
    // Must be taken before any tick changes, since the step from zero ticks to some is detected
    // below.
    const int totalBefore = total();
    Page& p = page(index);
    const bool graphTarget = target == OptionTarget::CurrentGraph || target == OptionTarget::AllGraphs;
    if (graphTarget) {
        SetGraphTarget(p, target, ticked);
        p.touched = true;
    } else {
        tick(p, target) = ticked;
        // New projects start from the project's settings, so they go there too.
        if (target == OptionTarget::NewProjects && ticked && p.setup.newGraphsBox)
            tick(p, OptionTarget::NewGraphs) = true;
    }

    const int totalAfter = total();
    // Without a target the changes have nowhere to go, so Apply is withdrawn for all pages.
    // m_sheetModified stays set, and the first tick after that marks its page modified again.
    if (totalAfter == 0) {
        for (Page& each : m_pages)
            each.modified = false;
    } else if (totalBefore == 0 && m_sheetModified) {
        p.modified = true;
    }
    // Choosing other graphs is a change in itself, even with no value edited. The other two
    // targets do not count as one.
    if (graphTarget) {
        m_sheetModified = true;
        if (totalAfter != 0)
            p.modified = true;
    }
}

void OptionTargets::ValueChanged(int index)
{
    Page& p = page(index);
    p.modified = true;
    m_sheetModified = true;
    // The first edit on a page aims it at all graphs by itself. SetTarget sets `touched`, so this
    // happens once at most, and a user who then unticks the target is not overruled by the next
    // edit.
    if (!p.touched && enabled(index, OptionTarget::AllGraphs) && !ticked(index, OptionTarget::AllGraphs))
        SetTarget(index, OptionTarget::AllGraphs, true);
}

// Ticks and `touched` survive, so the targets stay as chosen after Apply.
void OptionTargets::ClearModified()
{
    for (Page& p : m_pages)
        p.modified = false;
    m_sheetModified = false;
}

OptionTargets::GraphChoice OptionTargets::graphsTargeted(int index) const
{
    // "All" is asked first because the current graph is usually ticked along with it.
    if (ticked(index, OptionTarget::AllGraphs))
        return GraphChoice::All;
    if (ticked(index, OptionTarget::CurrentGraph))
        return GraphChoice::Active;
    return GraphChoice::None;
}

} // namespace frame
