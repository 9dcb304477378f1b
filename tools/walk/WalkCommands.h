#pragma once
// The commands of the program that the walk leaves alone, and why. Every
// other item of every menu, context menu and toolbar is walked.
class QAction;

namespace frame {
class CMainFrame;
}

// False for an item the walk must not choose.
bool IsWalked(frame::CMainFrame& frame, const QAction& action);
