#pragma once

class AppSettings;
class ModelHost;
struct UserArrays;

namespace frame {
class CMainFrame;
}

// "Time limits and amount of data..." (command 1059), which the main frame
// also posts when its memory check finds memory short: runs the dialog
// modally over `frame`, which knows meanwhile that it is open. With
// `choosePrecision` (the menu's "Set precision of f(x,t) function
// values...") the dialog opens its precision list at once; the dialog's
// Apply or OK converts the stored values.
void RunTimeLimitsDialog(ModelHost& host, const UserArrays& arrays, const AppSettings& settings,
                         frame::CMainFrame& frame, bool choosePrecision = false);
