/*
 * Turns left clicks on the rows into calls of the two callbacks and keeps no selection of its own.
 */
#include "program/ui/ParmList.h"

#include <QMouseEvent>

CParmList::CParmList(QWidget* parent)
    : QListWidget(parent)
{
}

void CParmList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListWidget::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !m_select)
        return;
    // A row can stay current after its highlight has gone, so both must hold before the click
    // deselects.
    const bool selected = index.row() == currentRow() && item(index.row())->isSelected();
    m_select(selected ? -1 : index.row());
}

void CParmList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() || !m_select)
        return;
    // Selects without toggling, whatever the first click did.
    m_select(index.row());
    if (m_edit)
        m_edit();
}
