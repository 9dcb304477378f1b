// What the two walks share: the widget map's text form between the program
// and the window walk, and the patterns of a file dialog's filter.
#include "tools/walk/common/FileChoices.h"
#include "tools/walk/common/WidgetMap.h"

#include <gtest/gtest.h>

namespace {

// Builds a widget map, sends it through its text form and back, and checks that damaged texts are
// refused; separately, it checks how a dialog filter is split into patterns. The map made here is
// the common input: one test compares the fields read back with the values set here, the other
// spoils its written form in one place at a time. A changed value here therefore has to be
// followed in both tests.
widget_map::Map SampleMap()
{
    widget_map::Map map;
    map.program = "Curvidor";
    map.processId = 4321;
    map.activeModal = 1;
    map.focus = 2;
    // Larger than 32 bits can hold (4294967295), so a narrower type on the way would show.
    map.inputTaken = 12345678901;
    widget_map::Widget window;
    window.kind = widget_map::Kind::Window;
    window.text = "Curvidor - 1: Graph1";
    window.rect = {0, 0, 1600, 1000};
    window.windowId = 0x400007;
    map.widgets.push_back(window);
    widget_map::Widget dialog;
    dialog.kind = widget_map::Kind::Window;
    dialog.modal = true;
    dialog.messageBox = true;
    // Tabs part the fields of a record and line ends part the records, so a text holding both, and
    // a backslash, comes back whole only if it is escaped.
    dialog.text = "tab\there, line\nthere, back\\slash";
    map.widgets.push_back(dialog);
    widget_map::Widget field;
    // An index into the map's widgets: 1 is the dialog added just before, and a parent has to be
    // listed ahead of its children.
    field.parent = 1;
    field.kind = widget_map::Kind::Field;
    field.className = "QLineEdit";
    field.objectName = "fileNameEdit";
    field.rect = {-5, 12, 200, 22};
    field.enabled = false;
    field.focusInWindow = true;
    map.widgets.push_back(field);
    widget_map::Entry entry;
    entry.owner = 0;
    entry.text = "&Quit\tCtrl+Q";
    entry.shortcut = "Ctrl+Q";
    entry.highlighted = true;
    map.entries.push_back(entry);
    map.fileDialogs.push_back({1, true, false, "Projects (*.kpf)"});
    return map;
}

TEST(WidgetMap, ReadsWhatItWroteWithTheTextsAsTheyWere)
{
    const widget_map::Map written = SampleMap();
    const std::optional<widget_map::Map> read = widget_map::Read(widget_map::Write(written));
    // Stops the test here when nothing was read, since the lines below dereference the result.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->program, "Curvidor");
    EXPECT_EQ(read->processId, 4321);
    EXPECT_EQ(read->activeModal, 1);
    EXPECT_EQ(read->focus, 2);
    EXPECT_EQ(read->inputTaken, 12345678901u);
    ASSERT_EQ(read->widgets.size(), 3u);
    EXPECT_EQ(read->widget(0).windowId, 0x400007u);
    EXPECT_EQ(read->widget(1).text, "tab\there, line\nthere, back\\slash");
    // The flag left unset is checked along with the set ones, so flags that changed places would
    // be noticed.
    EXPECT_TRUE(read->widget(1).modal && read->widget(1).messageBox && !read->widget(1).popup);
    EXPECT_EQ(read->widget(2).kind, widget_map::Kind::Field);
    EXPECT_EQ(read->widget(2).objectName, "fileNameEdit");
    EXPECT_EQ(read->widget(2).rect.x, -5);
    EXPECT_FALSE(read->widget(2).enabled);
    EXPECT_TRUE(read->widget(2).focusInWindow && !read->widget(1).focusInWindow);
    EXPECT_EQ(read->windowOf(2), 1);
    ASSERT_EQ(read->entries.size(), 1u);
    EXPECT_EQ(read->entry(0).text, "&Quit\tCtrl+Q");
    // The sample never sets enabled for the entry, so its default has to survive the trip too.
    EXPECT_TRUE(read->entry(0).highlighted && read->entry(0).enabled && !read->entry(0).submenu);
    ASSERT_EQ(read->fileDialogs.size(), 1u);
    EXPECT_TRUE(read->fileDialogs[0].save);
    EXPECT_EQ(read->fileDialogs[0].filter, "Projects (*.kpf)");
}

TEST(WidgetMap, RefusesAMapThatIsCutOffOrPointsNowhere)
{
    const std::string good = widget_map::Write(SampleMap());
    // Changes the first occurrence only. If the written form no longer holds the string looked
    // for, replace throws std::out_of_range, so a case cannot quietly turn into the good text.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string cases[] = {
        good.substr(0, good.size() - 4),          // no end line
        replaced("state\t-1\t1", "state\t-1\t9"), // a modal window it does not list
        replaced("w\t1\tfield", "w\t7\tfield"),   // a widget inside one listed after it
        replaced("e\t0\t", "e\t3\t"),             // an entry of no widget
        replaced("w\t1\tfield", "w\t1\tgadget"),  // a kind it does not know
        replaced("f\t1\t", "f\t\t"),              // a file dialog without its window
        replaced("program\tCurvidor", "program"), // a record short of fields
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(widget_map::Read(text)) << text;
}

TEST(FileChoices, TheFilterShownGivesItsPatterns)
{
    using Patterns = std::vector<std::string>;
    EXPECT_EQ(walk_files::FilterPatterns("Projects (*.kpf)"), Patterns({"*.kpf"}));
    // The double space before *.csv must not yield an empty pattern.
    EXPECT_EQ(walk_files::FilterPatterns("Text files (*.txt *.dat  *.csv)"), Patterns({"*.txt", "*.dat", "*.csv"}));
    // Without a pattern in brackets, whether they are absent, empty or the whole filter is empty,
    // the answer is the single pattern that matches every name, not an empty list.
    EXPECT_EQ(walk_files::FilterPatterns("All files"), Patterns({"*"}));
    EXPECT_EQ(walk_files::FilterPatterns("Nothing ()"), Patterns({"*"}));
    EXPECT_EQ(walk_files::FilterPatterns(""), Patterns({"*"}));
}

} // namespace
