/*
 * Lets the user mark local, global and model parameters in three lists and works on m_choice,
 * which reaches the model only through ApplyParameterChoice in OnOk, so Cancel leaves the model as
 * it was. The local list shows one formula at a time and is refilled from the flags in m_choice,
 * so marks made for other formulas survive a switch. Each user selection runs through
 * ReadSelection, which copies the marks of the list into those flags. While m_filling is set,
 * ReadSelection ignores selection changes made by the code itself.
 */
#include "analysis/ui/NLSFNewParm.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "analysis/FitDialogModel.h"
#include "analysis/FitDialogStrings.h"
#include "analysis/FitGraphs.h"
#include "analysis/ui/FitControls.h"
#include "core/DialogLayoutSlots.h"
#include "core/FittingState.h"
#include "core/FormulaData.h"
#include "core/WindowState.h"
#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/ListBoxExtent.h"
#include "interface/PluginInterface.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace analysis {

namespace {

QListWidget* MakeList(QWidget* parent, int id, const QRect& place)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::number(id));
    // In this mode a click toggles one entry and leaves the others as they are, so parameters can
    // be marked without a modifier key.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setGeometry(place);
    return list;
}

// The first fixed-pitch font there is of Courier New and Lucida Console.
void UseFixedPitchFont(QWidget& widget)
{
    // If neither family is installed, the widget keeps its font, and the padded columns of the
    // model list need not line up.
    for (const char* family : {"Courier New", "Lucida Console"})
        if (QFontDatabase::hasFamily(family)) {
            widget.setFont(QFont(family, 9));
            return;
        }
}

namespace parameterChoiceText {
enum : uint32_t {
    Caption = 0,
    Formula,
    Local,
    Global,
    Model,
};
} // namespace parameterChoiceText

const platform::StringEntry kParameterChoiceEnglish[] = {
    {parameterChoiceText::Caption, "Selection of varied parameters"},
    {parameterChoiceText::Formula, "Formula:"},
    {parameterChoiceText::Local, "Local parameters of the selected formula:"},
    {parameterChoiceText::Global, "Global formula parameters:"},
    {parameterChoiceText::Model, "Model parameters:"},
};

const frame::DialogTexts ParameterChoiceText(CNLSF_NewParm::kDialogId, kParameterChoiceEnglish);

} // namespace

