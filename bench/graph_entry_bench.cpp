// graph_entry_bench: saves and opens a project whose one graph holds a
// formula over an X dataset of 20,000,000 values (a file of about 160 MB),
// through the program's own save (atomic write, flushed) and check pass of
// an open, without windows. Prints the time of each and the longest time the
// caller heard no progress: the window thread pumps its events only from the
// progress, so that is the longest time the windows do not answer.
//
//     graph_entry_bench [POINTS] [FILE]   (defaults: 20000000, graph_entry_bench.kpf in the current folder)
//
// A FILE named is kept, to be opened in the program.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/project/ProjectCapture.h"
#include "core/project/ProjectLoad.h"
#include "core/project/ProjectSave.h"
#include "core/testing/MemoryModelData.h"
#include "core/testing/ProjectFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The times between the progress reports of one step, its start and its end.
class ProgressGaps {
public:
    ModelDataProgress Progress()
    {
        return [this](auto, auto) {
            Note();
            ++m_reports;
            return true;
        };
    }
    void Start() { m_last = m_start = Clock::now(); }
    void End() { Note(); }
    void Print(const char* step, double megabytes) const
    {
        const double seconds = Seconds(m_last - m_start);
        std::printf("%s: %.0f MiB in %.3f s, %.0f MiB/s; %d progress reports, longest time without one %.0f ms\n", step,
                    megabytes, seconds, megabytes / seconds, m_reports, 1e3 * Seconds(m_longest));
    }

private:
    void Note()
    {
        const Clock::time_point now = Clock::now();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    Clock::time_point m_start, m_last;
    Clock::duration m_longest{};
    int m_reports = 0;
};

// A project without a model: one time graph whose formula runs over an X
// dataset of `points` values.
ProjectImage LargeFormulaProject(int32_t points)
{
    ProjectImage image = NewProjectImage();
    image.header.writer = project_fixtures::CurrentWriter();
    GRAPHRECORD graph = project_fixtures::Graph(0, true, 0);
    graph.freeCurves.clear();
    graph.curveOrder = {0};
    graph.formulas[0].eqData.storedValues[0] = 0; // the formula computes its values when opened
    std::vector<double>& values = graph.xDatasets[0].values;
    values.resize(static_cast<size_t>(points));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 1e-6 * static_cast<double>(i);
    graph.xDatasets[0].members = {0};
    image.graphs = {graph};
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    const int32_t points = argc > 1 ? std::atoi(argv[1]) : 20000000;
    const std::string path = argc > 2 ? argv[2] : "graph_entry_bench.kpf";
    const double megabytes = 8.0 * points / (1024.0 * 1024.0);
    {
        const ProjectImage image = LargeFormulaProject(points);
        const MemoryModelData noModelData;
        ProgressGaps gaps;
        gaps.Start();
        const ProjectSaveResult saved = SaveProjectFile(path, image, noModelData, gaps.Progress());
        gaps.End();
        if (saved != ProjectSaveResult::Saved) {
            std::fprintf(stderr, "%s\n", ProjectSaveMessage(saved, path).c_str());
            return 1;
        }
        gaps.Print("save", megabytes);
    }
    {
        ProjectFileLoad load(path, BuiltInReadContext());
        ProgressGaps gaps;
        gaps.Start();
        const ProjectFileProblem problem = load.Check([](const ProjectOpening&) { return true; }, gaps.Progress());
        gaps.End();
        if (problem != ProjectFileProblem::None || load.image().graphs.size() != 1 ||
            load.image().graphs[0].xDatasets[0].values.size() != static_cast<size_t>(points)) {
            std::fprintf(stderr, "%s\n", load.Message(problem).c_str());
            return 1;
        }
        gaps.Print("read (check pass of an open)", megabytes);
    }
    if (argc <= 2)
        ::unlink(path.c_str());
    return 0;
}
