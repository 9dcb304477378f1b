#pragma once
// Drop-down lists that offer curve and axis formats as pictures: colours as
// filled bars (CColorListBox), and one attribute of a curve format with a
// label and a sample line and symbol in the format that entry gives
// (CSymbolListBox). A Qt popup covers no controls of its dialog, so the
// boxes hide none.
#include "frame/FormatTables.h"

#include <QComboBox>

#include <array>
#include <cstdint>

class QPainter;

// The height of one entry.
inline constexpr int kPickerItemHeight = 24;

class CColorListBox : public QComboBox {
public:
    // One entry per colour of `palette` (0x00BBGGRR values).
    CColorListBox(const frame::FormatTable& palette, QWidget* parent = nullptr);
    // Entry `entry` in `rect`: a bar of its colour, framed in the inverse
    // colour when selected.
    void DrawItem(QPainter& painter, const QRect& rect, int entry, bool selected) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CSymbolListBox : public QComboBox {
public:
    // The attribute the entries stand for, and its place in m_format.
    enum Kind { Color, LineWidth, LineStyle, SymbolShape, SymbolSize, SymbolFill, SymbolEdge };
    static constexpr int kKindCount = 7;

    // One entry per entry of the table of `kind`.
    CSymbolListBox(Kind kind, const frame::FormatTables& tables, QWidget* parent = nullptr);

    // The indices of the format drawn (colour, width, style, shape, size,
    // fill, edge); the box's own is each entry's.
    std::array<int, kKindCount> m_format{};
    // Above 0: the line sample, the symbol sample is drawn.
    int m_showLine = 1;
    int m_showSymbol = 1;

    Kind kind() const { return m_kind; }
    // Entry `entry` in `rect`: its label, then the sample line and symbol,
    // framed in black when selected.
    void DrawItem(QPainter& painter, const QRect& rect, int entry, bool selected) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const frame::FormatTable& Table(Kind kind) const;

    Kind m_kind;
    const frame::FormatTables& m_tables;
};
