#pragma once
// The "Font:" boxes of the graph dialogs: the display's font families, and
// the stored face shown even where the display lacks it.
#include <QStringList>

class QComboBox;
class QString;

namespace frame {

// Every font family of the display once: a face equal to the one before it,
// ignoring case, is left out.
QStringList DisplayFaceNames();

// Selects the first face that begins with `face`, ignoring case. A face that
// no entry begins with (one the display lacks) is put at the top and selected,
// so that the box shows what is stored and keeps it until another is chosen.
void SelectFace(QComboBox& box, const QString& face);

} // namespace frame
