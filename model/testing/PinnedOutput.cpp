/*
 * Turns a finished run or a layer stack's state into a list of labelled series of doubles, and
 * holds such a list against one kept in a text file. RunOutput and StackState build the lists in a
 * fixed order, using the helpers that pick nodes and form labels. CheckPinned then either writes
 * the list or reads the stored one back and passes both to Differences. Series are paired by
 * position and their labels must match too, so adding, dropping or reordering an Add call makes
 * the stored files stale. Labels must contain no blanks, because Read splits each line at white
 * space.
 */
#include "model/testing/PinnedOutput.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace drifttesting {

namespace {

// Record 0's f(t) functions that measure the machine, not the physics.
constexpr int kStepComputingTime = 7;
constexpr int kThreadsInUse = 8;
constexpr int kComputingTime = 9;

// Changing one of these changes the labels or lengths of the series, so the stored files must then
// be written again. A profile of up to 36 nodes (2 * 3 + 30) is kept whole; a longer one gives
// exactly 36 values.
constexpr int kSampledPoints = 12;
constexpr int kSampledInnerNodes = 30;
constexpr int kEdgeNodes = 3;

// Up to `count` indices of 0..n-1, the first and the last among them.
std::vector<int> Spread(int n, int count)
{
    std::vector<int> picked;
    if (n <= count) {
        for (int i = 0; i < n; ++i)
            picked.push_back(i);
        return picked;
    }
    // Rounds k * (n - 1) / (count - 1) down: n = 101 and count = 12 give 0, 9, 18, 27 and so on to
    // 100. Since n > count here, the step exceeds 1 and no index repeats. This branch needs count
    // >= 2, and the 64-bit product keeps a large n from overflowing.
    for (int k = 0; k < count; ++k)
        picked.push_back(static_cast<int>(static_cast<long long>(k) * (n - 1) / (count - 1)));
    return picked;
}

// The nodes sampled of an n-node profile: the edge nodes, whose values the
// main thread computes apart, and nodes spread over the interior.
std::vector<int> SampledNodes(int n)
{
    if (n <= 2 * kEdgeNodes + kSampledInnerNodes)
        return Spread(n, n);
    // For n = 101 this gives nodes 0 to 2, then 30 of the 95 interior nodes (3 and 97 among them),
    // then 98 to 100: ascending and without duplicates.
    std::vector<int> nodes;
    for (int j = 0; j < kEdgeNodes; ++j)
        nodes.push_back(j);
    for (int j : Spread(n - 2 * kEdgeNodes, kSampledInnerNodes))
        nodes.push_back(kEdgeNodes + j);
    for (int j = n - kEdgeNodes; j < n; ++j)
        nodes.push_back(j);
    return nodes;
}

// A null array gives an empty series instead of none, so the list keeps its length and Differences
// reports the change at the right label. Floats widen to double exactly.
template <typename T> std::vector<double> Sampled(const T* values, int n)
{
    std::vector<double> out;
    if (!values)
        return out;
    for (int j : SampledNodes(n))
        out.push_back(static_cast<double>(values[j]));
    return out;
}

// Label(0, "ft", 3) gives "r0.ft3" and Label(2, "fx", 1, 40) gives "r2.fx1@40". The point is the
// index among the stored times, not the rank of the sample.
std::string Label(int record, const char* kind, int index, int point = -1)
{
    std::string label = "r" + std::to_string(record) + "." + kind + std::to_string(index);
    if (point >= 0)
        label += "@" + std::to_string(point);
    return label;
}

// These values change from run to run, so they can't be pinned. The function numbers have this
// meaning in record 0 only; function 7 of another record is compared.
bool MeasuresTheMachine(int record, int function)
{
    return record == 0 && (function == kStepComputingTime || function == kThreadsInUse || function == kComputingTime);
}

// The node coordinates and profiles of one record at stored point `point`.
void AddProfiles(PinnedValues& out, const LAYERRECORD& record, int r, int point)
{
    if (point >= record.nodeCounts.count)
        return; // the record shares another record's grid and has no profiles of its own
    const int n = record.nodeCounts.data[point];
    // The double nodes are used only if the record is flagged for them and this point has an
    // entry; otherwise the float nodes serve, and with neither the series is empty.
    const bool preciseNodes = record.nodesDoublePrecision && point < record.nodesDouble.count;
    out.push_back({Label(r, "x", 0, point),
                   preciseNodes                          ? Sampled(record.nodesDouble.data[point], n)
                       : point < record.nodesFloat.count ? Sampled(record.nodesFloat.data[point], n)
                                                         : std::vector<double>{}});
    for (int k = 0; k < std::clamp<int>(record.nFx, 0, kMaxFunctions); ++k) {
        // Precision is chosen per function, and unlike the nodes there is no fallback: a function
        // flagged as double with no double array at this point gives an empty series.
        const bool precise = record.fxDoublePrecision[k] != 0;
        std::vector<double> values;
        if (precise && point < record.fxDouble[k].count)
            values = Sampled(record.fxDouble[k].data[point], n);
        else if (!precise && point < record.fxFloat[k].count)
            values = Sampled(record.fxFloat[k].data[point], n);
        out.push_back({Label(r, "fx", k, point), std::move(values)});
    }
}

void Add(PinnedValues& out, std::string label, const std::vector<double>& values)
{
    out.push_back({std::move(label), values});
}

// A node array of the state (a brace list of values takes the form above).
template <class NodeValues> void Add(PinnedValues& out, std::string label, const NodeValues& values)
{
    out.push_back({std::move(label), std::vector<double>(values.begin(), values.end())});
}

bool Agree(double stored, double now, Match match)
{
    // Comparing bit patterns is stricter than ==: 0.0 and -0.0 differ, while two NaNs agree only
    // if their payloads match.
    if (match == Match::Bits)
        return std::bit_cast<uint64_t>(stored) == std::bit_cast<uint64_t>(now);
    // A NaN compares false with everything, so it is settled before the arithmetic: two NaNs
    // agree, and one alone is a difference.
    if (std::isnan(stored) || std::isnan(now))
        return std::isnan(stored) && std::isnan(now);
    // Equal infinities must be caught here, as their difference is NaN and would fail the test
    // below.
    if (stored == now)
        return true;
    // The bound is purely relative: 1000 allows a difference of 1e-9, but a stored 0 agrees only
    // with 0, however small the new value is.
    return std::fabs(stored - now) <= kPinnedTolerance * std::max(std::fabs(stored), std::fabs(now));
}

std::string Format(double value)
{
    // 17 significant digits bring every finite double back bit for bit when read. The longest such
    // text, with sign, point and a three-digit exponent, is 24 characters, well within the buffer.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string PathOf(const std::string& folder, const std::string& name)
{
    return folder + "/" + name + ".txt";
}

bool Write(const std::string& path, const PinnedValues& values)
{
    // A file that can't be opened, for instance because the folder doesn't exist, leaves the
    // stream failed; the writes then do nothing and the result is false.
    std::ofstream file(path, std::ios::trunc);
    for (const PinnedSeries& series : values) {
        file << series.label;
        for (double v : series.values)
            file << ' ' << Format(v);
        file << '\n';
    }
    return static_cast<bool>(file);
}

bool Read(const std::string& path, PinnedValues& values)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        PinnedSeries series;
        words >> series.label;
        std::string word;
        // Values are read as words and converted by strtod because it accepts the "nan" and "inf"
        // that Format can write, which stream extraction into a double does not reliably do.
        while (words >> word)
            series.values.push_back(std::strtod(word.c_str(), nullptr));
        values.push_back(std::move(series));
    }
    return true;
}

} // namespace

