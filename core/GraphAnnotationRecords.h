#pragma once
// The stored forms of a graph's annotations (text labels, straight and
// free-form lines, the legend) and of its data table window's state, as the
// graph record, the project file and the clipboard carry them. Positions
// are anchored per axis: a reference type, an offset in pixels and a data
// value.
#include <array>
#include <cstdint>

#include "core/FixedText.h"
#include "core/ViewRecords.h"

// Where an annotation stands, per axis: what its position refers to (a
// reference type), a data value and an offset in pixels. The records that
// carry it store these fields in this order.
struct AnnotationAnchor {
    int32_t xReferenceType = 0;
    int32_t yReferenceType = 0;
    double xValue = 0.0;
    double yValue = 0.0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;

    bool operator==(const AnnotationAnchor&) const = default;

    template <typename Fields, typename Self> static void VisitAnchorFields(Fields& f, Self& r)
    {
        f(r.xReferenceType);
        f(r.yReferenceType);
        f(r.xValue);
        f(r.yValue);
        f(r.xOffset);
        f(r.yOffset);
    }
};

// LABELRECORD: one text label; its text (lines joined by CR LF) is stored
// beside it, textLength bytes long.
struct LABELRECORD : AnnotationAnchor {
    static constexpr size_t kImageSize = 288;

    int32_t x = 0;
    int32_t y = 0;
    int32_t textLength = 0;
    int32_t visible = 0;
    FixedText<184> faceName = {};
    int32_t xReferencePixel = 0; // written, not read back
    int32_t yReferencePixel = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t fontSize = 0; // points
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t underline = 0;
    int32_t textColor = 0; // palette index
    int32_t horizontalMargin = 0;
    int32_t verticalMargin = 0;
    int32_t textLimit = 0;
    int32_t direction = 0;
    int32_t border = 0;
    // stored next: the anchor (AnnotationAnchor)

    bool operator==(const LABELRECORD&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        for (auto* v : {&r.x, &r.y, &r.textLength, &r.visible})
            f(*v);
        f(r.faceName);
        for (auto* v : {&r.xReferencePixel, &r.yReferencePixel, &r.width, &r.height, &r.fontSize, &r.bold, &r.italic,
                        &r.underline, &r.textColor, &r.horizontalMargin, &r.verticalMargin, &r.textLimit, &r.direction,
                        &r.border})
            f(*v);
        VisitAnchorFields(f, r);
    }
};

// A vertical or horizontal line of a graph, the current-time marker among them.
struct StraightLineRecord {
    static constexpr size_t kImageSize = 32;

    double x = 0.0;
    double y = 0.0;
    int32_t kind = 0;
    int32_t style = 0;
    int32_t width = 0;
    int32_t color = 0;

    bool operator==(const StraightLineRecord&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.x);
        f(r.y);
        f(r.kind);
        f(r.style);
        f(r.width);
        f(r.color);
    }
};

// LINERECORD: one free-form line; it is followed by segments + 1 vertices and
// the outline points, (x, y) pairs of int32.
struct LINERECORD : AnnotationAnchor {
    static constexpr size_t kImageSize = 96;

    int32_t x = 0;
    int32_t y = 0;
    int32_t segments = 0;
    int32_t outlinePoints = 0;
    int32_t boxMinX = 0;
    int32_t boxMaxX = 0;
    int32_t boxMinY = 0;
    int32_t boxMaxY = 0;
    // stored next: the anchor (AnnotationAnchor)
    int32_t width = 0;
    int32_t height = 0;
    int32_t visible = 0;
    int32_t kind = 0;
    int32_t penStyle = 0; // style indices
    int32_t penWidth = 0;
    int32_t color = 0;
    std::array<uint8_t, 4> padding = {};

    bool operator==(const LINERECORD&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        for (auto* v : {&r.x, &r.y, &r.segments, &r.outlinePoints, &r.boxMinX, &r.boxMaxX, &r.boxMinY, &r.boxMaxY})
            f(*v);
        VisitAnchorFields(f, r);
        for (auto* v : {&r.width, &r.height, &r.visible, &r.kind, &r.penStyle, &r.penWidth, &r.color})
            f(*v);
        f(r.padding);
    }
};

// The legend of a graph: position, font and anchors.
struct LegendRecord : AnnotationAnchor {
    static constexpr size_t kImageSize = 264;

    int32_t x = 0;
    int32_t y = 0;
    FixedText<200> faceName = {};
    int32_t size = 0;
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t underline = 0;
    int32_t textColor = 0;
    int32_t border = 0;
    // stored next: the anchor (AnnotationAnchor)

    bool operator==(const LegendRecord&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.x);
        f(r.y);
        f(r.faceName);
        for (auto* v : {&r.size, &r.bold, &r.italic, &r.underline, &r.textColor, &r.border})
            f(*v);
        VisitAnchorFields(f, r);
    }
};

// WKSDATA: the state of a graph's data table window; its order counter is -1
// when the graph has no data table.
struct WKSDATA {
    static constexpr size_t kImageSize = 60;

    int32_t orderCounter = -1;
    int32_t viewState[3] = {};
    WINDOWPLACEMENT placement;

    bool operator==(const WKSDATA&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.orderCounter);
        f(r.viewState);
        f(r.placement);
    }
};
