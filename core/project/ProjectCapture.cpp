/*
 * Copies the live state held by the project's parts into a ProjectImage, section by section, ready
 * for WriteProjectFile. CaptureProjectImage drives the helpers, and its order matters: the fit
 * state needs the number of global parameters already captured, and the subroutines take window
 * defaults that CaptureSettings has just stored. Lists are cleared and rebuilt, while a field that
 * no helper assigns keeps what the caller's image held.
 */
#include "core/project/ProjectCapture.h"

#include <algorithm>

#include "blocks/ParameterBlock.h"
#include "core/AppSettings.h"
#include "core/BuildDate.h"
#include "core/FittingState.h"
#include "core/FormulaWorkspace.h"
#include "core/ModelHost.h"
#include "core/ParameterEditor.h"
#include "core/ProgramVersion.h"
#include "core/ProjectState.h"
#include "core/project/FitStateSections.h"
#include "core/project/OldProjectFiles.h"
#include "core/project/ProjectLibraries.h"
#include "core/project/ProjectReadContext.h"
#include "core/project/StoreModelData.h"
#include "formula/ArrayRuntime.h"
#include "platform/RecordIO.h"

namespace {

void CaptureHeader(ProjectParts& parts, const std::string& projectPath, ProjectHeader& header)
{
    ModelHost& host = parts.host;
    // The image may come from a file of another version. Stamping the running program's numbers
    // here is what lets WriteSections accept it, since that refuses any other writer version.
    std::copy(std::begin(kProgramVersion), std::end(kProgramVersion), header.writer.version.begin());
    header.writer.buildDate = parts.build.buildDate;
    header.writer.buildRevision = parts.build.buildRevision;
    header.requiredVersion = parts.project.requiredVersion();
    // The library path alone decides whether a model counts as loaded. Without one the name is
    // stored empty and the version as four times -1, so nothing of a model read earlier stays in
    // the header.
    const bool modelLoaded = !host.modelLibraryPath().empty();
    header.modelName = modelLoaded ? std::string(host.modelName(ModelHost::ModelNameSlot)) : std::string();
    if (modelLoaded)
        std::copy(std::begin(host.modelVersion()), std::end(host.modelVersion()), header.modelVersion.begin());
    else
        header.modelVersion = {-1, -1, -1, -1};
    // Both stored paths depend on projectPath, so saving under another path needs a new capture.
    header.modelLibrary = StorePath(host.modelLibraryPath(), parts.programPath, projectPath);
    header.parameterEditor = StorePath(parts.editor.path(), parts.programPath, projectPath);
}

void CaptureGlobalParameters(const GlobalParameters& globals, std::vector<ParameterImage>& images)
{
    images.clear();
    for (int i = 0; i < globals.Count(); ++i) {
        const size_t index = static_cast<size_t>(i);
        ParameterImage image;
        SetFixedText(image.name, globals.parameters[index].name);
        // The live value is the one in globals.values; the parameter's own value stands in where
        // that list is shorter. With three parameters and two values, the third takes
        // parameters[2].value.
        image.value = index < globals.values.size() ? globals.values[index] : globals.parameters[index].value;
        image.setExpression(globals.parameters[index].expression);
        images.push_back(image);
    }
}

void CaptureAdditionalTimes(const AdditionalTimes& times, AdditionalTimeSets& sets)
{
    sets.xDatasets.clear();
    for (const AdditionalTimes::DatasetTimes& d : times.datasets)
        sets.xDatasets.push_back({d.graph, d.dataset});
    sets.timeSets.clear();
    for (const SPECPOINTSET& set : times.timeSets) {
        // The bytes follow the record's fixed layout: a 4-byte count, 4 zero bytes that bring the
        // first double to offset 8, then the two times, 24 bytes in all. TimeSetImage must have
        // room for them, as the copy does not check.
        platform::RecordWriter writer;
        writer.writeInt32(set.count);
        writer.writeZeros(4);
        writer.writeDouble(set.firstTime);
        writer.writeDouble(set.lastTime);
        TimeSetImage image;
        std::copy(writer.bytes().begin(), writer.bytes().end(), image.data());
        sets.timeSets.push_back(image);
    }
    sets.times = times.singleTimes;
}

// A subroutine's editor view is the one it holds (an open window handed it
// its state before); one that never had a window takes the project's
// program-window defaults.
void CaptureSubroutines(const Subroutines& subroutines, const PRGVIEWDATA& windowDefaults,
                        std::vector<SubroutineEntry>& entries)
{
    entries.clear();
    for (int k = 0; k < subroutines.Count(); ++k) {
        const size_t index = static_cast<size_t>(k);
        SubroutineEntry entry;
        // The current local values are put into a local copy of the equation, and the record is
        // made from that copy, so the file gets the values as they stand at saving.
        formula::EQDATA equation = subroutines.equations[index];
        formula::TakeLiveValues(equation, subroutines.codes[index].localValues);
        entry.eqData = RecordFromEqData(equation);
        entry.code = subroutines.texts[index];
        const formula::FUNCARGINFO& formals = subroutines.arguments[index];
        entry.formalCount = formals.count;
        entry.signature = formals.signatures;
        entry.description = formals.description;
        entry.formalList = formals.formalList;
        // The list of views may be shorter than the list of subroutines, so the index is tested
        // before it is used.
        if (index < subroutines.views.size()) {
            entry.view = subroutines.views[index];
        } else {
            entry.view = windowDefaults;
            entry.view.orderCounter = -1;
        }
        // The owner's indices are set anew whichever way the view was obtained. The subroutine
        // number is the position in this list, and -1 marks that the view belongs to no graph and
        // no formula.
        entry.view.subroutine = k;
        entry.view.graph = -1;
        entry.view.formula = -1;
        entries.push_back(std::move(entry));
    }
}

void CaptureArrays(const UserArrays& arrays, const ARRAYVIEWDATA& viewTemplate, std::vector<UserArrayEntry>& entries)
{
    entries.clear();
    // The stored count and the vector's size may disagree, and the smaller one wins: a count of 5
    // with 3 arrays gives 3 entries, a negative count gives none.
    const int count = std::clamp<int>(arrays.count, 0, static_cast<int>(arrays.arrays.size()));
    for (int i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(i);
        const formula::ARRAYDATA& array = arrays.arrays[index];
        UserArrayEntry entry;
        platform::RecordWriter record;
        WriteArrayDataImage(array, record);
        std::copy(record.bytes().begin(), record.bytes().end(), entry.record.data());
        // An array without data still gets its record and view; only its elements stay empty.
        if (array.data) {
            platform::RecordWriter elements;
            formula::WriteArrayElements(array, elements);
            entry.elements = elements.take();
        }
        entry.view = index < arrays.views.size() ? arrays.views[index] : viewTemplate;
        entries.push_back(std::move(entry));
    }
}

void CaptureSettings(const AppSettings& settings, ProjectImage& image)
{
    // The axis titles and the defaults section come from this one copy, so they agree with each
    // other. The number formats and the text exchange are asked of the settings directly.
    const DefaultSettings project = settings.Settings(SettingCopy::Project);
    image.titles.timeAxisTitle = std::string(FixedTextView(project.axisTitles[0]));
    image.titles.coordinateAxisTitle = std::string(FixedTextView(project.axisTitles[1]));
    for (size_t i = 0; i < image.titles.numberFormats.size(); ++i)
        image.titles.numberFormats[i] = std::string(settings.numberFormat(i));
    image.defaults = DefaultsSectionOf(project);
    image.textExchange = TextExchangeOf(settings);
}

void CaptureModel(ModelHost& host, ProjectImage& image)
{
    const MODELRECORD& model = host.model();
    const HOSTSERVICES& s = model.services;
    // Without a model the block is empty, or stays the block of no records
    // that another writer stores for no model.
    if (model.nRecords > 0)
        image.parameterBlock = host.BuildParameterBlock(editor::BlockForm::Short);
    else if (!editor::IsShortBlockWithoutRecords(image.parameterBlock))
        image.parameterBlock.clear();
    // These flags must match the parameter block set above, record by record and function by
    // function; otherwise ModelDataLayoutOf refuses the image and it cannot be written.
    image.precision = PrecisionOfModelRecords(model);
    image.modelState.editorCalled = host.editorCalled() ? 1 : 0;
    image.modelState.askDefaults = host.askDefaults() ? 1 : 0;
    image.modelState.restartRequest = s.restartRequest;
    // The model's word: whether it lets record 0 share layer 1's grid (which
    // it does only while there is one layer); without a model the file's.
    if (model.nRecords > 0)
        image.modelState.gridSharing = s.gridSharingSupported;

    TimeLimitsSection& limits = image.timeLimits;
    limits.currentTime = s.tCurrent;
    limits.timeIncrement = s.tCurrentInc;
    limits.initialTime = s.tMin;
    limits.nextOutputTime = s.tNext;
    limits.outputIncrement = s.tNextInc;
    limits.finalTime = s.tFinal;
    limits.coord1 = s.coord1;
    limits.coord2 = s.coord2;
    limits.displayMin = s.xMin;
    limits.displayMax = s.xMax;
    limits.precisionOptions = {host.store().primaryDouble() ? 1 : 0, host.store().allDouble() ? 1 : 0};

    // A null state, or a size of zero or less, makes both ends of the range equal and so empties
    // pluginState. Otherwise stateSize bytes are copied, and the image no longer depends on the
    // model's memory.
    const auto* state = static_cast<const uint8_t*>(s.pState);
    image.pluginState.assign(state, state && s.stateSize > 0 ? state + s.stateSize : state);
    image.closing.computeTime = s.computeTime;
    image.closing.questionsAllowed = s.questionsAllowed;
    image.closing.timeLimitOptions = host.timingOptions();
}

} // namespace

