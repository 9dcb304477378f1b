#pragma once

// What the program sets up once its QApplication exists and before the
// application object is made: numbers as text in the C locale, the texts of
// every part, the program's name and icon, and the Qt message box as the
// program's message box. main() and whatever runs the program in a process of
// its own (the command walk) both start with it.
void PrepareApplication();
