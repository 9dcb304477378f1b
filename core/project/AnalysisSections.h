#pragma once
// The sections after the graph entries, but the model data: fitting, time
// limits, precision of the f(x,t) data, the plug-in's state block, the
// information window and the closing block; described once in file order
// for the reader and the writer (ProjectArchive.h). Internal to the project
// file code.
#include <algorithm>

#include "core/project/ProjectArchive.h"
#include "interface/PluginInterface.h"

namespace project_layout {

// The most parameters a fit varies: every parameter of the model's records
// and the global ones.
inline constexpr int32_t kMaxFitParameters = (kModelRecordCount + 1) * kMaxParameters;

// The local-parameter count of formula `formula` of the graph numbered
// `graph`; -1 when there is no such formula.
inline int32_t FormulaLocalCount(const std::vector<GRAPHRECORD>& graphs, int32_t graph, int32_t formula)
{
    const auto it =
        std::find_if(graphs.begin(), graphs.end(), [graph](const GRAPHRECORD& g) { return g.windowNumber == graph; });
    if (it == graphs.end() || formula < 0 || static_cast<size_t>(formula) >= it->formulas.size())
        return -1;
    return it->formulas[static_cast<size_t>(formula)].eqData.localCount;
}

template <typename Ar> void VisitFittedFunction(Ar& ar, FittedFunctionEntry& f, const std::vector<GRAPHRECORD>& graphs)
{
    ar.Int32(f.graph);
    ar.Int32(f.formula);
    if (f.formula >= 0) {
        const int32_t locals = FormulaLocalCount(graphs, f.graph, f.formula);
        if (!ar.Check(locals >= 0 && locals <= formula::kMaxLocalParameters))
            return;
        if constexpr (Ar::kReading)
            f.locals.resize(static_cast<size_t>(locals));
        if (!ar.Check(f.locals.size() == static_cast<size_t>(locals)))
            return;
        for (PARMFITDATA& local : f.locals)
            ar.Block(local);
    }
    int32_t count = static_cast<int32_t>(f.datasets.size());
    ar.Int32(count);
    if (ar.Holds(ProjectItem::SecondDatasetCount))
        ar.Int32(f.secondDatasetCount);
    else if constexpr (Ar::kReading)
        f.secondDatasetCount = count;
    if (!ar.Count(count, INT32_MAX, DATASETFITDATA::kImageSize))
        return;
    if constexpr (Ar::kReading)
        f.datasets.resize(static_cast<size_t>(count));
    for (DATASETFITDATA& dataset : f.datasets)
        ar.Block(dataset);
}

template <typename Ar> void VisitFitOptions(Ar& ar, FitOptionsSection& o, int32_t& modelParameterCount)
{
    for (int32_t& option : o.options)
        ar.Int32(option);
    ar.Int32(o.resultFlag);
    ar.Int32(modelParameterCount);
    ar.Raw(o.flags);
    for (int32_t& word : o.words)
        ar.Int32(word);
    for (double& value : o.values)
        ar.Double(value);
}

// M5: the summary and its tables, whose size follows from the number of
// fitted parameters the summary holds.
template <typename Ar> void VisitFitResult(Ar& ar, FitResultSection& r)
{
    ar.Image(r.summary);
    const int32_t p = r.ParameterCount();
    if (ar.Check(p >= 0 && p <= kMaxFitParameters))
        ar.Bytes(r.tables, FitResultSection::TableBytes(p));
}

// M1 to M5.
template <typename Ar> void VisitFitting(Ar& ar, ProjectImage& image)
{
    FittingSections& fit = image.fitting;
    if constexpr (Ar::kReading)
        fit.globalParameters.resize(image.globalParameters.size());
    if (!ar.Check(fit.globalParameters.size() == image.globalParameters.size()))
        return;
    for (PARMFITDATA& record : fit.globalParameters)
        ar.Block(record);
    if (ar.Holds(ProjectItem::FittedFunctions))
        VisitList(ar, fit.functions, INT32_MAX, 4 * 4,
                  [&](FittedFunctionEntry& f, int32_t) { VisitFittedFunction(ar, f, image.graphs); });
    int32_t modelParameters = static_cast<int32_t>(fit.modelParameters.size());
    if (ar.Holds(ProjectItem::FitOptions)) {
        VisitFitOptions(ar, fit.options, modelParameters);
    } else if constexpr (Ar::kReading) {
        fit.options.resultFlag = 0;
        fit.options.words[0] = 0;
        // The apply-to flags keep the program's: those of a reset project.
        fit.options.flags = FitOptions().applyTo;
        constexpr double kDefaults[] = {-1.0, -1.0, 0.001, 1e-9, 1e-7, 0.0, 1e-11, 0.0, 1e-6};
        std::copy(std::begin(kDefaults), std::end(kDefaults), fit.options.values.begin() + 1);
        modelParameters = 0;
    }
    constexpr uint64_t kModelParameterBytes = PARMFITDATA::kImageSize + 8;
    if (!ar.Count(modelParameters, kMaxFitParameters, kModelParameterBytes))
        return;
    if constexpr (Ar::kReading)
        fit.modelParameters.resize(static_cast<size_t>(modelParameters));
    for (FittedModelParameter& p : fit.modelParameters) {
        ar.Block(p.record);
        ar.Int32(p.words[0]);
        ar.Int32(p.words[1]);
    }
    if (fit.options.resultFlag >= 1)
        VisitFitResult(ar, fit.result);
}

// M6: older files hold no increments and may hold the display limits as floats.
template <typename Ar> void VisitTimeLimits(Ar& ar, TimeLimitsSection& t)
{
    ar.Double(t.currentTime);
    if (ar.Holds(ProjectItem::TimeIncrements))
        ar.Double(t.timeIncrement);
    ar.Double(t.initialTime);
    ar.Double(t.nextOutputTime);
    if (ar.Holds(ProjectItem::TimeIncrements))
        ar.Double(t.outputIncrement);
    ar.Double(t.finalTime);
    ar.Double(t.coord1);
    ar.Double(t.coord2);
    if (ar.Holds(ProjectItem::DoubleDisplayLimits)) {
        ar.Double(t.displayMin);
        ar.Double(t.displayMax);
    } else if constexpr (Ar::kReading) {
        float low = 0.0f, high = 0.0f;
        ar.Float(low);
        ar.Float(high);
        t.displayMin = low;
        t.displayMax = high;
    }
    if (ar.Holds(ProjectItem::TimeLimitWords))
        for (int32_t& option : t.precisionOptions)
            ar.Int32(option);
}

// M7: the flags of every model record with f(x,t) functions; `fxCounts`
// comes from the file's parameter block.
template <typename Ar>
void VisitPrecision(Ar& ar, std::vector<RecordPrecision>& precision, const std::vector<int32_t>& fxCounts)
{
    if constexpr (Ar::kReading) {
        precision.assign(fxCounts.size(), {});
        for (size_t r = 0; r < fxCounts.size(); ++r)
            precision[r].functions.assign(static_cast<size_t>(fxCounts[r]), 0);
    }
    if (!ar.Check(precision.size() == fxCounts.size()))
        return;
    for (size_t r = 0; r < fxCounts.size(); ++r) {
        RecordPrecision& record = precision[r];
        if (!ar.Check(record.functions.size() == static_cast<size_t>(fxCounts[r])))
            return;
        if (fxCounts[r] == 0)
            continue;
        ar.Int32(record.nodes);
        for (int32_t& flag : record.functions)
            ar.Int32(flag);
    }
}

template <typename Ar> void VisitInfoWindow(Ar& ar, InfoWindowSection& w)
{
    if (ar.Holds(ProjectItem::InfoFontSize))
        ar.Int32(w.fontSize);
    if (ar.Holds(ProjectItem::InfoPlacementOption))
        ar.Int32(w.placementOption);
    ar.Int32(w.orderCounter);
    if (w.orderCounter >= 0 && ar.Holds(ProjectItem::InfoSecondWord)) {
        ar.Int32(w.secondWord);
        if constexpr (Ar::kReading)
            if (!ar.Holds(ProjectItem::InfoSecondWordKept))
                w.secondWord = 0;
    }
    if (w.orderCounter >= 0 || ar.Holds(ProjectItem::InfoPlacementWhenClosed))
        ar.Block(w.placement);
    ar.CountedText(w.text);
}

template <typename Ar> void VisitClosing(Ar& ar, ClosingSection& c)
{
    if (ar.Holds(ProjectItem::ClosingTimes)) {
        ar.Double(c.computeTime);
        if constexpr (Ar::kReading)
            if (ar.Holds(ProjectItem::ClosingExtraDouble))
                ar.Skip(8);
        ar.Int32(c.questionsAllowed);
        ar.Int32(c.reserved);
        ar.Raw(c.reservedBytes);
    }
    if (ar.Holds(ProjectItem::TimeLimitOptions))
        for (int32_t& word : c.timeLimitOptions)
            ar.Int32(word);
    else if (ar.Holds(ProjectItem::TimeLimitOptionsFirstWord))
        ar.Int32(c.timeLimitOptions[0]);
}

} // namespace project_layout
