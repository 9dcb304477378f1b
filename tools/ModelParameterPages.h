#pragma once
// The bundled model's parameters as the pages of its parameter editor show
// them, for the model's manual: which parameters each page edits, in page
// order, with the unit beside a set's field, the bounds the page checks for
// it and the entries of a selector. What a parameter is (its key, type,
// default and description) is not kept here: the tables take it from the
// model's own parameter definitions, the units of the records' own
// parameters from the units table of the simulate driver and their bounds
// from the editor's checks.
#include <span>
#include <string>
#include <vector>

#include "editor/ParameterFields.h"

namespace modelmanual {

enum class Place {
    System,   // a parameter of record 0
    Layer,    // a parameter of a layer record itself
    LayerSet, // a slot of the sets of a layer's group
    Spectral, // a slot of a spectral component (record 0's sets)
};

struct ShownParameter {
    Place place;
    int group; // LayerSet: the group; otherwise 0
    int index; // System, Layer: the parameter; LayerSet, Spectral: the slot
    // The page's own text, for a parameter the model gives no description.
    const char* label = nullptr;
    // LayerSet and Spectral: the unit beside the field, and the bounds the
    // page checks (none for a selector or a reference).
    const char* unit = "";
    const editor::NumberBounds* bounds = nullptr;
    // The entries of a selector, each with its value.
    std::vector<const char*> choices = {};
    // A function model: its row is labelled "<description>: model".
    bool model = false;
};

// One part of a page: a group of its fields under a caption.
struct PageSection {
    const char* caption;
    std::vector<ShownParameter> parameters;
};

struct ParameterPage {
    const char* id; // the name a placeholder of the manual uses
    const char* caption;
    std::vector<PageSection> sections;
};

// The nine pages in the editor's order, then "unpaged": the model's
// parameters that no page shows.
const std::vector<ParameterPage>& ParameterPages();

// `source` with every line "[[parameters: ID]]" replaced by the tables of
// page ID. `unknown` names the first placeholder that names no page.
struct ExpandedText {
    std::string text;
    std::string unknown;
};
ExpandedText ExpandParameterTables(const std::string& source);

} // namespace modelmanual
