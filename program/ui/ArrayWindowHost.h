#pragma once
// What an array window asks of the array windows that make it and follow
// it: the operations over the arrays, the settings its grid and new view
// data come from, the dialogs it opens, and whether formula curves wait for
// their update. ArrayWindows implements it.
#include "program/ArrayOperations.h"

class AppSettings;
class CArrayView;
class QWidget;

class ArrayWindowHost {
public:
    virtual ~ArrayWindowHost() = default;

    // The operations over the store.
    virtual program::ArrayOperations operations() = 0;
    virtual const AppSettings& settings() const = 0;
    // A window was made, or goes: the host follows the open windows.
    virtual void WindowMade(CArrayView& view) = 0;
    virtual void WindowGone(CArrayView& view) = 0;
    // "Initialize array" of a window over array a: its initialiser sees no
    // program window; its questions and notices belong to `owner`.
    virtual void Initialize(int a, QWidget* owner) = 0;
    // "Array properties" for array a, owned by `owner`.
    virtual void RunProperties(int a, QWidget* owner) = 0;
    // Some formula curve waits for "Update curves".
    virtual bool anyCurveWaiting() const = 0;
};
