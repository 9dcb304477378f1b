#pragma once
// An interaction tool of a graph window (a zoom band, a selection band, a
// line being drawn, ...): while it is the active tool it takes the window's
// mouse presses, moves and releases (and those its labels pass on), holds
// the state of its gesture alone and ends itself through the window's
// GraphToolControl; the window then goes back to the tool it interrupted, or
// to its default tool.
#include "core/GraphRecord.h"
#include "graph/PlotGeometry.h"

#include <QPoint>

#include <memory>

class QPainter;

class GraphTool {
public:
    virtual ~GraphTool() = default;

    virtual void LeftPress(PixelPoint /*at*/, bool /*shift*/) { }
    virtual void LeftRelease(PixelPoint /*at*/) { }
    virtual void RightPress(PixelPoint /*at*/, QPoint /*global*/) { }
    virtual void MiddleRelease(PixelPoint /*at*/) { }
    virtual void Move(PixelPoint /*at*/) { }
    // The tool is ended from outside before it is done (another tool
    // starts, the gesture is broken off): it ends its gesture as the window
    // expects; it must not finish itself here.
    virtual void Leave() { }
    // The tool follows a drag with the left button held: a left press that
    // comes before its release (one the window never saw) ends it as the
    // release would.
    virtual bool DragsWithLeftButton() const { return false; }
    // A zoom band interrupts the tool (it comes back after the band) rather
    // than ending it.
    virtual bool SurvivesZoomBand() const { return false; }
    // While the tool is active the frame of the selected objects is not
    // drawn (a selection band shows itself instead).
    virtual bool HidesSelectionFrame() const { return false; }
    // The tool moves `annotation` with the mouse: the window's placement by
    // the anchors leaves it where the tool put it until the tool drops it.
    virtual bool Moves(GraphAnnotationRef /*annotation*/) const { return false; }
    // Paints what the tool shows over the graph.
    virtual void Paint(QPainter& /*painter*/) const { }
};

// What a tool asks of its window's tools.
class GraphToolControl {
public:
    virtual ~GraphToolControl() = default;
    // `tool` becomes the active tool; the active one leaves.
    virtual void Start(std::unique_ptr<GraphTool> tool) = 0;
    // `tool` ends itself: the tool it interrupted is active again, else the
    // default tool. A tool may go on running the handler it finished in.
    virtual void Finish(GraphTool& tool) = 0;
    // The tool active now (after a Finish, the one that took over).
    virtual GraphTool* active() const = 0;
};
