/*
 * Keeps the two per-component lists of each photogeneration process in step with the spectral
 * components, which are parameter sets of record 0. A stored list is a length word followed by its
 * entries; the readers turn it into a vector with exactly one entry per component, and the writers
 * turn such a vector back into bytes. ChangeSpectralComponent changes the set in record 0 first
 * and then edits the lists in the layers from record 1 on. That second step needs the component
 * count from before the change, or the position would not match the lists.
 */
#include "editor/Photogeneration.h"

#include <algorithm>
#include <cstring>

#include "blocks/RecordLayout.h"
#include "editor/ChangeMarks.h"
#include "editor/TrapSets.h"

namespace editor {

namespace {

constexpr size_t kLengthBytes = 4;

// The entries of `size` bytes a counted list really holds: no more than its
// length word states and no more than its bytes carry.
size_t HeldEntries(const Parameter& list, size_t size)
{
    if (list.ValueKind() != PARM_BYTES || list.bytes.size() < kLengthBytes)
        return 0;
    int32_t stated = 0;
    for (size_t i = 0; i < kLengthBytes; ++i)
        stated |= static_cast<int32_t>(list.bytes[i]) << (8 * i);
    // The length word counts its own four bytes, so a smaller number states no entries. Negative
    // numbers end here too; cast to size_t below they would become huge.
    if (stated < static_cast<int32_t>(kLengthBytes))
        return 0;
    const size_t statedBytes = static_cast<size_t>(stated) - kLengthBytes;
    // The shorter of the two lengths rules, and a partial entry at the end is dropped: 24 stated
    // with 18 bytes present leaves min(20, 14) = 14 bytes, which hold one double.
    return std::min(statedBytes, list.bytes.size() - kLengthBytes) / size;
}

void StoreCounted(Parameter& list, const std::vector<uint8_t>& payload)
{
    // The length includes the word itself, as HeldEntries expects: three payload bytes are stored
    // as 7, 0, 0, 0 and then the three.
    const auto length = static_cast<uint32_t>(payload.size() + kLengthBytes);
    list.bytes.assign(kLengthBytes, 0);
    for (size_t i = 0; i < kLengthBytes; ++i)
        list.bytes[i] = static_cast<uint8_t>(length >> (8 * i));
    list.bytes.insert(list.bytes.end(), payload.begin(), payload.end());
}

// A layer whose record has no photogeneration group counts as having no processes, which ends the
// caller's loop at once.
int ProcessCount(const SheetRecords& sheet, int layer)
{
    const auto& groups = sheet.m_records[layer].groups;
    return static_cast<size_t>(group::Photogeneration) < groups.size() ? groups[group::Photogeneration].setCount : 0;
}

// Every process's lists with the entry at `at` added (`direction` +1) or removed.
void FollowComponent(SheetRecords& sheet, int at, int direction, int componentsBefore)
{
    for (int layer = 1; layer < sheet.RecordCount(); ++layer) {
        const double yield = DefaultQuantumYield(sheet, layer);
        for (int process = 0; process < ProcessCount(sheet, layer); ++process) {
            const int first = SetStart(sheet.m_records[layer], group::Photogeneration, process);
            Parameter& stimulating = sheet.m_records[layer].params[first + photoslot::Stimulating];
            Parameter& yields = sheet.m_records[layer].params[first + photoslot::Yields];
            // Reading with the old count pads short lists, so `at` is a valid position in both, or
            // their end for an appended component. Adding at 1 turns 1, 0, 1 into 1, 1, 0, 1.
            auto bytes = StimulatingComponents(stimulating, componentsBefore);
            auto values = QuantumYields(yields, componentsBefore, yield);
            if (direction > 0) {
                bytes.insert(bytes.begin() + at, 1);
                values.insert(values.begin() + at, yield);
            } else {
                bytes.erase(bytes.begin() + at);
                values.erase(values.begin() + at);
            }
            StoreStimulatingComponents(stimulating, bytes);
            StoreQuantumYields(yields, values);
            sheet.m_marks[layer].parmModified[first + photoslot::Stimulating] = 1;
            sheet.m_marks[layer].parmModified[first + photoslot::Yields] = 1;
        }
    }
}

} // namespace

std::vector<uint8_t> StimulatingComponents(const Parameter& list, int components)
{
    std::vector<uint8_t> stimulating(std::max(components, 0), 1);
    const size_t held = std::min(HeldEntries(list, 1), stimulating.size());
    std::copy_n(list.bytes.begin() + kLengthBytes, held, stimulating.begin());
    return stimulating;
}

std::vector<double> QuantumYields(const Parameter& list, int components, double defaultYield)
{
    // Entries the list holds beyond the component count are ignored; a negative count gives an
    // empty result.
    std::vector<double> yields(std::max(components, 0), defaultYield);
    const size_t held = std::min(HeldEntries(list, sizeof(double)), yields.size());
    for (size_t i = 0; i < held; ++i) {
        uint64_t bits = 0;
        // The bytes are put together lowest first, so the result depends neither on the machine's
        // byte order nor on the alignment of the data.
        for (size_t b = 0; b < sizeof(double); ++b)
            bits |= static_cast<uint64_t>(list.bytes[kLengthBytes + i * sizeof(double) + b]) << (8 * b);
        std::memcpy(&yields[i], &bits, sizeof(double));
    }
    return yields;
}

void StoreStimulatingComponents(Parameter& list, const std::vector<uint8_t>& stimulating)
{
    StoreCounted(list, stimulating);
}

void StoreQuantumYields(Parameter& list, const std::vector<double>& yields)
{
    std::vector<uint8_t> payload;
    for (double yield : yields) {
        uint64_t bits = 0;
        std::memcpy(&bits, &yield, sizeof(double));
        for (size_t b = 0; b < sizeof(double); ++b)
            payload.push_back(static_cast<uint8_t>(bits >> (8 * b)));
    }
    StoreCounted(list, payload);
}

int SpectralComponentCount(const SheetRecords& sheet)
{
    const auto& groups = sheet.m_records[0].groups;
    return groups.empty() ? 0 : groups[group::SpectralComponent].setCount;
}

double DefaultQuantumYield(const SheetRecords& sheet, int layer)
{
    const auto& groups = sheet.m_records[layer].groups;
    if (static_cast<size_t>(group::Photogeneration) >= groups.size() ||
        groups[group::Photogeneration].templates.size() <= static_cast<size_t>(photoslot::Yield))
        return 1.0;
    return groups[group::Photogeneration].templates[photoslot::Yield].number;
}

// The empty case is tested first, so "Delete" is never the only choice when there is nothing to
// delete.
int ComponentDialogMode(const SheetRecords& sheet)
{
    const int components = SpectralComponentCount(sheet);
    if (components == 0)
        return setdialog::OnlyAdd;
    const ParameterRecord& system = sheet.m_records[0];
    const bool full = static_cast<int>(system.params.size()) + system.groups[group::SpectralComponent].paramsPerSet >
            kMaxParameters ||
        components >= 100;
    return full ? setdialog::OnlyDelete : setdialog::Everything;
}

bool ChangeSpectralComponent(SheetRecords& sheet, SetAction action)
{
    // The count is taken before the set changes; both the append position and FollowComponent
    // depend on the old number.
    const int components = SpectralComponentCount(sheet);
    const int selected = sheet.SelectedSet(0, group::SpectralComponent);
    if (action != SetAction::Append && selected < 0)
        return false;
    const int at = action == SetAction::Append ? components : selected;
    // ChangeParameterSet overwrites the change code, so the earlier code is kept to be combined
    // with the set change afterwards.
    const int32_t before = sheet.m_changeCode;
    if (!sheet.ChangeParameterSet(0, action, at, group::SpectralComponent))
        return false;
    sheet.m_changeCode = MarkSetChange(before);
    FollowComponent(sheet, at, action == SetAction::Delete ? -1 : +1, components);
    const int last = SpectralComponentCount(sheet) - 1;
    // After the last component is deleted, `at` is one too high and is pulled back: deleting 2 of
    // three leaves last = 1, so 1 is selected. With none left the selection is 0.
    sheet.SelectSet(0, group::SpectralComponent, std::clamp(at, 0, std::max(last, 0)));
    return true;
}

void InitialiseProcessLists(SheetRecords& sheet, int layer, int process)
{
    // Whatever the two lists held before is replaced. A process without a set start is left alone,
    // and the change code is the caller's business.
    const int first = SetStart(sheet.m_records[layer], group::Photogeneration, process);
    if (first < 0)
        return;
    const int components = SpectralComponentCount(sheet);
    StoreStimulatingComponents(sheet.m_records[layer].params[first + photoslot::Stimulating],
                               std::vector<uint8_t>(components, 1));
    StoreQuantumYields(sheet.m_records[layer].params[first + photoslot::Yields],
                       std::vector<double>(components, DefaultQuantumYield(sheet, layer)));
    sheet.m_marks[layer].parmModified[first + photoslot::Stimulating] = 1;
    sheet.m_marks[layer].parmModified[first + photoslot::Yields] = 1;
}

} // namespace editor
