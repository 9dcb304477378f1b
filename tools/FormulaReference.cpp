/*
 * Checks a Markdown reference against the program's own tables and writes it out again. The source
 * is split into lines, the tables with a known header are picked out and checked, and then the
 * text between them is copied while each table is rebuilt with sorted rows. A table carries its
 * kind as an index into the list of headers: the first ones match ProgramTables(), and the one
 * past them means messages. Nothing found stops the run: a row that does not fit adds a problem
 * and still goes to the output.
 */
#include "tools/FormulaReference.h"

#include "formula/Opcodes.h"
#include "tools/ReferenceMessages.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

namespace reference {

namespace {

// What a kind of table describes and how the program counts it.
struct Listed {
    std::string name;
    // The slot, opcode or array index, by which the rows of a table are sorted.
    int order = 0;
    // The value -1 switches the argument check off for variables and arrays.
    int arguments = -1; // functions only
};

struct TableKind {
    const char* header; // first header cell
    const char* what;   // as the problems name it
    std::vector<Listed> names;
};

// The order of the result matters: CompleteReference takes the kind at index 1 as the functions
// when it adds the column of argument counts.
std::vector<TableKind> ProgramTables()
{
    TableKind variables{"Variable", "system variable", {}};
    for (int slot = 0; slot < formula::kSystemVariableCount; ++slot)
        variables.names.push_back({std::string(formula::systemVariableName(slot)), slot});
    TableKind functions{"Function", "built-in function", {}};
    for (int op = formula::kFirstBuiltInFunction; op < formula::kBuiltInCount; ++op)
        functions.names.push_back({std::string(formula::opcodeName(op)), op, formula::builtInArgumentCount(op)});
    TableKind arrays{"Array", "built-in array", {}};
    for (size_t i = 0; i < formula::kBuiltInArrayNames.size(); ++i)
        arrays.names.push_back({std::string(formula::kBuiltInArrayNames[i]), int(i)});
    return {variables, functions, arrays};
}

// The name must match exactly, including case. The pointer leads into kind.names, so it holds only
// while that vector is left alone.
const Listed* Find(const TableKind& kind, const std::string& name)
{
    const auto listed =
        std::find_if(kind.names.begin(), kind.names.end(), [&](const Listed& l) { return l.name == name; });
    return listed == kind.names.end() ? nullptr : &*listed;
}

// Strips blanks and tabs only. For "  a b " the first kept index is 2 and the last 4, so 3
// characters remain; a text of blanks alone gives an empty string.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsTableLine(const std::string& line)
{
    return Trimmed(line).starts_with('|');
}

// The code span of a first cell ("`jn(n, x)`" gives "jn(n, x)").
std::string CodeOf(const std::string& cell)
{
    // Without a pair of backticks the result is empty. If there is no opening one, close takes
    // over its npos, because searching from npos + 1 would start again at 0.
    const size_t open = cell.find('`');
    const size_t close = open == std::string::npos ? open : cell.find('`', open + 1);
    return close == std::string::npos ? std::string() : cell.substr(open + 1, close - open - 1);
}

// Cuts at the first bracket of either sort, so "jn(n, x)" gives "jn"; a code without brackets is
// the name as a whole.
std::string NameOf(const std::string& code)
{
    return Trimmed(code.substr(0, code.find_first_of("([")));
}

// The number of arguments a call form shows: "f()" none, "f(a, b)" two;
// nothing for a form without parentheses.
std::optional<int> ArgumentsOf(const std::string& code)
{
    // Taking the first opening and the last closing parenthesis keeps nested calls inside the
    // argument text.
    const size_t open = code.find('(');
    const size_t close = code.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    const std::string inside = Trimmed(code.substr(open + 1, close - open - 1));
    if (inside.empty())
        return 0;
    // Only commas outside inner brackets separate arguments: "a, g(b, c)" counts 2, as its second
    // comma is met at depth 1.
    int count = 1;
    int depth = 0;
    for (char c : inside) {
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        else if (c == ',' && depth == 0)
            ++count;
    }
    return count;
}

// Cells are written as they are, so a bar inside one must already carry its backslash; TableCells
// leaves it there for this reason.
std::string Row(const std::vector<std::string>& cells)
{
    std::string row = "|";
    for (const std::string& cell : cells)
        row += " " + cell + " |";
    return row + "\n";
}

// The name is worked out from the first cell for lookups, while the cells keep the source's
// wording for the output.
struct Entry {
    std::vector<std::string> cells;
    std::string name;
};

struct Table {
    size_t kind = 0;
    size_t firstLine = 0, endLine = 0; // the header line, one past the last row
    std::vector<std::string> header;
    std::vector<Entry> entries;
};

// A newline at the end of the source adds no empty line. As CompleteReference ends each line it
// copies with a newline, the result has a final one even where the source had none.
std::vector<std::string> SplitLines(const std::string& source)
{
    std::vector<std::string> lines;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The tables whose header's first cell is one of `headers` (the table's kind
// is its place there), outside fenced code blocks.
std::vector<Table> FindTables(const std::vector<std::string>& lines, const std::vector<std::string>& headers)
{
    std::vector<Table> tables;
    bool fenced = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Any line that begins with three backticks switches the state, whether it opens or closes
        // a block, so examples of tables inside a block are left alone.
        if (Trimmed(lines[i]).starts_with("```")) {
            fenced = !fenced;
            continue;
        }
        // Only the first line of a run of table lines can be a header. A body row whose first cell
        // happens to read "Function" thus starts no second table.
        if (fenced || !IsTableLine(lines[i]) || (i > 0 && IsTableLine(lines[i - 1])))
            continue;
        const std::vector<std::string> header = TableCells(lines[i]);
        const auto kind = std::find(headers.begin(), headers.end(), header.empty() ? std::string() : header[0]);
        if (kind == headers.end())
            continue;
        Table table;
        table.kind = size_t(kind - headers.begin());
        table.firstLine = i;
        table.header = header;
        // The line after the header is passed over unread: with the header on index 10, the
        // entries start at 12.
        size_t row = i + 2; // after the delimiter row
        for (; row < lines.size() && IsTableLine(lines[row]); ++row) {
            Entry entry;
            entry.cells = TableCells(lines[row]);
            entry.name = entry.cells.empty() ? std::string() : NameOf(CodeOf(entry.cells[0]));
            table.entries.push_back(std::move(entry));
        }
        table.endLine = row;
        tables.push_back(std::move(table));
    }
    return tables;
}

// A message cell as the program shows the message: "\|" is a bar.
std::string MessageOf(const std::string& cell)
{
    // Drops the backslash only where a bar follows, so "a \| b" becomes "a | b" and other
    // backslashes stay.
    std::string message;
    for (size_t i = 0; i < cell.size(); ++i)
        if (!(cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == '|'))
            message += cell[i];
    return message;
}

// Checks the rows of a message table and puts them in the program's order:
// each row shows a message of the program and says what to do; the texts
// the rows show are added to `shown`.
void CompleteMessageTable(Table& table, std::vector<std::uint32_t>& shown, std::vector<std::string>& problems)
{
    std::vector<std::pair<int, Entry>> placed; // the place of the row's message among the program's
    for (const Entry& entry : table.entries) {
        const std::string cell = entry.cells.empty() ? std::string() : entry.cells[0];
        // The results are indexes into ProgramMessages(). A cell may match several messages; the
        // texts of each count as shown, and the first decides the row's place.
        const std::vector<int> forms = FindMessages(MessageOf(cell));
        // A row that matches no message gets that problem alone, even if its second cell is empty
        // too.
        if (forms.empty())
            problems.push_back("the entry " + cell + " shows no message of the program");
        else if (entry.cells.size() < 2 || entry.cells[1].empty())
            problems.push_back("the message " + cell + " says nothing of what to do");
        for (int form : forms)
            for (std::uint32_t text : ProgramMessages()[size_t(form)].texts)
                shown.push_back(text);
        // Unmatched rows take the index past the last message: with 40 messages, numbered 0 to 39,
        // they get 40 and sort behind the others.
        placed.emplace_back(forms.empty() ? int(ProgramMessages().size()) : forms.front(), entry);
    }
    // A stable sort, so rows for the same message keep the order of the source.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < placed.size(); ++i)
        table.entries[i] = std::move(placed[i].second);
}

} // namespace

std::vector<std::string> TableCells(const std::string& row)
{
    std::vector<std::string> cells;
    std::string text = Trimmed(row);
    if (text.starts_with('|'))
        text.erase(0, 1);
    // The closing bar is optional and goes only if it is not escaped; an escaped one belongs to
    // the last cell.
    if (text.ends_with('|') && !text.ends_with("\\|"))
        text.pop_back();
    std::string cell;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escaped bar does not end the cell, and its backslash is kept so that the row can be
        // written out again. MessageOf removes it where the plain text is needed.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '|') {
            cell += "\\|";
            ++i;
        } else if (text[i] == '|') {
            cells.push_back(Trimmed(cell));
            cell.clear();
        } else {
            cell += text[i];
        }
    }
    // The last cell has no bar left to end it. Adding it here also means that there is at least
    // one cell, even for an empty row, which the insertion after the first header cell relies on.
    cells.push_back(Trimmed(cell));
    return cells;
}

