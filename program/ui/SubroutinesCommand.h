#pragma once
// Command 32824 "Subroutines...": the dialog over the subroutine store and
// the program windows, and the window it closed for.

class CProgramDoc;
class ProgramWindows;

// Runs the dialog with `target` the window a reference would be inserted
// into (or null); opens the window the dialog closed for (a new
// subroutine's with its name dialog). Returns the dialog's code (4 x
// selection + 1 for "Insert reference" + 2 when changed).
int RunSubroutinesCommand(ProgramWindows& windows, CProgramDoc* target);
