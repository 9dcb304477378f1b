#pragma once
// The curve set of one graph window: which model functions and model curves
// at fixed coordinates it shows (the dialogs' choices, a changed or new
// model, the model curves kept for a model not bound yet), the free curves
// added, hidden and shown, curves deleted, the X datasets as their dialogs
// change them, and what outside the graph refers to its curves by number
// (the fitting, the additional output times).
#include "core/project/KeptModelPart.h"
#include "core/project/ModelShape.h"
#include "graph/CurveSet.h"
#include "graph/FreeCurveCreation.h"
#include "graph/GraphRecordTransfer.h"
#include "graph/ModelFunctionChoice.h"
#include "graph/XDatasetDialogLogic.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct AdditionalTimes;
class AppSettings;
class CurrentCurve;
class FittingState;
class GraphAxes;
class GraphCurveFormats;
class GraphFormulas;
class GraphModelData;
class GraphTableLink;
class GraphViewState;
class ModelHost;
class QWidget;
class WindowState;

namespace frame {
class GraphRegistry;
} // namespace frame

class GraphCurveSet {
public:
    // What the curve set takes of its graph window.
    struct Window {
        // The view, which is drawn anew and parents the dialogs.
        QWidget& view;
        GraphViewState& state;
        GraphModelData& modelData;
        ModelHost& host;
        AppSettings& settings;
        WindowState& windows;
        const frame::GraphRegistry& graphs;
        GraphTableLink& table;
        CurrentCurve& currentCurve;
        // What the last build from a record put right.
        GraphRecordRepairs& repairs;
        GraphFormulas& formulas;
        GraphAxes& axes;
        GraphCurveFormats& formats;
        // The fitting, whose references to curves follow a deleted curve,
        // and the reset of its results; either may be empty.
        FittingState* fitting = nullptr;
        std::function<void()> resetFitting;
        // The additional output times, some taken from X datasets of graphs.
        AdditionalTimes* additionalTimes = nullptr;
        // Formula `formula` is about to be deleted; may be empty.
        std::function<void(int32_t formula)> formulaDeleting;
        // The point dialog leaves the graph.
        std::function<void()> hidePointDialog;
        // Rescales as the axes ask after a change and redraws; with
        // `curveSetChanged` the legend is rebuilt.
        std::function<void(bool curveSetChanged)> updateAfterDataChange;
        // The same after curves were added that the graph does not draw:
        // the axes keep their limits.
        std::function<void()> updateAfterHiddenCurvesAdded;
        // The plot laid out anew.
        std::function<void()> recalcPlotRect;
        // The model whose part the project keeps while no library of it is
        // loaded; may be empty.
        std::function<std::optional<ModelShape>()> keptModelShape;
    };

    explicit GraphCurveSet(Window window);
    GraphCurveSet(const GraphCurveSet&) = delete;
    GraphCurveSet& operator=(const GraphCurveSet&) = delete;

    // The number of model functions of the graph's kind.
    int32_t familyCount() const;
    // The number the graph's record saves: while the project keeps the part
    // of a model that is not loaded, the file names that model's functions,
    // and a graph made meanwhile saves them with the looks it gives every
    // model function, none shown (one restored with curves of that model
    // puts its own back: PutKeptModelCurves).
    int32_t savedFamilyCount() const;
    // What a graph built from a record takes of the model and the settings.
    GraphRestoreContext RestoreContext() const;
    // The project's title of the graph's X axis (time or coordinate): the
    // name of an X dataset made without a name of its own.
    std::string axisTitle() const;
    // What outside the graph refers to its curves by number.
    CurveSetReferences CurveReferences() const;

