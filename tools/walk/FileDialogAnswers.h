#pragma once
// How the walk answers a file dialog: now and then Cancel, else a file of the
// sandbox that the dialog's filter offers (the fixture projects, what the
// walk saved, good and bad text files, the bundled model and editor), a new
// name there to save under, or a folder of the sandbox. The dialog's own
// panel (the import settings below the list) is worked like any dialog's
// controls. The walk never leaves the sandbox.
#include "tools/walk/WalkSteps.h"

class QFileDialog;

void AnswerFileDialog(WalkContext& context, QFileDialog& dialog);
