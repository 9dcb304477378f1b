/*
 * Builds the snapshot of the screen out of Qt's live widgets. MapOfScreen sorts the visible
 * top-level windows by window id and hands them to a MapWriter, which walks each window's children
 * depth first. Widgets go into one flat list and refer to their parent by position in it; the
 * entries of menus, menu bars and tab bars go into a second list and refer to their owner the same
 * way. The writer remembers each widget's position, so the popup, the modal window and the focus
 * can be looked up once every window is in.
 */
#include "tools/walk/widgetmap/ScreenMap.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <unistd.h>
#include <unordered_map>

using widget_map::Kind;

namespace {

// Long texts (a label's paragraph, a field's formula) are cut: the walk
// names widgets by them, it does not read them.
constexpr qsizetype kTextLimit = 80;

std::string Short(const QString& text)
{
    return text.left(kTextLimit).toStdString();
}

widget_map::Rect ToRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The part of `widget` that shows, in screen coordinates.
widget_map::Rect Shown(const QWidget& widget)
{
    // A child's visible region is cut by its parents, so a child scrolled out of view gives an
    // empty rectangle, by which AddChildren leaves it out. A row 30 high with 12 showing has
    // height 12 here.
    const QRect visible = widget.isWindow() ? widget.rect() : widget.visibleRegion().boundingRect();
    return ToRect(visible.translated(widget.mapToGlobal(QPoint(0, 0))));
}

// The first match wins, so a derived class has to be asked for before its base: check box, radio
// button and tool button before QAbstractButton, the text editors before QAbstractScrollArea, the
// scroll bar before QAbstractSlider. QMenu comes before the window test because an open popup menu
// is a window itself.
Kind KindOf(const QWidget& widget)
{
    if (qobject_cast<const QMenu*>(&widget))
        return Kind::Menu;
    if (widget.isWindow())
        return Kind::Window;
    if (qobject_cast<const QMenuBar*>(&widget))
        return Kind::MenuBar;
    if (qobject_cast<const QMdiSubWindow*>(&widget))
        return Kind::SubWindow;
    // A read-only line takes no typing, so it counts as a label and steps that look for Field pass
    // it by.
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget))
        return line->isReadOnly() ? Kind::Label : Kind::Field;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
        return plain->isReadOnly() ? Kind::ItemView : Kind::TextEditor;
    if (const auto* rich = qobject_cast<const QTextEdit*>(&widget))
        return rich->isReadOnly() ? Kind::ItemView : Kind::TextEditor;
    if (qobject_cast<const QCheckBox*>(&widget))
        return Kind::CheckBox;
    if (qobject_cast<const QRadioButton*>(&widget))
        return Kind::RadioButton;
    if (qobject_cast<const QToolButton*>(&widget))
        return Kind::ToolButton;
    if (qobject_cast<const QAbstractButton*>(&widget))
        return Kind::Button;
    if (qobject_cast<const QComboBox*>(&widget))
        return Kind::ComboBox;
    if (qobject_cast<const QTabBar*>(&widget))
        return Kind::TabBar;
    if (qobject_cast<const QScrollBar*>(&widget))
        return Kind::ScrollBar;
    if (qobject_cast<const QAbstractSlider*>(&widget))
        return Kind::Slider;
    if (qobject_cast<const QAbstractScrollArea*>(&widget))
        return Kind::ItemView;
    if (qobject_cast<const QLabel*>(&widget))
        return Kind::Label;
    // A spin box ends up here; its inner line edit is a child widget with an entry of its own.
    return Kind::Other;
}

QString TextOf(const QWidget& widget)
{
    if (const auto* menu = qobject_cast<const QMenu*>(&widget))
        return menu->title();
    if (widget.isWindow() || qobject_cast<const QMdiSubWindow*>(&widget))
        return widget.windowTitle();
    // A button that has only an icon is named by its tool tip.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text().isEmpty() ? button->toolTip() : button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget))
        return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->currentText();
    return {};
}

class MapWriter {
public:
    widget_map::Map map;

    void AddWindow(QWidget& window)
    {
        const int index = Add(window, -1);
        // This reference points into map.widgets, which AddChildren makes grow, so each use of it
        // has to stay above that call. The window is still last in the list here, since AddEntries
        // appends only to map.entries.
        widget_map::Widget& entry = map.widgets.back();
        entry.windowId = window.windowHandle() ? window.windowHandle()->winId() : 0;
        entry.modal = window.isModal();
        entry.popup = window.windowType() == Qt::Popup;
        entry.messageBox = qobject_cast<QMessageBox*>(&window) != nullptr;
        if (const auto* files = qobject_cast<QFileDialog*>(&window)) {
            map.fileDialogs.push_back({index, files->acceptMode() == QFileDialog::AcceptSave,
                                       files->fileMode() == QFileDialog::Directory,
                                       files->selectedNameFilter().toStdString()});
        }
        AddChildren(window, index);
        // A window remembers its focus widget even while another window is active, so several
        // widgets can carry this mark, while map.focus names one at most. The children have
        // positions only after AddChildren.
        if (const int focus = IndexOf(window.focusWidget()); focus >= 0)
            map.widgets[static_cast<size_t>(focus)].focusInWindow = true;
    }

