#pragma once
// The margins page of "Margins and axis options" without its widgets: the
// four plot margins in percent of the window size, each checked as its edit
// is left, and the page check that leaves room for the plot.
#include "core/AxisOptions.h"
#include "frame/NumberEntry.h"

#include <array>

namespace graph {

enum class MarginEdit { Left, Right, Top, Bottom };
inline constexpr int kMarginEditCount = 4;

class MarginsPageView {
public:
    virtual ~MarginsPageView() = default;
    virtual frame::NumberEditField& field(MarginEdit edit) = 0;
    virtual void* owner() = 0;
};

class MarginsPageLogic {
public:
    // `validationFailed` is the sheet's failure flag, which every check writes.
    MarginsPageLogic(bool& validationFailed, MarginsPageView& view);

    // The margins of the X record (left, right) and of the Y record (top,
    // bottom), in percent; the edits are filled at the next ShowMargins.
    void Load(const AXISOPTIONS& x, const AXISOPTIONS& y);
    // Writes the margins as fractions into the records.
    void Store(AXISOPTIONS& x, AXISOPTIONS& y) const;
    // Fills the four edits ("%-.6g"); none counts as changed afterwards.
    void ShowMargins();
    bool reloadPending() const { return m_reload; }

    void OnEditChanged(MarginEdit edit);
    // A changed edit is read: 0 to 100 %, bounds allowed. False after a
    // refusal, which sets the failure flag and gives the edit the focus.
    bool OnEditLeft(MarginEdit edit);
    // Reads every changed edit, stopping at the first refusal.
    bool ReadChangedEdits();
    // Left below 100 - right, then top below 100 - bottom; the numbers read
    // become the left and top margins.
    bool CheckMargins();

    double margin(MarginEdit edit) const { return m_percent[static_cast<size_t>(edit)]; }
    bool modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    bool& m_validationFailed;
    MarginsPageView& m_view;
    std::array<double, kMarginEditCount> m_percent{};
    std::array<bool, kMarginEditCount> m_changed{};
    bool m_reload = true;
    bool m_modified = false;
};

} // namespace graph
