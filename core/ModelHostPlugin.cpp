// Loading a model plug-in by path, deciding whether it is the model in use,
// binding its exports, and the model reset that unloads and frees it all.
#include <array>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/HostCallbacks.h"
#include "core/ModelDataStore.h"
#include "core/ModelHost.h"
#include "core/ModelHostStrings.h"
#include "core/ProgramVersion.h"
#include "platform/LanguageTable.h"
#include "platform/MessageBox.h"
#include "platform/NoCase.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace {

constexpr size_t kNameBufferSize = 1000;
using NameSlot = ModelHost::NameSlot;
using enum ModelHost::NameSlot;

enum class IdentityKind { IdDate, Id, Ver, Name };

// What the identity export of a library says about it.
struct Identity {
    IdentityKind kind = IdentityKind::IdDate;
    std::array<std::array<char, kNameBufferSize>, 6> names = {};
    std::array<char, kNameBufferSize> id = {};
    std::array<char, kNameBufferSize> spare = {};
    std::array<char, kNameBufferSize> date = {};
    int32_t version[4] = {};
};

// Holds a hook aside, so that it is not called, for as long as it lives.
template <typename Hook> class HookAside {
public:
    explicit HookAside(Hook& hook)
        : m_hook(hook)
        , m_held(std::exchange(hook, nullptr))
    {
    }
    ~HookAside() { m_hook = std::move(m_held); }
    HookAside(const HookAside&) = delete;
    HookAside& operator=(const HookAside&) = delete;

private:
    Hook& m_hook;
    Hook m_held;
};

int ShowBox(ModelHost& host, uint32_t textId, std::initializer_list<platform::FormatArgument> arguments,
            const std::string& caption, unsigned type)
{
    platform::MessageBoxRequest request;
    request.owner = host.model().services.hMainWnd;
    request.text = platform::formatText(platform::loadString(textId), arguments);
    request.caption = caption;
    request.type = type;
    return platform::showProgramMessageBox(std::move(request));
}

void ShowError(ModelHost& host, uint32_t textId, const std::string& path)
{
    ShowBox(host, textId, {path}, std::string(), platform::mb::Ok | platform::mb::IconStop);
}

bool AskYesNo(ModelHost& host, uint32_t textId, std::initializer_list<platform::FormatArgument> arguments,
              uint32_t captionId, unsigned icon)
{
    return ShowBox(host, textId, arguments, platform::loadString(captionId), platform::mb::YesNo | icon) ==
        platform::answer::Yes;
}

// A text of the plug-in's own string table, cut to `limit` characters.
std::string ModuleString(const MODULESTRINGS* strings, uint32_t id, size_t limit)
{
    if (!strings || !strings->entries)
        return std::string();
    for (int32_t i = 0; i < strings->count; ++i)
        if (strings->entries[i].id == id && strings->entries[i].text)
            return std::string(strings->entries[i].text).substr(0, limit);
    return std::string();
}

// Calls the identity export the library has; false when it has none.
bool ReadIdentity(const platform::DynamicLibrary& library, const char* languageCode, Identity& identity)
{
    auto& n = identity.names;
    if (auto idDate = library.function<PFN_MODEL_ID_DATE>("MODEL_ID_DATE")) {
        identity.kind = IdentityKind::IdDate;
        idDate(n[ModelNameSlot].data(), identity.id.data(), identity.version, languageCode, n[SecondSlot].data(),
               identity.date.data());
    } else if (auto id = library.function<PFN_MODEL_ID>("MODEL_ID")) {
        identity.kind = IdentityKind::Id;
        id(n[ModelNameSlot].data(), identity.id.data(), identity.version, languageCode, n[SecondSlot].data());
    } else if (auto ver = library.function<PFN_MODELVER>("MODELVER")) {
        identity.kind = IdentityKind::Ver;
        ver(n[LocalizedSlot].data(), n[AlternativeSlot].data(), n[ModelNameSlot].data(), identity.version,
            identity.spare.data());
    } else if (auto name = library.function<PFN_MODELNAME>("MODELNAME")) {
        identity.kind = IdentityKind::Name;
        name(n[LocalizedSlot].data(), identity.version);
    } else {
        return false;
    }
    for (auto& text : n)
        text.back() = '\0';
    identity.date.back() = '\0';
    return true;
}

