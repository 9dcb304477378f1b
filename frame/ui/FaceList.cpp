#include "frame/ui/FaceList.h"

#include <QComboBox>
#include <QFontDatabase>

namespace frame {

QStringList DisplayFaceNames()
{
    QStringList faces;
    for (const QString& family : QFontDatabase::families()) {
        if (faces.isEmpty() || faces.last().compare(family, Qt::CaseInsensitive) != 0)
            faces.append(family);
    }
    return faces;
}

namespace {

// Marks the one entry that holds a stored face the display lacks.
constexpr int kNotOnDisplayRole = Qt::UserRole + 1;

} // namespace

void SelectFace(QComboBox& box, const QString& face)
{
    // A face put at the top for an earlier record gives way to this one.
    if (box.count() > 0 && box.itemData(0, kNotOnDisplayRole).toBool())
        box.removeItem(0);
    for (int i = 0; i < box.count(); ++i) {
        if (box.itemText(i).startsWith(face, Qt::CaseInsensitive)) {
            box.setCurrentIndex(i);
            return;
        }
    }
    box.insertItem(0, face);
    box.setItemData(0, true, kNotOnDisplayRole);
    box.setCurrentIndex(0);
}

} // namespace frame
