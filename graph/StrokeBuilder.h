#pragma once
// Turns every shown curve of a graph into a stroke of client pixels: model
// f(t) or f(x,t) curves read in place from the store, f(x=const,t) curves,
// formulas and free curves, each skipped down to its largest number of points
// shown. Points are dropped at the start of a curve until it enters the Y
// band of the axis; a run of points that leaves it at the end is shortened
// to one; points that share a pixel column with their neighbours are kept
// only as far as they change the picture. The first and last segments are cut at the window, and points
// beyond the pixel limits break the line where it crosses them, so no
// infinite, undefined or huge coordinate reaches a drawing call. Along the
// way the data extents of the drawn points are measured for Y rescaling, and
// curves are extended with the points a running simulation appended.
#include "frame/FormatTables.h"
#include "graph/CurvePipeline.h"
#include "graph/Stroke.h"

struct StrokeBuildOptions {
    int clientWidth = 0;
    int clientHeight = 0;
    // The times are spaced logarithmically (the time bar's scale).
    bool logTimeScale = false;
    // A rescale's measuring build: every point in the X window counts in the
    // data extents, also a start or end of a curve outside the Y band, so
    // that the new Y limits show all the data.
    bool measuring = false;
    // Of a curve drawn by its line alone with a pen that folds columns
    // (CStroke::DrawnByColumns), consecutive points on one pixel column are
    // kept only as far as they change the picture at the built size; false
    // keeps every point (the picture to compare with).
    bool reduceColumns = true;
    // The curves drawn over the stored times find their pixel columns from
    // one pass over the times; false: each from its own points (the build
    // to compare with).
    bool shareTimeColumns = true;
};

// Builds the strokes of the graph into `strokes` (emptied first), one per
// shown model function, f(x=const,t) curve and shown formula or free curve,
// in drawing order, and sets the stroke numbers of the curves, the data
// extents and the live words. Holds the data lock for the whole build.
void BuildStrokes(CurvePipeline& pipeline, const frame::FormatTables& tables, const StrokeBuildOptions& options,
                  StrokeList& strokes);

// The look of a stroke from a curve format's style indices.
void ApplyCurveFormat(CStroke& stroke, const CURVEFORMAT& format, const frame::FormatTables& tables);

// The point step of a curve of `count` intervals shown with at most
// `maxPoints` points: (count - 1) / maxPoints + 1, at least 1; every point
// for a largest number that is not positive.
int32_t PointStep(int32_t count, int32_t maxPoints);
