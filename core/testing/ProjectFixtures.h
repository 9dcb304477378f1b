#pragma once
// Projects for tests, benchmarks and the fuzz target of the project file
// code: records of made-up bytes, a hand-written byte builder, and a rich
// project of the current version with every section filled.
#include <cstring>
#include <string>
#include <vector>

#include "core/ArrayRecords.h"
#include "core/RecordFields.h"
#include "core/project/ProjectFile.h"
#include "core/testing/MemoryModelData.h"
#include "editor/ParameterBlock.h"
#include "formula/ArrayRuntime.h"
#include "platform/RecordIO.h"

namespace project_fixtures {

// A record read from an image of made-up bytes, so that every field differs
// from its neighbours and from 0.
template <typename Record> Record Patterned(uint8_t seed)
{
    std::vector<uint8_t> bytes(Record::kImageSize);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    platform::RecordReader reader(bytes);
    Record record;
    ReadRecord(reader, record);
    return record;
}

template <size_t Size> ByteImage<Size> PatternedImage(uint8_t seed)
{
    ByteImage<Size> image;
    for (size_t i = 0; i < Size; ++i)
        image.data()[i] = static_cast<uint8_t>(seed + i * 5);
    return image;
}

// Bytes of a file written by hand, item by item.
struct FileBytes {
    std::vector<uint8_t> b;

