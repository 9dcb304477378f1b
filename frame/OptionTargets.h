#pragma once
// Where the options sheet's changes go, page by page: into the current
// graph, all existing graphs, new graphs (the project's settings) and new
// projects (the program defaults). The ticks of each page's targets follow
// fixed rules, and they decide whether Apply is offered.
#include <array>
#include <cstddef>
#include <vector>

namespace frame {

enum class OptionTarget { CurrentGraph = 0, AllGraphs = 1, NewGraphs = 2, NewProjects = 3 };

// What a page offers and what it serves.
struct TargetPageSetup {
    bool graphTargets = true;      // "current graph" and "all graphs" exist
    bool newGraphsBox = true;      // false: the project copy is always written, without a box
    int graphCount = 0;            // open graphs of the kind the page serves
    bool activeGraphOfKind = true; // the active graph is of that kind
    // The code editor page: its two "existing" targets are the active code
    // editor window (`activeGraphOfKind`: there is one) and all programs
    // (`graphCount` of them), whatever window the sheet was opened from.
    bool programTargets = false;
};

class OptionTargets {
public:
    // `hasActiveGraph`: the sheet was opened from a graph window.
    explicit OptionTargets(bool hasActiveGraph);

    // Adds a page with only its new-graphs target ticked; returns its index.
    int AddPage(const TargetPageSetup& setup);
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    // The user ticks or unticks a target (`page` must be a valid index).
    void SetTarget(int page, OptionTarget target, bool ticked);
    // The user changed a value of the page.
    void ValueChanged(int page);
    // After Apply: no page and not the sheet is modified any more.
    void ClearModified();

    bool ticked(int page, OptionTarget target) const;
    bool enabled(int page, OptionTarget target) const;
    bool exists(int page, OptionTarget target) const;
    // The page's value controls are enabled while it has a ticked target.
    bool valuesEnabled(int page) const { return tickedCount(page) > 0; }
    bool pageModified(int page) const { return m_pages[static_cast<size_t>(page)].modified; }
    bool sheetModified() const { return m_sheetModified; }
    // Apply is offered while some page is modified.
    bool applyEnabled() const;
    int tickedCount(int page) const;
    int total() const;

    // The graphs a page's step changes: all, the active one, or none.
    enum class GraphChoice { None, Active, All };
    GraphChoice graphsTargeted(int page) const;

private:
    struct Page {
        TargetPageSetup setup;
        std::array<bool, 4> ticked = {false, false, true, false};
        bool touched = false; // the user clicked a graph target
        bool modified = false;
    };
    Page& page(int index) { return m_pages[static_cast<size_t>(index)]; }
    const Page& page(int index) const { return m_pages[static_cast<size_t>(index)]; }
    static bool& tick(Page& page, OptionTarget target) { return page.ticked[static_cast<size_t>(target)]; }
    void SetGraphTarget(Page& page, OptionTarget target, bool ticked);

    bool m_hasActiveGraph;
    bool m_sheetModified = false;
    std::vector<Page> m_pages;
};

} // namespace frame
