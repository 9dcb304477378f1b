/*
 * Saves a run's state as one byte block and restores it for a continuation. VisitHeader,
 * VisitLayer and VisitTail define the field order once, and the archive passed to them measures,
 * writes or reads, which keeps the three in step. Restoring takes three calls in order:
 * ParseStateBlock checks the block against the current layers, ReadStateBlockGrids sizes and fills
 * the grids, and ReadStateBlockValues fills in the rest once the node arrays are allocated. Flags
 * in the header decide which optional parts follow each value.
 */
#include "model/StateBlock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "interface/ModelIdentity.h"
#include "model/SpatialGrid.h"
#include "platform/RecordIO.h"

namespace drift {

namespace {

// Six doubles and the direction byte: 6 * 8 + 1.
constexpr size_t kGroupBytes = 49;
constexpr size_t kGeometryBytes = 32; // x, h and the two geometry values of a node

// Which optional parts a block holds.
struct BlockFlags {
    bool residuals = true;     // C
    bool stationarity = false; // S
    bool auxiliary = false;    // P
};

BlockFlags FlagsOf(const StateBlockHeader& h)
{
    return {h.compensated != 0, h.HasStationarity(), h.auxiliary != 0};
}

// Which optional header fields a model version writes.
struct BlockFormat {
    bool outputTimes = true;
    bool threadCounts = true;
};

BlockFormat FormatOf(const int32_t version[4])
{
    // Version 0.75.18 is the first with output times, and a fourth number of 4 the first with
    // thread counts. For older blocks ParseStateBlock leaves these header fields at their
    // defaults.
    const bool outputTimes = version[0] >= 1 || version[1] > 75 || (version[1] == 75 && version[2] >= 18);
    return {outputTimes, version[3] >= 4};
}

// Counts the bytes BlockWriter writes, so that a block is written once,
// straight into memory of its size: a block of a large grid is megabytes,
// and every page of a growing buffer and of a copy is fresh memory to fault in.
class BlockSizer {
public:
    // Each count must match what BlockWriter puts out for the same call; a smaller one would make
    // the writer drop the end of the block.
    void Int32(int32_t) { m_bytes += 4; }
    void Int64(int64_t) { m_bytes += 8; }
    void Double(double) { m_bytes += 8; }
    void Pair(const CompensatedPair&, bool residual) { m_bytes += residual ? 16 : 8; }
    void Group(const MonitoredValue*) { m_bytes += kGroupBytes; }
    void Skip(size_t count) { m_bytes += count; }
    bool Count(int32_t, int32_t) { return true; }
    bool ok() const { return true; }
    size_t Bytes() const { return m_bytes; }

private:
    size_t m_bytes = 0;
};

// Writes the fields little-endian into memory that BlockSizer measured; a
// field past its end is not written.
class BlockWriter {
public:
    BlockWriter(uint8_t* out, size_t size)
        : m_out(out)
        , m_end(out + size)
    {
    }
    void Int32(int32_t v) { Put(static_cast<uint32_t>(v)); }
    void Int64(int64_t v) { Put(static_cast<uint64_t>(v)); }
    void Double(double v) { Put(std::bit_cast<uint64_t>(v)); }
    void Pair(const CompensatedPair& p, bool residual)
    {
        Double(p.sum);
        if (residual)
            Double(p.compensation);
    }
    void Group(const MonitoredValue* g)
    {
        // A value without a group still takes up its 49 bytes, as zeros, so that offsets follow
        // from the flags alone.
        if (!g) {
            Skip(kGroupBytes);
            return;
        }
        Double(g->turning.xPrev);
        Double(g->turning.xCur);
        Put(static_cast<uint8_t>(g->turning.direction));
        Double(g->smoothing.y);
        Double(g->smoothing.alpha);
        Double(g->smoothing.D);
        Double(g->smoothing.A);
    }
    void Skip(size_t count)
    {
        count = std::min(count, static_cast<size_t>(m_end - m_out));
        std::memset(m_out, 0, count);
        m_out += count;
    }
    bool Count(int32_t, int32_t) { return true; }
    bool ok() const { return true; }

private:
    template <typename Unsigned> void Put(Unsigned value)
    {
        // A field goes in whole or not at all. Shifting out the low byte first gives the same
        // order on any host: the Int32 value 1 becomes 01 00 00 00.
        if (static_cast<size_t>(m_end - m_out) < sizeof(Unsigned))
            return;
        for (size_t i = 0; i < sizeof(Unsigned); ++i)
            *m_out++ = static_cast<uint8_t>(value >> (8 * i));
    }

