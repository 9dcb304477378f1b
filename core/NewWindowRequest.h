#pragma once
// What the next child window made through a document template is to show.
// Whoever asks a template for a new document fills the fields its kind
// reads just before; the new document reads them while it is built, and the
// request is cleared once the window is made.
#include <cstdint>

struct PRGVIEWDATA;

struct NewWindowRequest {
    // Program windows: the subroutine shown, -1 a formula of a graph, -2 a
    // new subroutine; for a formula its graph window's number and the
    // formula's number in that graph (-1 none).
    int32_t subroutine = -1;
    int32_t graph = -1;
    int32_t formula = -1;
    // A program window of a loaded project: its saved record, which it takes
    // its view state and placement from; null for a window made by a command.
    const PRGVIEWDATA* record = nullptr;
    // Array windows: the user array shown.
    int32_t array = -1;
};