    int IndexOf(const QWidget* widget) const
    {
        // A null pointer is never a key, so "no popup" or "no focus" gives -1, like a widget left
        // out of the map.
        const auto found = m_indices.find(widget);
        return found == m_indices.end() ? -1 : found->second;
    }

private:
    int Add(QWidget& widget, int parent)
    {
        const int index = static_cast<int>(map.widgets.size());
        m_indices[&widget] = index;
        widget_map::Widget entry;
        entry.parent = parent;
        entry.kind = KindOf(widget);
        entry.className = widget.metaObject()->className();
        entry.objectName = widget.objectName().toStdString();
        entry.text = Short(TextOf(widget));
        entry.rect = Shown(widget);
        entry.enabled = widget.isEnabled();
        // An MDI child's title bar is drawn inside the widget, so the entry's rectangle includes
        // these pixels.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(&widget))
            entry.titleHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        map.widgets.push_back(std::move(entry));
        AddEntries(widget, index);
        return index;
    }

    void AddChildren(QWidget& widget, int index)
    {
        for (QObject* object : widget.children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // A dialog is often the child of another window; MapOfScreen gets it from
            // topLevelWidgets, and following it here would enter it twice.
            if (!child || child->isWindow() || !child->isVisible())
                continue;
            if (Shown(*child).empty())
                continue;
            // Add runs before the recursion, so a parent stands ahead of its children: a window at
            // 0 with child A, A's child B and a second child C gives A 1, B 2 and C 3, with
            // parents 0, 1 and 0.
            AddChildren(*child, Add(*child, index));
        }
    }

    void AddAction(int owner, const QAction& action, const QRect& geometry, const QWidget& widget, bool highlighted)
    {
        widget_map::Entry entry;
        entry.owner = owner;
        // Qt gives the geometry in the widget's own coordinates; the map holds screen coordinates.
        entry.rect = ToRect(geometry.translated(widget.mapToGlobal(QPoint(0, 0))));
        entry.text = action.text().toStdString();
        entry.shortcut = action.shortcut().toString(QKeySequence::PortableText).toStdString();
        entry.enabled = action.isEnabled();
        entry.separator = action.isSeparator();
        entry.submenu = action.menu() != nullptr;
        entry.highlighted = highlighted;
        map.entries.push_back(std::move(entry));
    }

    // The entries of a menu, a menu bar or a tab bar.
    void AddEntries(QWidget& widget, int index)
    {
        if (auto* menu = qobject_cast<QMenu*>(&widget)) {
            for (QAction* action : menu->actions()) {
                if (action->isVisible())
                    AddAction(index, *action, menu->actionGeometry(action), widget, menu->activeAction() == action);
            }
        } else if (auto* bar = qobject_cast<QMenuBar*>(&widget)) {
            for (QAction* action : bar->actions()) {
                // An action the bar has no room for has an empty rectangle and so no place to
                // click.
                if (action->isVisible() && !bar->actionGeometry(action).isEmpty())
                    AddAction(index, *action, bar->actionGeometry(action), widget, bar->activeAction() == action);
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(&widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                widget_map::Entry entry;
                entry.owner = index;
                entry.rect = ToRect(tabs->tabRect(tab).translated(tabs->mapToGlobal(QPoint(0, 0))));
                entry.text = tabs->tabText(tab).toStdString();
                entry.enabled = tabs->isTabEnabled(tab);
                entry.highlighted = tabs->currentIndex() == tab;
                map.entries.push_back(std::move(entry));
            }
        }
    }

    std::unordered_map<const QWidget*, int> m_indices;
};

// Gives 0 while the widget has no native window; MapOfScreen drops such windows, as they have no
// place in its order.
WId WindowIdOf(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->winId() : 0;
}

} // namespace

widget_map::Map MapOfScreen()
{
    // Qt lists its windows in no fixed order; the window system numbers them
    // as they are made.
    std::vector<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && WindowIdOf(*window) != 0)
            windows.push_back(window);
    }
    std::sort(windows.begin(), windows.end(),
              [](const QWidget* a, const QWidget* b) { return WindowIdOf(*a) < WindowIdOf(*b); });
    MapWriter writer;
    writer.map.program = QCoreApplication::applicationName().toStdString();
    writer.map.processId = static_cast<int>(::getpid());
    for (QWidget* window : windows)
        writer.AddWindow(*window);
    // Looked up after the loop, because before it no window has a position and each of these would
    // be -1.
    writer.map.activePopup = writer.IndexOf(QApplication::activePopupWidget());
    writer.map.activeModal = writer.IndexOf(QApplication::activeModalWidget());
    writer.map.activeWindow = writer.IndexOf(QApplication::activeWindow());
    writer.map.focus = writer.IndexOf(QApplication::focusWidget());
    return std::move(writer.map);
}