void SetName(Identity& identity, NameSlot slot, const std::string& text)
{
    auto& buffer = identity.names[slot];
    buffer.fill('\0');
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), buffer.size() - 1));
}

std::string NameOf(const Identity& identity, NameSlot slot)
{
    return std::string(identity.names[slot].data());
}

// Names the new identity exports leave to the host: the localized name,
// manual and title from the plug-in's texts, and the model name from the
// alternative name (with the old model's Lithuanian names mapped to English).
void CompleteNames(const platform::DynamicLibrary& library, const MODULESTRINGS* strings, Identity& identity)
{
    if (identity.kind == IdentityKind::IdDate || identity.kind == IdentityKind::Id) {
        SetName(identity, LocalizedSlot, ModuleString(strings, 100, 200));
        SetName(identity, ManualSlot, ModuleString(strings, 2001, 999));
        SetName(identity, TitleSlot, ModuleString(strings, 2002, 100));
    }
    if (identity.kind != IdentityKind::IdDate && identity.kind != IdentityKind::Name)
        return;
    if (auto alternative = library.function<PFN_ALTMODELNAME>("ALTMODELNAME"))
        alternative(identity.names[AlternativeSlot].data());
    else
        identity.names[AlternativeSlot] = identity.names[LocalizedSlot];
    identity.names[AlternativeSlot].back() = '\0';
    static constexpr char kLithuanian[] =
        "\x4B\x72\xFB\x76\x69\x6E\x69\x6E\x6B\xF8\x20\x6B\x69\x6E\x65\x74\x69\x6B\x61";
    const bool oldName = identity.version[0] == 0 &&
        (platform::EqualNoCase(NameOf(identity, LocalizedSlot), kLithuanian) ||
         NameOf(identity, AlternativeSlot) == "Kruvininku kinetika");
    SetName(identity, ModelNameSlot, oldName ? "Charge carrier kinetics" : NameOf(identity, AlternativeSlot));
}

bool Older(int32_t a0, int32_t a1, int32_t b0, int32_t b1)
{
    return a0 < b0 || (a0 == b0 && a1 < b1);
}

const MODULESTRINGS* ModuleStrings(const platform::DynamicLibrary& library)
{
    auto strings = library.function<PFN_MODULE_STRINGS>("MODULE_STRINGS");
    return strings ? strings() : nullptr;
}

// The bound plug-in's version (or, with none bound, that of the data) for
// the duration of a call into the new library.
class DataVersionOverride {
public:
    DataVersionOverride(HOSTSERVICES& services, const int32_t (&version)[4])
        : m_services(services)
    {
        std::copy(std::begin(services.dataVersion), std::end(services.dataVersion), m_saved);
        std::copy(std::begin(version), std::end(version), services.dataVersion);
    }
    ~DataVersionOverride() { std::copy(std::begin(m_saved), std::end(m_saved), m_services.dataVersion); }

private:
    HOSTSERVICES& m_services;
    int32_t m_saved[4];
};

} // namespace

// A language table of the model handed to the plug-in as its string table.
struct ModelLanguageStrings {
    platform::LanguageResources table;
    std::vector<STRINGRESOURCE> entries;
    MODULESTRINGS strings = {};
};

