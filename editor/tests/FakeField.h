/*
 * Keeps text and modified flag in plain members and counts focus requests, so tests can check
 * refusals; a field starts as modified, as if the user had typed its text.
 */
#pragma once
// A page's edit field without a widget.
#include "editor/ParameterFields.h"

struct FakeField : editor::ParameterField {
    explicit FakeField(std::string text = {}, bool modified = true)
        : text(std::move(text))
        , modified(modified)
    {
    }
    std::string Text() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
    bool IsModified() const override { return modified; }
    void SetModified(bool value) override { modified = value; }
    void SelectAllAndFocus() override { ++refocused; }

    std::string text;
    bool modified;
    int refocused = 0;
};
