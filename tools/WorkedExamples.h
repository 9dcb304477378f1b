#pragma once
// The worked examples of the model's manual: the bundled model set up for
// each as DriftOptions leaves it (its page rules on the model's parameter
// block, taken over by the program's host) and run through the host as
// Curvidor runs it. The manual's tables and the numbers its text quotes
// come from these runs when it is built; the tests hold the same runs
// against the theory the manual quotes.
#include <memory>
#include <string>
#include <vector>

#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "editor/SheetRecords.h"

namespace modelmanual {

// The bundled model with its default parameters in a host of its own.
class ExampleModel {
public:
    // Loads the model library at `libraryPath`; `loaded()` says whether it
    // bound (the host's message names why not).
    explicit ExampleModel(const std::string& libraryPath);
    bool loaded() const { return m_sheet != nullptr; }

    editor::SheetRecords& sheet() { return *m_sheet; }
    void SetSystem(int parm, double value);
    // A carrier of layer 1 with a constant mobility (cm^2/(V s)); returns
    // its first parameter.
    int AddCarrier(int charge, double mobility);
    // The interface transmission page: the selected carrier of layer 1 at
    // the left end (side 1 of the left interface) or the right end (side 0
    // of the right one) becomes an ohmic contact, held at `concentration`
    // (1/cm^3) when that is not negative.
    bool OhmicEnd(bool left, double concentration = -1.0);
    // One pulse of `photons` per cm^2 at time `at`, absorbed by one spectral
    // component with `absorption` (1/cm) in layer 1, makes pairs of carriers
    // 0 and 1 with the yield 1.
    bool LightPulse(double at, double photons, double absorption, bool leftExposed);

    // Every profile of the next runs stored in double precision, as the
    // tests hold each stored value against stored results.
    void StoreProfilesInDoublePrecision();
    // Apply in DriftOptions, then Start simulation up to `finalTime`; false
    // when the run stored fewer than two points.
    bool Run(double finalTime);
    // What the last run handed to the host.
    const MODELRECORD& output() const { return m_host->model(); }

    int Points() const { return m_host->model().services.nTimes; }
    double Time(int point) const { return m_host->model().services.times.data[point]; }
    double TimeFunction(int record, int function, int point) const
    {
        return m_host->model().records[record].ftValues[function].data[point];
    }
    std::vector<double> Profile(int record, int function, int point) const;

private:
    UserArrays m_arrays;
    std::unique_ptr<ModelHost> m_host;
    std::unique_ptr<editor::SheetRecords> m_sheet;
};

// Record 0's f(t) function "Total current density (A/cm^2)", a layer's
// "Right edge potential (V)" and the concentration profile of its first
// carrier.
constexpr int kTotalCurrentDensity = 1;
constexpr int kRightEdgePotential = 5;
constexpr int kFirstCarrierConcentration = 1;

// What the examples' theory takes from the model's defaults and constants.
constexpr double kElementaryCharge = 1.6021892e-19;   // C, as the model has it
constexpr double kVacuumPermittivity = 8.8541878e-12; // F/m
constexpr double kThickness = 1e-6;                   // m, the default layer
constexpr double kPermittivity = 3.0;                 // the default layer
constexpr double kArea = 1e-4;                        // m^2, the default electrode area

// The examples as the manual sets them up, each ready for Run with its
// final time.
struct RcCharging {
    static constexpr double kResistance = 1000.0, kVoltage = 1.0, kFinalTime = 1e-5;
    static double TimeConstant() { return kResistance * kVacuumPermittivity * kPermittivity * kArea / kThickness; }
    static void SetUp(ExampleModel& model);
};

struct TimeOfFlight {
    static constexpr double kVoltage = 10.0, kFlash = 1e-7, kPhotons = 1e13 /* per m^2 */, kAbsorption = 1e7 /* 1/m */,
                            kMobility = 1e-8 /* m^2/(V s) */, kFinalTime = 2e-5;
    static double Velocity() { return kMobility * kVoltage / kThickness; }
    // The crossing time of the holes made ln 2 / alpha deep: the drift
    // alone halves the current then.
    static double HalfCrossing();
    // e N v / d (A/cm^2) for the holes absorbed within the layer.
    static double Plateau();
    static bool SetUp(ExampleModel& model);
    // When the current, between two stored points, falls to half the
    // plateau after the flash; negative when it does not within the run.
    static double HalfTime(const ExampleModel& model);
};

// `source` with the examples' results filled in from runs of the model
// library at `libraryPath`: a line "[[table: ID]]" becomes the table of
// example ID ("rc", "time-of-flight"), "[[value: ID.NAME]]" within a line
// a number of its run. `problem` names a placeholder that names nothing or
// an example that did not run.
struct ExampleText {
    std::string text;
    std::string problem;
};
ExampleText ExpandWorkedExamples(const std::string& source, const std::string& libraryPath);

} // namespace modelmanual
