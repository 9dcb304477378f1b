#pragma once
// The parameter sheet's bookkeeping and its structural operations, without
// windows: the editor's copy of the model's records, the modified flags that
// decide what the next change block carries, the change code, the selected
// sets and the edge states of the sets; inserting, appending and deleting
// layers and parameter sets with the references between sets kept in step,
// positional parameter names, the names of the output functions, and the
// change block of Apply and OK.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/ChangeBlock.h"
#include "blocks/ParameterBlock.h"

namespace editor {

// Parameter-set groups of a layer record, as the model defines them.
namespace group {
constexpr int Carrier = 0, Transformation = 1, Generation = 2, Recombination = 3, BulkTrap = 4, BulkCapture = 5,
              BulkRelease = 6, BulkChargeState = 7, InterfaceTrap = 8, InterfaceCapture = 9, InterfaceRelease = 10,
              InterfaceChargeState = 11, Photogeneration = 12, Region = 13;
constexpr int SpectralComponent = 0; // record 0's only group
} // namespace group

// Parameters the sheet addresses by position.
namespace parm {
constexpr int LeftCoordinate = 18, RightCoordinate = 19;         // record 0
constexpr int Thickness = 8;                                     // a layer
constexpr int CarrierCharge = 2;                                 // within a carrier's set
constexpr int RecombinationModel = 3, PrimaryCaptureProcess = 6; // within a recombination set
constexpr int ShockleyReadHall = 3;                              // the recombination model that names a capture process
constexpr int FirstAbsorption = 2;                               // within a spectral component: slot 2 + record
} // namespace parm

// What the sheet keeps beside each record, in step with its items.
struct RecordMarks {
    std::vector<int32_t> parmModified;      // per parameter: send it in the next keyed block
    std::vector<int32_t> timeNameModified;  // per f(t) name
    std::vector<int32_t> coordNameModified; // per f(x,t) name
    bool nameModified = false;
    bool placementModified = false;
    std::vector<int16_t> selectedSet;  // per group: the set the pages show
    std::vector<int16_t> setEdgeState; // per set of all groups in parameter order: 0 both edges, 1 one, -1 none
};

// The carriers that several pages offer for a carrier of a layer: of the
// same layer with the same or the opposite charge, and of the left and right
// neighbour layers that may pass into it.
struct CarrierLists {
    std::vector<std::vector<int16_t>> sameCharge;
    std::vector<std::vector<int16_t>> oppositeCharge;
    std::vector<std::vector<int16_t>> left;
    std::vector<std::vector<int16_t>> right;
};

enum class LayerAction { Append = 1, Insert = 2, Delete = 3 };
enum class SetAction { Append = 1, Insert = 2, Delete = 3 };

// Hands one change block (dwData and bytes) to Curvidor; false when it could
// not be delivered.
using ChangeSender = std::function<bool(uint32_t dwData, std::span<const uint8_t> bytes)>;

class SheetRecords {
public:
    explicit SheetRecords(ParameterBlock block);

    int RecordCount() const { return static_cast<int>(m_records.size()); }

    // Stores an edited layer name for the current layer (its first line, at
    // most what a record holds) and renames the layer's functions (for the
    // first layer also the system's left-edge functions).
    void OnLayerNameChanged(std::string_view text);
    // False when the action is not possible (ten layers, the only layer).
    bool AddOrDeleteLayer(LayerAction action);
    // Appends a set to `group`, inserts one before `set`, or deletes `set`.
    // `value` is the link value of a new interface trap. False when the set
    // does not exist or the record has no room for another.
    bool ChangeParameterSet(int record, SetAction action, int set, int group, int32_t value = 0);

    // Kinds: 1 to 3 after a set was appended, inserted or deleted; 4 the
    // names from `group` on (a new record with set -1); 5 the names of one set.
    void UpdateFunctionNames(int kind, int group, int set, int record);
    // Record 0's f(t) functions 16 and 17, the surface charges of the
    // system's left edge, carry the first layer's name as its placement says.
    void NameLeftEdgeFunctions();
    void RenumberSetReferences(int record, int group, int set, int direction);
    void DeleteDependentSets(int record, int group, int set);
    void DeleteNeighbourReferences(int record, int other, int group, int set);
    void RenumberNeighbourReferences(int record, int other, int group, int set, int direction);
    // The absolute kinds of a group and of its parent group; returns the parent.
    int GetGroupKinds(int record, int group, int& kind, int& parentKind) const;
    int GetEdgeState(int record, int group, int first, int kind, int parent) const;
    void UpdateSystemCoordinates();
    // Side 0 the left edge, 1 the right edge.
    void ResetEdgeSetting(int record, int side);
    void BuildChargeLists(int record);
    void BuildNeighbourLists(int record);

    // Apply (dwData the greeting identifier) and OK (dwData 2): sends the
    // block of the change code's form and resets the code. Refused, with the
    // message to the user, while Curvidor has a dialog open and the full form
    // is due; then nothing changes. False when refused or not delivered.
    bool SendParameterChanges(const ChangeSender& send, uint32_t dwData);
    ChangeBlock BuildKeyedChangeBlock(); // clears the flags it takes
    ChangeBlock BuildFullChangeBlock();

    // Values of a record's parameters; 0 for a parameter that is not there or
    // has no number. Setting one flags it for the next keyed block.
    int32_t IntegerAt(int record, int index) const;
    double NumberAt(int record, int index) const;
    void SetInteger(int record, int index, int32_t value);
    void SetNumber(int record, int index, double value);
    // The set of `group` the pages show in `record`; -1 when the group has
    // no set there.
    int SelectedSet(int record, int group) const;
    void SelectSet(int record, int group, int set);
    // Recomputes the edge state of a set whose reference changed in place.
    void UpdateSetEdgeState(int record, int group, int set);

    std::vector<ParameterRecord> m_records;
    std::vector<RecordMarks> m_marks;
    std::vector<CarrierLists> m_carriers;
    std::string m_languageCode;
    std::string m_header; // the name of every new layer
    int16_t m_currentLayer = 1;
    int32_t m_changeCode = change::None;
    int32_t m_dialogState = 0;  // 1 while a modal dialog of Curvidor is open
    int32_t m_inputInvalid = 0; // set while a field holds a refused entry

private:
    bool HasGroup(int record, int group) const;
    int SetIndex(int record, int group, int set) const;
    int NewSetEdgeState(int record, int group, int set) const;
    void RenamePositional(int record);
    void RelabelLayer(int record);
    bool DeleteSet(int record, int group, int set);
    void RenumberPrimaryCaptureProcesses(int record, int set, int direction);
    bool FunctionNamesFit(int record, int group) const;
    bool DeleteLayer();
    ParameterRecord CreateLayerRecord(const ParameterRecord& pattern) const;
    RecordMarks NewMarks(int record) const;
    void ShiftAbsorptionSlots(int layer, int direction);
    void RebuildCarrierLists();
    std::vector<int16_t> ConcentrationList(int record) const;
};

} // namespace editor
