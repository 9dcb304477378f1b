/*
 * Tells whether two curves look alike and, when a curve's look is already taken, picks a less used
 * one. PickDistinctFormat gathers the formats of the other shown curves, keeps the format if it
 * differs from each of them, and otherwise tallies how often every candidate colour, line look or
 * shape occurs and takes the rarest. The tallies skip curves that could not be confused with the
 * new one. Once all candidates are in use the rarest may still equal a shown curve, so the outcome
 * is a best choice and not a guarantee.
 */
#include "graph/FormatChooser.h"

#include <algorithm>
#include <array>

namespace {

// The cross, the last shape, has no interior.
constexpr int32_t kShapesWithInterior = 5;
// Colours and shapes a chooser picks from.
constexpr int kChosenColours = 4;
constexpr int kChosenShapes = 5;

bool lineShown(const CURVEFORMAT& f)
{
    return f.line > 0;
}

bool symbolsShown(const CURVEFORMAT& f)
{
    return f.symbols > 0;
}

// Both show symbols that differ in shape or, where the shape has one, in
// interior.
bool apartBySymbols(const CURVEFORMAT& a, const CURVEFORMAT& b)
{
    // Symbols can separate two curves only when both show them; otherwise the callers have to rely
    // on the line.
    if (!symbolsShown(a) || !symbolsShown(b))
        return false;
    // Two curves of shape 5 with interiors 0 and 1 are not apart, whereas two of shape 2 with
    // these interiors are.
    return a.shape != b.shape || (a.shape < kShapesWithInterior && a.interior != b.interior);
}

// The index of the smallest count, the earliest on ties.
template <size_t N> int leastUsed(const std::array<int, N>& counts)
{
    // Counts of {2, 1, 1, 3} give 1, because min_element returns the first of equal minima.
    return static_cast<int>(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

// The line appearances a connected curve of one colour takes in turn:
// width index 0 with styles 0 to 3, then width index 1 solid.
struct LineLook {
    int32_t width;
    int32_t style;
};
constexpr std::array<LineLook, 5> kLineLooks{{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}}};

} // namespace

void ChooseLineAppearance(const std::vector<CURVEFORMAT>& others, CURVEFORMAT& format)
{
    std::array<int, kLineLooks.size()> counts{};
    for (const CURVEFORMAT& other : others) {
        // Another colour or distinguishing symbols already keep the curves apart, and a width
        // index above 1 matches no entry of kLineLooks.
        if (!lineShown(other) || other.color != format.color || other.width > 1 || apartBySymbols(other, format))
            continue;
        for (size_t k = 0; k < kLineLooks.size(); ++k) {
            if (other.width == kLineLooks[k].width && other.style == kLineLooks[k].style)
                ++counts[k];
        }
    }
    // With one curve on each of the first two looks the counts are {1, 1, 0, 0, 0}, so index 2
    // wins: width 0, style 2. Without rivals the first look is taken.
    const LineLook look = kLineLooks[static_cast<size_t>(leastUsed(counts))];
    format.width = look.width;
    format.style = look.style;
}

namespace {

// The interior is kept, so only symbols with the same interior compete. Colour and shape are
// tallied separately: others with colour and shape (0, 0) and (1, 1) lead to colour 2 and shape 2.
void chooseSymbol(const std::vector<CURVEFORMAT>& others, CURVEFORMAT& format)
{
    std::array<int, kChosenColours> colours{};
    std::array<int, kChosenShapes> shapes{};
    for (const CURVEFORMAT& other : others) {
        if (!symbolsShown(other) || other.interior != format.interior)
            continue;
        // The range tests guard the array index; a colour or shape outside the candidates is
        // simply not counted.
        if (other.color >= 0 && other.color < kChosenColours)
            ++colours[static_cast<size_t>(other.color)];
        if (other.shape >= 0 && other.shape < kChosenShapes)
            ++shapes[static_cast<size_t>(other.shape)];
    }
    format.color = leastUsed(colours);
    format.shape = leastUsed(shapes);
}

void addShown(std::vector<CURVEFORMAT>& out, const CURVEFORMAT& format)
{
    if (format.IsPlotted())
        out.push_back(format);
}

} // namespace

bool FormatsDiffer(const CURVEFORMAT& a, const CURVEFORMAT& b)
{
    if (lineShown(a) != lineShown(b) || a.color != b.color || a.width != b.width || a.style != b.style)
        return true;
    if (symbolsShown(a) != symbolsShown(b))
        return true;
    // Both curves agree on showing symbols by now, so testing one is enough; size and edge matter
    // only if symbols are drawn.
    if (!symbolsShown(a))
        return false;
    return apartBySymbols(a, b) || a.size != b.size || a.edge != b.edge;
}

std::vector<CURVEFORMAT> OtherShownFormats(const GraphViewState& s, CurveKind kind, int32_t number,
                                           const std::vector<int32_t>& ignored)
{
    // Numbers are unique only within a kind, so the kind must match before a number excludes a
    // curve.
    const auto left = [&](CurveKind k, int32_t n) {
        return k == kind && (n == number || std::find(ignored.begin(), ignored.end(), n) != ignored.end());
    };
    std::vector<CURVEFORMAT> out;
    for (int32_t i = 0; i < s.m_curves.modelFunctionCount(); ++i) {
        // The loop index counts shown functions, while `number` and `ignored` hold function
        // numbers, hence the translation before the test.
        const int32_t f = s.m_curves.shownModelFunction(i);
        if (!left(CurveKind::ModelFunction, f))
            addShown(out, s.m_curves.modelFunction(f).format);
    }
    for (int32_t i = 0; i < s.m_curves.modelCurveCount(); ++i) {
        if (!left(CurveKind::FixedX, i))
            addShown(out, s.m_curves.modelCurve(i).format);
    }
    for (int32_t i = 0; i < s.m_curves.formulaCount(); ++i) {
        if (!left(CurveKind::Formula, i))
            addShown(out, s.m_curves.formula(i).format);
    }
    for (int32_t i = 0; i < s.m_curves.freeCurveCount(); ++i) {
        if (!left(CurveKind::FreeCurve, i))
            addShown(out, s.m_curves.freeCurve(i).format);
    }
    return out;
}

bool IsFormatDistinct(const GraphViewState& s, CurveKind kind, int32_t number, const CURVEFORMAT& format,
                      const std::vector<int32_t>& ignored)
{
    const std::vector<CURVEFORMAT> others = OtherShownFormats(s, kind, number, ignored);
    // With no other shown curve this is true, as all_of holds for an empty list.
    return std::all_of(others.begin(), others.end(),
                       [&](const CURVEFORMAT& other) { return FormatsDiffer(other, format); });
}

void ChooseLineColour(const std::vector<CURVEFORMAT>& others, CURVEFORMAT& format)
{
    std::array<int, kChosenColours> counts{};
    for (const CURVEFORMAT& other : others) {
        if (lineShown(other) && other.color >= 0 && other.color < kChosenColours && !apartBySymbols(other, format))
            ++counts[static_cast<size_t>(other.color)];
    }
    // Colour 0 comes last: it is the one formulas start with.
    constexpr std::array<int32_t, kChosenColours> order{1, 2, 3, 0};
    // The strict comparison below keeps the earlier colour on ties: counts of {0, 1, 1, 0} for
    // colours 0 to 3 select 3, since 0 is tried last.
    int32_t best = order[0];
    for (int32_t colour : order) {
        if (counts[static_cast<size_t>(colour)] < counts[static_cast<size_t>(best)])
            best = colour;
    }
    format.color = best;
}

void PickDistinctFormat(const GraphViewState& s, CurveKind kind, int32_t number, CURVEFORMAT& format,
                        const std::vector<int32_t>& ignored)
{
    const std::vector<CURVEFORMAT> others = OtherShownFormats(s, kind, number, ignored);
    if (std::all_of(others.begin(), others.end(),
                    [&](const CURVEFORMAT& other) { return FormatsDiffer(other, format); }))
        return;
    // A curve with both line and symbols is changed only in its line; one that shows neither stays
    // as it is.
    if (lineShown(format)) {
        // The colour has to be settled first, because the line appearance is chosen among curves
        // of that colour.
        ChooseLineColour(others, format);
        ChooseLineAppearance(others, format);
    } else if (symbolsShown(format)) {
        chooseSymbol(others, format);
    }
}
