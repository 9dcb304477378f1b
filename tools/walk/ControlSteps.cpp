/*
 * Works the controls of a window as a user would, one random action at a time, and closes windows
 * in a given way. Each kind of step gathers the usable widgets it can work, picks one with the
 * walk's random source, logs the action and only then sends the input; with nothing to pick it
 * returns false and has sent nothing. The log line comes first because the input may open an event
 * loop in which the next step already logs. RoleOf tells which buttons would end a window: random
 * presses avoid them, CloseWindow seeks them.
 */
#include "tools/walk/ControlSteps.h"

#include "tools/walk/UserInput.h"
#include "tools/walk/WalkWidgets.h"
#include "tools/walk/common/WalkLog.h"
#include "tools/walk/common/WalkTexts.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QTabBar>
#include <QWindow>

#include <array>

using namespace walk_widgets;

namespace {

enum class ButtonRole { Accepts, Rejects, Other };

// The role in a button box counts first; the label decides for buttons outside a box and for box
// roles the switch does not name, such as Apply or Help. The label is matched whole and with its
// case: "&Cancel" becomes "Cancel" and rejects, while "Open..." stays Other.
ButtonRole RoleOf(const QAbstractButton& button)
{
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(button.parentWidget())) {
        // buttonRole() takes a non-const pointer though it only looks the button up, hence the
        // cast.
        switch (box->buttonRole(const_cast<QAbstractButton*>(&button))) {
        case QDialogButtonBox::AcceptRole:
        case QDialogButtonBox::YesRole: return ButtonRole::Accepts;
        case QDialogButtonBox::RejectRole:
        case QDialogButtonBox::NoRole: return ButtonRole::Rejects;
        default: break;
        }
    }
    const QString text = button.text().remove(QLatin1Char('&')).trimmed();
    for (const char* accepts : {"OK", "Ok", "Yes", "Open", "Save"}) {
        if (text == QLatin1String(accepts))
            return ButtonRole::Accepts;
    }
    for (const char* rejects : {"Cancel", "Close", "No"}) {
        if (text == QLatin1String(rejects))
            return ButtonRole::Rejects;
    }
    return ButtonRole::Other;
}

// Takes the first match in the order Usable gives; null makes CloseWindow fall back on a key.
QAbstractButton* ButtonWithRole(QWidget& window, ButtonRole role)
{
    for (QAbstractButton* button : Usable<QAbstractButton>(window)) {
        if (RoleOf(*button) == role)
            return button;
    }
    return nullptr;
}

QWindow* WindowOf(QWidget& widget)
{
    return widget.window()->windowHandle();
}

// The key goes to the widget's window, not to the widget itself. windowHandle() is null until the
// window has a native one, and then the key is dropped silently.
void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWindow* window = WindowOf(widget))
        user_input::Key(*window, key, modifiers);
}

// Clicks into a field, selects what it holds and types an entry over it;
// now and then leaves the field with Tab, which is where some fields check
// what was typed.
bool FillField(WalkContext& context, QWidget& window)
{
    std::vector<QWidget*> fields;
    for (QWidget* widget : Usable<QWidget>(window)) {
        if (IsEditableText(widget))
            fields.push_back(widget);
    }
    QWidget* field = PickOne(context.random, fields);
    if (!field)
        return false;
    const std::string entry = walk_texts::FieldEntry(context.random);
    // Drawn before the click, so that the log line can tell the whole action and the number of
    // draws does not hang on whether the field survives it.
    const bool leave = context.random.Chance(30);
    context.log.Action("in '" + WindowTitle(window) + "' type '" + entry + "' into " + Describe(*field) +
                       (leave ? ", then Tab" : ""));
    // The click or a key can run program code that deletes the field, so a guarded pointer holds
    // it and is looked at again before each use.
    QPointer<QWidget> target(field);
    // At most 10 pixels down, so that a tall editor is hit near its top: a field 300 high is
    // clicked at 10, one 12 high at 6.
    user_input::Click(*field, QPoint(field->width() / 2, std::min(field->height() / 2, 10)));
    // The click has been sent, so the step counts as taken though nothing gets typed.
    if (!target)
        return true;
    PressKey(*target, Qt::Key_A, Qt::ControlModifier);
    if (QWindow* handle = target ? WindowOf(*target) : nullptr)
        user_input::Type(*handle, QString::fromStdString(entry));
    if (leave && target)
        PressKey(*target, Qt::Key_Tab);
    return true;
}