CNLSF_NewParm::CNLSF_NewParm(FitDialogModel& model, WindowState& windows, QWidget* parent)
    : CSizingDialog(windows.dialogLayout(DialogLayoutSlot::FitParameterChoice), parent)
    , m_model(model)
    , m_choice(CurrentParameterChoice(model.state(), model.table().modelRows()))
{
    RegisterFitDialogStrings();
    setWindowTitle(ParameterChoiceText(parameterChoiceText::Caption));
    resize(620, 460);
    MakeLabel(this, 0, ParameterChoiceText(parameterChoiceText::Formula), {8, 10, 60, 20});
    m_combo = MakeCombo(this, FormulaCombo, {70, 6, 240, 24});
    MakeLabel(this, 0, ParameterChoiceText(parameterChoiceText::Local), {8, 36, 300, 18});
    m_locals = MakeList(this, LocalList, {8, 56, 300, 150});
    // The three select buttons are created without text, because UpdateSelectAllButtons sets it
    // according to the selection.
    m_selectButtons[0] = MakeButton(this, SelectLocals, "", {8, 212, 120, 26});
    MakeLabel(this, 0, ParameterChoiceText(parameterChoiceText::Global), {316, 36, 296, 18});
    m_globals = MakeList(this, GlobalList, {316, 56, 296, 150});
    m_selectButtons[1] = MakeButton(this, SelectGlobals, "", {316, 212, 120, 26});
    auto* modelLabel = MakeLabel(this, 0, ParameterChoiceText(parameterChoiceText::Model), {8, 248, 300, 18});
    m_models = MakeList(this, ModelList, {8, 268, 604, 146});
    m_selectButtons[2] = MakeButton(this, SelectModels, "", {8, 422, 120, 26});
    auto* ok = MakeButton(this, Ok, ParameterChoiceText.shared(frame::ids::ButtonOk), {440, 422, 84, 26});
    auto* cancel = MakeButton(this, Cancel, ParameterChoiceText.shared(frame::ids::ButtonCancel), {528, 422, 84, 26});
    UseFixedPitchFont(*m_models);

    // The lists grow with the dialog, the buttons stay under their lists.
    m_horizontalPane = new frame::CPaneHandle(*this, frame::PaneOrientation::Horizontal);
    using namespace frame::anchor;
    // Counts through the AddControl calls below; its final value becomes the layout's
    // controlCount, so a new control has to be added before that assignment.
    int index = 0;
    AddControl(Start, Start, Start, Start, index, m_combo);
    AddControl(Start, Middle, Start, Divider, index, m_locals);
    AddControl(Middle, End, Start, Divider, index, m_globals);
    AddControl(Start, Start, Divider, Divider, index, m_selectButtons[0]);
    AddControl(Middle, Middle, Divider, Divider, index, m_selectButtons[1]);
    AddControl(Start, End, Divider, End, index, m_models);
    AddControl(Start, Start, Divider, Divider, index, modelLabel);
    AddControl(Start, Start, End, End, index, m_selectButtons[2]);
    AddControl(End, End, End, End, index, ok);
    AddControl(End, End, End, End, index, cancel);
    AddControl(Start, End, Divider, Divider, index, m_horizontalPane);
    layout().controlCount = static_cast<int16_t>(index);
    SetupLayout(QRect(8, 241, 604, 6));

    m_filling = true;
    const GlobalParameters& globals = m_model.table().globals();
    // Row i belongs to flag i of m_choice.globals. The loop stops at the shorter of the two
    // vectors, so neither is read past its end.
    for (size_t i = 0; i < m_choice.globals.size() && i < globals.parameters.size(); ++i)
        m_globals->addItem(Q(globals.parameters[i].name));
    Select(m_globals, m_choice.globals);
    // The model list: the short names padded to the longest, then the
    // descriptions.
    const std::vector<int>& rows = m_model.table().modelRows();
    // Padding uses the longest short name: with "k1" and "Vmax" longest is 4, "k1" gets two
    // blanks, and after the two separating blanks both descriptions start at column 6, counted
    // from 0. Lengths are those of std::string, in bytes.
    size_t longest = 0;
    for (int f : rows)
        longest = std::max(longest, m_model.table().Name({FitParameterKind::Model, f}).size());
    for (int f : rows) {
        std::string name = m_model.table().Name({FitParameterKind::Model, f});
        name.resize(longest, ' ');
        m_models->addItem(Q(name + "  " + m_model.table().Description(f)));
    }
    frame::SetListBoxHorizontalExtent(*m_models, 0, 0);
    // The choice was built from the same modelRows, so the flags follow the order in which the
    // rows were just added.
    Select(m_models, m_choice.models);
    FitGraphs& graphs = m_model.graphs();
    const QFontMetrics metrics(m_combo->font());
    const int dropWidth = m_combo->width();
    // Combo entry i stands for m_choice.functions[i] and its flags m_choice.locals[i]. The value k
    // is an index into the fitting state's functions, so entry and function index must not be
    // mixed up.
    for (int k : m_choice.functions) {
        const FitFunction& function = m_model.state().functions[static_cast<size_t>(k)];
        m_combo->addItem(Q(ShortenedFormulaEntry(
            graphs.graphTitle(function.graph), graphs.formula(function.graph, function.curve).name, dropWidth,
            [&](const std::string& text) { return metrics.horizontalAdvance(Q(text)); })));
    }
    m_filling = false;
    const auto current = std::find(m_choice.functions.begin(), m_choice.functions.end(), m_model.currentFunction());
    // Starts with the dialog's current function if it is among those offered, otherwise with the
    // first, or with -1 if there are none. With functions {1, 4}, current function 4 gives entry 1
    // and current function 2 gives entry 0.
    ChooseFormula(m_choice.functions.empty()                ? -1
                      : current != m_choice.functions.end() ? static_cast<int>(current - m_choice.functions.begin())
                                                            : 0);

    // Connected only after the lists are filled and the first formula is chosen, so none of that
    // setup reaches the handlers.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int entry) { ChooseFormula(entry); });
    connect(m_locals, &QListWidget::itemSelectionChanged, this, [this] { ReadSelection(m_locals); });
    connect(m_globals, &QListWidget::itemSelectionChanged, this, [this] { ReadSelection(m_globals); });
    connect(m_models, &QListWidget::itemSelectionChanged, this, [this] { ReadSelection(m_models); });
    connect(m_selectButtons[0], &QPushButton::clicked, this, [this] { OnSelectAll(SelectLocals); });
    connect(m_selectButtons[1], &QPushButton::clicked, this, [this] { OnSelectAll(SelectGlobals); });
    connect(m_selectButtons[2], &QPushButton::clicked, this, [this] { OnSelectAll(SelectModels); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    UpdateSelectAllButtons();
}

QListWidget* CNLSF_NewParm::list(int id) const
{
    // Every id other than LocalList and GlobalList yields the model list, never null.
    return id == LocalList ? m_locals : id == GlobalList ? m_globals : m_models;
}

QPushButton* CNLSF_NewParm::button(int id) const
{
    // The ids 3 to 5 map to array places 0 to 2, so SelectGlobals (4) gives m_selectButtons[1].
    // Other ids are looked up by object name and give null if no such button exists.
    return id >= SelectLocals && id <= SelectModels ? m_selectButtons[id - SelectLocals]
                                                    : findChild<QPushButton*>(QString::number(id));
}

// Marks the rows from flags that may be the very vector ReadSelection writes to. Without
// m_filling, selecting row 0 for flags {1, 1} would copy the half-restored selection back and
// clear the second flag before it is read.
void CNLSF_NewParm::Select(QListWidget* list, const std::vector<char>& flags)
{
    const bool filling = m_filling;
    m_filling = true;
    for (int i = 0; i < list->count() && i < static_cast<int>(flags.size()); ++i)
        list->item(i)->setSelected(flags[static_cast<size_t>(i)] != 0);
    // Restores the earlier value instead of clearing it, because ChooseFormula and the constructor
    // call this in the middle of their own filling.
    m_filling = filling;
}

// Shows the local parameters of one combo entry; called by the combo box and by the constructor.
// An entry outside the offered functions, such as -1, leaves the list empty and the combo box
// untouched.
void CNLSF_NewParm::ChooseFormula(int entry)
{
    m_formula = entry;
    // Refilling is no choice by the user, so signals sent meanwhile must not set localChanged.
    m_filling = true;
    m_locals->clear();
    if (entry >= 0 && entry < static_cast<int>(m_choice.functions.size())) {
        const FitFunction& function = m_model.state().functions[static_cast<size_t>(m_choice.functions[entry])];
        const std::vector<char>& flags = m_choice.locals[static_cast<size_t>(entry)];
        // The lookup needs the function's index in the state along with its graph and curve, since
        // the position p alone names a parameter only within one formula.
        for (int p = 0; p < static_cast<int>(flags.size()); ++p)
            m_locals->addItem(Q(m_model.table().Name(
                {FitParameterKind::Local, p, m_choice.functions[entry], function.graph, function.curve})));
        Select(m_locals, flags);
        // Keeps the combo box from calling this method again when the entry is set by code.
        const QSignalBlocker blocker(m_combo);
        m_combo->setCurrentIndex(entry);
    }
    m_filling = false;
    UpdateSelectAllButtons();
}

// Copies the marks of the whole list, not just the changed row. The changed flag records that the
// list was touched: marking an entry and unmarking it again leaves it set.
void CNLSF_NewParm::ReadSelection(QListWidget* list)
{
    if (m_filling)
        return;
    std::vector<char>* flags = nullptr;
    if (list == m_locals) {
        // Without a chosen formula there is no flag vector to write to.
        if (m_formula < 0)
            return;
        flags = &m_choice.locals[static_cast<size_t>(m_formula)];
        m_choice.localChanged = true;
    } else if (list == m_globals) {
        flags = &m_choice.globals;
        m_choice.globalChanged = true;
    } else {
        flags = &m_choice.models;
        m_choice.modelChanged = true;
    }
    for (int i = 0; i < list->count() && i < static_cast<int>(flags->size()); ++i)
        (*flags)[static_cast<size_t>(i)] = list->item(i)->isSelected() ? 1 : 0;
    UpdateSelectAllButtons();
}

void CNLSF_NewParm::UpdateSelectAllButtons()
{
    using namespace fitDialogString;
    for (int id : {SelectLocals, SelectGlobals, SelectModels}) {
        QListWidget* shown = list(id == SelectLocals ? LocalList : id == SelectGlobals ? GlobalList : ModelList);
        // An empty list does not count as fully selected, although 0 equals 0; its button reads
        // "Select All" and is disabled.
        const bool all = shown->count() > 0 && static_cast<int>(shown->selectedItems().size()) == shown->count();
        QPushButton* button = m_selectButtons[id - SelectLocals];
        button->setText(Q(platform::loadString(all ? DeselectAll : SelectAll)));
        button->setEnabled(shown->count() > 0);
    }
}

void CNLSF_NewParm::OnSelectAll(int id)
{
    QListWidget* shown = list(id == SelectLocals ? LocalList : id == SelectGlobals ? GlobalList : ModelList);
    // Only a full selection is cleared; a partial one is completed. With 2 of 5 entries marked all
    // 5 become marked, with 5 of 5 none.
    const bool all = static_cast<int>(shown->selectedItems().size()) == shown->count();
    m_filling = true;
    for (int i = 0; i < shown->count(); ++i)
        shown->item(i)->setSelected(!all);
    // Must be cleared before ReadSelection, which would otherwise return at once; this way the
    // flags are copied once instead of per row.
    m_filling = false;
    ReadSelection(shown);
}

void CNLSF_NewParm::OnOk()
{
    // With nothing changed, OK ends like Cancel: the caller sees a rejected dialog and the model
    // is not touched.
    if (!m_choice.changed()) {
        reject();
        return;
    }
    m_model.ApplyParameterChoice(m_choice);
    accept();
}

} // namespace analysis
