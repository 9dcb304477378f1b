#pragma once
// What the next child window made through a document template is to show.
// Whoever asks a template for a new document fills the fields its kind
// reads just before; the new document reads them while it is built. They are
// not cleared afterwards.
#include <cstdint>

struct NewWindowRequest {
    // Graph windows: 1 a graph of time functions f(t), 0 a graph of
    // coordinate functions f(x,t=const).
    int32_t graphKind = 1;
    // -1 for a window made by a command. While a project is loaded: for a
    // graph window the index of its record in WindowState::graphRecords(),
    // for a program window the number of its saved program-window record.
    int32_t order = -1;
    // Program windows: the subroutine shown, -1 a formula of a graph, -2 a
    // new subroutine; for a formula its graph window's number and the
    // formula's number in that graph (-1 none).
    int32_t subroutine = -1;
    int32_t graph = -1;
    int32_t formula = -1;
    // Array windows: the user array shown.
    int32_t array = -1;
};