// Check boxes and radio buttons share one list and one draw, so a window with only one of the two
// kinds still gives the step something to click.
bool Toggle(WalkContext& context, QWidget& window)
{
    std::vector<QAbstractButton*> boxes;
    for (QCheckBox* box : Usable<QCheckBox>(window))
        boxes.push_back(box);
    for (QRadioButton* radio : Usable<QRadioButton>(window))
        boxes.push_back(radio);
    QAbstractButton* box = PickOne(context.random, boxes);
    if (!box)
        return false;
    context.log.Action("in '" + WindowTitle(window) + "' click " + Describe(*box));
    // The indicator sits at the left edge in a left-to-right layout; the middle of a wide box may
    // lie beyond its label, where a click does nothing.
    user_input::Click(*box, QPoint(6, box->height() / 2));
    return true;
}

// Opens a combo box's list; the next step chooses in it.
bool OpenComboBox(WalkContext& context, QWidget& window)
{
    QComboBox* combo = PickOne(context.random, Usable<QComboBox>(window));
    if (!combo)
        return false;
    context.log.Action("in '" + WindowTitle(window) + "' open the list of " + Describe(*combo));
    // The arrow lies at the right edge. In an editable combo box a click further left would only
    // place the text cursor.
    user_input::Click(*combo, QPoint(combo->width() - 8, combo->height() / 2));
    return true;
}

bool SwitchTab(WalkContext& context, QWidget& window)
{
    QTabBar* bar = PickOne(context.random, Usable<QTabBar>(window));
    // A bar without tabs has to be turned away before the draw below, which needs at least one tab
    // to choose from.
    if (!bar || bar->count() == 0)
        return false;
    const int tab = static_cast<int>(context.random.Below(static_cast<size_t>(bar->count())));
    context.log.Action("in '" + WindowTitle(window) + "' click the tab '" + bar->tabText(tab).toStdString() + "'");
    user_input::Click(*bar, bar->tabRect(tab).center());
    return true;
}

// A click, a double click or a right click in a list, table or grid.
bool ClickInView(WalkContext& context, QWidget& window)
{
    std::vector<QAbstractScrollArea*> views;
    for (QAbstractScrollArea* area : Usable<QAbstractScrollArea>(window)) {
        // Text editors are scroll areas too; they are left to FillField.
        if (!IsEditableText(area))
            views.push_back(area);
    }
    QAbstractScrollArea* view = PickOne(context.random, views);
    if (!view)
        return false;
    // The viewport is the child widget that shows the content and takes the mouse, so the point is
    // drawn and clicked in its coordinates.
    QWidget& viewport = *view->viewport();
    const QPoint at = RandomPoint(context.random, viewport);
    // 0 to 5 is a click, 6 to 8 a double click, 9 a right click. The name for the log and the
    // branches below must split the range alike.
    const int gesture = context.random.Between(0, 9);
    const char* name = gesture < 6 ? "click" : gesture < 9 ? "double click" : "right click";
    context.log.Action("in '" + WindowTitle(window) + "' " + name + " in " + Describe(*view) + " at (" +
                       std::to_string(at.x()) + "," + std::to_string(at.y()) + ")");
    if (gesture < 6)
        user_input::Click(viewport, at);
    else if (gesture < 9)
        user_input::DoubleClick(viewport, at);
    else
        user_input::Click(viewport, at, Qt::RightButton);
    return true;
}

// Check boxes and radio buttons are left to Toggle, closing buttons to CloseWindow. A button that
// opens a modal dialog keeps this call waiting inside the click while later steps work that
// dialog.
bool PressButton(WalkContext& context, QWidget& window)
{
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : Usable<QAbstractButton>(window)) {
        if (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button) && !IsClosingButton(*button))
            buttons.push_back(button);
    }
    QAbstractButton* button = PickOne(context.random, buttons);
    if (!button)
        return false;
    context.log.Action("in '" + WindowTitle(window) + "' press " + Describe(*button));
    user_input::Click(*button, button->rect().center());
    return true;
}

