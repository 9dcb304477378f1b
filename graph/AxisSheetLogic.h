#pragma once
// The sheet "Margins and axis options" without its widgets: its three pages
// (margins, X axis, Y axis), the failure flag their checks share, the
// refusal of a page change after a failed check, the "Apply margins and axis
// formats to:" boxes, the loading of stored copies into the pages, and what
// Apply builds and hands on to the other graphs and the settings.
#include "core/AxisOptions.h"
#include "graph/AxisPageLogic.h"
#include "graph/MarginsPageLogic.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class AppSettings;

namespace graph {

enum class AxisSheetPage { Margins = 0, XAxis = 1, YAxis = 2 };
inline constexpr int kAxisSheetPageCount = 3;

// A graph's two axis records, its limits and its log10(|y|) switch: what
// the sheet starts from, and what Apply builds.
struct AxisSheetValues {
    AXISOPTIONS x;
    AXISOPTIONS y;
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
    bool logAbsY = false;
};
using AppliedAxes = AxisSheetValues;

// What the sheet edits of its graph.
struct AxisSheetGraph : AxisSheetValues {
    TimeAxisValues time;
};

// The boxes "all existing graphs", "new graphs" and "new projects".
enum class AxisApplyBox { AllGraphs, NewGraphs, NewProjects };
struct AxisApplyFlags {
    bool allGraphs = false;
    bool newGraphs = false;
    bool newProjects = false;
};
// "all existing graphs" starts checked with fewer than two graph windows,
// where the box is also disabled.
AxisApplyFlags InitialAxisApplyFlags(int graphCount);
bool AllGraphsBoxEnabled(int graphCount);
// A click on a box: checking "new projects" checks "new graphs" too.
void ClickAxisApplyBox(AxisApplyFlags& flags, AxisApplyBox box, bool checked);

// Copies `source` whole into `target` but for the target's multiplier.
void CopyKeepingMultiplier(AXISOPTIONS& target, const AXISOPTIONS& source);

// Another open graph as "all existing graphs" writes it.
class AxisRecordsTarget {
public:
    virtual ~AxisRecordsTarget() = default;
    virtual AXISOPTIONS xAxis() const = 0;
    virtual AXISOPTIONS yAxis() const = 0;
    // The graph takes both records; with new margins it is drawn anew in
    // full, else repainted.
    virtual void SetAxes(const AXISOPTIONS& x, const AXISOPTIONS& y, bool marginsChanged) = 0;
};

// What Apply changes of its own graph beyond the records, limits and
// switch. Limits and multipliers compare at 14 significant digits, so that a
// value shown and read back counts as unchanged.
struct AxisApplyEffects {
    bool xChanged = false;
    bool limitsChanged = false;
    bool logSwitched = false;
    bool multiplierChanged = false;
    // With its limits unchanged, log10 switched with "after a change of
    // curves" on: the Y axis is rescaled to the data.
    bool rescaleY = false;
    // New X limits: the formulas on the graph's own evenly spaced X grid are
    // computed again over the new range.
    bool reevaluateOwnGrid = false;
    // log10 is on over Y limits that hold 0: the lower decade, which comes
    // from the data, is measured again.
    bool remeasureLogRange = false;
    // A data table that shows all data is refilled.
    bool refillTable = false;
};
AxisApplyEffects EffectsOfApply(const AxisSheetValues& before, const AppliedAxes& after, bool ownGridFormulas);

// What Apply hands on as the flags say: both records, each keeping the
// target's multiplier, into every graph of `others` (the sheet's graph is not
// among them), the project's copies for new graphs and the program defaults
// for new projects (which are then written at exit).
void HandOnAxes(const AxisApplyFlags& flags, const AppliedAxes& axes, const std::vector<AxisRecordsTarget*>& others,
                AppSettings& settings);

class AxisSheetLogic {
public:
    AxisSheetLogic(const AxisSheetGraph& graph, int graphCount, std::string numberFormat, MarginsPageView& margins,
                   AxisPageView& xPage, AxisPageView& yPage);

    MarginsPageLogic& margins() { return m_margins; }
    AxisPageLogic& xPage() { return m_xPage; }
    AxisPageLogic& yPage() { return m_yPage; }
    AxisApplyFlags& flags() { return m_flags; }
    bool validationFailed() const { return m_validationFailed; }
    void ClearFailure() { m_validationFailed = false; }

    // The pages' working values from two records ("Set to project
    // defaults", "Set to Curvidor defaults", "Reset"): every page is marked
    // to refill its controls and `clicked` counts as modified.
    void LoadPages(const AXISOPTIONS& x, const AXISOPTIONS& y, AxisSheetPage clicked);
    // Some page holds a change that Apply would write.
    bool modified() const;
    void SetModified(AxisSheetPage page);

    // Leaving `page` for another: false refuses the change (once after a
    // failed Apply, or when a changed field or the page check fails).
    bool LeavePage(AxisSheetPage page);
    // Reads the changed fields of `page`; false after a refusal.
    bool ReadPendingFields(AxisSheetPage page);
    // Apply on `active`: nothing while a check failed; a failed page check
    // makes the page refuse the next change once. Otherwise the new records
    // built on the graph's own `current` ones.
    std::optional<AppliedAxes> Apply(AxisSheetPage active, const AXISOPTIONS& currentX, const AXISOPTIONS& currentY);
    // OK: reads the active page's pending field, applies when something
    // changed; true when the sheet may close. `applied` receives what
    // Apply built.
    bool OK(AxisSheetPage active, const AXISOPTIONS& currentX, const AXISOPTIONS& currentY,
            std::optional<AppliedAxes>& applied);

private:
    bool CheckPage(AxisSheetPage page);

    bool m_validationFailed = false;
    AxisApplyFlags m_flags;
    MarginsPageLogic m_margins;
    AxisPageLogic m_xPage;
    AxisPageLogic m_yPage;
    std::array<bool, kAxisSheetPageCount> m_refuseNextPageChange{};
};

} // namespace graph
