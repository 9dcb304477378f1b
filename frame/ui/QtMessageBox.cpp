/*
 * Turns a platform message box request into a modal Qt box and its result back into a platform
 * answer code. The type's button bits select an ordered table of buttons, which is used to build
 * the box and again after it closes to translate the clicked button, so both steps must be given
 * the same type. Once the handler is installed, a request goes through the window thread, where
 * the box is built, run and read before it is destroyed.
 */
#include "frame/ui/QtMessageBox.h"

#include "frame/FrameStrings.h"
#include "frame/ui/TextById.h"
#include "frame/ui/WindowThreadBoxes.h"
#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace frame {

namespace {

namespace mb = platform::mb;
namespace answer = platform::answer;

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
    uint32_t labelId; // 0: the toolkit's label in every language
};

// The order matters: defaultButtonIndex() counts positions in this list. Button bits that match no
// case give OK alone.
std::vector<ButtonSpec> buttonsOf(unsigned type)
{
    const ButtonSpec ok{QMessageBox::Ok, answer::Ok, ids::ButtonOk};
    const ButtonSpec cancel{QMessageBox::Cancel, answer::Cancel, ids::ButtonCancel};
    const ButtonSpec yes{QMessageBox::Yes, answer::Yes, ids::ButtonYes};
    const ButtonSpec no{QMessageBox::No, answer::No, ids::ButtonNo};
    const ButtonSpec abort{QMessageBox::Abort, answer::Abort, 0};
    const ButtonSpec retry{QMessageBox::Retry, answer::Retry, 0};
    const ButtonSpec ignore{QMessageBox::Ignore, answer::Ignore, 0};
    switch (type & mb::ButtonMask) {
    case mb::OkCancel: return {ok, cancel};
    case mb::AbortRetryIgnore: return {abort, retry, ignore};
    case mb::YesNoCancel: return {yes, no, cancel};
    case mb::YesNo: return {yes, no};
    case mb::RetryCancel: return {retry, cancel};
    default: return {ok};
    }
}

QMessageBox::Icon iconOf(unsigned type)
{
    switch (type & mb::IconMask) {
    case mb::IconStop: return QMessageBox::Critical;
    case mb::IconQuestion: return QMessageBox::Question;
    case mb::IconExclamation: return QMessageBox::Warning;
    case mb::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Zero-based position in the list from buttonsOf(). The third button is tested first, so a type
// that matches both tests yields 2. The index may lie beyond a short list; the caller checks that.
size_t defaultButtonIndex(unsigned type)
{
    if (type & mb::DefaultButton3)
        return 2;
    if (type & mb::DefaultButton2)
        return 1;
    return 0;
}

} // namespace

std::unique_ptr<QMessageBox> CreateQtMessageBox(const platform::MessageBoxRequest& request)
{
    RegisterFrameStrings();
    auto* owner = static_cast<QWidget*>(request.owner);
    if (!owner)
        owner = QApplication::activeWindow();
    auto box = std::make_unique<QMessageBox>(owner);
    box->setWindowTitle(QString::fromStdString(request.caption));
    // Left to detect the format itself, Qt would render text that looks like HTML as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromStdString(request.text));
    box->setIcon(iconOf(request.type));

    const std::vector<ButtonSpec> buttons = buttonsOf(request.type);
    for (const ButtonSpec& spec : buttons) {
        QPushButton* button = box->addButton(spec.button);
        if (request.relabelButtons && spec.labelId != 0)
            button->setText(frame::TextById(spec.labelId));
    }
    // A default beyond the set falls back to the first button: YesNo with DefaultButton3 gives
    // index 2, but there are two buttons, so Yes becomes the default.
    size_t index = defaultButtonIndex(request.type);
    if (index >= buttons.size())
        index = 0;
    // Qt finds a standard button only among those already added, so this has to follow the loop
    // above.
    box->setDefaultButton(buttons[index].button);
    // Escape answers Cancel where there is one and OK in a box with OK alone,
    // as the system box does; the other sets cannot be escaped.
    for (const ButtonSpec& spec : buttons) {
        if (spec.answer == answer::Cancel || buttons.size() == 1)
            box->setEscapeButton(spec.button);
    }
    return box;
}

// The list is rebuilt from the type and compared by standard button, so relabelled buttons still
// match. With no clicked button the first loop finds nothing.
int QtMessageBoxAnswer(const QMessageBox& box, unsigned type)
{
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonSpec& spec : buttonsOf(type)) {
        if (clicked && box.standardButton(clicked) == spec.button)
            return spec.answer;
    }
    // Closed by the window manager: the escape answer, else the default.
    for (const ButtonSpec& spec : buttonsOf(type)) {
        if (spec.answer == answer::Cancel)
            return answer::Cancel;
    }
    // Reached without a click only for sets that lack Cancel, such as YesNo.
    return platform::defaultAnswer(type);
}

int RunQtMessageBox(const platform::MessageBoxRequest& request)
{
    // Widgets live on the window thread: a box asked for on another thread is
    // shown there while the asking thread waits.
    static const platform::MessageBoxHandler showHere = [](const platform::MessageBoxRequest& here) {
        std::unique_ptr<QMessageBox> box = CreateQtMessageBox(here);
        box->exec();
        return QtMessageBoxAnswer(*box, here.type);
    };
    return AskOnWindowThread(request, showHere);
}

void InstallQtMessageBox()
{
    platform::setMessageBoxHandler(RunQtMessageBox);
}

} // namespace frame
