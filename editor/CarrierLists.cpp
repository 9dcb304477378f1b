// The carrier index lists of the layers: for every carrier, the carriers of
// its layer with the same and with the opposite charge, and the carriers of
// the neighbour layers that may pass into it across the shared edge.
#include <cstdlib>

#include "blocks/RecordLayout.h"
#include "editor/SheetRecords.h"

namespace editor {

namespace {

struct Carrier {
    int32_t charge;
    int32_t edgeModel; // the carrier's model at the edge in question
    int32_t linked;    // the carrier its edge setting links it with
};

} // namespace

void SheetRecords::BuildChargeLists(int record)
{
    CarrierLists& lists = m_carriers[record];
    lists.sameCharge.clear();
    lists.oppositeCharge.clear();
    if (record < 1 || !HasGroup(record, group::Carrier))
        return;
    const ParameterRecord& r = m_records[record];
    const int count = r.groups[group::Carrier].setCount;
    std::vector<int32_t> charges;
    for (int c = 0; c < count; ++c)
        charges.push_back(IntegerAt(record, SetStart(r, group::Carrier, c) + parm::CarrierCharge));
    lists.sameCharge.resize(count);
    lists.oppositeCharge.resize(count);
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i < count; ++i) {
            if (i == j)
                continue;
            if (charges[i] == charges[j])
                lists.sameCharge[j].push_back(static_cast<int16_t>(i));
            if (charges[i] == -charges[j])
                lists.oppositeCharge[j].push_back(static_cast<int16_t>(i));
        }
    }
}

void SheetRecords::BuildNeighbourLists(int record)
{
    CarrierLists& lists = m_carriers[record];
    lists.left.clear();
    lists.right.clear();
    if (record < 1 || !HasGroup(record, group::Carrier))
        return;
    const ParameterRecord& r = m_records[record];
    const int count = r.groups[group::Carrier].setCount;
    for (int side = 0; side < 2; ++side) {
        auto& partners = side == 0 ? lists.left : lists.right;
        partners.assign(count, {});
        const int neighbour = side == 0 ? record - 1 : record + 1;
        if (neighbour < 1 || neighbour >= RecordCount() || !HasGroup(neighbour, group::Carrier))
            continue;
        // The neighbour's settings at the edge that faces this layer: its
        // right edge for the left neighbour, its left edge for the right one.
        const ParameterRecord& n = m_records[neighbour];
        const int size = n.groups[group::Carrier].paramsPerSet;
        const int modelSlot = side == 0 ? size - 8 : size - 14;
        const int linkSlot = side == 0 ? size - 6 : size - 12;
        if (modelSlot < 0 || linkSlot < 0)
            continue;
        std::vector<Carrier> others;
        for (int i = 0; i < n.groups[group::Carrier].setCount; ++i) {
            const int first = SetStart(n, group::Carrier, i);
            others.push_back({IntegerAt(neighbour, first + parm::CarrierCharge),
                              IntegerAt(neighbour, first + modelSlot), IntegerAt(neighbour, first + linkSlot)});
        }
        for (int j = 0; j < count; ++j) {
            const int32_t charge = IntegerAt(record, SetStart(r, group::Carrier, j) + parm::CarrierCharge);
            for (size_t i = 0; i < others.size(); ++i) {
                const Carrier& other = others[i];
                if (std::abs(other.charge) == std::abs(charge) && (other.edgeModel < 2 || other.linked == j))
                    partners[j].push_back(static_cast<int16_t>(i));
            }
        }
    }
}

void SheetRecords::RebuildCarrierLists()
{
    m_carriers.resize(m_records.size());
    for (int r = 0; r < RecordCount(); ++r) {
        BuildChargeLists(r);
        BuildNeighbourLists(r);
    }
}

} // namespace editor
