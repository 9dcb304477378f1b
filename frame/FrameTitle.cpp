/*
 * Joins program name, project and active graph into the main window's title, leaving out parts
 * that are absent.
 */
#include "frame/FrameTitle.h"

#include "platform/TextFormat.h"

namespace frame {

std::string BuildFrameTitle(const std::string& program, const std::string& project, int graphNumber,
                            const std::string& graphTitle, bool childMaximized)
{
    // With a project, graph 2 titled "T" gives "P - J - 2: T"; an untitled graph is left out.
    const bool withGraph = graphNumber >= 1 && !graphTitle.empty() && !childMaximized;
    if (project.empty()) {
        if (withGraph)
            return platform::formatText("%s - %d: %s", {program, graphNumber, graphTitle});
        return program;
    }
    if (withGraph)
        return platform::formatText("%s - %s - %d: %s", {program, project, graphNumber, graphTitle});
    return platform::formatText("%s - %s", {program, project});
}

} // namespace frame
