#pragma once
// A language in which every built-in text is marked, for tests that show a
// window takes each text it shows by identifier: a text written into the
// window stays unmarked.
#include <QString>
#include <QStringList>

class QWidget;

class MarkedLanguage {
public:
    static constexpr const char* kMark = "\u00bb";
    // Installs the language: every built-in text registered so far, marked.
    MarkedLanguage();
    // Back to the built-in English.
    ~MarkedLanguage();
    MarkedLanguage(const MarkedLanguage&) = delete;
    MarkedLanguage& operator=(const MarkedLanguage&) = delete;
};

// The texts a user reads in `window` and the widgets in it that the marked
// language did not give: its title, labels, buttons, group boxes, tab
// titles and the entries of its menus. Texts without a letter (numbers,
// "...") are no language's and are left out.
QStringList UnmarkedTexts(const QWidget& window);
