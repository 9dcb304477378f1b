// Paste and import of free curves: plot data text of 100,000 lines of 10
// columns (X and nine curves) read and made into free curves of a graph, the
// same from a text file, and a text whose one value line has 50,000
// characters (several thousand curves of one point).
#include "graph/FreeCurveCreation.h"
#include "graph/FreeCurveImport.h"
#include "graph/GraphViewState.h"
#include "graph/PlotDataReader.h"
#include "platform/TextFormat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

constexpr int kLines = 100000;
constexpr int kColumns = 10;

// The text as a copy writes it: "%-.14e" numbers separated by tabs.
const std::string& LargeText()
{
    // Built on the first call and kept, so later calls return the same string.
    static const std::string text = [] {
        // The "t" that ends this literal is already the name of the X column; the loop adds the
        // nine curve names after it.
        std::string t = "Curvidor plot data\r\nt";
        for (int c = 1; c < kColumns; ++c)
            t += "\tcurve " + std::to_string(c);
        t += "\r\n";
        for (int i = 0; i < kLines; ++i) {
            t += platform::formatDouble(i * 1e-6, "%-.14e");
            // Curve c is a sine of amplitude c over the line number, so the columns differ in
            // their digits.
            for (int c = 1; c < kColumns; ++c)
                t += "\t" + platform::formatDouble(c * std::sin(i * 1e-3), "%-.14e");
            t += "\r\n";
        }
        return t;
    }();
    return text;
}

// Names line and one value line of 50,000 characters.
const std::string& LongLineText()
{
    static const std::string text = [] {
        std::string names = "x";
        std::string values = "1";
        // Each pass adds nine characters to the values, eight here and one exponent digit. From
        // the single X character, a limit of 50,000 gives 5,555 curves and 49,996 characters.
        for (int c = 1; values.size() + 8 <= plotdata::kMaxLineLength; ++c) {
            names += "\tc" + std::to_string(c);
            values += " 1.2345e";
            values += std::to_string(c % 10);
        }
        // Brings the line to exactly the longest length allowed, here with four trailing spaces.
        values.resize(plotdata::kMaxLineLength, ' ');
        return "Curvidor plot data\r\n" + names + "\r\n" + values + "\r\n";
    }();
    return text;
}

// The caller's text is complete before the loop starts, so building it is not timed. Reading and
// curve creation are.
void PasteInto(const std::string& text, benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh graph and request for each pass: curves would otherwise pile up in the graph,
        // and the request is moved away below.
        GraphViewState graph;
        graph.m_hideNewCurvesLimit = 20;
        FreeCurveRequest request;
        // A refused text would otherwise be timed as a very fast paste.
        if (plotdata::ReadPlotData(text, {}, request.columns).error != plotdata::ReadError::None)
            throw std::runtime_error("refused");
        benchmark::DoNotOptimize(CreateFreeCurves(graph, std::move(request)).created);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_Paste100000LinesOf10Columns(benchmark::State& state)
{
    PasteInto(LargeText(), state);
}
BENCHMARK(BM_Paste100000LinesOf10Columns)->Unit(benchmark::kMillisecond);

// One row with thousands of columns, the reverse of the large text: this shows the cost per curve
// rather than per value.
void BM_PasteOne50000CharacterLine(benchmark::State& state)
{
    PasteInto(LongLineText(), state);
}
BENCHMARK(BM_PasteOne50000CharacterLine)->Unit(benchmark::kMillisecond);

void ImportFrom(const std::string& text, benchmark::State& state)
{
    // The two texts differ in size, so each gets a file of its own.
    const std::string path = "/tmp/curve_transfer_bench_" + std::to_string(text.size()) + ".txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the first read. Binary mode keeps the line ends as they are.
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        // Opening and reading the file is part of the measured time, unlike in PasteInto.
        std::ifstream file(path, std::ios::binary);
        const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        GraphViewState graph;
        graph.m_hideNewCurvesLimit = 20;
        ImportFileRequest request;
        request.path = path;
        // The import reads the text and creates the curves in one call, so the read error is found
        // inside its result.
        const ImportFileResult result = ImportFreeCurveFile(graph, contents, request);
        if (result.read.error != plotdata::ReadError::None)
            throw std::runtime_error("refused");
        benchmark::DoNotOptimize(result.created.created);
    }
    // Removed only after the last pass, since each pass opens the file again.
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_Import100000LinesOf10Columns(benchmark::State& state)
{
    ImportFrom(LargeText(), state);
}
BENCHMARK(BM_Import100000LinesOf10Columns)->Unit(benchmark::kMillisecond);

void BM_ImportOne50000CharacterLine(benchmark::State& state)
{
    ImportFrom(LongLineText(), state);
}
BENCHMARK(BM_ImportOne50000CharacterLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