namespace {

const platform::LanguageLoadMessages& ModelLanguageMessages()
{
    static const std::string kEnglish = "Messages of the kinetic equation solver, default model function names and "
                                        "descriptions of model parameters will";
    static const platform::LanguageLoadMessages messages = {{
        {"Incorrect kinetic equation solver resource file",
         "Resource file %s has incorrect format. " + kEnglish + " be in English."},
        {"Incorrect kinetic equation solver resource file",
         "Resource file %s has incorrect format or corresponds to a different language. " + kEnglish +
             " will be in English."},
        {"Kinetic equation solver resource file loading error",
         "Resource file %s could not be loaded. " + kEnglish + " be in English."},
        {"Kinetic equation solver resource file not found",
         "Resource file %s not found. " + kEnglish + " be in English."},
    }};
    return messages;
}

// The model's table of `code`, looked for next to the library under the
// model's id and then under the library's own name; null for English or when
// none can be had (its message was shown).
std::shared_ptr<ModelLanguageStrings> LoadModelLanguage(const std::string& libraryPath, const char* id,
                                                        const char* code)
{
    if (platform::EqualNoCase(code, "EN") || !*code)
        return nullptr;
    std::string languageName;
    int32_t result = 0;
    platform::LanguageResources table = platform::LoadLanguageResourceLibrary(
        code, std::string(), libraryPath, id, languageName, result, &ModelLanguageMessages());
    if (!table)
        return nullptr;
    auto language = std::make_shared<ModelLanguageStrings>();
    language->table = std::move(table);
    for (const auto& [identifier, text] : language->table->entries())
        language->entries.push_back({identifier, text.c_str()});
    language->strings = {language->entries.data(), static_cast<int32_t>(language->entries.size())};
    return language;
}

} // namespace

std::string ModelHost::LibraryModelName(const std::string& path)
{
    const std::unique_ptr<platform::DynamicLibrary> library = platform::DynamicLibrary::open(path);
    Identity identity;
    if (!library || !ReadIdentity(*library, "EN", identity))
        return {};
    CompleteNames(*library, ModuleStrings(*library), identity);
    return NameOf(identity, ModelNameSlot);
}

int ModelHost::LoadModelLibrary(const std::string& path)
{
    const int result = BindModelLibrary(path);
    // The same version of the bound model binds again with result 0 too:
    // whether the library is the one bound now is what tells.
    std::error_code error;
    const std::string canonical = std::filesystem::canonical(path, error).string();
    const bool bound = m_pluginModule && !error && m_modelLibraryPath == canonical;
    m_unboundModelLibraryPath = bound ? std::string() : path;
    return result;
}

