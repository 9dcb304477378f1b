#pragma once
// The import of model data from text files, as the import dialog's OK runs
// it: the delimiters are taken, the files chosen, the project's data are
// replaced (or a new project started), the store is emptied, the readers
// fill it and every graph is computed anew. Once the store was touched the
// import ends, whether the files could be read or not. A failure gives the
// current model back its data when they were replaced; otherwise it leaves
// an empty store and, for a new model, no model.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tables/ImportChoices.h"

class AppSettings;
class ModelHost;
class SetAsideModelData;
struct RenamedFunctions;

namespace modeldata {

// What the import asks of the rest of the program; an empty hook does nothing.
struct ImportHooks {
    // The save question before the project's data are replaced (2153, and
    // 2154 when saving failed); false when the user stopped.
    std::function<bool()> askSaveChanges;
    // Closes the project after its own save question, the model too when
    // asked; false when the user cancelled.
    std::function<bool(bool releaseModel)> closeProject;
    // The time slider's animation stops.
    std::function<void()> stopAnimation;
    // The open-file dialog of the time-function file; the folder browser,
    // starting at `offered`. Nothing when cancelled.
    std::function<std::optional<std::string>()> chooseTimeFunctionFile;
    std::function<std::optional<std::string>(const std::string& offered)> chooseFolder;
    // The main frame's computing of the graphs from the store
    // (first time index, formula mode, rescale, tables).
    std::function<void(int first, int mode, int rescale, int tables)> updateGraphs;
    // Every subroutine, then every formula of every graph, compiled anew.
    std::function<void()> recompilePrograms;
    // Formulas that wait for model data take provisional points.
    std::function<void(int level)> initFormulaCurvePoints;
    // The functions took the files' names, `renamed` those whose name changed
    // (every legend is built anew), or are new (every graph shows none of them).
    std::function<void(const RenamedFunctions& renamed)> modelFunctionsRenamed;
    std::function<void()> modelFunctionsReplaced;
    std::function<void()> projectModified;
    std::function<void()> updateSimulationMenuItem;
    // The status line; an empty text gives back its resting text.
    std::function<void(const std::string& text)> showStatus;
};

enum class ImportOutcome {
    StayOpen, // refused before the data were touched: the dialog stays
    Imported,
    Failed, // the data replaced came back, else the store is empty
};

class ModelDataImport {
public:
    // `owner`: the window that owns the messages.
    ModelDataImport(ModelHost& host, AppSettings& settings, ImportHooks hooks, void* owner);
    ~ModelDataImport();

    // The import with the dialog's choices and its delimiter fields as typed
    // ("\t" for a TAB).
    ImportOutcome Run(const ImportChoices& choices, std::string_view headerDelimiters,
                      std::string_view valueDelimiters);

private:
    struct ImportFiles {
        std::string timeFunctionFile;
        std::string folder; // ending with "/"
    };
    struct KeptNames;

    // Asks for the files the choices read; nothing after a Cancel.
    std::optional<ImportFiles> ChooseFiles(const ImportChoices& choices) const;
    bool ResetStore(const ImportChoices& choices);
    bool ReadFiles(const ImportChoices& choices, const ImportFiles& files);
    void FillNodeCounts();
    void Finish(bool imported, bool currentModel);
    void Status(const std::string& text) const;

    ModelHost& m_host;
    AppSettings& m_settings;
    ImportHooks m_hooks;
    void* m_owner;
    // The current model's data and names while the import replaces them.
    std::unique_ptr<SetAsideModelData> m_setAside;
    std::unique_ptr<KeptNames> m_keptNames;
};

} // namespace modeldata
