#pragma once
// Command 32820 "Additional times...": the dialog on a copy of the
// project's additional times, which OK hands back and merges into the list
// of output times that the model is given.
struct AdditionalTimes;
class AppSettings;
class ModelHost;

namespace frame {
class CMainFrame;
}

void RunAdditionalTimesDialog(AdditionalTimes& times, frame::CMainFrame& frame, ModelHost& host,
                              const AppSettings& settings);
