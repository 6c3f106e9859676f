#pragma once

// The machine-wide switches of the program, loaded once at start-up and read by every
// part that they switch: sounds, steps as exercise, events, the question before quitting
// and the reopening of the last user.

// "SystemCheck1".."SystemCheck5" (machine-wide; defaults 1, 0, 1, 1, 1).
struct StartupSwitches
{
    int check[5] = {1, 0, 1, 1, 1};
    bool Sounds() const { return check[0] != 0; }
    bool StepsAsExercise() const { return check[1] != 0; }
    bool Events() const { return check[2] != 0; }
    bool AskBeforeQuit() const { return check[3] != 0; }
    bool ReopenLastUser() const { return check[4] != 0; }
};
StartupSwitches LoadStartupSwitches();
// The program's switches: loaded at start-up, changed together with the store by the
// system settings.
StartupSwitches &ProgramSwitches();
