#pragma once
#include "platform/MessageBox.h"

#include <memory>

class QMessageBox;

namespace frame {

// Builds the Qt box for a request: the caption, the text as plain text, the
// icon from the type's icon bits, the button set with its default button, and,
// when the request asks for it, the buttons labelled from the active language.
std::unique_ptr<QMessageBox> CreateQtMessageBox(const platform::MessageBoxRequest& request);

// The answer (platform::answer) that `box` gives after it was closed.
int QtMessageBoxAnswer(const QMessageBox& box, unsigned type);

// Shows the box modally and returns the answer. Called from another thread,
// it asks the window thread to show the box and waits for the answer.
int RunQtMessageBox(const platform::MessageBoxRequest& request);

// Makes the Qt box the program's message box.
void InstallQtMessageBox();

} // namespace frame
