/*
 * Joins the English texts into one table at compile time and looks up a text by its identifier.
 * The same table serves two readers: BuiltInModelStrings exposes it in the host's format, and
 * EnsureModelStrings registers it once with the platform's string table. LoadModelString first
 * asks the table that the host supplies and, when that yields nothing, the platform table, so it
 * makes sure of the registration before it searches. The fallback works per text, which lets a
 * host table cover just part of the identifiers.
 */
#include "model/ModelStrings.h"

#include <array>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "interface/LayerFunctionTexts.h"
#include "platform/StringTable.h"

namespace drift {

namespace {

// The model's English texts. Its language files carry the same identifiers.
constexpr STRINGRESOURCE kOwnEnglish[] = {
    {0, "EN"},
    {1, "Yes"},
    {2, "No"},
    {3, "OK"},
    {4, "Cancel"},
    {100, "Charge carrier kinetics"},
    {101, "Layer thickness"},
    {102, "High-frequency dielectric permittivity"},
    {103, "Initial number of nodes in the layer"},
    {104, "Ratio of maximum and minimum intervals"},
    {105, "Carrier No. %d"},
    {106, "Charge carrier name"},
    {107, "Short name"},
    {108, "Charge"},
    {109, "mu"},
    {110, "Mobility"},
    {111, "Mobility parameter \"a\" [mu = a*exp(b*sqrt|E|)]  "},
    {112, "Mobility parameter \"b\" [mu = a*exp(b*sqrt|E|)]  "},
    {113, "Diffusion coefficient"},
    {114, "State density"},
    {115, "State density parameter No. 1"},
    {116, "State density parameter No. 2"},
    {117, "Ratio of injection flux density and concentration"},
    {118, "Injection current density"},
    {119, "Charge carrier concentration in the electrode"},
    {120, "Effective mass of charge carriers in the electrode"},
    {121, "Additional factor"},
    {122, "Mass"},
    {123, "Potential barrier height"},
    {124, "Initial carrier concentration"},
    {125, "Name of the carrier transformation"},
    {126, "Primary carrier number"},
    {127, "Secondary carrier number"},
    {128, "Rate coefficient"},
    {129, "Transformation rate parameter No. 1"},
    {130, "Transformation rate parameter No. 2"},
    {131, "%s - %s generation"},
    {132, "Name of the bipolar generation process"},
    {133, "Generation rate"},
    {134, "Minimum electric field"},
    {135, "Maximum electric field"},
    {136, "Parameter of the exponent"},
    {137, "Pre-exponential factor"},
    {138, "%s - %s recombination"},
    {139, "Name of the bipolar recombination process"},
    {140, "Recombination cross-section"},
    {141, "Recombination coefficient"},
    {142, "Primary carrier capture process:"},
    {143, "Include these traps when calculating the total space charge and electric field"},
    {144, "Bulk trap No. %d"},
    {145, "Bulk trap name"},
    {146, "Trap concentration"},
    {147, "Initial charge of bulk traps"},
    {148, "First charge of bulk traps"},
    {149, "Second charge of bulk traps"},
    {150, "Concentration of traps with specified charge"},
    {151, "%s (%+d) <- %s capture"},
    {152, "Name of the capture process"},
    {153, "Bulk trap number"},
    {154, "Captured carrier number"},
    {155, "Initial trap charge"},
    {156, "Capture cross-section"},
    {157, "Capture coefficient"},
    {158, "Capture cross-section parameter"},
    {159, "%s (%+d) -> %s release"},
    {160, "Name of the release process"},
    {161, "Released carrier number"},
    {162, "Release coefficient"},
    {163, "Energy depth"},
    {164, "Modified free state density"},
    {165, "Interface trap No. %d"},
    {166, "Interface trap name"},
    {167, "Surface density of the traps"},
    {168, "Trap surface density parameter No. 1"},
    {169, "Trap surface density parameter No. 2"},
    {170, "Surface density of traps with specified charge"},
    {171, "%s (%+d) <- %s capture"},
    {172, "Name of the capture process"},
    {173, "Interface trap number"},
    {174, "%s (%+d) -> %s release"},
    {175, "Name of the release process"},
    {176, "%s - %s photogeneration"},
    {177, "Name of the photogeneration process"},
    {178, "Spectral components"},
    {179, "Photogeneration quantum yield"},
    {180, "Photogeneration quantum yields"},
    {181, "%s (region)"},
    {182, "Region width"},
    {183, "Region offset"},
    {184, "Maximum concentration"},
    {185, "Left half-distance"},
    {186, "Right half-distance"},
    {187, "Maximum relative change of concentrations during one time step of simulation"},
    {188, "Maximum time step of simulation"},
    {189, "Maximum ratio of the graph time step and the simulation time step"},
    {190, "Minimum ratio of the graph time step and the simulation time step"},
    {191, "Maximum graph time step"},
    {192, "The stationarity criterion: minimum value of the adaptive exponential smoothing factor"},
    {193,
     "Interval between time values used to calculate values of external voltage or exposure intensity according to "
     "corresponding time dependences"},
    {194, "The maximum duration of transition of the system to a stationary state"},
    {195, "The factor f for calculation of threshold concentration (if n < f * nMax, then n is assumed to be 0)  "},
    {196, "Number of simulation threads"},
    {197, "Temperature"},
    {198, "System left edge coordinate"},
    {199, "System right edge coordinate"},
    {200, "Initial potential of the left electrode"},
    {201, "Initial potential of the right electrode"},
    {202, "Initial potential of external voltage source"},
    {203, "Electrode area"},
    {204, "External resistance"},
    {205, "External capacitance"},
    {206, "Type of the time dependence of potential"},
    {207, "Time of the start of the first pulse"},
    {208, "Potential pulse height"},
    {209, "Potential pulse duration"},
    {210, "Period of the potential pulse sequence"},
    {211, "Start time of linear change"},
    {212, "Rate of potential change"},
    {213, "End time of linear change"},
    {214, "Start time of potential change"},
    {215, "Amplitude of the sine function"},
    {216, "Frequency of the sine function"},
    {217, "Concentration smoothing method"},
    {218, "Concentration exponential smoothing factor"},
    {219, "Concentration adaptive smoothing parameter"},
    {220, "Initial photon flux density"},
    {221, "Type of the time dependence of photon flux density"},
    {222, "Time of the start of the first pulse"},
    {223, "Pulse height"},
    {224, "Pulse duration"},
    {225, "Period of the pulse sequence"},
    {226, "Time of the first pulse"},
    {227, "Number of photons in one pulse"},
    {228, "Time interval between pulses"},
    {229, "Start time of linear change"},
    {230, "Rate of linear change"},
    {231, "End time of linear change"},
    {232, "Conduction current smoothing method"},
    {233, "Conduction current exponential smoothing factor"},
    {234, "Conduction current adaptive smoothing parameter"},
    {235, "Minimum ratio of the simulated process duration and the graph time step"},
    {236, "Spectral component No. %d"},
    {237, "Name of the spectral component"},
    {238, "Weight factor"},
    {239, "Absorption coefficient"},
    {271, "Electric charge (e/cm^2)"},
    {272, "Total current density (A/cm^2)"},
    {273, "Total current (A)"},
    {274, "External voltage source current (A)"},
    {275, "External capacitor current (A)"},
    {276, "External photon flux density (1/cm^2/s)"},
    {277, "Simulation time step (s)"},
    {278, "Processing time of one time step of the simulation (s)"},
    {279, "Number of simulation threads"},
    {280, "Total processing time (s)"},
    {281, "Total number of simulation time steps"},
    {282, "Left electrode surface charge density (e/cm^2)"},
    {283, "Right electrode surface charge density (e/cm^2)"},
    {284, "External voltage source potential (V)"},
    {285, "Voltage drop in the external resistor (V)"},
    {286, "Potential of the left edge of the system (V)"},
    {289, "Space charge density (e/cm^3)"},
    {290, "Electric field (V/cm)"},
    {291, "Potential (V)"},
    {292, "Conduction current density (A/cm^2)"},
    {293, "Error"},
    {294,
     "Initial concentration of some charge carriers can not be calculated, because the reference bulk traps are not "
     "specified. Further computation is impossible."},
    {295, "Attention!"},
    {296,
     "For some carrier transmutation processes, the secondary carriers are not defined. The rate of those processes "
     "will be set to zero. Do you want to continue?"},
    {297,
     "For some bipolar generation processes, the secondary carriers are not defined. The rate of those processes will "
     "be set to zero. Do you want to continue?"},
    {298,
     "For some bipolar recombination processes, the secondary carriers are not defined. The rate of those processes "
     "will be set to zero. Do you want to continue?"},
    {299,
     "For some processes of capture to bulk traps, the captured carriers are not defined. The rate of those processes "
     "will be set to zero. Do you want to continue?"},
    {300,
     "For some processes of release from bulk traps, the released carriers are not defined. The rate of those "
     "processes will be set to zero. Do you want to continue?"},
    {301,
     "For some processes of release from bulk traps, whose rate should be calculated according to the SRH model, the "
     "opposite process (capture) is not defined. The release rate corresponding to those processes will be set to "
     "zero. Do you want to continue?"},
    {302,
     "For some SRH recombination processes, the process of primary carrier capture is not defined. The corresponding "
     "recombination rate will be set to zero. Do you want to continue?"},
    {303, "Some SRH recombination processes are not possible, because these conditions are not satisfied:"},
    {304,
     "1) four processes must be defined - capture and release of primary carriers, and capture and release of "
     "secondary carriers;"},
    {305, "2) those four processes must only change concentrations of two charge states of one type of traps;"},
    {306,
     "3) the traps must not have other possible charge states and there must be no other processes that change "
     "concentrations of those two charge states;"},
    {307, "4) both release processes must be defined according to the Shockley-Read-Hall model."},
    {308, "The rate of those SRH recombination processes will be set to zero. Do you want to continue?"},
    {309,
     "For some photogeneration processes, the secondary carriers are not defined. The rate of those processes will be "
     "set to zero. Do you want to continue?"},
    {310,
     "For some processes of capture to interface traps, the captured carriers are not defined. The rate of those "
     "processes will be set to zero. Do you want to continue?"},
    {311,
     "For some processes of release from interface traps, the released carriers are not defined. The rate of those "
     "processes will be set to zero. Do you want to continue?"},
    {312,
     "For some processes of release from interface traps, whose rate should be calculated according to the SRH model, "
     "the opposite process (capture) is not defined. The release rate corresponding to those processes will be set to "
     "zero. Do you want to continue?"},
    {313,
     "Number of simulation threads (%d) exceeds the number of logical processors in the system (%d). A system slowdown "
     "is therefore possible. Do you want to continue?"},
    {314,
     "Initial state of the system has been calculated using concentrations that were additionally modified by "
     "time-smoothing. This may cause a systematic error in the simulation results. Do you want to continue?"},
    {315, "Iter. %d"},
    {316, "Simulation in progress"},
    {317, "Iter. %d "},
    {318, "Point No. %d, process time t = %-21.13e"},
    {319, "Point No. %d, smoothing factor alpha =%6.3f, process time t = %-21.13e"},
    {320,
     "Some parameter sets of layer %d refer to charge carriers, traps, charge states or processes that are not "
     "defined. Further computation is impossible."},
    {321,
     "The state density model of some charge carriers of layer %d is not defined. Further computation is impossible."},
    {322, "The parameters of the model are incomplete. Further computation is impossible."},
    {323,
     "The stored grid of the last point does not fit the layers of the model. The simulation starts from the initial "
     "state."},
    {324,
     "The saved state of the simulation does not fit the parameters of the model and is discarded. The simulation "
     "continues from the stored points."},
    {325,
     "The computed values are no longer finite numbers: the simulation has diverged and has been stopped. The data "
     "after the last stored point are discarded."},
    {326,
     "Layer %d has no thickness: the thickness of every layer must be greater than 0 um. Further computation is "
     "impossible."},
    {2000, "English"},
    {2001, "Charge carrier kinetics - _Curvidor plugin_ - User Manual.pdf"},
    {2002, "Simulation of charge carrier kinetics"},
};

// The model's own texts and those it shares with the parameter editor, in
// one table as the host reads it.
constexpr auto kEnglish = [] {
    // The size follows from the two source tables, so a text added to either one enlarges the
    // result without a constant to update. The two loops together write exactly this many entries,
    // and n ends equal to the size of the array.
    std::array<STRINGRESOURCE, std::size(kOwnEnglish) + std::size(kLayerFunctionTexts)> all{};
    size_t n = 0;
    // The model's own entries come first and keep their order; n then carries on into the second
    // loop. With three own and two shared texts, the own ones would take indices 0 to 2 and the
    // shared ones 3 and 4. Identifiers are not compared here, so one that is present in both
    // tables would take two entries.
    for (const STRINGRESOURCE& entry : kOwnEnglish)
        all[n++] = entry;
    // The shared texts have the platform's entry type and are rebuilt member by member as host
    // entries. Just the pointers are taken over, not the characters. Because the finished table is
    // constexpr, these pointers must refer to static storage, and so they stay valid for as long
    // as this library is loaded.
    for (const platform::StringEntry& entry : kLayerFunctionTexts)
        all[n++] = {entry.id, entry.text};
    return all;
}();

} // namespace

// The address of the returned table matters as well as its content: FindInHostTable compares
// against it to recognise a host that hands this very table back. Return the same object on each
// call, not a copy. The caller gets a reference to static data and must not free it.
const MODULESTRINGS& BuiltInModelStrings()
{
    // A local static is initialised on the first call, and the language makes that safe when
    // several threads arrive together. The table stores a pointer into kEnglish and its length, so
    // no text is duplicated.
    static const MODULESTRINGS table{kEnglish.data(), static_cast<int32_t>(kEnglish.size())};
    return table;
}

// May be called any number of times and from several threads. The first call registers the texts,
// and a call that comes in meanwhile waits until that is done, so on return the platform table
// holds them. Later calls cost little more than a look at the flag.
void EnsureModelStrings()
{
    static std::once_flag registered;
    // If the body throws, for instance because the vector finds no memory, call_once leaves the
    // flag unset and passes the exception on. The next call then tries the registration again.
    std::call_once(registered, [] {
        // Stops the build when one of the two entry types changes its size, for example through an
        // added member. The copy below hands over the identifier and the text alone, so it would
        // have to be extended for such a member.
        static_assert(sizeof(platform::StringEntry) == sizeof(STRINGRESOURCE));
        std::vector<platform::StringEntry> entries;
        // The number of entries is known, so the vector allocates once and does not move its
        // content while it is filled.
        entries.reserve(std::size(kEnglish));
        // The vector lives only until the end of this function, but the text pointers put into it
        // lead to static strings and do not depend on it.
        for (const STRINGRESOURCE& entry : kEnglish)
            entries.push_back({entry.id, entry.text});
        // LoadModelString relies on this registration for its fallback, as platform::loadString
        // receives nothing but the identifier.
        platform::addBuiltInStrings(entries);
    });
}

namespace {

// Looks `id` up in a table the host handed over; every count and pointer of it
// is checked, as it comes from outside this library.
const char* FindInHostTable(const MODULESTRINGS* table, uint32_t id)
{
    // The order of the tests counts, since the table pointer must be known to be non-null before
    // its members are read. A zero or negative count is treated like an absent table. The built-in
    // table is refused although it is well formed: its English text would otherwise be returned at
    // once, and platform::loadString would not get to decide which text belongs to the identifier.
    if (!table || !table->entries || table->count <= 0 || table == &BuiltInModelStrings())
        return nullptr;
    // The search is linear and needs no sorted identifiers, so the host may list its texts in any
    // order. An identifier that is absent costs a pass over the whole table, which matters if
    // texts are loaded in a tight loop.
    for (int32_t i = 0; i < table->count; ++i) {
        // The first entry with the identifier decides. If its text pointer is null, the caller
        // sees the same result as for an absent identifier, and a later entry with the same
        // identifier is not tried.
        if (table->entries[i].id == id)
            return table->entries[i].text;
    }
    // Null tells the caller to fall back, so an incomplete host table is no error.
    return nullptr;
}

} // namespace

// Returns a string of its own, so the result stays valid whatever the host later does with its
// table. Placeholders come back unfilled: text 320 still contains %d for the layer number, and
// text 151 expects a string, an integer and a string. The caller formats them, so a translation
// has to take the same arguments in the same order.
std::string LoadModelString(const HOSTSERVICES* services, uint32_t id)
{
    // This comes before the search because the fallback at the end needs the registered texts. It
    // runs even when the host's table then supplies the text, which after the first call costs
    // next to nothing.
    EnsureModelStrings();
    // Without services there is no host table to ask, and the platform table answers alone.
    if (services) {
        // Testing the pointer rather than the characters means that any non-null text of the host
        // counts as found, even one of zero length. Only a null result leads on to the platform
        // table.
        if (const char* text = FindInHostTable(services->hStrings, id))
            return text;
    }
    // Reached for null services, for a host table that was refused, and for an identifier that the
    // host's table lacks or lists with a null text.
    return platform::loadString(id);
}

} // namespace drift