    // ---- Model functions and model curves.
    // Shows the model functions `chosen` and brings the graph up to date,
    // compared with what it drew at `start` (by default, now).
    void ChooseModelFunctions(const std::vector<int32_t>& chosen);
    void ChooseModelFunctions(const std::vector<int32_t>& chosen, const ModelChoiceStart& start);
    // Command 1165 "Select f(x=const,t) functions..." (GraphCurveSetFixedX.cpp):
    // the dialog on the graph's model curves at fixed coordinates, and the
    // graph brought up to date after OK; refused in a coordinate graph.
    void OnSelectFixedXFunctions();
    // The model's functions changed in number or meaning: the graph's model
    // curves go (formulas and free curves stay).
    void ClearModelCurves();
    // The model's functions are new ones (an import made the model): the
    // model curves go and none of the new functions is shown.
    void ForgetModelFunctions();
    // The model's library was replaced by another version of the same model:
    // the graph keeps showing the functions that version still has.
    void KeepModelFunctionsOfNewVersion();
    // A graph restored from `record` keeps the model curves of a model not
    // bound yet, and puts them back into the records it writes.
    void KeepModelCurves(const GRAPHRECORD& record);
    void PutKeptModelCurves(GRAPHRECORD& record) const;
    // The model the project kept its part for was bound and took the part:
    // the model curves the graph kept since it was built without the model
    // are shown again. Formulas are left to the caller.
    void TakeKeptModelCurves();

    // ---- Free curves and deleted curves.
    // Adds the free curves of `request` (CreateFreeCurves) and brings the
    // graph up to date.
    FreeCurveResult AddFreeCurves(FreeCurveRequest request);
    // Free curves `selected` hidden or shown (graph/FreeCurvesDialogLogic);
    // the graph follows when any changed.
    void HideFreeCurves(const std::vector<int32_t>& selected);
    void ShowFreeCurves(const std::vector<int32_t>& selected);
    // The graph's threshold for hiding new curves (encoded as the settings keep it).
    int32_t hideNewCurvesLimit() const;
    void SetHideNewCurvesLimit(int32_t limit);
    // Deletes the curve drawn as stroke `stroke` with every reference to the
    // curves after it (CurveSet::DeleteCurve), and brings the graph up to date.
    void DeleteCurve(int32_t stroke);
    // Deletes the curves of `strokes` in that order (each stroke counted
    // after the deletions before it), then brings the graph up to date once.
    void DeleteCurves(const std::vector<int32_t>& strokes);
    // After curves were added or removed: with `formulasOrFreeCurves` the
    // formulas are compiled and computed anew (RecompileFormulas); the axes
    // rescale as their options ask and the graph is drawn anew.
    void UpdateAfterCurveSetChange(bool formulasOrFreeCurves);
    // After a formula was added, `shown` when the graph draws it: the same,
    // except that a hidden one leaves the axes as they are (a zoom stays).
    void FormulaAdded(bool shown);
    // Free curves `created` were made in the graph (AddFreeCurves, or a
    // caller that made them itself): the formulas see them, the graph is
    // brought up to date and its data table scrolls to them. The axes keep
    // their limits when the graph draws nothing of them (DrawsFreeCurvesFrom).
    void FreeCurvesAdded(const FreeCurveResult& created);

    // ---- X datasets, as the X dataset dialogs change them.
    void RenameXDataset(int32_t k, const std::string& name);
    // The user sets of `plan` take new evenly spaced values, all or none:
    // false when the memory cannot be had. The curve arrays follow before
    // the formulas are computed anew; the graph is drawn anew.
    bool RegenerateXDatasets(const std::vector<xdatasets::Regeneration>& plan);
    // The common largest number of points of abscissa set `set` (-1: none).
    void SetCommonMaxPoints(int32_t set, int32_t largest);
    // Curve `member` (formula j, or free curve ~e) leaves the X dataset it
    // shares, with a set of its own copied from `source` (RelinkCurve); the
    // graph is brought up to date. Whether anything changed.
    bool UnlinkFromXDataset(int32_t member, int32_t source);

    // Graph `number` closes: its fitting functions go and the fitting's
    // links to later graphs follow their new numbers.
    void LeaveFitting(int32_t number);

private:
    // Which graphs show functions of time, by window number.
    TimeGraphTest TimeGraphs() const;
    // The axes rescaled, or the plot laid out anew, after a change of the curves shown.
    void RescaleAfterChoice(ChoiceScaling scaling);
    // After curves were added: as UpdateAfterCurveSetChange(true), the axes
    // fitted only when `drawn`, asked once the formulas were compiled with
    // the new curves, says that the graph draws something of them.
    void FollowAddedCurves(const std::function<bool()>& drawn);

    Window m_window;
    // The model curves of a graph restored without its model, saved back.
    KeptGraphModelCurves m_keptModelCurves;
};
