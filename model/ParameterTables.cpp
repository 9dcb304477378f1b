/*
 * Holds the parameter definitions as constant tables and hands them out as spans, so nothing here
 * allocates or keeps state. One table describes a run of plain parameters or the slots of one set
 * template, and the layer group table ties each template to its set size and to the slots through
 * which a set refers to other sets. The definition writer walks these spans, loads the texts and
 * creates the host's descriptors. Row position in the group table is the group number, so its
 * order has to match the constants in namespace group. The two functions at the end give run-time
 * output facts for those same numbers.
 */
#include "model/ParameterTables.h"

namespace drift {

namespace {

// String id 0 makes the writer take the literal, here an empty one, so None serves both as a
// missing key and as a missing default text.
constexpr TextRef None{};

// Record 0: the system-wide parameters.
constexpr ParameterSpec kSystemPlain[] = {
    {0, 0, L("maxChange"), -1, 0.0001, None, 187},
    {1, 1, L("dtMax"), -1, 0, None, 188},
    {2, 2, L("maxR"), -1, 10000, None, 189},
    {3, 3, L("minR"), -1, 1, None, 190},
    {4, 4, L("dtMax_graph"), -1, 0, None, 191},
    {5, 6, None, 2, 1, None, 0},
    {7, 7, L("alphaMin"), -1, 0.1, None, 192},
    {8, 8, None, 2, 0, None, 0},
    {9, 9, None, -1, -1, None, 0},
    {10, 10, L("interval"), -1, 1, None, 193},
    {11, 11, L("maxTime"), -1, 10, None, 194},
    {12, 12, L("sm_carriers"), 2, 10, None, 0},
    {13, 13, L("sm_current"), 2, 0, None, 0},
    {14, 14, L("f"), -1, 1e-25, None, 195},
    {15, 15, L("nThreads"), 2, -1, None, 196},
    {16, 16, L("T"), 1, 300, None, 197},
    {17, 17, None, 2, 2, None, 0},
    {18, 18, L("x0"), 1, 0, None, 198},
    {19, 19, L("x1"), -1, 1, None, 199}, // x0 + w of layer 1, set by the default configuration
    {20, 20, L("U0"), 1, 0, None, 200},
    {21, 21, L("U1"), 1, 0, None, 201},
    {22, 23, None, 2, 1, None, 0},
    {24, 24, L("U2"), -1, 0, None, 202},
    {25, 25, L("S"), 1, 1, None, 203},
    {26, 26, L("R"), 1, 0, None, 204},
    {27, 27, L("C"), 1, 0, None, 205},
    {28, 28, None, 2, 0, None, 206},
    {29, 29, L("tU1"), -1, 0, None, 207},
    {30, 30, L("Umax"), -1, 0, None, 208},
    {31, 31, L("dtU"), -1, 0, None, 209},
    {32, 32, L("TU"), -1, 0, None, 210},
    {33, 33, L("tU1"), -1, 0, None, 211},
    {34, 34, L("dU/dt"), -1, 0, None, 212},
    {35, 35, L("tU2"), -1, 0, None, 213},
    {36, 36, L("tU1"), -1, 0, None, 214},
    {37, 37, L("Umax"), -1, 0, None, 215},
    {38, 38, L("freq"), -1, 0, None, 216},
    {39, 55, None, -1, 0, None, 0},
    {56, 56, None, 1, 0, None, 217},
    {57, 57, L("n_alpha"), -1, 0.1, None, 218},
    {58, 58, L("n_gamma"), -1, 0.1, None, 219},
    {59, 59, L("I0"), 1, 0, None, 220},
    {60, 60, None, 2, 1, None, 0},
    {61, 61, None, 2, 0, None, 221},
    {62, 62, L("tI1"), -1, 0, None, 222},
    {63, 63, L("Imax"), -1, 0, None, 223},
    {64, 64, L("dtI"), -1, 0, None, 224},
    {65, 65, L("TI"), -1, 0, None, 225},
    {66, 66, L("tI1"), -1, 0, None, 226},
    {67, 67, L("Fmax"), -1, 0, None, 227},
    {68, 68, L("TI"), -1, 0, None, 228},
    {69, 69, L("tI1"), -1, 0, None, 229},
    {70, 70, L("dI/dt"), -1, 0, None, 230},
    {71, 71, L("tI2"), -1, 0, None, 231},
    {72, 87, None, -1, 0, None, 0},
    {88, 88, None, 1, 0, None, 232},
    {89, 89, L("j_alpha"), -1, 0.1, None, 233},
    {90, 90, L("j_gamma"), -1, 0.1, None, 234},
    {91, 91, L("minR_graph"), -1, 100, None, 235},
};

// Record 0, group 0: a spectral component. Slots 2 to 12 (absorption in
// records 0 to 10) get their keys and types from the record count.
constexpr ParameterSpec kSpectral[] = {
    {0, 0, None, 3, 0, S(236), 237},
    {1, 1, L("wf"), 1, 1, None, 238},
    {2, 12, None, -1, 0, None, 239},
};

// A layer's plain parameters; their keys form the layer's plain names list.
constexpr ParameterSpec kLayerPlain[] = {
    {0, 7, None, -2, 0, None, 0},         {8, 8, L("w"), 1, 1, None, 101},      {9, 9, L("epshf"), 1, 3, None, 102},
    {10, 10, L("nX"), 2, 201, None, 103}, {11, 11, L("dxR"), -1, 1, None, 104}, {12, 13, None, 2, 0, None, 0},
};

// Seven pairs of an integer slot and a number slot with the same key start at slots 3, 14, 25, 36,
// 47, 58 and 69, always 11 apart. The right-edge slots 88 to 93 repeat the left-edge slots 82 to
// 87 with an offset of 6, so a change to one edge usually needs its twin changed. Slots without a
// row, such as 7 to 13, become reserved but still count towards the set size of 96.
constexpr ParameterSpec kCarrier[] = {
    {0, 0, None, 3, 0, S(105), 106},         {1, 1, None, 3, 0, L("%d"), 107},
    {2, 2, L("q"), 2, 1, None, 108},         {3, 3, S(109), 2, 0, None, 110},
    {4, 4, S(109), 1, 400, None, 110},       {5, 5, L("a"), -1, 0, None, 111},
    {6, 6, L("b"), -1, 0, None, 112},        {14, 14, L("D"), 2, 1, None, 113},
    {15, 15, L("D"), -1, 0, None, 113},      {25, 25, L("Nc"), 2, 0, None, 114},
    {26, 26, L("Nc"), 1, 1e+20, None, 114},  {27, 27, L("A"), -1, 0, None, 115},
    {28, 28, L("B"), -1, 0, None, 116},      {36, 36, L("jva/n"), 2, 0, None, 117},
    {37, 37, L("jva/n"), -1, 0, None, 117},  {47, 47, L("jvA"), 2, 0, None, 118},
    {48, 48, L("jvA"), -1, 0, None, 118},    {49, 49, L("nA"), -1, 1e+20, None, 119},
    {50, 50, L("MA"), -1, 1, None, 120},     {51, 51, L("lA"), -1, 1, None, 121},
    {58, 58, L("jvb/n"), 2, 0, None, 117},   {59, 59, L("jvb/n"), -1, 0, None, 117},
    {69, 69, L("jvB"), 2, 0, None, 118},     {70, 70, L("jvB"), -1, 0, None, 118},
    {71, 71, L("nB"), -1, 1e+20, None, 119}, {72, 72, L("MB"), -1, 1, None, 120},
    {73, 73, L("lB"), -1, 1, None, 121},     {80, 80, None, 2, 0, None, 0},  // bulk trap of the initial concentration
    {81, 81, L("m"), 1, 1, None, 122},       {82, 82, None, 2, 0, None, 0},  // transmission code at the left edge
    {83, 83, L("Ea"), -1, 0, None, 123},     {84, 84, None, 2, -1, None, 0}, // corresponding carrier on the left
    {85, 85, L("A"), -1, 0, None, 123},      {86, 86, None, 2, 0, None, 0},
    {87, 87, L("na"), -1, 0, None, 0},       {88, 88, None, 2, 0, None, 0},  // transmission code at the right edge
    {89, 89, L("Eb"), -1, 0, None, 123},     {90, 90, None, 2, -1, None, 0}, // corresponding carrier on the right
    {91, 91, L("B"), -1, 0, None, 123},      {92, 92, None, 2, 0, None, 0},
    {93, 93, L("nb"), -1, 0, None, 0},       {94, 94, None, 2, 0, None, 0}, // initial concentration option
    {95, 95, L("n0"), 1, 0, None, 124},
};

// The default name takes two names, matching the two references the group table places in slots 1
// and 2, both to group 0. They start at -1, which is no set index. The rows end at slot 6 while
// the set has 14 slots, so 7 to 13 are reserved.
constexpr ParameterSpec kTransformation[] = {
    {0, 0, None, 3, 0, L("%s -> %s"), 125}, {1, 1, None, 2, -1, None, 126},  {2, 2, None, 2, -1, None, 127},
    {3, 3, L("v"), 2, 0, None, 128},        {4, 4, L("v"), 1, 0, None, 128}, {5, 5, L("c"), -1, 0, None, 129},
    {6, 6, L("d"), -1, 0, None, 130},
};

// Slots 1 to 4 follow the layout of kTransformation: two carrier references, then an integer and a
// number under one key. The set size is 14, which leaves slots 9 to 13 reserved.
constexpr ParameterSpec kGeneration[] = {
    {0, 0, None, 3, 0, S(131), 132},          {1, 1, None, 2, -1, None, 126},
    {2, 2, None, 2, -1, None, 127},           {3, 3, L("g"), 2, 0, None, 133},
    {4, 4, L("g"), 1, 0, None, 133},          {5, 5, L("Emin"), -1, 0, None, 134},
    {6, 6, L("Emax"), -1, 1e+100, None, 135}, {7, 7, L("dii"), -1, 1400000, None, 136},
    {8, 8, L("cii"), -1, 700000, None, 137},
};

// The same first five slots as in the two tables above, but a set has 15 slots, so 8 to 14 are
// reserved.
constexpr ParameterSpec kRecombination[] = {
    {0, 0, None, 3, 0, S(138), 139},    {1, 1, None, 2, -1, None, 126},  {2, 2, None, 2, -1, None, 127},
    {3, 3, L("r"), 2, 0, None, 140},    {4, 4, L("r"), 1, 0, None, 140}, {5, 5, L("beta"), -1, 0, None, 141},
    {6, 6, L("pc"), -2, -1, None, 142}, {7, 7, None, -2, 0, None, 143},
};

// Slots 5 to 13 have no row and are reserved. Other templates refer to this group as number 4, and
// a carrier does so through its slot 80.
constexpr ParameterSpec kBulkTrap[] = {
    {0, 0, None, 3, 0, S(144), 145},
    {1, 1, None, 3, 0, L("%d"), 107},
    {2, 2, None, 2, 0, None, 0},
    {3, 3, L("Nt"), 2, 0, None, 146},
    {4, 4, L("Nt"), 1, 1e+12, None, 146},
    {14, 15, None, 2, 0, None, 0}, // 15: the initial-charge option
    {16, 16, L("qtinit"), 2, 1, None, 147},
    {17, 17, L("qta"), 2, 1, None, 148},
    {18, 18, L("qtb"), 2, 0, None, 149},
    {19, 19, None, 2, 0, None, 0}, // how the specified concentration is given
    {20, 20, L("nt0"), -1, 0, None, 150},
};

// Slot 1 refers to a bulk trap (group 4) and slot 2 to a carrier (group 0). The group table also
// names slot 3 as the value slot, so moving any of these three means changing its attributes too.
constexpr ParameterSpec kBulkCapture[] = {
    {0, 0, None, 3, 0, S(151), 152},   {1, 1, None, 2, -1, None, 153},   {2, 2, None, 2, -1, None, 154},
    {3, 3, L("qct"), 2, 0, None, 155}, {4, 4, L("ct"), 2, 0, None, 156}, {5, 5, L("ct"), 1, 1e-10, None, 156},
    {6, 6, L("bt"), -1, 0, None, 157}, {7, 7, L("d"), -1, 0, None, 158},
};

// References and value slot sit where kBulkCapture has them, so both groups carry identical
// attributes in the group table.
constexpr ParameterSpec kBulkRelease[] = {
    {0, 0, None, 3, 0, S(159), 160},
    {1, 1, None, 2, -1, None, 153},
    {2, 2, None, 2, -1, None, 161},
    {3, 3, L("qgt"), 2, 0, None, 155},
    {4, 4, L("gt"), 2, 0, None, 162},
    {5, 5, L("gt"), 1, 1e+11, None, 162},
    {6, 6, L("Ea1_SRH"), -1, 0.4, None, 163},
    {7, 7, L("Ea2_SRH"), -1, 0.4, None, 163},
    {8, 8, L("Nc_SRH"), -1, 1e+20, None, 164},
};

// Charge states of bulk and of interface traps.
constexpr ParameterSpec kChargeState[] = {
    {0, 0, None, 3, 0, L("%s (%+d)"), 0},
    {1, 1, None, 2, -1, None, 0}, // the trap
    {2, 3, None, 2, 0, None, 0},  // index within the trap, charge
};

// Close to kBulkTrap, but slot 2 is named in the group attributes, slots 5 and 6 have keys, and
// slot 20 has type 1 instead of -1.
constexpr ParameterSpec kInterfaceTrap[] = {
    {0, 0, None, 3, 0, S(165), 166},      {1, 1, None, 3, 0, L("%d"), 107},
    {2, 2, None, 2, 0, None, 0}, // location of the trap
    {3, 3, L("Ns"), 2, 0, None, 167},     {4, 4, L("Ns"), 1, 1e+08, None, 167},
    {5, 5, L("a"), -1, 0, None, 168},     {6, 6, L("b"), -1, 0, None, 169},
    {14, 15, None, 2, 0, None, 0}, // 15: the initial-charge option
    {16, 16, L("qsinit"), 2, 1, None, 0}, {17, 17, L("qsa"), 2, 1, None, 0},
    {18, 18, L("qsb"), 2, 0, None, 0},    {19, 19, None, 2, 0, None, 0}, // how the specified surface density is given
    {20, 20, L("ns0"), 1, 0, None, 170},
};

// Types and defaults equal those of kBulkCapture slot for slot; only texts differ, and slot 1
// refers to group 8 instead of 4.
constexpr ParameterSpec kInterfaceCapture[] = {
    {0, 0, None, 3, 0, S(171), 172},   {1, 1, None, 2, -1, None, 173},   {2, 2, None, 2, -1, None, 154},
    {3, 3, L("qcs"), 2, 0, None, 155}, {4, 4, L("cs"), 2, 0, None, 156}, {5, 5, L("cs"), 1, 1e-10, None, 156},
    {6, 6, L("bs"), -1, 0, None, 157}, {7, 7, L("d"), -1, 0, None, 158},
};

// Mirrors kBulkRelease in types and defaults in the same way, again with slot 1 referring to group
// 8.
constexpr ParameterSpec kInterfaceRelease[] = {
    {0, 0, None, 3, 0, S(174), 175},
    {1, 1, None, 2, -1, None, 173},
    {2, 2, None, 2, -1, None, 161},
    {3, 3, L("qgs"), 2, 0, None, 155},
    {4, 4, L("gs"), 2, 0, None, 162},
    {5, 5, L("gs"), 1, 1e+11, None, 162},
    {6, 6, L("Ea1_SRHs"), -1, 0.4, None, 163},
    {7, 7, L("Ea2_SRHs"), -1, 0.4, None, 163},
    {8, 8, L("Nc_SRHs"), -1, 1e+20, None, 164},
};

// Slots 3 and 6 have type 4, whose value is a block of bytes led by its own length, so one slot
// can hold a list of varying size.
constexpr ParameterSpec kPhotogeneration[] = {
    {0, 0, None, 3, 0, S(176), 177},  {1, 1, None, 2, -1, None, 126},
    {2, 2, None, 2, -1, None, 127},   {3, 3, None, 4, 0, None, 178}, // spectral components: empty counted bytes
    {4, 4, L("qy"), 2, 0, None, 179}, {5, 5, L("qy"), 1, 1, None, 179},
    {6, 6, None, 4, 0, None, 180}, // quantum yields: empty counted bytes
};

// Fills all 7 slots of its set, so a further parameter needs a larger set size in the group table
// as well.
constexpr ParameterSpec kRegion[] = {
    {0, 0, None, 3, 0, S(181), 0},    {1, 1, None, 2, -1, None, 0}, // the bulk trap
    {2, 2, L("wt"), 1, 0, None, 182}, {3, 3, L("at"), 1, 0, None, 183}, {4, 4, L("Ntmax"), 1, 0, None, 184},
    {5, 5, L("ha"), 1, 0, None, 185}, {6, 6, L("hb"), 1, 0, None, 186},
};

// Set size; name kind, first and second reference group, first and second
// reference slot, value slot; template.
constexpr GroupSpec kLayerGroups[kLayerGroupCount] = {
    {96, {-2, -1, 4, -1, 80, -1}, kCarrier},     {14, {2, 0, 0, 1, 2, -1}, kTransformation},
    {14, {2, 0, 0, 1, 2, -1}, kGeneration},      {15, {2, 0, 0, 1, 2, -1}, kRecombination},
    {21, {-2, -1, -1, 1, -1, -1}, kBulkTrap},    {15, {2, 4, 0, 1, 2, 3}, kBulkCapture},
    {15, {2, 4, 0, 1, 2, 3}, kBulkRelease},      {4, {1, 4, 0, 1, 0, 3}, kChargeState},
    {21, {3, 8, -1, 2, -1, -1}, kInterfaceTrap}, {15, {2, 8, 0, 1, 2, 3}, kInterfaceCapture},
    {15, {2, 8, 0, 1, 2, 3}, kInterfaceRelease}, {4, {1, 8, 0, 1, 0, 3}, kChargeState},
    {15, {2, 0, 0, 1, 2, -1}, kPhotogeneration}, {7, {1, 4, 0, 1, 0, -1}, kRegion},
};

} // namespace

// The rows cover 0 to 91 without a gap. The definition writer takes only keys and descriptions
// from them, and a slot without a row would keep its former key.
std::span<const ParameterSpec> SystemPlainParameters()
{
    return kSystemPlain;
}
// Covers 0 to 13 without a gap; a slot left out would stay a null entry in the layer's names list.
std::span<const ParameterSpec> LayerPlainParameters()
{
    return kLayerPlain;
}
// The index of an entry is its group number, used by the reference attributes and by the two
// functions below. Insert a group in the middle and all of these shift.
std::span<const GroupSpec> LayerGroups()
{
    return kLayerGroups;
}
// The keys and types given here for slots 2 to 12 are provisional: the writer replaces them once
// the template is filled.
std::span<const ParameterSpec> SpectralComponentSlots()
{
    return kSpectral;
}

// Two carriers and one bulk trap with two charge states deliver 2*6 + 2 + 2*1 = 16 functions.
int SetCoordinateFunctionCount(int group)
{
    switch (group) {
    case group::Carrier: return 6;
    case group::BulkTrap: return 2;
    case group::Transformation:
    case group::Generation:
    case group::Recombination:
    case group::BulkCapture:
    case group::BulkRelease:
    case group::BulkChargeState:
    case group::Photogeneration: return 1;
    // Interface groups and regions end here, as does a number that is no group.
    default: return 0;
    }
}

// Bulk traps deliver functions too, but their first one is not a concentration. In the example
// above, 4 of the 16 functions are: one per carrier and one per charge state.
bool SetDeliversConcentration(int group)
{
    return group == group::Carrier || group == group::BulkChargeState;
}

} // namespace drift
