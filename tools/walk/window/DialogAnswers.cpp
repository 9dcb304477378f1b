#include "tools/walk/common/FileChoices.h"
#include "tools/walk/common/StepTable.h"
#include "tools/walk/common/WalkLog.h"
#include "tools/walk/common/WalkRandom.h"
#include "tools/walk/common/WalkSandbox.h"
#include "tools/walk/window/ScreenActions.h"
#include "tools/walk/window/ScreenTargets.h"
#include "tools/walk/x11/XInput.h"

#include <algorithm>
#include <array>

using widget_map::Kind;
using widget_map::Map;
using namespace screen;

namespace {

// A kind of step that finds nothing to act on gives way to another.
constexpr int kAttempts = 8;

DialogCourse& Remember(ScreenContext& context, const WindowTarget& dialog)
{
    const uint64_t id = dialog.map.widget(dialog.window).windowId;
    // The dialogs no longer shown are forgotten.
    const auto shown = [&context](uint64_t window) {
        const auto holds = [window](const Map& map) {
            return std::any_of(map.widgets.begin(), map.widgets.end(),
                               [window](const widget_map::Widget& widget) { return widget.windowId == window; });
        };
        return holds(context.program) || std::any_of(context.others.begin(), context.others.end(), holds);
    };
    std::erase_if(context.dialogs, [&shown](const auto& remembered) { return !shown(remembered.first); });
    const auto [memory, added] = context.dialogs.try_emplace(id);
    if (added)
        context.log.Note("dialog '" + dialog.map.widget(dialog.window).text + "' (" +
                         dialog.map.widget(dialog.window).className + ") is open");
    return memory->second;
}

const widget_map::FileDialog* FileDialogOf(const Map& map, int window)
{
    for (const widget_map::FileDialog& dialog : map.fileDialogs) {
        if (dialog.window == window)
            return &dialog;
    }
    return nullptr;
}

// A path typed into the name box and Return, or Cancel now and then.
void AnswerFileDialog(ScreenContext& context, const WindowTarget& dialog, const widget_map::FileDialog& files)
{
    int nameBox = -1;
    for (int field : Find(dialog.map, dialog.window, Kind::Field)) {
        if (dialog.map.widget(field).objectName == "fileNameEdit")
            nameBox = field;
    }
    if (nameBox < 0 || context.random.Chance(15)) {
        CloseWindow(context, dialog, context.random.Chance(50) ? CloseWay::Cancel : CloseWay::Escape);
        return;
    }
    const walk_files::Asked asked = files.folders ? walk_files::Asked::Folder
        : files.save                              ? walk_files::Asked::Save
                                                  : walk_files::Asked::Open;
    // The model and the editor a third of the time, so that the editor's
    // windows are walked too.
    const std::string path = walk_files::ChoosePath(context.random, context.sandbox, asked, files.filter,
                                                    context.sandbox.root() + "program", 33);
    const widget_map::Rect& rect = dialog.map.widget(nameBox).rect;
    context.log.Action("in '" + dialog.map.widget(dialog.window).text + "' type '" + path + "' and Return");
    context.input.Click(rect.centerX(), rect.centerY());
    context.input.Key("a", XInput::Control);
    context.input.Type(path);
    context.input.Key("Return");
}

bool IsPrintDialog(const widget_map::Widget& dialog)
{
    return dialog.className.find("Print") != std::string::npos ||
        dialog.className.find("PageSetup") != std::string::npos;
}

void CloseStep(ScreenContext& context, const WindowTarget& dialog, DialogCourse& course)
{
    if (const std::optional<CloseWay> way = course.NextCloseWay(context.random))
        CloseWindow(context, dialog, *way);
    else
        context.fault = "the dialog '" + dialog.map.widget(dialog.window).text + "' stays open after " +
            std::to_string(DialogCourse::kHeldAfter) + " Cancels, Escapes and close boxes";
}

} // namespace

void DialogStep(ScreenContext& context, const WindowTarget& dialog)
{
    DialogCourse& course = Remember(context, dialog);
    course.Step();
    const widget_map::Widget& window = dialog.map.widget(dialog.window);
    if (window.messageBox) {
        AnswerMessageBox(context, dialog);
        return;
    }
    if (const widget_map::FileDialog* files = FileDialogOf(dialog.map, dialog.window)) {
        AnswerFileDialog(context, dialog, *files);
        return;
    }
    // The walk never prints.
    if (IsPrintDialog(window)) {
        CloseWindow(context, dialog, CloseWay::Cancel);
        return;
    }
    if (course.Closing(context.random)) {
        CloseStep(context, dialog, course);
        return;
    }
    if (!RunWeighted(context.random, ControlSteps(), 5, context, dialog))
        course.Close();
}

void TakeScreenStep(ScreenContext& context)
{
    const Map& map = context.program;
    if (map.activePopup >= 0) {
        const WindowTarget popup{map, map.activePopup};
        LearnShortcuts(context, popup);
        RunWeighted(context.random, PopupSteps(), kAttempts, context, popup);
    } else if (map.activeModal >= 0) {
        DialogStep(context, {map, map.activeModal});
    } else if (const int main = MainWindow(map); main >= 0) {
        const WindowTarget frame{map, main};
        RunWeighted(context.random, MainWindowSteps(), kAttempts, context, frame);
    } else {
        context.pause = 100;
    }
}

namespace {

// Closes the popup or the modal dialog of `map`, if it shows one: a message
// box is answered No where it asks (the save question of the end), other
// dialogs get Cancel and the close box in turn.
bool CloseInFront(ScreenContext& context, const Map& map)
{
    if (map.activePopup >= 0) {
        PressKey(context, "Escape", 0, "Escape", "in the popup " + Describe(map, map.activePopup));
        return true;
    }
    if (map.activeModal < 0)
        return false;
    const WindowTarget dialog{map, map.activeModal};
    if (map.widget(map.activeModal).messageBox) {
        for (int button : Find(map, map.activeModal, Kind::Button)) {
            if (Shown(map.widget(button).text) == "No") {
                const widget_map::Rect& rect = map.widget(button).rect;
                // A window of another program (the editor, started just
                // before) may lie over the box: that one is closed first.
                if (!Reaches(context.input, map, button, {rect.centerX(), rect.centerY()}))
                    return false;
                context.log.Action("in the box '" + map.widget(map.activeModal).text + "' press No");
                context.input.Click(rect.centerX(), rect.centerY());
                return true;
            }
        }
        AnswerMessageBox(context, dialog);
        return true;
    }
    DialogCourse& course = Remember(context, dialog);
    course.Step();
    CloseWindow(context, dialog, course.steps() % 2 ? CloseWay::Cancel : CloseWay::CloseBox);
    return true;
}

} // namespace

bool TakeClosingStep(ScreenContext& context)
{
    if (CloseInFront(context, context.program))
        return true;
    // The windows of the programs it started (the editor), one a step.
    for (const Map& other : context.others) {
        if (CloseInFront(context, other))
            return true;
        for (size_t i = 0; i < other.widgets.size(); ++i) {
            if (other.widgets[i].parent < 0 && !other.widgets[i].popup) {
                CloseWindow(context, {other, static_cast<int>(i)}, CloseWay::CloseBox);
                return true;
            }
        }
    }
    const int main = MainWindow(context.program);
    if (main < 0)
        return false;
    context.log.Action("close the main window by its close box");
    context.input.CloseWindow(context.program.widget(main).windowId);
    // The program may ask first, or take a while to close.
    context.pause = 300;
    return true;
}
