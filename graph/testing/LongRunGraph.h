#pragma once
// The time graph of a long run, as the stroke benchmarks and their tests draw
// it: damped waves of many stored times in 0 .. 1 on a plot of a screen's
// size, each curve drawn with at most a given number of points.
#include "graph/CurveFormat.h"
#include "graph/GraphViewState.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <cmath>
#include <cstdint>
#include <vector>

struct LongRunGraph {
    // `curves` waves of `points` stored times on a `width` x `height` client;
    // with `wobble`, the times go back and forth by that much around their
    // even rise, as often as the points allow.
    LongRunGraph(int curves, int points, int32_t maxPoints, int width = 1600, int height = 1000, double wobble = 0)
    {
        data.times.resize(static_cast<size_t>(points));
        for (int i = 0; i < points; ++i) {
            const double t = static_cast<double>(i) / (points - 1);
            data.times[static_cast<size_t>(i)] = t + wobble * std::sin(3000 * t);
        }
        data.timeFunctions.assign(static_cast<size_t>(curves), std::vector<double>(static_cast<size_t>(points)));
        for (int c = 0; c < curves; ++c)
            for (int i = 0; i < points; ++i) {
                const double t = static_cast<double>(i) / (points - 1);
                data.timeFunctions[static_cast<size_t>(c)][static_cast<size_t>(i)] =
                    std::exp(-t) * std::sin(40 * t + c) + 0.05 * c;
            }
        s.m_isTimeGraph = 1;
        s.m_xMin = 0;
        s.m_xMax = 1;
        s.m_yMin = -1.2;
        s.m_yMax = 2.2;
        s.m_yAxis.multiplier = 1;
        s.m_pixelClamp = PixelClampForScreen(width, height);
        s.UpdatePlotLayout(width, height, true);
        std::vector<int32_t> shown;
        for (int c = 0; c < curves; ++c)
            shown.push_back(c);
        testcurves::ShowModelFunctions(s.m_curves, shown);
        for (int c = 0; c < curves; ++c) {
            s.m_curves.modelFunction(c).format.maxPoints = maxPoints;
            s.m_curves.modelFunction(c).format.color = c % kPaletteColorCount;
        }
        s.m_modelMaxPoints = -1; // each curve its own
    }

    FakeModelData data;
    GraphViewState s;
};
