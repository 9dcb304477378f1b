/*
 * Turns mouse input on a list into handler calls by line number: a left press reports a click,
 * while a double click or context menu selects the line and then sends a command.
 */
#include "program/ui/CommandList.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

CCommandList::CCommandList(QWidget* parent)
    : QListWidget(parent)
    , m_runMenu([](QMenu& menu, const QPoint& at) { return menu.exec(at); })
{
}

QAction* CCommandList::AddCommand(QMenu& menu, int command, const QString& text)
{
    QAction* action = menu.addAction(text);
    // The menu handler reads the command number back from this data.
    action->setData(command);
    return action;
}

void CCommandList::mousePressEvent(QMouseEvent* event)
{
    // The base class is not called, so Qt's own selection on a press does not happen; the click
    // handler decides.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (const QListWidgetItem* item = itemAt(event->position().toPoint()); item && m_handlers.click)
        m_handlers.click(row(item));
}

void CCommandList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QListWidgetItem* item = itemAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !item || !m_handlers.select || !m_handlers.command)
        return;
    // The first click of the pair may have cleared the selection.
    const int line = row(item);
    m_handlers.select(line);
    m_handlers.command(DoubleClickCommand(line));
}

void CCommandList::contextMenuEvent(QContextMenuEvent* event)
{
    const QListWidgetItem* item = itemAt(event->pos());
    if (!item || !m_handlers.select || !m_handlers.command)
        return;
    const int line = row(item);
    m_handlers.select(line);
    QMenu menu(this);
    FillMenu(menu, line);
    // A menu dismissed without a choice gives null, and no command is sent.
    if (const QAction* chosen = m_runMenu ? m_runMenu(menu, event->globalPos()) : nullptr)
        m_handlers.command(chosen->data().toInt());
}
