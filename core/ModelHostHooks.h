#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct LAYERRECORD;

// The model a project opened without it keeps its model part for: the
// model's name, the version of its parameter data, and whether it keeps
// model data or a run's continuation state.
struct AwaitedModel {
    std::string name;
    std::array<int32_t, 4> dataVersion{-1, -1, -1, -1};
    bool holdsData = false;
};

// What the model host asks of the windows (main frame, graphs, data tables).
// The UI installs these; an empty hook does nothing, so the host runs without
// windows in tests and in the command-line drivers.
struct ModelHostHooks {
    // A time value was stored at `index` (on the simulation thread, under the
    // data lock): formulas linked to model datasets take their X rows, open
    // data tables take the value.
    std::function<void(int32_t index)> timeValueStored;
    // An f(t) value of function `j` of `record` was stored at `index` (same thread and lock).
    std::function<void(LAYERRECORD* record, int32_t j, double value, int32_t index)> timeFunctionValueStored;
    // `removedFront` entries left the front of every per-time array and the
    // store now holds `count`: graphs move and cut their per-curve arrays and
    // mark their model data as reset.
    std::function<void(int32_t removedFront, int32_t count)> modelDataTrimmed;
    // The store was emptied as a whole (all its data deleted or discarded):
    // no graph keeps a selected curve.
    std::function<void()> modelDataReset;
    // The store's arrays were shaped anew for `records` records: formulas
    // that wait for model data take provisional points.
    std::function<void(int records)> modelDataAllocated;
    // The store changed outside a run: graphs take over the data from the
    // count they already have (redraw: draw them as well).
    std::function<void(bool redraw)> takeOverModelData;
    // The time limits were applied to the store (its times trimmed or
    // deleted), before the graphs take over its data.
    std::function<void()> timeLimitsApplied;
    // The Start/Stop simulation menu item and the window title.
    std::function<void()> updateSimulationMenuItem;
    // The 50 ms progress timer of a run. Unattended: the fitting or the
    // memory watch restarts the run, whose memory warnings stay given.
    std::function<void(bool unattended)> startProgressTimer;
    std::function<void()> killProgressTimer;
    // A run starts that no fit started: the project's additional time sets
    // are merged anew into the model's list of extra output times.
    std::function<void()> mergeAdditionalTimes;
    // Called over and over while a thread waits for the simulation thread to
    // end; each call returns after a few milliseconds. The window thread
    // shows here the message boxes the run asks for, since the run cannot
    // end while it waits for an answer.
    std::function<void()> waitingForSimulation;
    // A run ended while no fit runs: the formulas a Break refused during
    // the run compute again, in full, when the graphs take the data over.
    std::function<void()> releaseInterruptedFormulas;
    // An ended run was taken over: its thread has ended and the running
    // flag is clear. A fit that re-runs the model waits for this.
    std::function<void()> runTakenOver;
    // "Model function file...": lets the user choose a model; called when a
    // run is asked for without one.
    std::function<void()> chooseModelFile;
    // The model is released: the parameter editor ends and its program is
    // forgotten.
    std::function<void()> forgetParameterEditor;
    // The bound model's library is replaced by another of the same model:
    // the running parameter editor ends; its program stays chosen.
    std::function<void()> closeParameterEditor;
    // The model's parameters were replaced by a compatible version's, or the
    // model is released: the fit starts anew and varies no model parameter.
    std::function<void()> forgetFittedModelParameters;
    // The model's functions are forgotten: the fitting functions and the
    // fitted datasets of model functions go.
    std::function<void()> modelFunctionsCleared;
    // A library was bound with new definitions in place of the model before,
    // whose data went: the graphs take over the emptied store, and show none
    // of the functions when the library is another model's (`otherModel`).
    std::function<void(bool otherModel)> modelDefinitionsReplaced;
    // The model the open project keeps its model part for while no model is
    // bound; none when the project keeps none. A library of that model takes
    // the project's part in place of its defaults.
    std::function<std::optional<AwaitedModel>()> awaitedModel;
    // A library of the awaited model was bound with its definitions: the
    // kept parameters, data and curves take the place of its defaults. False
    // when they could not (the user was told); the library is then released.
    std::function<bool()> bindAwaitedModel;
    // The bound model is released: the graphs show none of its functions
    // and drop their curves of its f(x,t) functions at fixed coordinates.
    std::function<void()> forgetModelCurves;
    // The model's data are deleted or the model is released: the time
    // slider's replay of the stored times stops.
    std::function<void()> stopAnimation;
    // The model's functions were forgotten, or another model's were
    // numbered: programs that name model functions compile again.
    std::function<void()> modelFunctionsRenumbered;
};
