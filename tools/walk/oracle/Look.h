#pragma once
// What the walk's oracle compares, without Qt: a look at one window, either
// what it shows or what a fresh look at the same state would show, as named
// texts (a cell, a control, a field, a row) and named arrays of numbers (a
// formula's values), and the comparison of the shown look with the fresh
// one, which names each difference by its window and place.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace oracle {

struct Difference {
    std::string window; // the window's title or kind
    std::string where;  // the cell, control, field or row
    std::string shown;
    std::string fresh;
};

// "window 'W', where: shown 'a', fresh 'b'".
std::string Describe(const Difference& difference);

class Look {
public:
    explicit Look(std::string window)
        : m_window(std::move(window))
    {
    }

    const std::string& window() const { return m_window; }
    // A text the window shows at `where` (a key unique in the look).
    void Text(std::string where, std::string text);
    // Numbers the window shows at `where`: compared bit for bit, every NaN
    // equal to every other. Numbers that are not `required` are compared
    // only when the other look has them too.
    void Values(std::string where, std::vector<double> values, bool required = true);

    struct Numbers {
        std::vector<double> values;
        bool required = true;
    };
    const std::vector<std::pair<std::string, std::string>>& texts() const { return m_texts; }
    const std::vector<std::pair<std::string, Numbers>>& values() const { return m_values; }

private:
    std::string m_window;
    std::vector<std::pair<std::string, std::string>> m_texts;
    std::vector<std::pair<std::string, Numbers>> m_values;
};

// Two numbers the same: the same bits, or both NaN.
bool SameNumber(double a, double b);

// The differences between what a window shows and a fresh look, in the
// shown look's order, then what only the fresh look has; at most `limit`
// of them are listed, the last then says how many more there were.
std::vector<Difference> Compare(const Look& shown, const Look& fresh, size_t limit = 6);

} // namespace oracle
