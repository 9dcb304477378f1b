#pragma once
// The base of the parameter sheet's pages. A page shows parameters of the
// editor's records and takes back what the user types; all values live in
// the records, so leaving a page loses nothing. The sheet activates a page
// (OnSetActive), which refills it when it last showed another layer, and
// asks it before it is left (OnKillActive): an entry the page refuses keeps
// the page and the sheet open.
#include <QWidget>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "editor/ExternalParameters.h"
#include "editor/ParameterFields.h"
#include "editor/SheetRecords.h"
#include "platform/StringTable.h"

class CParmEdit;
class CParmPage;
class QComboBox;
class QLabel;
class QPushButton;

// The sheet as its pages see it: the records they show, and the notices a
// page gives when it changed something.
class PageSheet {
public:
    // The pages by their place in the sheet.
    enum Page {
        LayerPage = 0,
        CarriersPage,
        TransmissionPage,
        BulkTrapsPage,
        SurfaceTrapsPage,
        InitConcPage,
        AlgorithmPage,
        ExternalParmsPage,
        PhotoGenerationPage
    };

    virtual editor::SheetRecords& records() = 0;
    // A page's modified state; Apply is enabled while any page is modified.
    virtual void SetPageModified(CParmPage* page, bool modified) = 0;
    // Pages refill when next shown: all but `except` after a change of the
    // layers or the current layer, or one page whose data another changed.
    virtual void InvalidateOtherPages(CParmPage* except) = 0;
    virtual void InvalidatePage(int index) = 0;

protected:
    ~PageSheet() = default;
};

class CParmPage : public QWidget {
public:
    CParmPage(PageSheet& sheet, uint32_t dialogId, const char* className);

    uint32_t dialogId() const { return m_dialogId; }

    // The page becomes the shown one.
    virtual bool OnSetActive();
    // The page is to be left: a pending field check runs; false keeps the page.
    virtual bool OnKillActive();
    // Fills the page for the current layer.
    virtual void ShowLayer();
    virtual void ShowLayerOptions() { }
    virtual void ShowValues() { }

    // The layer the page last filled its controls for; -1 refills it when next shown.
    int16_t m_shownLayer = -1;

protected:
    void SetModified(bool modified);
    editor::SheetRecords& Records();
    // The field operations' view of this page.
    editor::FieldPage FieldPage();
    // Texts by identifier: the editor's strings, and the texts of this page's
    // controls (their identifiers made from the page's dialog and the control).
    static QString Text(uint32_t id);
    QString ControlText(uint32_t control) const;
    // Registers the English texts of this page's controls.
    void AddControlTexts(std::initializer_list<platform::StringEntry> texts) const;

    QLabel* MakeLabel(uint32_t control);
    CParmEdit* MakeEdit(uint32_t control);

    // Shows parameter `parm` of `record` in `edit`, its label in `label`; an
    // inactive parameter is put back into use when `activate` is on.
    void ShowParameter(int record, int parm, QLabel* label, CParmEdit* edit, bool activate = false);
    // Four rows of record 0's parameters that follow a chosen time
    // dependence: row i shows `parameters[i]` with its unit, the rows past
    // the list are hidden.
    void ShowParameterRows(std::span<const editor::VoltageParameter> parameters, const std::array<QLabel*, 4>& labels,
                           const std::array<CParmEdit*, 4>& edits, const std::array<QLabel*, 4>& units, bool activate);
    // A parameter whose value a function model gives: the combo shows the
    // model; the constant model's value is edited in `value` (with its
    // `companion`, such as the unit), any other model's parameters through
    // the "Model param." button, shown when the model has any.
    void ShowModelParameter(int record, int parm, QLabel* label, QComboBox* combo, std::span<const int16_t> counts,
                            CParmEdit* value, QPushButton* button, QWidget* companion);
    // The user chose another model in `combo`; the `n` parameters after `parm`
    // follow it. True when the model was taken.
    bool SelectFunctionModel(int record, int parm, QLabel* label, QComboBox* combo, std::span<const int16_t> counts,
                             CParmEdit* value, QPushButton* button, QWidget* companion, int n, bool force = false);
    // Empties and disables an edit; its label shows the bare description.
    static void ClearField(QLabel* label, const std::string& description, CParmEdit* edit);

    PageSheet& m_sheet;
    std::vector<CParmEdit*> m_edits;

private:
    uint32_t m_dialogId;
};
