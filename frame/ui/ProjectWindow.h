#pragma once
// A child window that the project file keeps: graph, information and
// program windows (data tables and array windows when they come). The
// project commands know the open windows only through this. A window is
// restored by being made with its record, by the opener of its kind; it
// captures its record itself when the project is saved.
#include <cstdint>

class QMdiSubWindow;
struct ProjectImage;

namespace frame {

class ProjectWindow {
public:
    // The child window that stands for it in the stacking order.
    virtual QMdiSubWindow* stackingKey() = 0;
    // Before the project's parts are captured: hands what it keeps only in
    // its widgets to the part that saves it.
    virtual void StoreWindowState() { }
    // Adds its record, placement included, to `image` as stacking position
    // `order` (0 the topmost window).
    virtual void CaptureRecord(ProjectImage& image, int32_t order) = 0;
    // Once every window of a loaded project stands: finishes what needed the
    // others.
    virtual void FinishRestore() { }

protected:
    ~ProjectWindow() = default;
};

} // namespace frame
