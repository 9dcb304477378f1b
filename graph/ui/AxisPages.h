#pragma once
// The pages of "Margins and axis options": the margins page (CMarginsPage)
// and the axis pages (CAxisParmPage, X and Y). Each only wires its widgets
// to its page of graph::AxisSheetLogic; the sheet (CAxisSheet) owns them.
#include "frame/ui/LineEditNumber.h"
#include "graph/AxisSheetLogic.h"
#include "graph/ui/FormatPickers.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace frame {
struct FormatTables;
}

// What every page shares: the group "Apply margins and axis formats to:"
// with its three boxes and three loading buttons.
class CAxisSheetPage : public QWidget {
public:
    // The pages' texts, one table for the three pages.
    static constexpr uint32_t kDialogId = 4201;
    enum LoadButton { ProjectDefaults = 0, ProgramDefaults = 1, BuiltIn = 2 };
    struct Hooks {
        std::function<void(graph::AxisApplyBox box, bool checked)> applyBoxClicked;
        std::function<void(LoadButton button)> load;
        // A working value changed: the sheet's Apply button follows.
        std::function<void()> changed;
    };

    CAxisSheetPage(Hooks hooks, QWidget* parent);
    // The page becomes the active one: its controls show the working
    // values and the three boxes the sheet's flags.
    virtual void OnSetActive(const graph::AxisApplyFlags& flags, bool allGraphsEnabled) = 0;
    // The number edits of the page, for the sheet's reading of the focused one.
    virtual std::vector<QLineEdit*> edits() const = 0;
    QCheckBox& applyBox(graph::AxisApplyBox box) const { return *m_applyBoxes[static_cast<size_t>(box)]; }
    QPushButton& loadButton(LoadButton button) const { return *m_loadButtons[button]; }

protected:
    void AddApplyGroup(QVBoxLayout& layout);
    void ShowApplyFlags(const graph::AxisApplyFlags& flags, bool allGraphsEnabled);

    Hooks m_hooks;

private:
    QCheckBox* m_applyBoxes[3] = {};
    QPushButton* m_loadButtons[3] = {};
};

class CMarginsPage : public CAxisSheetPage, public graph::MarginsPageView {
public:
    CMarginsPage(Hooks hooks, QWidget* parent);
    // The page's rules, given once the sheet's logic stands.
    void Bind(graph::MarginsPageLogic& logic) { m_logic = &logic; }
    ~CMarginsPage() override;

    void OnSetActive(const graph::AxisApplyFlags& flags, bool allGraphsEnabled) override;
    std::vector<QLineEdit*> edits() const override;
    QLineEdit& edit(graph::MarginEdit which) const { return *m_edits[static_cast<size_t>(which)]; }

    // graph::MarginsPageView.
    frame::NumberEditField& field(graph::MarginEdit which) override { return *m_fields[static_cast<size_t>(which)]; }
    void* owner() override { return window(); }

private:
    graph::MarginsPageLogic* m_logic = nullptr;
    QLineEdit* m_edits[graph::kMarginEditCount] = {};
    std::unique_ptr<frame::LineEditField> m_fields[graph::kMarginEditCount];
};

class CAxisParmPage : public CAxisSheetPage, public graph::AxisPageView {
public:
    CAxisParmPage(bool yAxis, const frame::FormatTables& tables, Hooks hooks, QWidget* parent);
    // The page's rules, given once the sheet's logic stands.
    void Bind(graph::AxisPageLogic& logic) { m_logic = &logic; }
    ~CAxisParmPage() override;

    void OnSetActive(const graph::AxisApplyFlags& flags, bool allGraphsEnabled) override;
    std::vector<QLineEdit*> edits() const override;
    QLineEdit& edit(graph::AxisEdit which) const { return *m_edits[static_cast<size_t>(which)]; }
    QCheckBox* logBox() const { return m_log; }
    QCheckBox* tenPrefixBox() const { return m_tenPrefix; }
    QComboBox* fontBox() const { return m_font; }
    // Every control from the working values.
    void RefreshControls();
    // The list that edits `field`, null for none.
    QComboBox* combo(int32_t AXISOPTIONS::*field) const;

    // graph::AxisPageView.
    frame::NumberEditField& field(graph::AxisEdit which) override { return *m_fields[static_cast<size_t>(which)]; }
    void* owner() override { return window(); }
    void ShowLogRule(const graph::LogRuleControls& controls) override;

private:
    struct BoundCheck {
        QCheckBox* box;
        int32_t AXISOPTIONS::*field;
    };
    struct BoundCombo {
        QComboBox* box;
        int32_t AXISOPTIONS::*field;
        // Items stand for the numbers written in them, else for their index.
        bool numbers;
    };

    void BuildControls(const frame::FormatTables& tables);
    QCheckBox* AddCheck(uint32_t text, int32_t AXISOPTIONS::*field);
    QComboBox* AddCombo(QComboBox* box, int32_t AXISOPTIONS::*field, bool numbers);
    QRadioButton* AddRadioPair(uint32_t first, uint32_t second, int32_t AXISOPTIONS::*field, QWidget* parent,
                               QRadioButton*& secondButton);
    void UpdateEnabling();
    // A list of line colours, widths or styles whose entries are sample lines.
    QComboBox* AddLineCombo(CSymbolListBox::Kind kind, const frame::FormatTables& tables, QWidget* parent,
                            int32_t AXISOPTIONS::*field);
    // The axis line's and the grid's lists draw their samples in the
    // colour, width and style that the record gives that line.
    void ShowLineSamples();

    bool m_yAxis;
    graph::AxisPageLogic* m_logic = nullptr;
    std::vector<BoundCheck> m_checks;
    std::vector<BoundCombo> m_combos;
    struct BoundRadio {
        QRadioButton* first;
        QRadioButton* second;
        int32_t AXISOPTIONS::*field;
    };
    std::vector<BoundRadio> m_radios;
    QLineEdit* m_edits[graph::kAxisEditCount] = {};
    std::unique_ptr<frame::LineEditField> m_fields[graph::kAxisEditCount];
    QCheckBox* m_log = nullptr;
    QCheckBox* m_tenPrefix = nullptr;
    QComboBox* m_font = nullptr;
    QLabel* m_thinOnly = nullptr;
    QWidget* m_exponentRow = nullptr;
    QRadioButton* m_exponentWithE = nullptr;
    QRadioButton* m_exponentRaised = nullptr;
    QWidget* m_axisLineGroup = nullptr;
    QWidget* m_tickControls = nullptr;
    QWidget* m_gridControls = nullptr;
    QWidget* m_labelControls = nullptr;
    std::vector<CSymbolListBox*> m_axisLineLists;
    std::vector<CSymbolListBox*> m_gridLineLists;
};
