#pragma once
// Projects for tests, benchmarks and the fuzz target of the project file
// code: records of made-up bytes, a hand-written byte builder, and a rich
// project of the current version with every section filled.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "blocks/ParameterBlock.h"
#include "core/ArrayRecords.h"
#include "core/RecordFields.h"
#include "core/project/ProjectFile.h"
#include "core/testing/MemoryModelData.h"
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

// A graph of a model with `family` f(t) functions (a time graph) or f(x,t)
// functions (a coordinate graph), three in the one-layer model, with a
// formula that keeps its values, a free curve, an X dataset and a label.
inline GRAPHRECORD Graph(int32_t number, bool timeGraph, int32_t family = 3)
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
    for (int32_t f = 0; f < family; ++f) {
        const uint8_t i = static_cast<uint8_t>(f);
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

// Where a hand-made file keeps the counts that tests of bad counts change.
enum class Mark {
    Libraries,
    Parameters,
    Subroutines,
    Arrays,
    BlockLine,
    Graphs,
    FitFunctions,
    Times,
    PluginState,
    InfoText
};

// A project file of `writer`'s version and build written by hand, item by
// item, as that version lays it out: no model, no graphs, one global
// parameter and one subroutine where the version holds them, every other
// section at its smallest. Each setting carries a value of its own, so that
// a reader that takes an item from the wrong place shows it. Files of 1.20
// and before carry the build date and revision in their body.
struct HandMadeFile {
    FileBytes f;
    std::map<Mark, size_t> marks;

    void mark(Mark m) { marks[m] = f.b.size(); }

    // `withGraph`: one time graph of the version's entry layout.
    explicit HandMadeFile(const ProjectFileWriter& writer, bool withGraph = false)
    {
        const int32_t a = writer.version[0], b = writer.version[1], c = writer.version[2], d = writer.version[3];
        const int32_t date = writer.buildDate, revision = writer.buildRevision;
        auto from = [&](int32_t x, int32_t y) { return a > x || (a == x && b >= y); };
        auto build121 = [&](bool holds) { return a > 1 || (a == 1 && b > 21) || (a == 1 && b == 21 && holds); };
        const bool stampInBody = from(0, 94) && !from(1, 21);

        f.line("Created by Curvidor").i32(a).i32(b).i32(c).i32(d);
        if (from(1, 21))
            f.i32(date).i32(revision);
        if (from(1, 12))
            f.i32(a).i32(b).i32(c).i32(d);
        if (a == 0)
            f.line("Kr\xFBvinink\xF8 kinetika");
        if (a == 0 && c > 2)
            f.line("Kruvininku kinetika");
        if (a > 0 || b > 98)
            f.line("");
        f.i32(-1).i32(-1).i32(-1).i32(-1);
        for (int i = 0; i < 6; ++i)
            f.line("");
        if (from(1, 18))
            f.i32(1280).i32(720); // W1
        mark(Mark::Libraries);
        if (from(0, 94))
            f.i32(0);
        mark(Mark::Parameters);
        if (from(0, 94))
            f.i32(1).bytes(std::vector<uint8_t>(56, 'P')).f64(2.5).zeros(104); // W3
        f.i32(0).i32(1).i32(0);                                                // W4
        if (from(0, 91))
            f.i32(0);
        f.i32(0);
        if (from(0, 94)) { // W5: one single time
            f.i32(0).i32(0).i32(1);
            if (!from(1, 17))
                f.i32(0).i32(0).i32(date).i32(7).i32(8).i32(9).i32(revision);
            f.f64(7.5);
        }
        mark(Mark::Subroutines);
        if (from(1, 17)) { // W6: one subroutine
            f.i32(1);
            if (!from(1, 19)) {
                std::vector<uint8_t> old(15400, 0);
                std::memcpy(old.data(), "Sub1", 4);
                std::memcpy(old.data() + 1001, "Sub1 = 2", 8);
                f.bytes(old);
            } else {
                f.bytes(std::vector<uint8_t>(5440, 0)).counted("Sub1 = 2");
            }
            f.i32(1).zeros(20);
            f.b.insert(f.b.end(), {'d', 0});
            f.line("x");
            if (from(1, 21))
                f.zeros(80);
            mark(Mark::Arrays);
            f.i32(0).i32(0); // W7, W8
            f.i32(1);        // W9
            if (stampInBody)
                f.i32(date);
            f.i32(7).i32(8).i32(9);
            if (stampInBody)
                f.i32(revision);
        }
        f.line("t").line("x"); // W10
        if (build121(date >= 20140410))
            f.line("%g").line("%.4g").line("%e");
        if (build121(date > 20131109 || (date == 20131109 && revision > 0))) // W11
            f.f64(2.0).zeros(704 * 2);
        if (build121(date >= 20131214))
            f.zeros(232 * 2 + 92);
        if (build121(date >= 20131227))
            f.bytes(std::vector<uint8_t>(80, 0x33));
        if (build121(date > 20131227))
            f.i32(12).i32(1);
        if (build121(date > 20140304 || (date == 20140304 && revision == 0)))
            f.i32(1);
        if (build121(date > 20140305 || (date == 20140305 && revision > 0)))
            f.i32(0).i32(1);
        if (from(1, 0)) // W12
            f.i32(1000).i32(30000).i32(10000).i32(25).f64(1.0).i32(1).i32(0);
        mark(Mark::BlockLine);
        f.line("0"); // W13: no model
        if (from(0, 93))
            f.f64(0).f64(0).f64(1).f64(0).f64(1).f64(0).f64(1); // W14
        f.i32(0);
        if (from(1, 21))
            f.i32(0);
        if (from(0, 91))
            f.i32(1);
        if (from(1, 0))
            f.i32(0);
        f.i32(0).i32(0).i32(0);
        if (build121(date >= 20140116)) // W15
            f.line(" ").line(",").line(";").line("\t");
        if (build121(date >= 20140119))
            f.i32(0).i32(1);
        mark(Mark::Graphs);
        f.i32(withGraph ? 1 : 0);
        if (withGraph)
            TimeGraph(from);
        if (from(0, 94))
            f.zeros(168); // M1
        mark(Mark::FitFunctions);
        if (from(0, 94)) {
            f.i32(0);                                                                  // M2
            f.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).zeros(4).i32(0).i32(0); // M3
            for (int i = 0; i < 10; ++i)
                f.f64(i);
        }
        f.f64(0.5); // M6
        if (c >= 3)
            f.f64(0.01);
        f.f64(0).f64(0.6);
        if (c >= 3)
            f.f64(0.1);
        f.f64(10).f64(0).f64(1);
        if (a == 1 || b >= 92)
            f.f64(-2).f64(4.5);
        else
            f.f32(-2).f32(4.5);
        if (from(0, 92))
            f.i32(0).i32(1);
        mark(Mark::Times);
        f.i32(0); // M8
        mark(Mark::PluginState);
        f.i32(0);
        if (from(0, 84)) { // M10: closed
            if (build121(date >= 20131227))
                f.i32(9);
            if (build121(date >= 20131228))
                f.i32(0);
            f.i32(-1);
            if (build121(date > 20131228 || (date == 20131228 && revision > 0)))
                f.zeros(44);
            mark(Mark::InfoText);
            f.counted("kept text");
        }
        if (c >= 2) { // M11
            f.f64(3.5);
            if (a == 0)
                f.f64(99.0);
            f.i32(1).i32(0).zeros(24);
        }
        if (from(1, 0))
            f.zeros(168);
        else if (from(0, 92))
            f.i32(6);
    }

    // Graph number 5, a time graph without labels or lines, every word the
    // version holds set to 1; axes of the version's layout. Its one curve,
    // where the version holds formulas (from 0.93), is a formula whose editor
    // view has font size 55, status-bar word 66 and placement switch 77.
    template <typename From> void TimeGraph(const From& from)
    {
        const bool formula = from(0, 93);
        if (from(0, 94))
            f.i32(5);
        f.i32(1); // time graph
        const bool words[] = {from(0, 84), from(1, 21), from(0, 84), from(0, 84), from(0, 91), from(0, 91),
                              from(0, 98), from(0, 98), from(0, 98), from(1, 12), from(1, 0)};
        for (bool present : words)
            if (present)
                f.i32(1);
        f.zeros(220).i32(0).i32(0).counted("G5").i32(0); // legend font, border, deleted; title; no legend
        f.i32(0).i32(0);                                 // model functions, model curves
        if (formula)
            f.i32(1); // formulas
        if (from(0, 90))
            f.i32(0); // free curves
        if (from(0, 91))
            f.i32(0);                                  // lines
        f.i32(formula ? 1 : 0).i32(0).i32(0);          // all objects, labels, list pairs
        f.zeros(28).i32(10).i32(20).i32(410).i32(320); // placement
        if (from(1, 21))
            f.i32(388).i32(268);
        const size_t axisBytes = from(1, 21) ? 704 : from(0, 92) ? 1040 : from(0, 91) ? 928 : 904;
        f.zeros(2 * axisBytes).i32(0).i32(0).i32(0).f64(1.0).zeros(248);
        f.i32(0).zeros(44).i32(0); // point limits; no X datasets
        if (formula) {
            f.i32(0).counted("y = 1").zeros(5440 + 56 + 64); // on the model times; records
            f.i32(-1).i32(-1).i32(5).i32(0).i32(55).i32(66).i32(77).zeros(8 + 44);
            f.i32(0); // drawing order
        }
        if (from(1, 12))
            f.i32(2).i32(-1).zeros(56); // stacking place, no data table
    }
};

} // namespace project_fixtures