int ModelHost::BindModelLibrary(const std::string& path)
{
    HOSTSERVICES& s = m_modelContext.services;
    const MODULESTRINGS* savedStrings = s.hStrings;
    std::error_code error;
    const std::string canonical = std::filesystem::canonical(path, error).string();
    std::unique_ptr<platform::DynamicLibrary> library = error ? nullptr : platform::DynamicLibrary::open(canonical);
    if (!library) {
        ShowError(*this, hostString::LibraryNotLoaded, path);
        return 0;
    }
    Identity identity;
    if (!ReadIdentity(*library, s.languageCode, identity)) {
        ShowError(*this, hostString::IdentityMissing, path);
        return 0;
    }
    // The model's texts: its language table when the user interface is not
    // in English and the identity names one, else the plug-in's own English.
    const bool namesItsTexts = identity.kind == IdentityKind::IdDate || identity.kind == IdentityKind::Id;
    std::shared_ptr<ModelLanguageStrings> language =
        namesItsTexts ? LoadModelLanguage(canonical, identity.id.data(), s.languageCode) : nullptr;
    const MODULESTRINGS* strings = language ? &language->strings : ModuleStrings(*library);
    s.hStrings = strings;
    CompleteNames(*library, strings, identity);
    auto refuse = [&] {
        s.hStrings = savedStrings;
        return 0;
    };

    const int32_t* version = identity.version;
    if (version[3] != kProgramVersion[2]) {
        ShowBox(*this, hostString::VersionIncompatible,
                {path, kProgramVersion[0], kProgramVersion[1], kProgramVersion[2], kProgramVersion[3], path, version[0],
                 version[1], version[2], version[3]},
                platform::loadString(hostString::VersionIncompatibleCaption),
                platform::mb::Ok | platform::mb::IconStop);
        return refuse();
    }

    // Without a model bound, the model whose part the project keeps is the
    // one in use, with the version of the kept parameter data.
    const std::optional<AwaitedModel> awaited =
        !m_pluginModule && m_hostHooks.awaitedModel ? m_hostHooks.awaitedModel() : std::nullopt;
    const std::string current = awaited ? awaited->name : std::string(FixedTextView(m_modelName[ModelNameSlot]));
    const bool sameModel = !current.empty() && platform::EqualNoCase(current, NameOf(identity, ModelNameSlot));
    if (!current.empty() && !sameModel &&
        !AskYesNo(*this, hostString::DifferentModel, {path}, hostString::DifferentModelCaption, 0))
        return refuse();
    int32_t reference[4];
    std::copy_n(m_pluginModule ? m_modelVersion : awaited ? awaited->dataVersion.data() : s.dataVersion, 4, reference);
    const bool sameVersion = sameModel && version[0] == reference[0] && version[1] == reference[1];
    bool compatible = false;
    if (sameModel && !sameVersion) {
        if (auto isCompatible = library->function<PFN_ISCOMPATIBLE>("ISCOMPATIBLE")) {
            DataVersionOverride during(s, reference);
            compatible = isCompatible(&m_modelContext) != 0;
        }
        if (!compatible &&
            !AskYesNo(*this, hostString::DifferentVersion,
                      {path, reference[0], reference[1], path, version[0], version[1]},
                      hostString::DifferentVersionCaption, 0))
            return refuse();
    }

    auto func = library->function<PFN_FUNC>("FUNC");
    auto constants = library->function<PFN_CONSTANTS>("CONSTANTS");
    if (!func || !constants) {
        ShowError(*this, func ? hostString::ConstantsMissing : hostString::FuncMissing, path);
        return refuse();
    }

    // The model of the project's kept part binds with its definitions, then
    // takes the part.
    const bool takesKeptPart = awaited && (sameVersion || compatible);
    if (!awaited && (sameVersion || compatible)) {
        // The same model: the new library takes over the data and parameters.
        StopSimulation(true, true);
        if (m_hostHooks.closeParameterEditor)
            m_hostHooks.closeParameterEditor();
        ReleasePlugin();
        m_pluginModule = std::move(library);
        ++m_modelChanges;
        m_modelLanguage = std::move(language);
        m_modelLibraryPath = canonical;
        m_pfnFunc = func;
        m_pfnConstants = constants;
        s.hStrings = strings;
        std::copy_n(version, 4, m_modelVersion);
        FreeModelDefinitions();
        {
            DataVersionOverride during(s, reference);
            constants(&m_modelContext);
        }
        BuildModelFunctionName();
        for (size_t i = 0; i < identity.names.size(); ++i)
            SetFixedText(m_modelName[i], identity.names[i].data());
        SetFixedText(m_modelDate, identity.date.data());
        if (m_hostHooks.updateSimulationMenuItem)
            m_hostHooks.updateSimulationMenuItem();
        const int32_t* data = s.dataVersion;
        const bool older = compatible ? Older(version[0], version[1], data[0], data[1])
                                      : Older(version[2], version[3], data[2], data[3]);
        if (older)
            ReleaseContinuationState(s);
        if (compatible && m_hostHooks.forgetFittedModelParameters)
            m_hostHooks.forgetFittedModelParameters();
        return compatible ? 1 : 0;
    }

    auto defaultConfig = library->function<PFN_DEFAULTCONFIG>("DEFAULTCONFIG");
    if (!defaultConfig) {
        ShowError(*this, hostString::DefaultConfigMissing, path);
        return refuse();
    }
    const bool holdsData = s.nTimes > 0 || s.stateSize > 0 || s.pState || (awaited && awaited->holdsData);
    if (!takesKeptPart && holdsData &&
        ShowBox(*this, hostString::DataWillBeLost, {}, std::string(),
                platform::mb::YesNo | platform::mb::IconExclamation) != platform::answer::Yes)
        return refuse();

    // The formulas linked to the model's data keep their links while the
    // kept part is taken: it brings those data.
    std::optional<HookAside<std::function<void(int)>>> linksKept;
    if (takesKeptPart)
        linksKept.emplace(m_hostHooks.modelDataAllocated);
    // The project's kept part keeps the parameter editor it names; the
    // graphs keep showing the functions of the same model.
    ResetModel(true, !takesKeptPart, !takesKeptPart && !sameModel);
    m_modelLanguage = std::move(language);
    s.hStrings = strings;
    constants(&m_modelContext);
    defaultConfig(&m_modelContext);
    m_store.NumberModelFunctions();
    m_pluginModule = std::move(library);
    BuildModelFunctionName();
    m_store.AllocateModelDataStorage(true);
    m_modelLibraryPath = canonical;
    m_pfnFunc = func;
    m_pfnConstants = constants;
    std::copy_n(version, 4, m_modelVersion);
    if (s.dataVersion[0] < 0)
        std::copy_n(version, 4, s.dataVersion);
    for (size_t i = 0; i < identity.names.size(); ++i)
        SetFixedText(m_modelName[i], identity.names[i].data());
    SetFixedText(m_modelDate, identity.date.data());
    // A kept part that cannot be taken leaves the project without a model,
    // keeping the part, as before.
    if (takesKeptPart && !(m_hostHooks.bindAwaitedModel && m_hostHooks.bindAwaitedModel())) {
        ResetModel(true, false, false);
        return 0;
    }
    ++m_modelChanges;
    if (m_hostHooks.modelFunctionsRenumbered)
        m_hostHooks.modelFunctionsRenumbered();
    if (m_hostHooks.updateSimulationMenuItem)
        m_hostHooks.updateSimulationMenuItem();
    // A kept part brings its own curves; otherwise the graphs follow here.
    if (!takesKeptPart && m_hostHooks.modelDefinitionsReplaced)
        m_hostHooks.modelDefinitionsReplaced(!sameModel);
    return 1;
}