PinnedValues RunOutput(const MODELRECORD& model)
{
    PinnedValues out;
    const HOSTSERVICES& s = model.services;
    const int points = std::min<int>(s.nTimes, s.times.count);
    // Two pointers in braces select the vector's range constructor, so this copies the stored
    // times and doesn't make a list of two values.
    Add(out, "times", {s.times.data, s.times.data + std::max(points, 0)});
    const std::vector<int> profilePoints = Spread(std::max(points, 0), kSampledPoints);
    for (int r = 0; r < model.nRecords; ++r) {
        const LAYERRECORD& record = model.records[r];
        // The label uses the function's own number, so a skipped function leaves a gap and doesn't
        // renumber those after it. The clamp keeps j below kMaxFunctions.
        for (int j = 0; j < std::clamp<int>(record.nFt, 0, kMaxFunctions); ++j) {
            if (MeasuresTheMachine(r, j))
                continue;
            const DynArray<double>& f = record.ftValues[j];
            Add(out, Label(r, "ft", j), {f.data, f.data + std::clamp(f.count, 0, points)});
        }
        for (int point : profilePoints)
            AddProfiles(out, record, r, point);
    }
    return out;
}

PinnedValues StackState(const drift::SimulatorState& state)
{
    PinnedValues out;
    const drift::StackValues& stack = state.grid.stack;
    // Running sums are pinned with their compensation terms, since the part carried over affects
    // later steps even where the rounded sums are equal.
    Add(out, "stack",
        {stack.leftSurfaceCharge.sum, stack.leftSurfaceCharge.compensation, stack.totalCurrent, state.processTime.sum,
         state.processTime.compensation, state.timeStep});
    // Layers count from 1; record 0 holds the system's data and has no node arrays to add here.
    for (int L = 1; L < state.recordCount; ++L) {
        const drift::LayerArrays& a = state.grid.layers[L];
        const std::string layer = "L" + std::to_string(L) + ".";
        Add(out, layer + "surface", {a.surfaceCharge.sum, a.surfaceCharge.compensation, a.surfaceChargeRate});
        Add(out, layer + "x", a.x);
        Add(out, layer + "potential", a.potential);
        Add(out, layer + "field", a.field);
        Add(out, layer + "spaceCharge", a.spaceCharge);
        Add(out, layer + "chargeRate", a.chargeRate);
        for (size_t c = 0; c < a.carriers.size(); ++c) {
            const drift::CarrierArrays& carrier = a.carriers[c];
            const std::string name = layer + "c" + std::to_string(c) + ".";
            Add(out, name + "n", carrier.n);
            Add(out, name + "nCompensation", carrier.nCompensation);
            Add(out, name + "current", carrier.current);
            Add(out, name + "driftCurrent", carrier.driftCurrent);
            Add(out, name + "rate", carrier.rate);
        }
        for (size_t t = 0; t < a.traps.size(); ++t)
            for (size_t k = 0; k < a.traps[t].states.size(); ++k) {
                const drift::TrapStateArrays& s = a.traps[t].states[k];
                const std::string name = layer + "t" + std::to_string(t) + "s" + std::to_string(k) + ".";
                Add(out, name + "N", s.N);
                Add(out, name + "rate", s.rate);
            }
        for (size_t i = 0; i < a.interfaceTraps.size(); ++i)
            for (int side = 0; side < 2; ++side) {
                std::vector<double> densities;
                for (const drift::InterfaceStateValues& s : a.interfaceTraps[i].states[side])
                    densities.push_back(s.density);
                Add(out, layer + "i" + std::to_string(i) + "side" + std::to_string(side), densities);
            }
    }
    return out;
}