// Scroll bars are QAbstractSliders as well, so they get dragged too. Both ends are random points
// on the widget, so the drag may start beside the handle.
bool MoveSlider(WalkContext& context, QWidget& window)
{
    QAbstractSlider* slider = PickOne(context.random, Usable<QAbstractSlider>(window));
    if (!slider)
        return false;
    const QPoint from = RandomPoint(context.random, *slider);
    const QPoint to = RandomPoint(context.random, *slider);
    context.log.Action("in '" + WindowTitle(window) + "' drag " + Describe(*slider));
    user_input::Drag(*slider, from, to);
    return true;
}

// The draw is spent even when the chord is refused; false then tells the caller that no key was
// sent.
bool PressKeyInWindow(WalkContext& context, QWidget& window)
{
    const std::span<const walk_texts::KeyChord> keys = walk_texts::WindowKeys();
    const walk_texts::KeyChord& chord = keys[context.random.Below(keys.size())];
    // Escape and Enter close dialogs: the closing steps do that on purpose.
    if (chord.key == Qt::Key_Escape || chord.key == Qt::Key_Return)
        return false;
    context.log.Action("in '" + WindowTitle(window) + "' press " + chord.name);
    PressKey(window, chord.key, chord.modifiers);
    return true;
}

// The numbers are weights for RunWeighted: they add up to 93, so filling a field has 34 parts in
// 93. Callers that index the span with a plain draw pass the weights by. The array size must
// follow the rows: one too many does not compile, one too few leaves an empty row that a draw
// could hit.
constexpr std::array<StepKind<QWidget>, 8> kWindowControlSteps = {{
    {"fill a field", 34, FillField},
    {"tick a box", 12, Toggle},
    {"open a combo box", 9, OpenComboBox},
    {"switch tabs", 6, SwitchTab},
    {"click in a list or grid", 12, ClickInView},
    {"press a button", 12, PressButton},
    {"move a slider", 3, MoveSlider},
    {"press a key", 5, PressKeyInWindow},
}};

} // namespace

// The span looks at a constant with static storage, so it stays valid for as long as the program
// runs.
std::span<const StepKind<QWidget>> WindowControlSteps()
{
    return kWindowControlSteps;
}

// Rests on the same RoleOf as ButtonWithRole, so PressButton leaves out just what CloseWindow
// would look for. Buttons labelled Open or Save count as closing too.
bool IsClosingButton(const QAbstractButton& button)
{
    return RoleOf(button) != ButtonRole::Other;
}

// Sends one input and does not check that the window went away. A dialog may refuse or ask back,
// so the caller has to look again on a later step.
void CloseWindow(WalkContext& context, QWidget& window, CloseWay way)
{
    const std::string title = "'" + WindowTitle(window) + "'";
    switch (way) {
    case CloseWay::Ok:
        if (QAbstractButton* ok = ButtonWithRole(window, ButtonRole::Accepts)) {
            context.log.Action("in " + title + " press " + Describe(*ok));
            user_input::Click(*ok, ok->rect().center());
        } else {
            context.log.Action("in " + title + " press Enter");
            PressKey(window, Qt::Key_Return);
        }
        return;
    case CloseWay::Cancel:
        if (QAbstractButton* cancel = ButtonWithRole(window, ButtonRole::Rejects)) {
            context.log.Action("in " + title + " press " + Describe(*cancel));
            user_input::Click(*cancel, cancel->rect().center());
        } else {
            context.log.Action("in " + title + " press Escape");
            PressKey(window, Qt::Key_Escape);
        }
        return;
    case CloseWay::Escape:
        context.log.Action("in " + title + " press Escape");
        PressKey(window, Qt::Key_Escape);
        return;
    case CloseWay::CloseBox:
        context.log.Action("close " + title + " by its close box");
        user_input::CloseBox(window);
        return;
    }
}