    FileBytes& line(const std::string& text)
    {
        b.insert(b.end(), text.begin(), text.end());
        b.push_back('\n');
        return *this;
    }
    FileBytes& i32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    FileBytes& f64(double v)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    FileBytes& f32(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return i32(static_cast<int32_t>(bits));
    }
    FileBytes& zeros(size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
    FileBytes& counted(const std::string& text)
    {
        i32(static_cast<int32_t>(text.size()));
        b.insert(b.end(), text.begin(), text.end());
        return *this;
    }
    FileBytes& bytes(const std::vector<uint8_t>& more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

inline ProjectFileWriter CurrentWriter()
{
    return {{1, 21, 4, 4}, 20140410, 1};
}

// The short parameter block of a model of record 0 and one layer: record 0
// with one f(t) and two f(x,t) functions, the layer with two and one.
inline std::vector<uint8_t> OneLayerParameterBlock()
{
    editor::ParameterBlock block;
    block.records.resize(2);
    block.records[0].ftNames = {"j"};
    block.records[0].fxNames = {"n", "p"};
    block.records[1].name = "Layer %d";
    block.records[1].ftNames = {"a", "b"};
    block.records[1].fxNames = {"E"};
    return editor::WriteParameterBlock(block, editor::BlockForm::Short);
}

inline UserArrayEntry UserArray(const char* name, bool allocated)
{
    formula::ARRAYDATA array = ArrayTemplate();
    std::snprintf(array.name, sizeof array.name, "%s", name);
    array.extents[0] = 3;
    array.elementType = 1; // float
    formula::ComputeArraySize(array);
    int storage = 0;
    array.data = allocated ? &storage : nullptr; // only its being set is stored
    platform::RecordWriter writer;
    WriteArrayDataImage(array, writer);
    UserArrayEntry entry;
    std::memcpy(entry.record.data(), writer.bytes().data(), entry.record.size());
    if (allocated)
        entry.elements = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    entry.view = Patterned<ARRAYVIEWDATA>(9);
    return entry;
}

inline ParameterImage Parameter(const char* name, double value)
{
    ParameterImage parameter;
    std::snprintf(parameter.name.data(), parameter.name.size(), "%s", name);
    parameter.value = value;
    parameter.carried.fill(0x11);
    return parameter;
}

// A graph of the one-layer model: a time graph (three f(t) functions) or a
// coordinate graph (three f(x,t) functions), with a formula that keeps its
// values, a free curve, an X dataset and a label.
inline GRAPHRECORD Graph(int32_t number, bool timeGraph)
{
    GRAPHRECORD r;
    r.windowNumber = number;
    r.isTimeGraph = timeGraph ? 1 : 0;
    r.tSync = 1;
    r.legendFont = Patterned<LegendFontRecord>(4);
    r.name = "Graph " + std::to_string(number);
    r.placement = Patterned<WINDOWPLACEMENT>(5);
    r.clientWidth = 590;
    r.clientHeight = 370;
    r.xAxis = Patterned<AXISOPTIONS>(1);
    r.yAxis = Patterned<AXISOPTIONS>(2);
    r.timeMultiplier = 1e6;
    r.modelFuncs = {0, 2};
    for (uint8_t i = 0; i < 3; ++i) {
        r.modelFormats.push_back(Patterned<CURVEFORMAT>(10 + i));
        r.modelAnalysis.push_back(Patterned<ANALYSISOPTIONS>(20 + i));
        r.modelSmoothing.push_back(Patterned<SMOOTHINGOPTIONS>(30 + i));
    }
    LABELRECORD label = Patterned<LABELRECORD>(40);
    label.textLength = 5;
    r.labels = {label};
    r.labelTexts = {"t / s"};
    r.annotations = {{0, 0}};
    r.xDatasets = {{{0, 1, 2}, {-1, 0}, 0, 2, -1, "X1"}};
    EqDataRecord eq = Patterned<EqDataRecord>(3);
    eq.storedValues[0] = 1;
    eq.errorFlag = 0;
    eq.localCount = 2;
    r.formulas = {{0,
                   "F1 = sin(X)",
                   eq,
                   Patterned<CURVEFORMAT>(41),
                   Patterned<ANALYSISOPTIONS>(42),
                   {0.5, 0.25, 0.125},
                   Patterned<PRGVIEWDATA>(43)}};
    r.freeCurves = {{0,
                     "measured",
                     {1, 2, 3},
                     Patterned<CURVEFORMAT>(50),
                     Patterned<ANALYSISOPTIONS>(51),
                     Patterned<SMOOTHINGOPTIONS>(52)}};
    r.curveOrder = {1, 0};
    r.stackingPosition = number;
    r.tableState = Patterned<WKSDATA>(60);
    return r;
}

inline std::vector<uint8_t> Values(int32_t count, bool precise, double start)
{
    FileBytes bytes;
    for (int32_t i = 0; i < count; ++i)
        precise ? bytes.f64(start + i) : bytes.f32(static_cast<float>(start + i));
    return bytes.b;
}

// Model data of the one-layer model: record 0 shares the layer's grid; the
// layer keeps double nodes, a float and a double profile.
inline MemoryModelData OneLayerModelData(int32_t times)
{
    MemoryModelData data;
    data.layout.records = {{1, 2, false, {true, false}}, {2, 1, true, {false}}};
    data.layout.gridSharing = true;
    for (int32_t t = 0; t < times; ++t) {
        data.timeValues.push_back({0.5 * t, 1, 2, 3});
        const int32_t k = t == 1 ? 0 : 4 + t; // one time without nodes
        data.nodeCounts[{t, 1}] = k;
        data.arrays[{t, 1, -1}] = Values(k, true, 0.0);
        data.arrays[{t, 1, 0}] = Values(k, false, 10.0);
        data.arrays[{t, 0, 0}] = Values(k, true, 30.0);
        data.arrays[{t, 0, 1}] = Values(k, false, 40.0);
        data.pointEnds.emplace_back(t, 0.25 * t);
    }
    return data;
}

// A project of the current version with every section filled.
inline ProjectImage RichProject()
{
    ProjectImage p;
    p.header.writer = CurrentWriter();
    p.header.requiredVersion = {1, 21, 4, 4};
    p.header.modelName = "Charge carrier kinetics";
    p.header.modelVersion = {3, 1, 0, 7};
    p.header.modelLibrary = {"/opt/curvidor/models/DriftKernel.so", "models/DriftKernel.so", ""};
    p.header.parameterEditor = {"/opt/curvidor/DriftOptions", "DriftOptions", "../../opt/curvidor/DriftOptions"};
    p.referenceSize = {1600, 900};
    p.libraries = {{{"/usr/lib/libm.so.6", "", "../lib/libm.so.6"}, "cos", "LibCos", 1},
                   {{"/home/u/lib.so", "", "lib.so"}, "sum", "Sum", -2}};
    p.globalParameters = {Parameter("q", 1.6e-19), Parameter("T", 300)};
    p.modelState = {0, 1, 0, 0, 1};
    p.additionalTimes.xDatasets = {{1, 0}};
    p.additionalTimes.timeSets = {PatternedImage<24>(72)};
    p.additionalTimes.times = {0.5, 1.5};
    SubroutineEntry sub;
    sub.eqData = Patterned<EqDataRecord>(73);
    sub.eqData.localCount = 3;
    sub.code = "Sub1 = a*x\nreturn";
    sub.formalCount = 2;
    sub.signature = {1, 1};
    sub.description = "scaled x";
    sub.formalList = "a, x";
    sub.view = Patterned<PRGVIEWDATA>(74);
    p.subroutines = {sub};
    p.arrays = {UserArray("A", true), UserArray("B", false), UserArray("C", true)};
    p.programWindows = {Patterned<PRGVIEWDATA>(75)};
    p.programming = {0, {7, 8, 9}};
    p.titles = {"t (s)", "x (um)", {"%.3g", "%.6g", "%g"}};
    p.defaults.timeMultiplier = 1e3;
    p.defaults.axis = {Patterned<AXISOPTIONS>(76), Patterned<AXISOPTIONS>(77)};
    p.defaults.fonts = {Patterned<GraphFontBlock>(78), Patterned<GraphFontBlock>(79)};
    p.defaults.calcOptions = Patterned<CalcOptions>(80);
    p.defaults.programWindows = Patterned<PRGVIEWDATA>(81);
    p.defaults.infoFontSize = 10;
    p.defaults.infoPlacement = 1;
    p.defaults.curveIdOptions = {1, 0, 5};
    p.animation = {500, 20000, 8000, 40, 0.1, 0, 1};
    p.parameterBlock = OneLayerParameterBlock();
    p.timeBar = {{1, 2, 3, 4, 5, 6, 7}, 2, 1, 0, 1, {4, 5, 6}};
    p.textExchange = {{" \t", ",", ";", "\t"}, {1, 0}};
    p.graphs = {Graph(0, true), Graph(3, false)};
    p.fitting.globalParameters = {Patterned<PARMFITDATA>(82), Patterned<PARMFITDATA>(83)};
    FittedFunctionEntry fitted;
    fitted.graph = 3;
    fitted.formula = 0;
    fitted.locals = {Patterned<PARMFITDATA>(84), Patterned<PARMFITDATA>(85)};
    fitted.secondDatasetCount = 1;
    fitted.datasets = {Patterned<DATASETFITDATA>(86)};
    p.fitting.functions = {fitted, {0, -1, {}, 0, {}}};
    p.fitting.options = {{1, 2, 3, 4, 5}, 1, {1, 0, 1, 0}, {6, 7}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    p.fitting.modelParameters = {{Patterned<PARMFITDATA>(87), {0, 12}}};
    p.fitting.result.summary = PatternedImage<320>(88);
    p.fitting.result.summary.setInt32(4, 2);
    p.fitting.result.tables.assign(FitResultSection::TableBytes(2), 0x5a);
    p.timeLimits = {0.5, 1e-3, 0, 0.6, 0.1, 10, 0, 1, -2, 2, {1, 0}};
    p.precision = {{0, {1, 0}}, {1, {0}}};
    p.pluginState = {1, 2, 3, 4, 5};
    p.infoWindow = {11, 1, 0, 2, Patterned<WINDOWPLACEMENT>(89), "Notes of the run"};
    p.closing.computeTime = 12.5;
    p.closing.questionsAllowed = 1;
    p.closing.reserved = 0;
    for (size_t i = 0; i < p.closing.timeLimitOptions.size(); ++i)
        p.closing.timeLimitOptions[i] = static_cast<int32_t>(i * 3);
    return p;
}

} // namespace project_fixtures
