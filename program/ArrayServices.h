#pragma once
// What the user arrays' operations need besides the store: the open array
// windows, the user's answers, the clipboard and the program context of an
// initialiser. The array windows implement it; tests fake it.
#include "core/ViewRecords.h"
#include "program/ArrayInitialization.h"
#include "program/IdentifierRules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace program {

class ArrayServices {
public:
    virtual ~ArrayServices() = default;

    // The window of array a, if open, closes (before its storage goes).
    virtual void CloseWindow(int a) = 0;
    // The open windows follow their arrays to new positions (-1: gone).
    virtual void WindowsRenumbered(const std::function<int(int position)>& newPosition) = 0;
    // The window of array a, if open, shows the array anew: with
    // `shapeChanged` it takes the array's view data and rebuilds its grid,
    // else it redraws (and takes a new title).
    virtual void RefreshWindow(int a, bool shapeChanged) = 0;
    // The view data of the open window of array a, null when it has none.
    virtual const ARRAYVIEWDATA* WindowView(int a) const = 0;

    // The context an initialiser compiles and runs in.
    virtual InitializerContext initializerContext() = 0;
    virtual int storedTimes() const = 0;

    // The user: a message with an error (or else warning) icon; a Yes/No
    // question with a warning icon; the overwrite prompt (PasteProtocol's
    // answers); the coinciding names under `title`, where with `ask` the user
    // may cancel (false), else only takes note.
    virtual void Message(const std::string& text, bool error) = 0;
    virtual bool Ask(const std::string& question) = 0;
    virtual int AskOverwrite(const std::string& name) = 0;
    virtual bool ShowConflicts(const std::string& title, const std::vector<IdentifierConflict>& conflicts,
                               bool ask) = 0;

    // The clipboard's arrays block: false when it could not be put there;
    // none when the clipboard holds none.
    virtual bool SetClipboardBlock(std::vector<uint8_t> block) = 0;
    virtual std::optional<std::vector<uint8_t>> ClipboardBlock() = 0;
};

} // namespace program
