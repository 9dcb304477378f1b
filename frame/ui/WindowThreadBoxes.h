#pragma once
#include "platform/MessageBox.h"

#include <chrono>
#include <cstddef>

namespace frame {

// Message boxes that other threads (the simulation thread, the fitting
// worker) ask for are shown on the window thread, which alone may touch
// widgets. The asking thread queues its request and waits; the window thread
// serves the queue from its event loop and, while it waits for the
// simulation thread, from that wait, so that neither waits for the other.

// Runs `show` with `request` on the window thread and returns its answer.
// On the window thread itself `show` runs at once. Without an application
// object the default button answers.
int AskOnWindowThread(const platform::MessageBoxRequest& request, const platform::MessageBoxHandler& show);

// Wraps `handler` so that every call from another thread is asked on the
// window thread (see AskOnWindowThread).
platform::MessageBoxHandler OnWindowThread(platform::MessageBoxHandler handler);

// For a window thread that waits for another thread: shows the boxes queued
// now, else waits up to `timeout` for one to arrive and shows it. Called on
// any other thread it only sleeps for `timeout`.
void ServeWaitingMessageBoxes(std::chrono::milliseconds timeout);

// Requests queued and not yet taken by the window thread.
size_t WaitingMessageBoxCount();

} // namespace frame
