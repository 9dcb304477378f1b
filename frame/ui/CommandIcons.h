#pragma once
#include <QIcon>
#include <QImage>

#include <functional>

class QPainter;

namespace frame {

// The toolbar images are drawn in a box of this many units on a side.
inline constexpr int kCommandImageUnits = 24;

// The drawing of a command's toolbar image; empty when it has none.
std::function<void(QPainter&)> CommandDrawing(int id);
// The toolbar image of a command; a null icon when it has none.
QIcon CommandIcon(int id);

// The program's window icon, the image of "New graph of time functions":
// drawn in the box of kCommandImageUnits (scale the painter for other
// sizes), as an image of `pixels` on a side, and as an icon of 24, 48 and
// 256 pixels. The installed icon files are drawn from it.
void DrawWindowIcon(QPainter& painter);
QImage WindowIconImage(int pixels);
QIcon WindowIcon();

// The small icons in the title bars of the child windows that are not
// graphs (a graph window shows the image of its "New graph" command): the
// array windows' bracketed matrix and the data tables' sheet with its
// header row and row numbers. Drawn at 16 and 20 pixels and twice that.
QIcon ArrayWindowIcon();
QIcon DataTableWindowIcon();

} // namespace frame
