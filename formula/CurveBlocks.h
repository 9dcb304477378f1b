#pragma once
// A curve evaluated in blocks of points. When the code of a curve runs
// straight through and computes only pure operators and math built-ins, each
// of its instructions is run over a block of points at once, so the dispatch
// of an instruction is paid once per block instead of once per point.
//
// Every point yields bit for bit what the point-by-point run yields: each
// instruction computes the same routine on the same inputs as there, only
// ordered by instruction instead of by point, which routines without side
// effects cannot tell apart. Such code records no run-time error (the
// routines return NaN or infinity instead), and after a block the value table
// holds what the last point of the block leaves there. One thing may differ:
// which of two NaN operands a + b or a * b passes on (its sign shows as
// #IND or #QNAN) depends on the order the compiler gave the operands, here
// and in the dispatch loop alike. A number does not, nor does any number
// computed from a NaN (comparisons, select, max and min see no payload), so
// a block that leaves a NaN is not taken: its points run one by one.
//
// The code qualifies when (everything else runs point by point):
// - it is the formula of a graph of coordinate functions or of no graph, and
//   reads no f(x,t) function and no free curve (the model gives them per X);
// - it is one segment that runs once (no if, else or while);
// - the instructions that run at each point (the curve stream's: invariants
//   are skipped, CurveInvariants.h) are operators or math built-ins that are
//   not volatile, with no array element target or store;
// - it assigns no system variable (X and T are bound per point) and reads no
//   value before the same point writes it (a value carried from one point to
//   the next would need the points in order).
// Values read but never written (constants, parameters, invariants, T) are
// the same at every point of the curve and are read once when planning.

#include "formula/BuiltInFunctions.h"
#include "formula/EvalFrame.h"
#include "formula/FormulaContext.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace formula {

class CurveBlocks {
public:
    static constexpr std::size_t kBlockSize = 64;

    // Plans the block run of the curve `activation` runs (bound, its curve
    // stream in place and its invariants computed). False when the code does
    // not qualify.
    bool Plan(const Activation& activation, const FormulaGraph* graph);

    // out[i] = the value at xs[i] for i < count (1 ≤ count ≤ kBlockSize), and
    // the value table as the point at xs[count - 1] leaves it; `out` may be
    // `xs` itself. False, with nothing written, when a value the points leave
    // (their values, the table's) came out NaN.
    bool Run(const double* xs, double* out, std::size_t count);

private:
    // One instruction over a block; inputs and output name lanes.
    struct Step {
        std::int32_t opcode = 0;
        std::int32_t output = 0;
        std::array<std::int32_t, 3> inputs{};
        bool constantExponent = false; // a^b with the same b at every point
        double exponent = 0.0;
        UnaryFunction unary = nullptr; // the routine as a function of one value
    };
    // What a value slot holds during a block: its lanes, and whether those
    // hold one value read when planning (never written by the code).
    struct Source {
        std::int32_t lanes = 0;
        bool constant = false;
    };
    struct WriteBack {
        double* address = nullptr;
        std::int32_t lanes = 0;
        bool computed = false; // by a step, not read from the table or the abscissas
    };

    bool planInstruction(const Instruction& instruction, double* const* args, double* values);
    bool computed(std::int32_t lanes) const { return m_computed[static_cast<std::size_t>(lanes)] != 0; }
    bool leavesNaN(const double* xs, std::size_t count) const;
    std::int32_t readFrom(double* address);
    bool writeTo(double* address, std::int32_t lanes, const double* values);
    const double* lanes(std::int32_t index, const double* xs) const
    {
        return index == kXLanes ? xs : m_lanes.data() + static_cast<std::size_t>(index) * kBlockSize;
    }

    // The block's abscissas: read where they stand, or from the storage of
    // lanes 0, where a short block copies them.
    static constexpr std::int32_t kXLanes = 0;

    std::vector<Step> m_steps;
    std::vector<WriteBack> m_writeBacks;
    std::int32_t m_resultLanes = kXLanes;
    std::vector<double> m_lanes;          // lanes i at [i * kBlockSize, (i + 1) * kBlockSize)
    std::vector<std::uint8_t> m_computed; // by lanes: the output of a step
    // Planning state, kept to reuse its storage from curve to curve.
    std::unordered_map<double*, Source> m_sources;
    std::vector<std::pair<std::int32_t, double>> m_constants;
    std::int32_t m_laneCount = 0;
};

} // namespace formula