void ModelHost::ResetModel(bool resetModel)
{
    if (resetModel) {
        ++m_modelChanges;
        m_unboundModelLibraryPath.clear();
    }
    ResetModel(resetModel, true, true);
}

void ModelHost::ResetModel(bool resetModel, bool forgetEditor, bool forgetCurves)
{
    StopSimulation(false, false);
    if (m_hostHooks.stopAnimation)
        m_hostHooks.stopAnimation();
    m_store.InitModelDataStore(true, true, 0.0, 0.0);
    if (!resetModel)
        return;
    // A model part kept from a file whose model was not bound keeps its
    // curves and its parameter editor.
    if (forgetCurves && m_pluginModule && m_hostHooks.forgetModelCurves)
        m_hostHooks.forgetModelCurves();
    if (forgetEditor && m_hostHooks.forgetParameterEditor)
        m_hostHooks.forgetParameterEditor();
    if (m_hostHooks.forgetFittedModelParameters)
        m_hostHooks.forgetFittedModelParameters();
    ClearModelDefinition();
    HOSTSERVICES& s = m_modelContext.services;
    ReleaseStoreArrays(m_modelContext);
    s.tCurrent = s.tMin = s.tNext = m_builtInInitialTime;
    s.tCurrentInc = s.tNextInc = 0.0;
    s.tFinal = m_builtInFinalTime;
    s.coord1 = m_builtInCoord1;
    s.coord2 = m_builtInCoord2;
    for (auto& name : m_modelName)
        SetFixedText(name, "");
    SetFixedText(m_modelDate, "");
    m_modelLibraryPath.clear();
    ReleasePlugin();
    std::fill(std::begin(s.dataVersion), std::end(s.dataVersion), -1);
    std::fill(std::begin(m_modelVersion), std::end(m_modelVersion), 0);
    s.gridSharingSupported = -1;
    m_store.ForgetModel();
    // The next model's parameters were never edited nor its defaults accepted.
    m_editorCalled = 0;
    m_askDefaults = 1;
    m_store.RefreshModelArrayRows();
    if (m_hostHooks.modelFunctionsRenumbered)
        m_hostHooks.modelFunctionsRenumbered();
    if (m_hostHooks.updateSimulationMenuItem)
        m_hostHooks.updateSimulationMenuItem();
}

void ModelHost::ReleasePlugin()
{
    m_pfnFunc = nullptr;
    m_pfnConstants = nullptr;
    m_modelContext.services.hStrings = nullptr;
    m_modelLanguage.reset();
    m_pluginModule.reset();
}
