/*
 * Supplies the English texts of the frame: messages, button captions, menu entries, names for the
 * curve-format tables and the About box. RegisterFrameStrings hands them all to the string table,
 * after which code finds a text by its number alone. FormatTables::Load calls it before it looks
 * up any name.
 */
#include "frame/FrameStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace frame {

namespace {

// The runs 2448 to 2452, 2453 to 2458 and 2459 to 2460 must stay unbroken and in this order, since
// FormatTables counts up from the first identifier of each; a changed order would put wrong names
// beside the values. Colours are looked up one by one, so White can sit apart at 2515. In menu
// texts, & marks the access key and \t sets off the shortcut.
const platform::StringEntry kFrameStrings[] = {
    {2003, "%s: %s"},
    {2004, "%s must be greater than %s."},
    {2005, "%s must be greater than %s."},
    {2006, "%s can not be less than %s."},
    {2007, "%s can not be less than %s."},
    {2008, "%s must be less than %s."},
    {2009, "%s must be less than %s."},
    {2010, "%s can not be greater than %s."},
    {2011, "%s can not be greater than %s."},
    {2859, "Incorrect number format."},
    {2860, "Number"},
    {32793, "Yes"},
    {32794, "No"},
    {32795, "OK"},
    {32796, "Cancel"},
    {2320, "Paste free curve\tCtrl+V"},
    {2434, "Paste free curve"},
    {2869, "Paste free curve and link it to an existing X dataset"},
    {2591, "Paste formula\tCtrl+V"},
    {2876, "Paste formula"},
    {2503, "Paste text label\tCtrl+V"},
    {2502, "Paste line\tCtrl+V"},
    {2509, "Paste multiple objects\tCtrl+V"},
    // Shared format tables of the curve-format controls.
    {2436, "Black"},
    {2437, "Blue"},
    {2438, "Red"},
    {2439, "Green"},
    {2440, "Lime"},
    {2441, "Cyan"},
    {2442, "Purple"},
    {2443, "Pink"},
    {2444, "Yellow"},
    {2445, "Maroon"},
    {2446, "Dark grey"},
    {2447, "Light grey"},
    {2515, "White"},
    {2448, "Solid"},
    {2449, "Dashed"},
    {2450, "Dotted"},
    {2451, "Dash-dot"},
    {2452, "Dash-dot-dot"},
    {2453, "Square"},
    {2454, "Circle"},
    {2455, "Up triangle"},
    {2456, "Down triangle"},
    {2457, "Diamond"},
    {2458, "Cross"},
    {2459, "Open"},
    {2460, "Solid"},
    // Menu entries the frame rewrites.
    {2466, "&Stop simulation"},
    {2467, "&Start simulation"},
    {2468, "Delete model data"},
    {2862, "Initialize array"},
    {2703, "Array properties..."},
    {2760, "Array view options..."},
    {2412, "Apply current array element values"},
    {2754, "Local parameters..."},
    {2337, "Curve format and name..."},
    {2755, "Name and formal parameters..."},
    {2841, "Code editor options (font size %d pt)..."},
    {2880, "Show graph number and formula ID"},
    {2756, "Compile"},
    {2409, "Apply code changes"},
    {2673, "Update curves"},
    {2757, "Show programming tools dialog"},
    {2632, "Activate graph window"},
    {2635, "Open table window"},
    {2837, "Text editor options (font size %d pt)..."},
    {2831, "Project defaults"},
    {2021, "Rename..."},
    // About box.
    {2299, "About Curvidor"},
    {2040, "Build date:"},
    {2216, "Model:"},
    {2300, "Model function file version number and build date:"},
    {2301, "Model parameter editor version No. and build date:"},
    {30000, " "},
    {57344, "Curvidor"},
};

} // namespace

void RegisterFrameStrings()
{
    // std::call_once makes a simultaneous second caller wait until the first has finished, so no
    // caller returns before the texts are registered.
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kFrameStrings); });
}

} // namespace frame