ProjectImage NewProjectImage()
{
    // Apart from the text exchange, each section keeps the value its type starts with.
    ProjectImage image;
    image.textExchange = BuiltInReadContext().textExchange;
    return image;
}

void CaptureProjectImage(ProjectParts& parts, const std::string& projectPath, ProjectImage& image)
{
    CaptureHeader(parts, projectPath, image.header);
    FormulaWorkspace& workspace = parts.workspace;
    image.libraries = CaptureDllFunctions(workspace.dllFunctions(), parts.programPath, projectPath);
    CaptureGlobalParameters(workspace.globalParameters(), image.globalParameters);
    // The count passed here is that of the list filled just above. Taken earlier, it would be the
    // count of the file the image came from.
    image.fitting =
        CaptureFitState(parts.fitting.state(), image.globalParameters.size(), parts.fitting.parameterTemplate());
    // This flag belongs to the parameter editor, not to the model host, so it is set here;
    // CaptureModel later fills other fields of modelState and leaves this one alone.
    image.modelState.editorNotAccepted = parts.editor.rejected() ? 1 : 0;
    CaptureAdditionalTimes(workspace.additionalTimes(), image.additionalTimes);
    CaptureSettings(parts.settings, image);
    // CaptureSettings must have run, because image.defaults would otherwise still hold the window
    // defaults of the image the caller passed.
    CaptureSubroutines(workspace.subroutines(), image.defaults.programWindows, image.subroutines);
    CaptureArrays(workspace.userArrays(), parts.settings.arrayViewTemplate(), image.arrays);
    CaptureModel(parts.host, image);
}
