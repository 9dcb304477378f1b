/*
 * Installs a copy of the built-in strings with a mark before each, then gathers the texts of a
 * window that lack it. The language must be installed before the window is built, since a text
 * fetched earlier carries no mark.
 */
#include "frame/testing/MarkedLanguage.h"

#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <memory>

MarkedLanguage::MarkedLanguage()
{
    auto table = std::make_shared<platform::StringTable>();
    const platform::StringTable english = platform::builtInStrings();
    for (const auto& [id, text] : english.entries())
        table->set(id, kMark + text);
    platform::setLanguageStrings(table);
}

MarkedLanguage::~MarkedLanguage()
{
    platform::setLanguageStrings(nullptr);
}

namespace {

void collect(const QString& text, QStringList& unmarked)
{
    // Only the start is compared, so a marked text with a value appended still passes. Empty
    // texts, such as those of separators, have no letter and drop out.
    const bool hasLetter = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    if (hasLetter && !text.startsWith(QString::fromUtf8(MarkedLanguage::kMark)))
        unmarked.append(text);
}

} // namespace

QStringList UnmarkedTexts(const QWidget& window)
{
    QStringList unmarked;
    collect(window.windowTitle(), unmarked);
    for (const QLabel* label : window.findChildren<QLabel*>())
        collect(label->text(), unmarked);
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        collect(button->text(), unmarked);
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        collect(box->title(), unmarked);
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            collect(tabs->tabText(i), unmarked);
    // Submenus are found as children too, so an unmarked submenu title can be listed twice, once
    // as title and once as entry.
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        collect(menu->title(), unmarked);
        for (const QAction* action : menu->actions())
            collect(action->text(), unmarked);
    }
    return unmarked;
}
