#pragma once
// A graph window's annotations and tools over a plain view, for the tests of
// the collaborators that work with them.
#include "core/AppSettings.h"
#include "frame/GraphRegistry.h"
#include "graph/GraphLines.h"
#include "graph/GraphTableLink.h"
#include "graph/Stroke.h"
#include "graph/testing/FakeModelData.h"
#include "graph/ui/GraphAnnotations.h"
#include "graph/ui/GraphTools.h"

#include <QWidget>

#include <string>
#include <vector>

// One graph window's annotations over a 400 x 300 view whose normal layout
// saved a 300 x 200 client area; its tools are made after the annotations,
// whose group and vertices they take, as the window makes them.
struct AnnotatedGraph {
    QWidget view;
    GraphViewState state;
    FakeModelData modelData;
    AppSettings settings;
    GraphTableLink table{state};
    frame::FormatTables tables;
    StrokeList strokes;
    bool frameIsNormal = true;
    PointDialogPort* pointDialog = nullptr;
    GraphAnnotations annotations{Window()};
    GraphTools tools{{view, state, nullptr, {}, annotations.selection().group(), annotations.lines().vertices()}};

    AnnotatedGraph()
    {
        view.resize(400, 300);
        state.m_normalClientRect = {0, 0, 300, 200};
    }

    GraphAnnotations::Window Window()
    {
        return {view,
                state,
                modelData,
                settings,
                table,
                tools,
                [this]() -> const frame::FormatTables& { return tables; },
                [this] { return frameIsNormal; },
                [this] { return pointDialog; },
                nullptr,
                [] {},
                [] {},
                [] { return false; },
                [](int, bool) {},
                [] { return frame::CCommandRoute(); },
                [] { return std::string("%g"); },
                [](double) {},
                [] { return frame::TimeMarkerFormat(); },
                [](const frame::TimeMarkerFormat&) {},
                [this]() -> const StrokeList& { return strokes; },
                [] { return std::vector<std::string>(); },
                [] { return std::string("x"); },
                [] {},
                [] { return std::vector<GraphAnnotations*>(); },
                [this](int32_t) { return &annotations; }};
    }

    // A free-form line from `at` 40 pixels right and 30 down.
    int32_t AddLine(PixelPoint at)
    {
        const PixelPoint vertices[] = {at, {at.x + 40, at.y + 30}};
        return lines::AddFreeLine(state, vertices, lines::kNewFreeLinePen, 1, annotations.lines().Geometry());
    }
    const LINERECORD& Line(int32_t index) const
    {
        return state.m_freeLineRecords.at(static_cast<size_t>(index)).record;
    }
    PixelPoint LineCorner(int32_t index) const { return {Line(index).x, Line(index).y}; }
};
