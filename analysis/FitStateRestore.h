#pragma once
// The fitting state of a project file made live in the project it was
// opened into: what the sections refer to is checked against the project's
// graphs, global parameters and model before the state is taken over.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/FitRecords.h"
#include "core/project/ProjectImage.h"

struct MODELRECORD;

namespace analysis {

class FitGraphs;

// What the fitting state refers to in the opened project.
struct FitProjectShape {
    struct Graph {
        bool timeGraph = false;
        std::vector<int32_t> formulaLocals; // local-parameter count of each formula
        int32_t freeCurves = 0;
    };
    std::vector<Graph> graphs; // by window number
    size_t globalParameters = 0;
    int32_t timeFunctions = 0;       // the model's f(t) functions
    int32_t coordinateFunctions = 0; // the model's f(x,t) functions
    // Layer and descriptor index of each model parameter a fit may vary.
    std::vector<std::pair<int32_t, int32_t>> modelParameters;
};

// The shape of the project whose graphs `graphs` shows, whose model is
// `model` and that has `globalParameters` global parameters.
FitProjectShape FitProjectShapeOf(FitGraphs& graphs, const MODELRECORD& model, size_t globalParameters);

// The live state the sections describe in the project `shape` describes.
// What names nothing there goes the way the live program drops it when the
// thing goes, and the fit is then reset (ResetFitting with force): a
// function whose graph, formula or model function is missing is removed
// with its datasets, a dataset whose curve is missing is removed, the model
// parameters leave the list when the model offers other ones, and global or
// local records of another count start again from `parameterTemplate`.
FitState RestoreFitState(const FittingSections& sections, const FitProjectShape& shape,
                         const PARMFITDATA& parameterTemplate);

// The fit of a project opened without its model, whose sections name the
// model's parameters and functions that the project cannot offer yet. While
// the fit stays as it was restored without them, the file's sections stand
// for it: they are saved as they are and restored once the model is bound.
class KeptModelFit {
public:
    KeptModelFit(FittingSections sections, FitState restored);

    const FittingSections& sections() const { return m_sections; }
    // Whether `live` is still the fit as restored, but for what binding the
    // model resets of it (ForgetModelParameters).
    bool Unchanged(const FitState& live) const;

private:
    FittingSections m_sections;
    FitState m_restored;
};

} // namespace analysis
