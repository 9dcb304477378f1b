#pragma once
// Model data are about to go or were shaped anew for `level` records (an
// import of a new model passes 0): every graph's formulas that wait for
// model data take provisional points, and the formula windows whose
// arguments are linked to model data of record `level` or later turn to
// independent sets of their own, so that their next calculation does not
// link them to data that are gone; the programming tools offer the model's
// sets as they are now.
class ProgramWindows;

namespace frame {
class CMainFrame;
}

void InitFormulaCurvePoints(frame::CMainFrame& frame, ProgramWindows& programs, int level);
