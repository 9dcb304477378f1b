#pragma once
#include <functional>

namespace platform {
class StringTable;
}
#include <string>

namespace frame {

// The program's message boxes. `owner` is the owner window (a QWidget* in the
// program, null in tests); a null or empty caption gives the program's title.
// `hResources` is the active language's resource handle: null while the
// built-in English is in force. All return the answer (platform::answer).

// Shows the box as it is; the buttons keep the toolkit's own labels.
int ShowAppMessageBox(void* owner, const std::string& text, const char* caption, unsigned type);

// Shows the box with the Yes, No, OK and Cancel buttons labelled from the
// active language (strings 32793-32796).
int ShowLocalizedMessageBox(void* owner, const std::string& text, const char* caption, unsigned type);

// Runs `before` (callers end a mouse drag or capture with it), then shows the
// box relabelled when a language library is loaded, plain otherwise.
int ShowMessageBox(const platform::StringTable* hResources, void* owner, const std::string& text, const char* caption,
                   unsigned type, const std::function<void()>& before = {});

// The icon rule of the application's own message-box routine: a box without
// icon bits gets the warning icon for the button sets OK, OK/Cancel,
// Yes/No/Cancel and Yes/No; other sets stay without icon.
unsigned WithDefaultMessageBoxIcon(unsigned type);

// The application's message-box routine through which messages that do not
// name an icon pass (the framework-level prompt): default icon, program title,
// relabelled when a language library is loaded.
int DoAppMessageBox(const platform::StringTable* hResources, void* owner, const std::string& prompt, unsigned type);

} // namespace frame