std::string Differences(const PinnedValues& expected, const PinnedValues& now, Match match)
{
    std::ostringstream differences;
    int reported = 0;
    // Each difference is counted but only the first ten are written out: 25 differing values give
    // "25 differences" followed by ten lines.
    const auto report = [&](const std::string& text) {
        if (reported++ < 10)
            differences << text << '\n';
    };
    if (expected.size() != now.size())
        report("series: " + std::to_string(expected.size()) + " expected, " + std::to_string(now.size()) + " now");
    for (size_t i = 0; i < std::min(expected.size(), now.size()); ++i) {
        const PinnedSeries& a = expected[i];
        const PinnedSeries& b = now[i];
        // A mismatch of label or length counts as one difference, and the values are skipped
        // because they no longer correspond. One series inserted in the middle therefore shifts
        // all the pairs after it.
        if (a.label != b.label || a.values.size() != b.values.size()) {
            report(a.label + " (" + std::to_string(a.values.size()) + " values) expected, " + b.label + " (" +
                   std::to_string(b.values.size()) + ") now");
            continue;
        }
        for (size_t k = 0; k < a.values.size(); ++k)
            if (!Agree(a.values[k], b.values[k], match))
                report(a.label + "[" + std::to_string(k) + "]: " + Format(a.values[k]) + " expected, " +
                       Format(b.values[k]) + " now");
    }
    if (reported == 0)
        return {};
    return std::to_string(reported) + " differences\n" + differences.str();
}

std::string CheckPinned(const std::string& folder, const std::string& name, const PinnedValues& values)
{
    const std::string path = PathOf(folder, name);
    const char* write = std::getenv("CURVIDOR_WRITE_PINNED");
    // An unset or empty variable, or one starting with 0, means compare. Any other value
    // overwrites the stored file without comparing, so such a run passes whenever the write
    // succeeds.
    if (write && *write && *write != '0')
        return Write(path, values) ? std::string() : "cannot write " + path;
    PinnedValues stored;
    if (!Read(path, stored))
        return "no stored values: " + path + " (CURVIDOR_WRITE_PINNED=1 writes them)";
    const std::string differences = Differences(stored, values);
    return differences.empty() ? differences : name + ": " + differences;
}

} // namespace drifttesting
