#pragma once
// The annotation options dialog in its five forms (text label, legend,
// free-form line, object group, straight line): the widgets over
// graph::AnnotationOptionsDialogLogic.
#include "frame/FormatTables.h"
#include "frame/ui/LineEditNumber.h"
#include "graph/AnnotationOptionsDialogLogic.h"

#include <QDialog>
#include <QListWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class CColorListBox;
class CSymbolListBox;

// A list whose click on an item clears the selection of its partner list:
// the window and axis references of an axis and its data value references
// are one choice.
class CListBoxEx : public QListWidget {
public:
    using QListWidget::QListWidget;
    CListBoxEx* m_partner = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class COptionsDialog : public QDialog, public graph::AnnotationOptionsView {
public:
    static constexpr uint32_t kDialogId = 4202;
    COptionsDialog(graph::OptionsKind kind, const graph::AnnotationOptions& values, const AnchorGeometry& geometry,
                   const PixelRect& box, double xMultiplier, double yMultiplier, const std::string& numberFormat,
                   const frame::FormatTables& tables, QWidget* parent = nullptr);
    ~COptionsDialog() override;

    // The values as OK left them.
    const graph::AnnotationOptions& values() const { return m_logic->values(); }

    // The controls, for the tests.
    QComboBox* faceBox() const { return m_face; }
    QComboBox* sizeBox() const { return m_size; }
    QComboBox* directionBox() const { return m_direction; }
    CSymbolListBox* lineWidthBox() const { return m_lineWidth; }
    CListBoxEx* xReferences() const { return m_xReferences; }
    CListBoxEx* xValues() const { return m_xValues; }
    CListBoxEx* yReferences() const { return m_yReferences; }
    CListBoxEx* yValues() const { return m_yValues; }
    QLineEdit* xEdit() const { return m_xEdit; }
    QLineEdit* yEdit() const { return m_yEdit; }
    QLabel* lineWidthNote() const { return m_widthNote; }

    // graph::AnnotationOptionsView.
    frame::NumberEditField& field(graph::OptionsEdit edit) override;
    void* owner() override { return static_cast<QWidget*>(this); }

    void accept() override;

private:
    void BuildFont(class QFormLayout& form);
    void BuildAnchors(class QGridLayout& grid);
    void BuildLineFormat(class QFormLayout& form);
    void ShowType(bool xAxis, int32_t type);
    void ApplyType(bool xAxis, int32_t type);
    // "(only when line width = 1)": shown for a dashed or dotted style on a
    // line wider than one pixel.
    void UpdateWidthNote();

    std::unique_ptr<graph::AnnotationOptionsDialogLogic> m_logic;
    const frame::FormatTables& m_tables;
    QComboBox* m_face = nullptr;
    QComboBox* m_size = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_underline = nullptr;
    CColorListBox* m_color = nullptr;
    QCheckBox* m_border = nullptr;
    QCheckBox* m_showIds = nullptr;
    QComboBox* m_direction = nullptr;
    CListBoxEx* m_xReferences = nullptr;
    CListBoxEx* m_xValues = nullptr;
    CListBoxEx* m_yReferences = nullptr;
    CListBoxEx* m_yValues = nullptr;
    QLineEdit* m_xEdit = nullptr;
    QLineEdit* m_yEdit = nullptr;
    std::unique_ptr<frame::LineEditField> m_xField;
    std::unique_ptr<frame::LineEditField> m_yField;
    CSymbolListBox* m_lineColor = nullptr;
    CSymbolListBox* m_lineWidth = nullptr;
    CSymbolListBox* m_lineStyle = nullptr;
    QLabel* m_widthNote = nullptr;
    std::string m_lineValueText;
};
