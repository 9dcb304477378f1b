#pragma once
// The window walk's course: it waits for the program to connect its widget
// map, then, step by step, asks the programs for their maps, checks that the
// program still runs and answers, and takes a step of what is in front of it;
// once its actions are done it closes what is open and then the program,
// and waits for the program to end cleanly.
#include "tools/walk/window/ScreenSteps.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class MapChannel;
class OutputWatch;
class ProgramRun;

class WindowWalk {
public:
    WindowWalk(ScreenContext& context, ProgramRun& program, MapChannel& channel, const OutputWatch& output,
               int actions);

    // Walks to the end; returns the fault that failed the walk, empty when
    // it passed.
    std::string Run();

private:
    // The fault of a program that ended or reported an error; empty while
    // it runs well.
    std::string ProgramFault(bool closing);
    // The program left the map: it must end, and cleanly when the walk
    // is closing it.
    std::string AwaitEnd(bool closing);
    std::string NoAnswer(int processId);
    // Notes the programs the program started as they come and go.
    void NoteOtherPrograms(const std::vector<widget_map::Map>& maps);
    // The programs take in the keys and clicks the walk gives: the presses
    // their window threads took from the X server go up. A press given and
    // none taken in for 30 s is a program whose events run while its input
    // waits (work that fills its event loop); the fault then, else empty.
    std::string InputWaiting(const std::vector<widget_map::Map>& maps);

    ScreenContext& m_context;
    ProgramRun& m_program;
    MapChannel& m_channel;
    const OutputWatch& m_output;
    const int m_actions;
    std::vector<int> m_otherPrograms;
    uint64_t m_inputTaken = 0;
    uint64_t m_pressesGiven = 0;
    // The first press given since the programs last took one in.
    std::optional<std::chrono::steady_clock::time_point> m_inputWaitsSince;
};
