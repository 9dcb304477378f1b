#pragma once
// A font built in memory for tests, alike on every machine whatever fonts
// it has: the printable ASCII letters are filled boxes, one advance wide and
// the ascent high, the space is empty. Its vertical metrics are the test's
// choice, so that a test can show what fonts with a wide or a negative line
// gap do to a layout.
#include <QString>

// Metrics in units of a 1000-unit em.
struct TestFontShape {
    int ascent = 800;
    int descent = 200;
    int lineGap = 0; // negative: lines closer than ascent and descent
    int advance = 600;
};

// Registers a font of `shape` named `family` with the application; returns
// the family to ask for, empty if the font was refused.
QString AddTestFont(const QString& family, const TestFontShape& shape);
