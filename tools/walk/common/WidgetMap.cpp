/*
 * Turns a widget map into lines of text and back, and answers questions about nesting by climbing
 * from a widget to its parents. Read takes each line by its tag and its number of fields, and
 * gives up on the whole text at the first record that does not fit. Widgets are known by their
 * position in the vector, so Write keeps their order and Read numbers them as they arrive. In a
 * map from Read a parent comes before its children, which is why every climb ends.
 */
#include "tools/walk/common/WidgetMap.h"

#include <array>
#include <charconv>
#include <sstream>

namespace widget_map {
namespace {

// In the order of Kind, since KindName uses the kind as an index and ReadKind turns the index back
// into a kind.
constexpr std::array kKindNames = {
    "window",   "field",  "editor", "checkbox", "radio", "button",    "toolbutton", "combobox", "tabbar",
    "itemview", "slider", "scroll", "menubar",  "menu",  "subwindow", "label",      "other",
};
// Catches a missing or surplus name as long as Other stays the last kind (16, so 17 names); two
// names in the wrong order pass unnoticed.
static_assert(kKindNames.size() == static_cast<size_t>(Kind::Other) + 1);

// A raw tab or line break in a title would split a field or a record. The backslash is doubled as
// well, so that a typed backslash followed by t does not come back as a tab.
std::string Escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Undoes Escaped. A backslash before any character but t, n or r gives that character, which
// covers the doubled backslash; a single one at the very end stays as it is.
std::string Unescaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// Keeps empty fields, so an empty text still counts and the places of later fields hold. Even an
// empty line gives one field, which is why Read may look at the first without a check.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Takes the field only if the number fills it: "12" passes, while "12x", an empty field or a
// number too large for the type fails.
template <typename Number> bool Parse(const std::string& field, Number& value)
{
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

bool Has(const std::string& flags, char flag)
{
    return flags.find(flag) != std::string::npos;
}

void WriteRect(std::ostream& out, const Rect& rect)
{
    out << rect.x << '\t' << rect.y << '\t' << rect.width << '\t' << rect.height;
}

// Does not check that four fields follow `at`; Read has compared the number of fields before it
// calls this.
bool ReadRect(const std::vector<std::string>& fields, size_t at, Rect& rect)
{
    return Parse(fields[at], rect.x) && Parse(fields[at + 1], rect.y) && Parse(fields[at + 2], rect.width) &&
        Parse(fields[at + 3], rect.height);
}

bool ReadKind(const std::string& name, Kind& kind)
{
    for (size_t i = 0; i < kKindNames.size(); ++i) {
        if (name == kKindNames[i]) {
            kind = static_cast<Kind>(i);
            return true;
        }
    }
    return false;
}

} // namespace

const char* KindName(Kind kind)
{
    return kKindNames[static_cast<size_t>(kind)];
}

// An index of -1 comes back as -1, so "no widget" has no window.
int Map::windowOf(int index) const
{
    while (index >= 0 && widgets[static_cast<size_t>(index)].parent >= 0)
        index = widgets[static_cast<size_t>(index)].parent;
    return index;
}

// Nothing lies within -1: the climb stops before it would compare that index.
bool Map::within(int index, int ancestor) const
{
    for (; index >= 0; index = widgets[static_cast<size_t>(index)].parent) {
        if (index == ancestor)
            return true;
    }
    return false;
}

int Map::namedAncestor(int index, const std::string& name) const
{
    for (; index >= 0; index = widgets[static_cast<size_t>(index)].parent) {
        if (widgets[static_cast<size_t>(index)].objectName == name)
            return index;
    }
    return -1;
}

// Read relies on the field order and count of each record here, so change the two together.
// Widgets go out in vector order because parents, owners and the state line refer to them by
// index.
std::string Write(const Map& map)
{
    std::ostringstream out;
    out << "program\t" << Escaped(map.program) << '\t' << map.processId << '\n';
    out << "state\t" << map.activePopup << '\t' << map.activeModal << '\t' << map.activeWindow << '\t' << map.focus
        << '\t' << map.inputTaken << '\n';
    for (const Widget& widget : map.widgets) {
        out << "w\t" << widget.parent << '\t' << KindName(widget.kind) << '\t';
        WriteRect(out, widget.rect);
        // Flags are letters in one field, closed by a dash so that the field is never empty: an
        // enabled message box gives "eb-", a widget with no flag "-".
        out << '\t' << (widget.enabled ? "e" : "") << (widget.modal ? "m" : "") << (widget.popup ? "p" : "")
            << (widget.messageBox ? "b" : "") << (widget.focusInWindow ? "f" : "") << "-\t" << widget.windowId << '\t'
            << widget.titleHeight << '\t' << Escaped(widget.className) << '\t' << Escaped(widget.objectName) << '\t'
            << Escaped(widget.text) << '\n';
    }
    for (const Entry& entry : map.entries) {
        out << "e\t" << entry.owner << '\t';
        WriteRect(out, entry.rect);
        out << '\t' << (entry.enabled ? "e" : "") << (entry.separator ? "s" : "") << (entry.submenu ? "m" : "")
            << (entry.highlighted ? "h" : "") << "-\t" << Escaped(entry.text) << '\t' << Escaped(entry.shortcut)
            << '\n';
    }
    for (const FileDialog& dialog : map.fileDialogs) {
        out << "f\t" << dialog.window << '\t' << (dialog.save ? "s" : "") << (dialog.folders ? "d" : "") << "-\t"
            << Escaped(dialog.filter) << '\n';
    }
    out << kEnd;
    return out.str();
}

// Checks every index before it hands out a map, so that the lookups by index in Map stay within
// the vector for the indexes stored there.
std::optional<Map> Read(const std::string& text)
{
    Map map;
    std::istringstream in(text);
    std::string line;
    bool ended = false;
    while (!ended && std::getline(in, line)) {
        const std::vector<std::string> fields = Fields(line);
        const std::string& tag = fields[0];
        // Whatever follows this line is not read.
        if (tag == "end") {
            ended = true;
        } else if (tag == "program" && fields.size() == 3) {
            map.program = Unescaped(fields[1]);
            if (!Parse(fields[2], map.processId))
                return std::nullopt;
        } else if (tag == "state" && fields.size() == 6) {
            if (!Parse(fields[1], map.activePopup) || !Parse(fields[2], map.activeModal) ||
                !Parse(fields[3], map.activeWindow) || !Parse(fields[4], map.focus) ||
                !Parse(fields[5], map.inputTaken))
                return std::nullopt;
        } else if (tag == "w" && fields.size() == 13) {
            Widget widget;
            if (!Parse(fields[1], widget.parent) || !ReadKind(fields[2], widget.kind) ||
                !ReadRect(fields, 3, widget.rect) || !Parse(fields[8], widget.windowId) ||
                !Parse(fields[9], widget.titleHeight))
                return std::nullopt;
            // The vector holds only the widgets read so far, so a parent must come earlier: the
            // third widget may name -1, 0 or 1. This rules out cycles, on which windowOf and
            // within would never finish.
            if (widget.parent < -1 || widget.parent >= static_cast<int>(map.widgets.size()))
                return std::nullopt;
            widget.enabled = Has(fields[7], 'e');
            widget.modal = Has(fields[7], 'm');
            widget.popup = Has(fields[7], 'p');
            widget.messageBox = Has(fields[7], 'b');
            widget.focusInWindow = Has(fields[7], 'f');
            widget.className = Unescaped(fields[10]);
            widget.objectName = Unescaped(fields[11]);
            widget.text = Unescaped(fields[12]);
            map.widgets.push_back(std::move(widget));
        } else if (tag == "e" && fields.size() == 9) {
            Entry entry;
            if (!Parse(fields[1], entry.owner) || !ReadRect(fields, 2, entry.rect))
                return std::nullopt;
            entry.enabled = Has(fields[6], 'e');
            entry.separator = Has(fields[6], 's');
            entry.submenu = Has(fields[6], 'm');
            entry.highlighted = Has(fields[6], 'h');
            entry.text = Unescaped(fields[7]);
            entry.shortcut = Unescaped(fields[8]);
            map.entries.push_back(std::move(entry));
        } else if (tag == "f" && fields.size() == 4) {
            FileDialog dialog;
            if (!Parse(fields[1], dialog.window))
                return std::nullopt;
            dialog.save = Has(fields[2], 's');
            dialog.folders = Has(fields[2], 'd');
            dialog.filter = Unescaped(fields[3]);
            map.fileDialogs.push_back(std::move(dialog));
        } else {
            // An unknown tag or a wrong number of fields refuses the whole map, so a new field
            // needs its count changed here too.
            return std::nullopt;
        }
    }
    // These indexes wait until all lines are read, because the state line comes before the widgets
    // it points to. Here -1 is allowed and means none.
    const auto size = static_cast<int>(map.widgets.size());
    const auto valid = [size](int index) { return index >= -1 && index < size; };
    // Without the "end" line the text was cut short, even if each record in it was whole.
    if (!ended || !valid(map.activePopup) || !valid(map.activeModal) || !valid(map.activeWindow) || !valid(map.focus))
        return std::nullopt;
    // Unlike the state's indexes, an owner may not be -1: an entry belongs to some widget, and so
    // does a file dialog below.
    for (const Entry& entry : map.entries) {
        if (entry.owner < 0 || entry.owner >= size)
            return std::nullopt;
    }
    for (const FileDialog& dialog : map.fileDialogs) {
        if (dialog.window < 0 || dialog.window >= size)
            return std::nullopt;
    }
    return map;
}

} // namespace widget_map