CompletedReference CompleteReference(const std::string& source)
{
    const std::vector<TableKind> kinds = ProgramTables();
    std::vector<std::string> headers;
    for (const TableKind& kind : kinds)
        headers.push_back(kind.header);
    // One past the last index of kinds, so message tables must be sorted out before kinds is
    // indexed with a table's kind.
    const size_t messageKind = headers.size();
    headers.push_back("Message");
    const std::vector<std::string> lines = SplitLines(source);
    std::vector<Table> tables = FindTables(lines, headers);
    CompletedReference completed;

    // Every message of the program has an entry that says what to do.
    std::vector<std::uint32_t> shown;
    for (Table& table : tables)
        if (table.kind == messageKind)
            CompleteMessageTable(table, shown, completed.problems);
    // Runs after all message tables are read, because an entry may stand in any of them.
    for (std::uint32_t text : ProgramMessageTexts())
        if (std::find(shown.begin(), shown.end(), text) == shown.end())
            completed.problems.push_back("the message " + std::to_string(text) + " \"" + MessageText(text) +
                                         "\" has no entry");

    // Every entry names one of its kind once, with the program's argument count.
    std::vector<std::map<std::string, int>> seen(kinds.size());
    // The counts are kept per kind and not per table, so a name listed in two function tables is a
    // duplicate.
    for (Table& table : tables) {
        if (table.kind == messageKind)
            continue;
        const TableKind& kind = kinds[table.kind];
        for (const Entry& entry : table.entries) {
            const Listed* listed = Find(kind, entry.name);
            const std::string shownCell = entry.cells.empty() ? std::string() : entry.cells[0];
            if (!listed) {
                completed.problems.push_back("the entry " + shownCell + " names no " + kind.what);
                continue;
            }
            // Comparing with 2 reports a repeated name once, however many further entries follow.
            if (++seen[table.kind][entry.name] == 2)
                completed.problems.push_back("the " + std::string(kind.what) + " " + entry.name + " has two entries");
            const std::optional<int> arguments = ArgumentsOf(CodeOf(shownCell));
            // A function shown without parentheses gives no count, which differs from any number,
            // so it is reported as well.
            if (listed->arguments >= 0 && arguments != listed->arguments)
                completed.problems.push_back("the entry " + shownCell + " does not show the " +
                                             std::to_string(listed->arguments) + " arguments of " + entry.name);
        }
    }
    for (size_t k = 0; k < kinds.size(); ++k) {
        for (const Listed& listed : kinds[k].names) {
            if (!seen[k].count(listed.name))
                completed.problems.push_back("the " + std::string(kinds[k].what) + " " + listed.name + " has no entry");
        }
    }

    // Each table anew, its rows in the program's order.
    size_t line = 0;
    // The variable line is the next source line not yet dealt with. Text up to a table is copied,
    // then the table's own lines are skipped by jumping to its end.
    for (Table& table : tables) {
        for (; line < table.firstLine; ++line)
            completed.markdown += lines[line] + "\n";
        // Message tables were already sorted by CompleteMessageTable.
        if (table.kind != messageKind) {
            const TableKind& kind = kinds[table.kind];
            const auto order = [&](const Entry& entry) {
                const Listed* listed = Find(kind, entry.name);
                return listed ? listed->order : int(kind.names.size());
            };
            std::stable_sort(table.entries.begin(), table.entries.end(),
                             [&](const Entry& a, const Entry& b) { return order(a) < order(b); });
        }
        const bool counted = table.kind == 1;
        std::vector<std::string> header = table.header;
        // The column is added on each run, so the source's function tables are expected without
        // it.
        if (counted)
            header.insert(header.begin() + 1, "Arguments");
        completed.markdown += Row(header);
        // Written to the width of the new header; the source's own delimiter row is not copied.
        completed.markdown += Row(std::vector<std::string>(header.size(), "---"));
        for (const Entry& entry : table.entries) {
            std::vector<std::string> cells = entry.cells;
            if (counted) {
                const Listed* listed = Find(kinds[table.kind], entry.name);
                // Goes in second place, under the added heading. An entry that names no function
                // shows "?" there.
                cells.insert(cells.begin() + std::min<std::ptrdiff_t>(1, std::ptrdiff_t(cells.size())),
                             listed ? std::to_string(listed->arguments) : std::string("?"));
            }
            completed.markdown += Row(cells);
        }
        // May lie past the last line when a header ends the source, which the loop conditions
        // allow for.
        line = table.endLine;
    }
    for (; line < lines.size(); ++line)
        completed.markdown += lines[line] + "\n";
    return completed;
}

} // namespace reference
