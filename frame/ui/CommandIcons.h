#pragma once
#include <QIcon>

namespace frame {

// The toolbar image of a command, drawn here; a null icon when it has none.
QIcon CommandIcon(int id);

} // namespace frame
