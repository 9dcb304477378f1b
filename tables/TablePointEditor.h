#pragma once
// What editing a data table needs of the point window in its table mode:
// the table hands it every edited cell and shows what it rejected. The point
// window implements it; tests use a fake.
#include <cstdint>
#include <string>

namespace tables {

class TablePointEditor {
public:
    // What the point window made of a text: its result code (0 accepted,
    // positive: not a number, negative: a bound or an infinity), the value
    // stored in data units and, for a rejection, its own message.
    struct Result {
        int code = 0;
        double value = 0.0;
        std::string message;
    };

    // Value `point` of curve `curve` (the graph's curve numbering) takes `text`.
    virtual Result EditValue(int32_t curve, int32_t point, const std::string& text) = 0;
    // Value `point` of X set `xSet` (a model record, or ~j for X dataset j)
    // takes `text`; a pasted value is only read, not stored (the table checks
    // the order of the pasted X values first).
    virtual Result EditX(int32_t xSet, int32_t point, const std::string& text, bool pasted) = 0;
    // Stores pasted X value `value` (data units) that passed the order check.
    virtual void StoreX(int32_t xSet, int32_t point, double value) = 0;
    // Point `point` of curve `curve` becomes the current point of its curve in
    // the graph and in the point window (shown when `show`).
    virtual void SelectPoint(int32_t curve, int32_t point, bool show) = 0;

protected:
    ~TablePointEditor() = default;
};

} // namespace tables
