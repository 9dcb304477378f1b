// A formula's argument values in its graph's curve set: its own grid over
// the X axis range, its own X dataset (an independent set of values, of
// which it is the only member), or a set it is linked to (a system set, or a
// user X dataset it becomes a member of).
#include "graph/CurveSet.h"

#include <algorithm>

bool CurveSet::HasFormula(int32_t j) const
{
    return j >= 0 && j < formulaCount();
}

void CurveSet::TakeOutOfXDataset(int32_t k, int32_t member)
{
    XDataset& set = m_xDatasets[at(k)];
    if (std::erase(set.members, member) == 0)
        return;
    set.members.shrink_to_fit();
    if (set.members.size() != 1)
        return;
    set.maxPoints = -1;
    if (const int32_t remaining = set.members.front(); remaining >= 0 && remaining < formulaCount())
        m_formulas[at(remaining)].TakeOwnXDataset(set.values.size());
}

void CurveSet::LeaveXDataset(int32_t j, const CurveSetReferences& references)
{
    FormulaCurve& formula = m_formulas[at(j)];
    const int32_t link = formula.xLink;
    if (link >= 0 || ~link >= xDatasetCount())
        return;
    TakeOutOfXDataset(~link, j);
    formula.xLink = 0;
    CurveRemoval removal;
    RemoveIfEmpty(~link, references, removal);
}

int32_t CurveSet::OwnXDataset(int32_t j) const
{
    if (!HasFormula(j))
        return -1;
    const int32_t link = m_formulas[at(j)].xLink;
    if (link >= 0 || ~link >= xDatasetCount())
        return -1;
    const std::vector<int32_t>& members = m_xDatasets[at(~link)].members;
    return members.size() == 1 && members.front() == j ? ~link : -1;
}

void CurveSet::UseOwnGrid(int32_t j, const CurveSetReferences& references)
{
    if (HasFormula(j))
        LeaveXDataset(j, references);
}

int32_t CurveSet::SetOwnXDataset(int32_t j, std::vector<double> values, const CurveSetReferences& references)
{
    if (!HasFormula(j))
        return 0;
    int32_t k = OwnXDataset(j);
    if (k < 0) {
        LeaveXDataset(j, references);
        XDataset made;
        made.members = {j};
        k = AddXDataset(std::move(made));
    }
    XDataset& set = m_xDatasets[at(k)];
    set.values = std::move(values);
    // The visible range is found again.
    set.firstVisible = set.lastVisible = -1;
    FormulaCurve& formula = m_formulas[at(j)];
    formula.xLink = ~k;
    formula.TakeOwnXDataset(set.values.size());
    return ~k;
}

void CurveSet::LinkFormula(int32_t j, int32_t link, const CurveSetReferences& references)
{
    if (!HasFormula(j) || m_formulas[at(j)].xLink == link)
        return;
    if (link >= 0) {
        LeaveXDataset(j, references);
        m_formulas[at(j)].xLink = link;
        return;
    }
    // The dataset it leaves may go, and the later ones move down.
    const int32_t old = m_formulas[at(j)].xLink;
    const bool leavesEarlier = old < 0 && ~old < ~link && OwnXDataset(j) == ~old;
    LeaveXDataset(j, references);
    if (leavesEarlier)
        ++link;
    if (~link >= xDatasetCount())
        return;
    std::vector<int32_t>& members = m_xDatasets[at(~link)].members;
    if (std::find(members.begin(), members.end(), j) == members.end())
        members.push_back(j);
    m_formulas[at(j)].xLink = link;
}
