#pragma once
// Command 32820 "Additional times...": the dialog on a copy of the
// project's additional times, which OK hands back and merges into the list
// of output times that the model is given. The dialog keeps its size in the
// application's stored dialog layouts.
struct AdditionalTimes;
class AppSettings;
class ModelHost;
class WindowState;

namespace frame {
class CMainFrame;
}

void RunAdditionalTimesDialog(AdditionalTimes& times, frame::CMainFrame& frame, ModelHost& host,
                              const AppSettings& settings, WindowState& windows);
