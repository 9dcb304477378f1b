#pragma once
// The options sheet's pages of a few plain controls: default axis titles,
// formula options, curve identifiers, the code editor, and the data import
// page.
#include "frame/ui/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace frame {

// Registers the English texts of these pages; safe to call more than once.
void RegisterOptionPagesStrings();

// "X axis title": the default titles of new graphs' time and coordinate axes.
class CXTitlePage : public COptionsPage {
public:
    static constexpr uint32_t kDialogId = 4113;
    explicit CXTitlePage(OptionsPageSheet& sheet);
    QLineEdit* timeTitle() const { return m_time; }
    QLineEdit* coordinateTitle() const { return m_coordinate; }

protected:
    void ShowValues() override;

private:
    QLineEdit* m_time;
    QLineEdit* m_coordinate;
};

// "Formulas": three of the formula and program calculation options.
class CFormulasPage : public COptionsPage {
public:
    static constexpr uint32_t kDialogId = 4114;
    explicit CFormulasPage(OptionsPageSheet& sheet);
    QCheckBox* option(int index) const { return m_options[static_cast<size_t>(index)]; }

protected:
    void ShowValues() override;

private:
    std::array<QCheckBox*, 3> m_options = {};
};

// "Curve IDs": identifiers in the legend and in the code editor titles.
class CCurveIDPage : public COptionsPage {
public:
    static constexpr uint32_t kDialogId = 4117;
    explicit CCurveIDPage(OptionsPageSheet& sheet);
    QCheckBox* legendBox() const { return m_legend; }
    QCheckBox* titleBox() const { return m_titles; }

protected:
    void ShowValues() override;

private:
    QCheckBox* m_legend;
    QCheckBox* m_titles;
};

// "Code editor": the font size of the program windows, whether they show
// their status bar and whether they remember their size and position; its
// "existing" targets are the active program window and all programs.
class CCodeEditorPage : public COptionsPage {
public:
    static constexpr uint32_t kDialogId = 4115;
    explicit CCodeEditorPage(OptionsPageSheet& sheet);
    QComboBox* fontSizes() const { return m_sizes; }
    QCheckBox* statusBarBox() const { return m_statusBar; }
    QCheckBox* rememberBox() const { return m_remember; }

protected:
    void ShowValues() override;

private:
    QComboBox* m_sizes;
    QCheckBox* m_statusBar;
    QCheckBox* m_remember;
};

// "Data import": when newly imported or pasted curves start hidden, "Hide
// all new curves" or from a number of plotted curves on, read when the edit
// loses the focus after a change.
class CImportOptionsPage : public COptionsPage {
public:
    static constexpr uint32_t kDialogId = 4116;
    explicit CImportOptionsPage(OptionsPageSheet& sheet);
    QRadioButton* hideAllButton() const { return m_hideAll; }
    QRadioButton* hideFromButton() const { return m_hideFrom; }
    QLineEdit* thresholdEdit() const { return m_threshold; }
    bool ValidatePending() override;

protected:
    void ShowValues() override;

private:
    void OnHideAll(bool hideAll);

    QRadioButton* m_hideAll;
    QRadioButton* m_hideFrom;
    QLineEdit* m_threshold;
};

} // namespace frame
