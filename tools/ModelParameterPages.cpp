/*
 * Writes reference tables of a simulation model's parameters into a Markdown manual. MakePages
 * holds a hand-made list of pages, whose rows say where a parameter is stored and add what cannot
 * be looked up. RowOf completes each row from the parameter tables, the unit lookup and the
 * editor's bounds, and PageTables prints the rows. ExpandParameterTables copies the source line by
 * line and puts a page's tables in place of each placeholder that names a known page.
 */
#include "tools/ModelParameterPages.h"

#include <cstdio>

#include "editor/ParameterBounds.h"
#include "model/ModelStrings.h"
#include "model/ParameterTables.h"
#include "tools/ManualPlaceholders.h"
#include "tools/ParameterUnits.h"

namespace modelmanual {

namespace {

using editor::NumberBounds;
namespace grp = drift::group;

// The bounds the pages check for the fields of parameter sets.
const NumberBounds kFromZero{false, 0.0, "0", false, 1e150, "1e150"};
// Zero itself is excluded here, so the range prints as "(0, 1e150]", while kFromZero prints as
// "[0, 1e150]".
const NumberBounds kAboveZero{true, 0.0, "0", false, 1e150, "1e150"};
// Both ends are allowed: the range prints as "[-10, 10]".
const NumberBounds kCharge{false, -10.0, "-10", false, 10.0, "10"};

// A row for a parameter of record 0. Unit and bounds stay empty because RowOf looks them up for
// this place; a null label leaves the parameter's own description in use, and choices, when given,
// are shown instead of the range.
ShownParameter System(int index, const char* label = nullptr, std::vector<const char*> choices = {})
{
    return {Place::System, 0, index, label, "", nullptr, std::move(choices)};
}

// Parameters `first` to `last` of record 0, as their page lists them.
std::vector<ShownParameter> SystemRange(int first, int last)
{
    // Both ends are included: 29 to 38 gives ten rows.
    std::vector<ShownParameter> rows;
    for (int index = first; index <= last; ++index)
        rows.push_back(System(index));
    return rows;
}

// The same for a plain parameter of a layer's record, whose unit and bounds are looked up as well.
ShownParameter Layer(int index, const char* label = nullptr, std::vector<const char*> choices = {})
{
    return {Place::Layer, 0, index, label, "", nullptr, std::move(choices)};
}

// A numeric slot in a layer's parameter sets. For these the page itself supplies unit and bounds.
// The row keeps the address of the bounds, not a copy, so they must outlive the pages: pass one of
// the constants above, never a temporary.
ShownParameter Field(int group, int slot, const char* unit, const NumberBounds& bounds, const char* label = nullptr)
{
    return {Place::LayerSet, group, slot, label, unit, &bounds, {}};
}

// A slot that takes one of a few codes. Each choice text starts with its code, since the table
// prints the texts as they stand.
ShownParameter Choice(int group, int slot, std::vector<const char*> choices, const char* label = nullptr)
{
    return {Place::LayerSet, group, slot, label, "", nullptr, std::move(choices)};
}

// The function model of the value that follows it.
ShownParameter Model(int group, int slot, std::vector<const char*> choices)
{
    // The last member marks the row as a model, which makes RowOf add ": model" to the
    // description, so that it can be told from the row of the value itself.
    return {Place::LayerSet, group, slot, nullptr, "", nullptr, std::move(choices), true};
}

// A slot shown with neither unit nor range, such as a name or the number of another set; both
// cells print as "-".
ShownParameter Reference(int group, int slot, const char* label = nullptr)
{
    return {Place::LayerSet, group, slot, label, "", nullptr, {}};
}

// The edges of a carrier's set: the left edge's slots 82 to 87, the right
// edge's 88 to 93, and the injection models 36 (toward a layer) and 47 (at
// an electrode) of the left edge, 58 and 69 of the right one.
std::vector<ShownParameter> CarrierEdge(bool right)
{
    // The right edge repeats the left one's layout at fixed distances: 6 for the edge slots (82
    // becomes 88, 87 becomes 93) and 22 for the injection slots (36 becomes 58, 51 becomes 73). A
    // slot added below needs the offset of its own block, or both edges would show the same
    // parameter. The rows print in the order listed, which is not the slot order.
    const int e = right ? 6 : 0, j = right ? 22 : 0;
    return {
        Choice(grp::Carrier, 82 + e,
               {"0 blocks the carriers completely", "1 acts as an ohmic contact", "2 is transparent",
                "3 is a potential barrier"},
               right ? "The right edge of the layer" : "The left edge of the layer"),
        Reference(grp::Carrier, 84 + e,
                  right ? "Corresponding carrier of the layer on the right (-1 none)"
                        : "Corresponding carrier of the layer on the left (-1 none)"),
        Field(grp::Carrier, 87 + e, "1/cm^3", kFromZero,
              right ? "Conc. of selected carriers at the interface (an ohmic right edge)"
                    : "Conc. of selected carriers at the interface (an ohmic left edge)"),
        Field(grp::Carrier, 83 + e, "eV", kFromZero),
        Model(grp::Carrier, 36 + j, {"0 Constant", "1 Free particles, Maxwell distribution"}),
        Field(grp::Carrier, 37 + j, "cm/s", kFromZero),
        Field(grp::Carrier, 85 + e, "eV", kFromZero),
        Choice(grp::Carrier, 86 + e, {"0 off", "1 on"},
               right ? "Schottky effect at the right electrode" : "Schottky effect at the left electrode"),
        Model(grp::Carrier, 47 + j,
              {"0 Constant", "1 Free particles, Maxwell distribution", "2 Elementary Richardson equation",
               "3 Richardson equation with an additional factor"}),
        Field(grp::Carrier, 48 + j, "A/cm^2", kFromZero),
        Field(grp::Carrier, 49 + j, "1/cm^3", kFromZero),
        Field(grp::Carrier, 50 + j, "* m0", kAboveZero),
        Field(grp::Carrier, 51 + j, "", kFromZero),
    };
}

// The name, the short name (a format of the set's number) and, for a
// process, its carriers or trap: the first slots of a group's sets.
std::vector<ShownParameter> Heading(int group, int slots)
{
    // The slots are counted from 0, so 2 gives the name and short name, and 3 adds the carriers or
    // trap of a process. These rows take their labels from the parameter tables.
    std::vector<ShownParameter> rows;
    for (int slot = 0; slot < slots; ++slot)
        rows.push_back(Reference(group, slot));
    return rows;
}

// Lets a page put rows made by a function, such as Heading or SystemRange, next to rows written
// out in a list.
std::vector<ShownParameter> Joined(std::vector<ShownParameter> rows, std::vector<ShownParameter> more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// A trap group (4 bulk, 8 interface) with its captures and releases.
std::vector<PageSection> TrapSections(bool bulk)
{
    // The captures are read from the group right after the traps and the releases from the one
    // after that, so the three group numbers must stay consecutive: 4, 5 and 6 for bulk traps, 8,
    // 9 and 10 for interface traps.
    const int traps = bulk ? grp::BulkTrap : grp::InterfaceTrap;
    std::vector<ShownParameter> trapRows = Heading(traps, 2);
    if (!bulk)
        trapRows.push_back(
            Choice(traps, 2,
                   {"-1 the left edge of the layer", "0 both edges", "1 the right edge",
                    "n <= -2 trap n - 2 of the layer on the left", "n >= 2 trap n - 2 of the layer on the right"},
                   "Position of the traps"));
    // Both kinds keep the model in slot 3 and the amount in slot 4, but bulk traps are counted per
    // volume and interface traps per area, hence the two units.
    trapRows.push_back(Model(traps, 3, {"0 Constant"}));
    trapRows.push_back(Field(traps, 4, bulk ? "1/cm^3" : "1/cm^2", kFromZero));
    std::vector<PageSection> sections = {
        {bulk ? "Bulk traps (one set per kind of trap)" : "Interface traps (one set per kind of trap)", trapRows},
        {"Capture of free carriers (one set per process)",
         Joined(Heading(traps + 1, 3),
                {Field(traps + 1, 3, "e", kCharge), Model(traps + 1, 4, {"0 Constant", "1 Known capture coefficient"}),
                 Field(traps + 1, 5, "cm^2", kFromZero), Field(traps + 1, 6, "cm^3/s", kFromZero)})},
        {"Release of free carriers (one set per process)",
         Joined(Heading(traps + 2, 3),
                {Field(traps + 2, 3, "e", kCharge),
                 Model(traps + 2, 4, {"0 Constant", "1 Shockley-Read-Hall model", "2 SRH with modified state density"}),
                 Field(traps + 2, 5, "1/s", kFromZero), Field(traps + 2, 6, "eV", kFromZero),
                 Field(traps + 2, 7, "eV", kFromZero), Field(traps + 2, 8, "1/cm^3", kFromZero)})},
    };
    // Regions have a group of their own and are listed for bulk traps alone. The section is added
    // last, so it follows the releases on the page.
    if (bulk)
        sections.push_back(
            {"Regions of bulk traps (one set per region)",
             {Reference(grp::Region, 1, "Bulk traps of the region"), Field(grp::Region, 2, "um", kFromZero),
              Field(grp::Region, 3, "um", kFromZero), Field(grp::Region, 4, "1/cm^3", kFromZero),
              Field(grp::Region, 5, "um", kFromZero), Field(grp::Region, 6, "um", kFromZero)}});
    return sections;
}

// The initial charge of one kind of trap. Slots 15 to 20 mean the same in both trap groups; what
// differs is the unit of the amount and the labels. Where a label is null, the bulk row shows the
// description from the parameter tables, while the interface row is always given its own text.
std::vector<ShownParameter> InitialTrapRows(bool bulk)
{
    const int traps = bulk ? grp::BulkTrap : grp::InterfaceTrap;
    return {
        Choice(traps, 15,
               {"0 all traps have one charge", "1 either of two charges, the first one specified",
                "2 either of two charges, the second one specified"},
               "Initial trap charge"),
        Field(traps, 16, "e", kCharge, bulk ? nullptr : "Initial charge of all traps"),
        Field(traps, 17, "e", kCharge, bulk ? nullptr : "First charge of the traps"),
        Field(traps, 18, "e", kCharge, bulk ? nullptr : "Second charge of the traps"),
        Choice(traps, 19, {"0 Constant", "1 Fraction of all traps (0 to 1)", "2 from the charge density"},
               bulk ? "Concentration of traps with specified charge: model"
                    : "Surface density of traps with specified charge: model"),
        Field(traps, 20, bulk ? "1/cm^3" : "1/cm^2", kFromZero),
    };
}

// MakePages copies this vector into its rows, so the pages must not be asked for before this
// file's constants are initialised.
const std::vector<const char*> kOnOff = {"0 off", "1 on"};

// Builds the pages in a fixed order. A page is its id, its title and its sections; a section is a
// caption and its rows. The id is what a placeholder in the manual names, so changing one here
// makes the manual's placeholder unknown. Rows print in the order listed, so moving one changes
// the table and nothing else.
std::vector<ParameterPage> MakePages()
{
    using drift::group::Carrier;
    std::vector<ParameterPage> pages;
    // Parameters 8 and 9 of a layer's record; the record's parameters 10 to 13 appear on the
    // algorithm page instead.
    pages.push_back({"layer",
                     "Layer thickness and other parameters",
                     {{"The layer chosen in the layer selector", {Layer(8), Layer(9)}}}});
    // One section for the carriers and one for each kind of process among them. A Model row stands
    // before the fields that its choices use, so that a reader meets the choice first.
    pages.push_back(
        {"carriers",
         "Free carrier parameters",
         {{"Free charge carriers (one set per kind of carrier)",
           Joined(Heading(Carrier, 2),
                  {Field(Carrier, 2, "e", kCharge), Field(Carrier, 81, "m0", kAboveZero),
                   Model(Carrier, 3,
                         {"0 Constant", "1 Poole-Frenkel mobility model", "2 Si electron bipolar mobility model",
                          "3 Si hole bipolar mobility model"}),
                   Field(Carrier, 4, "cm^2/V/s", kFromZero), Field(Carrier, 5, "cm^2/V/s", kFromZero),
                   Field(Carrier, 6, "(cm/V)^(1/2)", kFromZero),
                   Model(Carrier, 14, {"0 Constant", "1 Einstein relation"}), Field(Carrier, 15, "cm^2/s", kFromZero),
                   Model(Carrier, 25, {"0 Constant", "1 Free particle appr. (spin factor = 1)"}),
                   Field(Carrier, 26, "1/cm^3", kFromZero)})},
          {"Carrier transmutation (one set per process)",
           Joined(Heading(grp::Transformation, 3),
                  {Model(grp::Transformation, 3, {"0 Constant"}), Field(grp::Transformation, 4, "1/s", kFromZero)})},
          {"Bipolar generation (one set per process)",
           Joined(Heading(grp::Generation, 3),
                  {Model(grp::Generation, 3, {"0 Constant", "1 Impact ionization"}),
                   Field(grp::Generation, 4, "1/cm^3/s", kFromZero), Field(grp::Generation, 5, "V/cm", kFromZero),
                   Field(grp::Generation, 6, "V/cm", kAboveZero), Field(grp::Generation, 7, "V/cm", kFromZero),
                   Field(grp::Generation, 8, "1/cm", kFromZero)})},
          {"Bipolar recombination (one set per process)",
           Joined(Heading(grp::Recombination, 3),
                  {Model(grp::Recombination, 3,
                         {"0 Constant", "1 Langevin recombination model", "2 Known recombination coefficient",
                          "3 Shockley-Read-Hall recombination"}),
                   Field(grp::Recombination, 4, "cm^2", kFromZero), Field(grp::Recombination, 5, "cm^3/s", kFromZero),
                   Reference(grp::Recombination, 6), Choice(grp::Recombination, 7, kOnOff)})}}});
    // Both sections come from the same function and differ only in the side, which keeps their
    // rows in step.
    pages.push_back({"transmission",
                     "Interface transmission",
                     {{"The left edge of a layer (or the left end of the system), per carrier", CarrierEdge(false)},
                      {"The right edge of a layer (or the right end of the system), per carrier", CarrierEdge(true)}}});
    pages.push_back({"bulk-traps", "Bulk trap parameters", TrapSections(true)});
    pages.push_back({"interface-traps", "Interface trap parameters", TrapSections(false)});
    // These slots belong to the same sets as the carrier and trap pages show, but they describe
    // the starting state and are left out there. Slot 80 names the bulk traps that choice 1 of
    // slot 94 refers to.
    pages.push_back({"initial",
                     "Initial carrier distribution",
                     {{"Free charge carriers",
                       {Choice(Carrier, 94,
                               {"0 Constant", "1 factor times the concentration of the reference traps",
                                "2 from the charge density"},
                               "Initial carrier concentration: model"),
                        Field(Carrier, 95, "1/cm^3", kFromZero), Reference(Carrier, 80, "Reference bulk traps")}},
                      {"Bulk traps", InitialTrapRows(true)},
                      {"Interface traps", InitialTrapRows(false)}}});
    // The rows keep the order of the page, not of the indices: 3 stands before 2, and 91 among the
    // time steps. Some labels are written so that the choices complete the sentence, as in
    // "Interval between two leftmost nodes is" with "0 minimum". The section on nodes takes its
    // rows from the layer's record, the others from record 0.
    pages.push_back(
        {"algorithm",
         "Simulation algorithm parameters",
         {{"Time steps",
           {System(0), System(1), System(3), System(2), System(4), System(91),
            System(9,
                   "The maximum relative change of concentrations at each node is measured against the carriers or "
                   "traps whose charge density there",
                   {"-1 is greatest", "1 varies fastest"}),
            System(14)}},
          {"Smoothing and stationary states",
           {System(12, "Smooth carrier concentrations every ... time steps (0: no smoothing)"),
            System(56, "Concentration smoothing method", {"0 three-point", "3 five-point"}),
            System(5, "Smooth time dependences of concentration rates", kOnOff),
            System(6, "Stop simulation upon reaching stationary state", kOnOff), System(7),
            System(8,
                   "Calculate a sequence of stationary states corresponding to several constant values of external "
                   "voltage and/or illumination intensity",
                   kOnOff),
            System(10), System(11)}},
          {"Nodes of the layer chosen in the page's layer selector",
           {Layer(10), Layer(11), Layer(12, "Interval between two leftmost nodes is", {"0 minimum", "1 maximum"}),
            Layer(13, "Interval between two rightmost nodes is", {"0 minimum", "1 maximum"})}},
          {"Multithreading",
           {System(15, "Number of simulation threads (negative: the number is optimised, from its magnitude on)")}}}});
    // All rows come from record 0, so their units and ranges are looked up. The last section
    // writes out parameter 28 for its choices and adds 29 to 38 with their own descriptions.
    pages.push_back(
        {"external",
         "External parameters",
         {{"Temperature and electrodes",
           {System(16),
            System(17, "Electrodes", {"0 one, at the left edge", "1 one, at the right edge", "2 two electrodes"}),
            System(18), System(19), System(20), System(21),
            System(22, "Electrode whose potential is varied", {"0 left", "1 right"}),
            System(23, "The external voltage source starts at", {"0 U2", "1 the varied electrode's potential"}),
            System(24)}},
          {"External circuit", {System(25), System(26), System(27)}},
          {"Time dependence of the voltage source",
           Joined({System(28, nullptr,
                          {"0 Constant voltage", "1 Periodic square pulse sequence", "2 Linear variation",
                           "3 Sine function"})},
                  SystemRange(29, 38))}}});
    // Rows of spectral components have no builder function and are written out member by member.
    // Their unit and bounds come from here, as for the layer sets, and the group number is 0
    // because SpecOf ignores it for this place. Slot 3 is an absorption slot, whose key RowOf
    // replaces.
    pages.push_back(
        {"photogeneration",
         "Photogeneration parameters",
         {{"Spectral components of the light (one set per component)",
           {{Place::Spectral, 0, 0},
            {Place::Spectral, 0, 1, nullptr, "", &kAboveZero},
            {Place::Spectral, 0, 3, nullptr, "1/cm", &kFromZero}}},
          {"Photogeneration (one set per process)",
           Joined(Heading(grp::Photogeneration, 4),
                  {Model(grp::Photogeneration, 4, {"0 one quantum yield", "1 a quantum yield per spectral component"}),
                   Field(grp::Photogeneration, 5, "", kFromZero), Reference(grp::Photogeneration, 6)})},
          {"Illumination",
           Joined({System(60, "Exposed edge of the system", {"0 right (greatest x)", "1 left (least x)"}), System(59),
                   System(61, nullptr,
                          {"0 Constant illumination intensity", "1 Periodic square pulse sequence",
                           "2 Periodic sequence of short pulses", "3 Linear variation"})},
                  SystemRange(62, 71))}}});
    // An ordinary page for the lookup: its tables appear only where a placeholder names "unpaged".
    // The set slots are entered as references, so their unit and range cells print as "-".
    pages.push_back(
        {"unpaged",
         "Parameters no page shows",
         {{"Smoothing that the algorithm page leaves as it is",
           {System(13, "Smooth the conduction current every ... time steps"),
            System(88, nullptr,
                   {"0 three-point", "1 forward exponential", "2 backward exponential", "3 three-point (older)"}),
            System(89), System(90), System(57), System(58)}},
          {"Parameters of sets that no model of the pages uses",
           {Reference(Carrier, 27), Reference(Carrier, 28), Reference(grp::Transformation, 5),
            Reference(grp::Transformation, 6), Reference(grp::BulkCapture, 7), Reference(grp::InterfaceTrap, 5),
            Reference(grp::InterfaceTrap, 6), Reference(grp::InterfaceCapture, 7)}}}});
    return pages;
}

// Finds the entry whose inclusive index range holds the index; with overlapping ranges the first
// one wins. The table is passed by value and the result points at one of its elements, so Specs
// must be a view of lasting storage. A container that owns its elements would leave the pointer
// dangling.
template <typename Specs> const drift::ParameterSpec* Find(Specs specs, int index)
{
    for (const drift::ParameterSpec& spec : specs)
        if (index >= spec.first && index <= spec.last)
            return &spec;
    return nullptr;
}

// The table entry behind a row, chosen by where the parameter is stored, or null when no entry
// covers its index. For layer sets the group number is used directly as the index into the list of
// groups, without a range check.
const drift::ParameterSpec* SpecOf(const ShownParameter& p)
{
    switch (p.place) {
    case Place::System: return Find(drift::SystemPlainParameters(), p.index);
    case Place::Layer: return Find(drift::LayerPlainParameters(), p.index);
    case Place::LayerSet: return Find(drift::LayerGroups()[p.group].slots, p.index);
    case Place::Spectral: return Find(drift::SpectralComponentSlots(), p.index);
    }
    // Reached only when the place matches none of the cases.
    return nullptr;
}

// A nonzero id selects a string of the model's resources; with id 0 the text written in the table
// is used.
std::string Text(const drift::TextRef& text)
{
    return text.id != 0 ? drift::LoadModelString(nullptr, text.id) : std::string(text.literal);
}

// "%g" keeps six significant digits and drops trailing zeros: 0.5 prints as "0.5" and 1234567 as
// "1.23457e+06".
std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Interval notation: a round bracket excludes the bound, a square one includes it. The bounds' own
// texts are printed instead of their numbers, so 1e150 does not become "1e+150".
std::string RangeText(const NumberBounds& bounds)
{
    return (bounds.lowerStrict ? "(" : "[") + bounds.lowerText + ", " + bounds.upperText +
        (bounds.upperStrict ? ")" : "]");
}

// Plain parameters take the bounds the editor checks, so the manual cannot differ from the program
// there; sets and spectral slots take those given in the row. Null means that no range is shown.
const NumberBounds* BoundsOf(const ShownParameter& p)
{
    if (p.place == Place::System || p.place == Place::Layer)
        return editor::ParameterBoundsOf(p.place == Place::Layer, p.index);
    return p.bounds;
}

// Joins the texts with semicolons, as in "0 off; 1 on"; an empty list gives an empty text.
std::string ChoicesText(const std::vector<const char*>& choices)
{
    std::string text;
    for (const char* choice : choices)
        text += (text.empty() ? "" : "; ") + std::string(choice);
    return text;
}

// A cell as Markdown shows it: the characters that would mark up the text
// or end the cell are escaped.
std::string Cell(const std::string& text)
{
    // The unit "* m0" becomes "\* m0" and the range "[0, 10]" becomes "\[0, 10\]". A bare '|'
    // would start another column. Empty text becomes "-", so that a cell is never blank.
    static const std::string kMarkup = "\\`*_[]|";
    std::string cell;
    for (char c : text) {
        if (kMarkup.find(c) != std::string::npos)
            cell += '\\';
        cell += c;
    }
    return cell.empty() ? "-" : cell;
}

// A key in code quotes, as the program's names are written.
std::string KeyCell(const std::string& key)
{
    // The key does not go through Cell, because inside code quotes the backslashes would be shown.
    return key.empty() ? "-" : "`" + key + "`";
}

// The cells of a parameter's row: the description (or the page's label),
// the key, the unit, the default and the range or the choices.
struct ParameterRow {
    std::string label;
    std::string key;
    std::string unit;
    // Empty for counted bytes, which have no default to print.
    std::string defaultValue;
    // Choices take the place of the bounds when a row has both.
    std::string range;
};

// Fills a row in steps that depend on their order: the table entry gives label, key and default,
// then the page's own data corrects them, and the unit is looked up last with the final key. A
// parameter without a table entry still gets its row, with whatever the page supplies and "-"
// elsewhere.
ParameterRow RowOf(const ShownParameter& p)
{
    ParameterRow row;
    const drift::ParameterSpec* spec = SpecOf(p);
    if (spec) {
        row.label = spec->description ? drift::LoadModelString(nullptr, spec->description) : std::string();
        row.key = Text(spec->key);
        // A negative type marks a parameter not in use; its default is still shown according to
        // the kind.
        const int type = spec->type < 0 ? -spec->type : spec->type;
        row.defaultValue = type == PARM_TEXT ? Text(spec->text) : type == PARM_BYTES ? "" : Number(spec->number);
    }
    // The absorption slots are keyed by the layer: "abs" with one layer.
    if (p.place == Place::Spectral && p.index >= 2)
        row.key = "abs";
    // Trailing blanks go before the suffix is added, so that "Mobility " becomes "Mobility:
    // model".
    while (!row.label.empty() && row.label.back() == ' ')
        row.label.pop_back();
    if (p.model)
        row.label += ": model";
    // The page's label replaces the whole text, including a ": model" added just before.
    if (p.label)
        row.label = p.label;
    // For plain parameters the unit is found by key, so this must follow the lines that set the
    // key.
    row.unit = p.place == Place::System || p.place == Place::Layer
        ? std::string(benchdriver::ParameterUnit(p.place == Place::Layer, row.key))
        : std::string(p.unit);
    if (!p.choices.empty())
        row.range = ChoicesText(p.choices);
    else if (const NumberBounds* bounds = BoundsOf(p))
        row.range = RangeText(*bounds);
    return row;
}

// The Markdown tables of a page, one per section under its caption.
std::string PageTables(const ParameterPage& page)
{
    // The tables of one page as a single text that ends with a line end, or an empty text for a
    // page without sections.
    std::string text;
    for (const PageSection& section : page.sections) {
        // The blank line ends the table before it; without it the next caption would be read as
        // another row.
        if (!text.empty())
            text += "\n";
        text += "**" + std::string(section.caption) + "**\n\n";
        // The five columns here must match the five cells written for each row below.
        text += "| Parameter | Key | Unit | Default | Range or choices |\n|---|---|---|---|---|\n";
        for (const ShownParameter& parameter : section.parameters) {
            const ParameterRow row = RowOf(parameter);
            // Label, unit, default and range are escaped one by one, so the '|' between them stay
            // the only column marks.
            text += "| " + Cell(row.label) + " | " + KeyCell(row.key) + " | " + Cell(row.unit) + " | " +
                Cell(row.defaultValue) + " | " + Cell(row.range) + " |\n";
        }
    }
    return text;
}

} // namespace

// The pages are built at the first call and kept until the program ends, so references and
// pointers into the list stay valid.
const std::vector<ParameterPage>& ParameterPages()
{
    static const std::vector<ParameterPage> pages = MakePages();
    return pages;
}

// Replaces each line that is a "parameters" placeholder with the tables of the page it names. The
// same page may be named more than once and is then written each time.
ExpandedText ExpandParameterTables(const std::string& source)
{
    ExpandedText expanded;
    for (const std::string_view line : LinesOf(source)) {
        const std::optional<std::string> id = PlaceholderOf(line, "parameters");
        if (!id) {
            // Other lines pass through unchanged, with their own line ends.
            expanded.text += line;
            continue;
        }
        // The loop runs to the end of the list, so if two pages shared an id the later one would
        // be used.
        const ParameterPage* page = nullptr;
        for (const ParameterPage& candidate : ParameterPages())
            if (*id == candidate.id)
                page = &candidate;
        if (!page) {
            // Only the first unknown id is kept for the caller. The placeholder's line is dropped
            // from the text, and the rest of the source is still expanded.
            if (expanded.unknown.empty())
                expanded.unknown = *id;
            continue;
        }
        // The placeholder's line end goes with it; the tables bring their own, so the next line of
        // the source starts on a new line.
        expanded.text += PageTables(*page);
    }
    return expanded;
}

} // namespace modelmanual