    uint8_t* m_out;
    uint8_t* m_end;
};

// Counterpart of BlockWriter with the same calls, but taking references, so that one visit
// function serves both directions. A failed read or count throws nothing here; it shows in ok(),
// which the caller has to ask.
class BlockReader {
public:
    BlockReader(const uint8_t* data, size_t size)
        : m_r(data, size)
    {
    }
    void Int32(int32_t& v) { m_r.readInt32(v); }
    void Int64(int64_t& v) { m_r.readInt64(v); }
    void Double(double& v) { m_r.readDouble(v); }
    void Pair(CompensatedPair& p, bool residual)
    {
        Double(p.sum);
        // Cleared first, so that a block without residuals does not leave an old one beside the
        // new sum.
        p.compensation = 0.0;
        if (residual)
            Double(p.compensation);
    }
    void Group(MonitoredValue* g)
    {
        if (!g) {
            m_r.skip(kGroupBytes);
            return;
        }
        Double(g->turning.xPrev);
        Double(g->turning.xCur);
        m_r.readUInt8(g->turning.direction);
        Double(g->smoothing.y);
        Double(g->smoothing.alpha);
        Double(g->smoothing.D);
        Double(g->smoothing.A);
    }
    void Skip(size_t count) { m_r.skip(count); }
    // A count read from the block: false (and failed) outside 0..limit.
    bool Count(int32_t value, int32_t limit)
    {
        if (value >= 0 && value <= limit)
            return true;
        m_failed = true;
        return false;
    }
    bool ok() const { return m_r.ok() && !m_failed; }
    platform::RecordReader& Raw() { return m_r; }

private:
    platform::RecordReader m_r;
    bool m_failed = false;
};

template <typename Archive> void VisitHeader(Archive& ar, StateBlockHeader& h, BlockFormat format)
{
    int32_t reserved = 0;
    // On reading, this field has to come first: it decides whether the pairs below take 16 or 8
    // bytes.
    ar.Int32(h.compensated);
    ar.Int32(reserved);
    ar.Int64(h.stepCount);
    ar.Int32(h.sequenceMode);
    const bool c = h.compensated != 0;
    ar.Pair(h.leftPotential, c);
    ar.Pair(h.rightPotential, c);
    if (format.outputTimes) {
        ar.Double(h.nextOutputTime);
        ar.Double(h.graphStep);
    }
    // Both times carry their residual even when the block holds none elsewhere.
    ar.Pair(h.lastStoredTime, true);
    ar.Pair(h.currentTime, true);
    ar.Double(h.minRCounter);
    ar.Double(h.maxRCounter);
    ar.Double(h.dtMaxCounter);
    ar.Double(h.graphTimeCounter);
    ar.Double(h.processOrigin);
    if (format.threadCounts) {
        ar.Int32(h.threadCountCount);
        // A stored count bounds the loop that indexes threadCounts, so it is checked before the
        // first access.
        if (!ar.Count(h.threadCountCount, kMaxThreads))
            return;
        for (int k = 0; k < h.threadCountCount; ++k)
            ar.Int32(h.threadCounts[k]);
    }
    ar.Double(h.alphaMin);
    ar.Double(h.outputSmoothing);
    ar.Int32(h.auxiliary);
    ar.Int32(h.smoothingCounter);
    ar.Int32(h.secondCounter);
    ar.Pair(h.leftSurfaceCharge, c);
    if (h.HasStationarity()) {
        ar.Group(&h.leftElectrode);
        ar.Group(&h.leftEdge);
    }
    if (h.auxiliary != 0)
        ar.Skip(8);
}

// Bytes of one node of layer `layer` after its geometry, and of one surface
// quantity (a charge or an interface-trap state).
size_t NodeValueBytes(const LayerData& layer, BlockFlags f)
{
    // With all parts present a value takes 8 + 8 + 49 = 65 bytes, a carrier 105 and a trap state
    // 73. Two carriers and one trap of three states make 2 * 105 + 3 * 73 = 429 bytes per node.
    // The 40 and 8 must match what VisitLayer passes to VisitValue.
    const size_t value = 8 + (f.residuals ? 8 : 0) + (f.stationarity ? kGroupBytes : 0);
    size_t states = 0;
    for (const auto& charges : layer.trapStateCharges)
        states += charges.size();
    return layer.CarrierCount() * (value + (f.auxiliary ? 40 : 0)) + states * (value + (f.auxiliary ? 8 : 0));
}

size_t SurfaceBytes(const LayerData& layer, BlockFlags f)
{
    const size_t value = 8 + (f.residuals ? 8 : 0) + (f.stationarity ? kGroupBytes : 0) + (f.auxiliary ? 8 : 0);
    size_t states = 0;
    for (const auto& charges : layer.itrapStateCharges)
        states += charges.size();
    // One surface charge, and each interface-trap state once per side: with two states and all
    // parts present, 73 * 5 = 365 bytes.
    return value * (1 + 2 * states);
}

size_t TailBytes(BlockFlags f)
{
    return f.stationarity ? 2 * kGroupBytes + 8 : 0;
}

size_t PaddingBytes(int32_t auxiliary)
{
    // Closes the block after the tail. EncodeInto writes these bytes as zeros, and ParseStateBlock
    // demands exactly this many.
    return auxiliary <= 0 ? 9 : 1;
}

// One value with its optional residual, stationarity group and auxiliary bytes.
template <typename Archive, typename Value, typename Group>
void VisitValue(Archive& ar, BlockFlags f, Value& value, Value* residual, Group* group, size_t auxiliary)
{
    ar.Double(value);
    if (f.residuals) {
        if (residual)
            ar.Double(*residual);
        else
            ar.Skip(8);
    }
    if (f.stationarity)
        ar.Group(group);
    // The auxiliary bytes hold no state: they are written as zeros and passed over on reading.
    if (f.auxiliary)
        ar.Skip(auxiliary);
}

// The layer part of layer l; State is SimulatorState or its const form.
template <typename Archive, typename State> void VisitLayer(Archive& ar, State& state, int l, BlockFlags f)
{
    auto& a = state.grid.layers[l];
    int32_t m = a.nodeCount;
    ar.Int32(m);
    // On reading, m now holds the stored count, and the limit 0 lets through only the count the
    // grid was sized for, so the loop stays inside the arrays. On writing, m is unchanged and
    // Count returns true.
    if (!ar.Count(m - a.nodeCount, 0))
        return;
    for (int32_t i = 0; i < m; ++i) {
        ar.Double(a.x[i]);
        ar.Double(a.h[i]);
        ar.Double(a.q[i]);
        ar.Double(a.s[i]);
        // The carriers and traps allocated for the layer must agree with the layer data that
        // NodeValueBytes counts from, or the reader loses its place.
        for (auto& c : a.carriers)
            VisitValue(ar, f, c.n[i], &c.nCompensation[i], c.stationarity.empty() ? nullptr : &c.stationarity[i], 40);
        for (auto& trap : a.traps)
            for (auto& s : trap.states)
                VisitValue(ar, f, s.N[i], &s.NCompensation[i], s.stationarity.empty() ? nullptr : &s.stationarity[i],
                           8);
    }
    VisitValue(ar, f, a.surfaceCharge.sum, &a.surfaceCharge.compensation, &a.surfaceChargeStationarity, 8);
    for (auto& trap : a.interfaceTraps)
        for (auto& side : trap.states)
            for (auto& s : side)
                VisitValue(ar, f, s.density, &s.compensation, &s.stationarity, 8);
}

template <typename Archive, typename State> void VisitTail(Archive& ar, State& state, BlockFlags f)
{
    if (!f.stationarity)
        return;
    ar.Group(&state.grid.stack.rightElectrodeStationarity);
    ar.Group(&state.grid.stack.carriedStationarity);
    ar.Double(state.timing.alpha);
}

StateBlockHeader HeaderOf(const SimulatorState& state)
{
    const RunTiming& t = state.timing;
    const StackValues& stack = state.grid.stack;
    // Fields not assigned below, such as compensated and secondCounter, keep the defaults of
    // StateBlockHeader.
    StateBlockHeader h;
    h.stepCount = state.stepCount;
    h.sequenceMode = t.sequenceMode ? 1 : 0;
    h.leftPotential = stack.leftPotential;
    h.rightPotential = stack.rightPotential;
    h.nextOutputTime = state.nextOutputTime;
    h.graphStep = t.graphStep;
    h.lastStoredTime = t.lastStoredTime;
    h.currentTime = state.processTime;
    h.minRCounter = t.minRCounter;
    h.maxRCounter = t.maxRCounter;
    h.dtMaxCounter = t.dtMaxCounter;
    h.graphTimeCounter = t.graphTimeCounter;
    h.processOrigin = t.processOrigin;
    h.threadCountCount = t.preparedCount;
    std::copy(t.preparedCounts.begin(), t.preparedCounts.begin() + t.preparedCount, h.threadCounts.begin());
    h.alphaMin = state.system.alphaMin;
    h.outputSmoothing = t.outputSmoothing;
    h.auxiliary = state.system.auxiliaryValues;
    h.smoothingCounter = t.concentrationSmoothingCounter;
    h.leftSurfaceCharge = stack.leftSurfaceCharge;
    h.leftElectrode = stack.leftElectrodeStationarity;
    h.leftEdge = stack.leftEdgeStationarity;
    return h;
}

// Turns down a header that can be read but not continued from: a negative step count, a NaN or
// infinite time among those tested, or a thread count outside 1..kMaxThreads.
bool HeaderValuesFit(const StateBlockHeader& h)
{
    if (h.stepCount < 0 || !std::isfinite(h.currentTime.sum) || !std::isfinite(h.processOrigin) ||
        !std::isfinite(h.nextOutputTime) || !std::isfinite(h.lastStoredTime.sum))
        return false;
    for (int k = 0; k < h.threadCountCount; ++k)
        if (h.threadCounts[k] < 1 || h.threadCounts[k] > kMaxThreads)
            return false;
    return true;
}

// The coordinate of a layer's first and last node must match the layer's
// place and thickness in the current parameters.
bool SpanFits(double first, double last, double left, double thickness)
{
    // For a layer of 1e-7 m this allows 1e-13 m. A NaN coordinate fails the comparisons and so
    // does not fit.
    const double tolerance = 1e-6 * thickness;
    return std::abs(first - left) <= tolerance && std::abs(last - first - thickness) <= tolerance;
}

} // namespace

// Walks the block without changing the state, reading just the first and last coordinate of each
// layer and jumping over the rest. ReadStateBlockGrids checks nothing itself and relies on a true
// result for the same data. After false, header may hold partly read values.
bool ParseStateBlock(const SimulatorState& state, const uint8_t* data, size_t size, const int32_t version[4],
                     StateBlockHeader& header)
{
    if (!data || size == 0 || version[3] < 3)
        return false;
    header = StateBlockHeader{};
    BlockReader reader(data, size);
    VisitHeader(reader, header, FormatOf(version));
    if (!reader.ok() || !HeaderValuesFit(header))
        return false;
    header.layersOffset = reader.Raw().offset();
    const BlockFlags f = FlagsOf(header);
    platform::RecordReader& r = reader.Raw();
    double left = state.system.leftEdge;
    for (int l = 1; l < state.recordCount; ++l) {
        const LayerData& layer = state.layers[l];
        const size_t perNode = kGeometryBytes + NodeValueBytes(layer, f);
        int32_t m = 0;
        // Points at x of the first node, just past the 4-byte count that is read next.
        const size_t start = r.offset() + 4;
        if (!r.readInt32(m) || m < 2 || m > kLargestNodeCount)
            return false;
        // With m at most 2^24 the product stays well inside a 64-bit size, and the test against
        // the remaining bytes comes before any jump into the nodes.
        const size_t nodesBytes = static_cast<size_t>(m) * perNode;
        if (nodesBytes + SurfaceBytes(layer, f) > r.remaining())
            return false;
        double first = 0.0, last = 0.0;
        r.readDouble(first);
        r.seek(start + (m - 1) * perNode);
        r.readDouble(last);
        if (!SpanFits(first, last, left, layer.layerThickness))
            return false;
        left += layer.layerThickness;
        r.seek(start + nodesBytes + SurfaceBytes(layer, f));
    }
    // An exact match, not a minimum: a different number of carriers or trap states shifts the
    // length, and a surplus is refused like a shortage.
    return r.ok() && r.remaining() == TailBytes(f) + PaddingBytes(header.auxiliary);
}

// Takes only the geometry and skips the values, because their arrays can be allocated only once
// the node counts are known.
void ReadStateBlockGrids(SimulatorState& state, const uint8_t* data, size_t size, const StateBlockHeader& header)
{
    const BlockFlags f = FlagsOf(header);
    platform::RecordReader r(data, size);
    r.seek(header.layersOffset);
    for (int l = 1; l < state.recordCount; ++l) {
        int32_t m = 0;
        r.readInt32(m);
        LayerArrays& a = state.grid.layers[l];
        SizeLayerGrid(state, l, m);
        for (int32_t i = 0; i < m; ++i) {
            r.readDouble(a.x[i]);
            r.readDouble(a.h[i]);
            r.readDouble(a.q[i]);
            r.readDouble(a.s[i]);
            r.skip(NodeValueBytes(state.layers[l], f));
        }
        r.skip(SurfaceBytes(state.layers[l], f));
    }
}

// Passes over the same layers again, now storing into the carrier and trap arrays that
// AllocateLayerNodeArrays has sized; the geometry is read a second time with the same result. Of
// the header only the flags and the offset are used, so its other values are the caller's to
// apply.
void ReadStateBlockValues(SimulatorState& state, const uint8_t* data, size_t size, const StateBlockHeader& header)
{
    const BlockFlags f = FlagsOf(header);
    BlockReader reader(data, size);
    reader.Raw().seek(header.layersOffset);
    for (int l = 1; l < state.recordCount; ++l)
        VisitLayer(reader, state, l, f);
    VisitTail(reader, state, f);
}

namespace {

// The whole block into `archive` (BlockSizer or BlockWriter).
template <typename Archive> void EncodeInto(Archive& archive, const SimulatorState& state)
{
    StateBlockHeader header = HeaderOf(state);
    VisitHeader(archive, header, FormatOf(kModelVersion));
    const BlockFlags f = FlagsOf(header);
    for (int l = 1; l < state.recordCount; ++l)
        VisitLayer(archive, state, l, f);
    VisitTail(archive, state, f);
    archive.Skip(PaddingBytes(header.auxiliary));
}

size_t BlockBytes(const SimulatorState& state)
{
    BlockSizer sizer;
    EncodeInto(sizer, state);
    return sizer.Bytes();
}

} // namespace

std::vector<uint8_t> EncodeStateBlock(const SimulatorState& state)
{
    // Measuring and writing both go through EncodeInto, so the buffer is filled exactly, provided
    // the state does not change between the two passes.
    std::vector<uint8_t> bytes(BlockBytes(state));
    BlockWriter writer(bytes.data(), bytes.size());
    EncodeInto(writer, state);
    return bytes;
}

void WriteStateBlock(const SimulatorState& state, HOSTSERVICES& services)
{
    const size_t bytes = BlockBytes(state);
    // The host keeps the size as a 32-bit number; a larger block, or a host without both memory
    // functions, gives size 0, which stands for no block.
    const bool fits = bytes <= static_cast<size_t>(INT32_MAX) && services.pfnAllocData && services.pfnFree;
    const int32_t size = fits ? static_cast<int32_t>(bytes) : 0;
    // Memory of the right size is written over in place. Otherwise the old block is freed before
    // the new one is requested, and the pointer and size are cleared in between, so that a failed
    // allocation leaves the host with no block rather than a stale pointer.
    if (size != services.stateSize || !services.pState) {
        if (services.pfnFree && services.pState)
            services.pfnFree(&services.pState);
        services.pState = nullptr;
        services.stateSize = 0;
        if (size == 0)
            return;
        services.pState = services.pfnAllocData(size);
        if (!services.pState)
            return;
        services.stateSize = size;
    }
    BlockWriter writer(static_cast<uint8_t*>(services.pState), bytes);
    EncodeInto(writer, state);
}

} // namespace drift
