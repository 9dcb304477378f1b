#pragma once

// Registers the built-in English texts of every part of the program at
// start-up. A part that shows a text of another part (a command that asks a
// question before its dialog ever opened) then finds it, whatever ran first.
void RegisterProgramTexts();
