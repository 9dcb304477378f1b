/*
 * Changes which set of X values a formula is tied to and keeps the user datasets' member lists in
 * step. A link of 0 or more names a system set and a negative one is the complement of a dataset
 * index, so -1 is dataset 0 and -3 is dataset 2. Leaving a dataset may remove it and shift later
 * indexes, so an index taken before LeaveXDataset may need correcting afterwards.
 */
#include "graph/FormulaArguments.h"

#include "graph/CurveSetEdit.h"
#include "graph/GraphViewState.h"

#include <algorithm>

namespace {

size_t at(int32_t index)
{
    return static_cast<size_t>(index);
}

bool ValidFormula(const GraphViewState& s, int formula)
{
    return formula >= 0 && formula < s.m_formulaCount && at(formula) < s.m_formulaXLink.size();
}

// The formula leaves the user X dataset it belongs to; a dataset left
// without members goes.
void LeaveXDataset(GraphViewState& s, int formula)
{
    const int32_t link = s.m_formulaXLink[at(formula)];
    if (link >= 0 || ~link >= s.m_xDatasetCount)
        return;
    std::vector<int32_t>& members = s.m_xDatasetMembers[at(~link)];
    std::erase(members, formula);
    // The link is cleared before the removal, so this formula no longer refers to the dataset that
    // goes.
    s.m_formulaXLink[at(formula)] = 0;
    if (members.empty())
        RemoveXDataset(s, ~link);
}

} // namespace

int32_t OwnXDataset(const GraphViewState& s, int formula)
{
    if (!ValidFormula(s, formula))
        return -1;
    const int32_t link = s.m_formulaXLink[at(formula)];
    if (link >= 0 || ~link >= s.m_xDatasetCount)
        return -1;
    const std::vector<int32_t>& members = s.m_xDatasetMembers[at(~link)];
    return members.size() == 1 && members.front() == formula ? ~link : -1;
}

void UseOwnGrid(GraphViewState& s, int formula)
{
    if (ValidFormula(s, formula))
        LeaveXDataset(s, formula);
}

int32_t SetOwnXDataset(GraphViewState& s, int formula, std::vector<double> values)
{
    if (!ValidFormula(s, formula))
        return 0;
    int32_t k = OwnXDataset(s, formula);
    if (k < 0) {
        LeaveXDataset(s, formula);
        // The old count is the new index, and the parallel vectors below must each grow by one
        // entry to stay aligned with it.
        k = s.m_xDatasetCount++;
        s.m_xDatasetValues.emplace_back();
        s.m_xDatasetMembers.push_back({formula});
        s.m_xDatasetFirstVisible.push_back(-1);
        s.m_xDatasetLastVisible.push_back(-1);
        s.m_xDatasetNames.emplace_back();
        s.m_xDatasetMaxPoints.push_back(-1);
    }
    s.m_xDatasetValues[at(k)] = std::move(values);
    // The visible range is found again.
    s.m_xDatasetFirstVisible[at(k)] = s.m_xDatasetLastVisible[at(k)] = -1;
    s.m_formulaXLink[at(formula)] = ~k;
    return ~k;
}

void LinkFormula(GraphViewState& s, int formula, int32_t link)
{
    // An unchanged link must stop here: leaving a dataset the formula owns alone would delete the
    // very set it is to keep.
    if (!ValidFormula(s, formula) || s.m_formulaXLink[at(formula)] == link)
        return;
    // The dataset it leaves may go and the later ones move down.
    if (link < 0) {
        const int32_t old = s.m_formulaXLink[at(formula)];
        // This is worked out before leaving, which resets the link. If the formula alone owns
        // dataset 0 and joins dataset 2, link -3, the removal turns 2 into 1, and incrementing the
        // link gives -2, which is ~1.
        const bool leavesEarlier = old < 0 && ~old < ~link && OwnXDataset(s, formula) == ~old;
        LeaveXDataset(s, formula);
        if (leavesEarlier)
            ++link;
        if (~link >= s.m_xDatasetCount)
            return;
        std::vector<int32_t>& members = s.m_xDatasetMembers[at(~link)];
        if (std::find(members.begin(), members.end(), formula) == members.end())
            members.push_back(formula);
    } else {
        LeaveXDataset(s, formula);
    }
    s.m_formulaXLink[at(formula)] = link;
}
