#pragma once

class AppSettings;
class ModelHost;
struct UserArrays;

namespace frame {
class CMainFrame;
}

// "Time limits and amount of data..." (command 1059), which the main frame
// also posts when its memory check finds memory short: runs the dialog
// modally over `frame`, which knows meanwhile that it is open.
void RunTimeLimitsDialog(ModelHost& host, const UserArrays& arrays, const AppSettings& settings,
                         frame::CMainFrame& frame);
