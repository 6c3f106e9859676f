#pragma once

// Command ids of the menu, the toolbar, the day list and the diary window. Other parts
// of the program send these to the diary window, so the numbers stay as they are.
namespace cmd {
enum : int {
    NewUser = 57600,
    OpenUser = 57601,
    AmendUser = 32850,
    DeleteUsers = 57675,
    Print = 32771,
    PrinterSetup = 32816,
    Backup = 32834,
    Restore = 32831,
    Migrate = 32787,
    Quit = 57665,
    Input = 32795,
    Amend = 32794,
    DeleteDay = 32796,
    CopyAll = 32844,
    EvaluateDay = 32776,
    BlogCopy = 32786,
    BlogSave = 32785,
    Toolbar = 59392,
    Character = 32774,
    Advice1 = 32779,
    Advice2 = 32780,
    Advice3 = 32778,
    MakeDishes = 32854,
    MakeExercises = 32772,
    Goals = 32848,
    InputItems = 32773,
    Transparency = 32777,
    RestartDiet = 32782,
    SystemSettings = 32781,
    ScreenColours = 32775,
    HelpContents = 57666,
    HomePage = 32853,
    Download = 32783,
    About = 57664,
    ExportCsv = 32900,
    ImportCsv = 32901,
};
// The second parameter of the goals command that opens the goal pages in restart mode.
constexpr int kGoalsRestart = 999;
}  // namespace cmd
