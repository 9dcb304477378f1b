#pragma once
// A number-entry field without a toolkit, for the tests of the dialogs'
// rules: its text, and how often a refusal gave it the focus.
#include "frame/NumberEntry.h"

#include <string>

namespace frame {

class FakeNumberEdit : public NumberEditField {
public:
    std::string text;
    int focused = 0;
    std::string firstLine() const override { return text; }
    void setText(const std::string& value) override { text = value; }
    void selectAllAndFocus() override { ++focused; }
};

} // namespace frame
