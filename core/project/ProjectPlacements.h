#pragma once
// Windows of a project read on a screen of another size: every placement the
// project keeps is scaled by the current reference client size over the one
// the file was written with, and the text labels of each graph move with
// their graph's new client area. The loader applies this to the image after
// reading it; the image as read stays the file's, so that it writes back
// unchanged.
#include <cstdint>

#include "core/WindowPlacement.h"
#include "core/project/ProjectImage.h"

// The factors of a project's reference size; 1 where a stored extent is not
// positive (files before 1.18 store none and keep the current size).
PlacementScale ScaleOf(const ReferenceSize& stored, const ReferenceSize& current);

// The frame a graph window puts around its view, in pixels: the edge and
// frame widths of each side and the caption's height.
struct GraphWindowFrame {
    int32_t edgeX = 0;
    int32_t edgeY = 0;
    int32_t frameX = 0;
    int32_t frameY = 0;
    int32_t caption = 0;
};

// A graph entry of a file of `writer`: its frame and data table placements
// scaled, its client size that of the scaled frame, its text labels moved
// with the client area by their anchoring.
void ScaleGraphEntry(GRAPHRECORD& graph, const PlacementScale& scale, const GraphWindowFrame& frame,
                     const ProjectFileWriter& writer);

// Every placement of the image: subroutine, program, array and information
// windows whose rectangle holds a placement, and the graph entries.
void ScaleProjectPlacements(ProjectImage& image, const ReferenceSize& current, const GraphWindowFrame& frame);
