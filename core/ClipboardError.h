#pragma once

// Tells the user that copying to the clipboard failed: "Copying error. Data
// has not been copied.", or with `fragmentation` nonzero the text that names
// insufficient memory or fragmentation as the likely cause. A warning in the
// program's message box, titled with the program's name, owned by `owner`.
// Every clipboard writer calls it after a failed clipboard operation.
void ShowClipboardError(void* owner, int fragmentation);
