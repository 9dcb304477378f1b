#pragma once
// Whether this start of Curvidor runs on, or hands its project to the
// Curvidor already running for the same user and display and ends.
#include "app/CommandLine.h"
#include "platform/HandOffSocket.h"

#include <memory>
#include <optional>

struct InstanceStart {
    // Set when this start is done (the project was handed over, or could
    // not be): the program's exit code.
    std::optional<int> exitCode;
    // Set when this program receives the projects of later starts.
    std::unique_ptr<platform::HandOffListener> listener;
};

// How long a later start waits for the running program to take its
// connection, then for its receipt, then for the project to begin opening
// there; a program busy reading a large project, or with a dialog open,
// answers once it is done.
constexpr int kHandOffTimeoutMs = 30000;

// A project named on the command line that is an existing regular file goes,
// as its absolute path, to the running program; when none runs, or no
// project is named, this program listens for later starts unless another
// does. The start ends only once the running program begins to open the
// project; when it does not within the time limit, or closes first, this
// start opens the project itself (said on standard error). Nothing is handed
// over or received with --new-instance or --exit-after-startup, nor without
// a runtime folder or a display name, nor when the running program takes no
// connection in time (said on standard error). Each wait lasts at most
// `timeoutMs`.
InstanceStart StartInstance(const CCommandLineInfo& commandLine, const platform::HandOffEnvironment& environment,
                            int timeoutMs = kHandOffTimeoutMs);
