/*
 * Answers the fitting dialogs' questions about graphs from plain structures that a test builds
 * with AddGraph and AddFormula or fills in directly. The curve, dataset and formula queries hand
 * out pointers into those structures rather than copies, so the storage must stay put while a
 * result is in use. Lookups by number go through valid and at. Requests to redraw or recompute
 * only leave a record, while showing, hiding and deleting do change the stored graphs.
 */
#pragma once
// Graph windows for the fitting dialogs' tests: graphs with formulas (their
// records and code), free curves over X datasets, shown model functions,
// axis ranges and current times, and a record of what the dialogs asked.
#include <deque>
#include <string>
#include <vector>

#include "analysis/FitGraphs.h"
#include "formula/EqData.h"
#include "formula/FormulaContext.h"
#include "formula/OpData.h"

class FakeFitGraphs : public analysis::FitGraphs {
public:
    struct Formula {
        formula::EQDATA eq;
        formula::OPDATA code;
        int abscissas = kModelAbscissas;
        bool shown = true;
    };
    struct Curve {
        std::string name;
        std::vector<double> y;
        int xDataset = 0;
    };
    struct Graph {
        bool time = true;
        std::string title;
        // A deque, because formula() hands out addresses of its elements and adding at the end of
        // a deque does not move them. Deleting one does invalidate them.
        std::deque<Formula> formulas;
        std::vector<Curve> curves;
        std::vector<std::vector<double>> xDatasets;
        std::vector<int> shownModel;
        double xMin = 0.0, xMax = 1.0, currentTime = 0.0;
        formula::FormulaGraph graph;
    };

    // A graph with one X dataset `x` and free curves named "C1", "C2"...
    Graph& AddGraph(bool time, const std::string& title)
    {
        // The new graph starts with no formulas, curves or X datasets; the test adds them through
        // the returned reference, which stays valid when more graphs are added.
        graphs.emplace_back();
        graphs.back().time = time;
        graphs.back().title = title;
        return graphs.back();
    }
    Formula& AddFormula(int graph, const std::string& name, std::vector<std::string> locals = {})
    {
        Formula& f = graphs[static_cast<size_t>(graph)].formulas.emplace_back();
        f.eq.name = name;
        // The count and names must be in place before the live values are built from f.eq below.
        f.eq.localCount = static_cast<int32_t>(locals.size());
        for (size_t p = 0; p < locals.size(); ++p)
            f.eq.locals[p].name = locals[p];
        // As compiled code: an array of live values for its local parameters.
        f.code.localValues = formula::LocalValues::Of(f.eq);
        return f;
    }

    bool isTimeGraph(int g) const override { return valid(g) && at(g).time; }
    // A graph or curve number out of range gives an empty result. The pointers refer to the stored
    // vectors and end with any change of their size.
    analysis::FitCurveData freeCurve(int g, int c) const override
    {
        if (!valid(g) || c < 0 || c >= static_cast<int>(at(g).curves.size()))
            return {};
        const Curve& curve = at(g).curves[static_cast<size_t>(c)];
        // The curve's X dataset must exist, as this index is not checked. The point count is taken
        // from x, so y needs at least as many values.
        const std::vector<double>& x = at(g).xDatasets[static_cast<size_t>(curve.xDataset)];
        return {x.data(), curve.y.data(), static_cast<int>(x.size()), curve.xDataset, curve.name};
    }
    analysis::FitCurveData xDataset(int g, int d) const override
    {
        if (!valid(g) || d < 0 || d >= static_cast<int>(at(g).xDatasets.size()))
            return {};
        const std::vector<double>& x = at(g).xDatasets[static_cast<size_t>(d)];
        // A dataset alone has no Y values, hence the null pointer, and -1 where a free curve gives
        // the number of its dataset.
        return {x.data(), nullptr, static_cast<int>(x.size()), -1, {}};
    }
    analysis::FitFormula formula(int g, int j) override
    {
        if (!valid(g) || j < 0 || j >= formulaCount(g))
            return {};
        Formula& f = graphs[static_cast<size_t>(g)].formulas[static_cast<size_t>(j)];
        return {&f.code, &f.eq, &graphs[static_cast<size_t>(g)].graph, nullptr, 0, f.eq.name};
    }
    // Logged in the same list as updateGraph, so a test sees that a graph was redrawn but not by
    // which of the two calls.
    void refreshGraph(int g) override { updated.push_back(g); }
    int graphCount() const override { return static_cast<int>(graphs.size()); }
    std::string graphTitle(int g) const override { return valid(g) ? at(g).title : std::string(); }
    // The first graph counts as the active one; -1 means there are no graphs.
    int activeGraph() const override { return graphs.empty() ? -1 : 0; }
    int formulaCount(int g) const override { return valid(g) ? static_cast<int>(at(g).formulas.size()) : 0; }
    // Unlike the counts and titles, this does not check its arguments: graph and formula must
    // exist. The same holds for axisRange, currentTime and formulaShown.
    int formulaAbscissas(int g, int j) const override { return at(g).formulas[static_cast<size_t>(j)].abscissas; }
    int freeCurveCount(int g) const override { return valid(g) ? static_cast<int>(at(g).curves.size()) : 0; }
    std::vector<int> shownModelFunctions(int g) const override
    {
        return valid(g) ? at(g).shownModel : std::vector<int>();
    }
    int modelFunctionCount(bool time) const override { return static_cast<int>((time ? ftNames : fxNames).size()); }
    std::string modelFunctionName(bool time, int m) const override
    {
        const std::vector<std::string>& names = time ? ftNames : fxNames;
        return m >= 0 && m < static_cast<int>(names.size()) ? names[static_cast<size_t>(m)] : std::string();
    }
    std::pair<double, double> axisRange(int g) const override { return {at(g).xMin, at(g).xMax}; }
    double currentTime(int g) const override { return at(g).currentTime; }
    void updateGraph(int g) override { updated.push_back(g); }
    void recomputeFromModelData() override { ++recomputed; }
    void NewFormula(int) override { }
    void EditFormula(int, int) override { }
    void CopyCurve(int, int) override { }
    void CopyFormula(int, int) override { }
    bool FormatFormula(int, int) override { return false; }
    bool formulaShown(int g, int j) const override { return at(g).formulas[static_cast<size_t>(j)].shown; }
    void SetFormulaShown(int g, int j, bool shown) override
    {
        graphs[static_cast<size_t>(g)].formulas[static_cast<size_t>(j)].shown = shown;
    }
    void DeleteFormula(int g, int j) override
    {
        auto& formulas = graphs[static_cast<size_t>(g)].formulas;
        // The formulas behind the deleted one move down, so their numbers drop by one.
        formulas.erase(formulas.begin() + j);
    }
    // The position counts within the shown list; it is not the model function's own number. With
    // shownModel {4, 7}, position 1 removes 7.
    void DeleteModelFunction(int g, int position) override
    {
        auto& shown = graphs[static_cast<size_t>(g)].shownModel;
        shown.erase(shown.begin() + position);
    }
    void ChooseModelFunctions(int) override { }

    std::deque<Graph> graphs;
    std::vector<std::string> ftNames, fxNames;
    std::vector<int> updated;
    int recomputed = 0;

private:
    bool valid(int g) const { return g >= 0 && g < static_cast<int>(graphs.size()); }
    const Graph& at(int g) const { return graphs[static_cast<size_t>(g)]; }
};
