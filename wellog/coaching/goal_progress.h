#pragma once

#include <vector>

#include <QString>

#include "wellog/users/diary_file.h"

// Progress of the diet plan: how far the latest weight has come from the start weight
// towards the target weight, in five goal steps (0..4 at 25, 50, 75 and 100 %).

struct ProgressState
{
    int year = 0, month = 0, day = 0;  // the latest day record's date
    double latest_weight = 0.0;
    double remaining = 0.0;            // latest - target
    double achievement = 0.0;          // percent, not limited to 0..100
};

// The achievement in percent. A plan whose start weight equals its target weight counts
// as reached (100) when the latest weight is at or below the target, else 0.
double Achievement(double start, double target, double latest);
int GoalStepOf(double achievement);
// The goal step of the diary; refreshes state. 0 with no day (state unchanged).
int ComputeGoalStep(const DiaryHeader &header, const std::vector<DayRecord> &days, ProgressState &state);
// The program's progress state, read by the mascot window and printing.
ProgressState &CurrentProgress();

enum class StepDialogMode { None = -1, StepUp = 0, StepDown = 1, TargetReached = 2 };

// What the goal check asks the window layer to do after the diary changed.
struct GoalCheckDecision
{
    int newStep = 0;                                  // the step to remember as last seen
    StepDialogMode stepDialog = StepDialogMode::None;  // "IDD_DIET_STEPUP" in this mode
    bool dietEndDialog = false;                        // "IDD_GOAL_DIET" (then set diet_end_shown)
};
GoalCheckDecision DecideGoalCheck(int lastSeenStep, const DiaryHeader &header, const std::vector<DayRecord> &days,
                                  bool userOpen, ProgressState &state);

struct StepDialogTexts
{
    QString title, firstLine, secondLine, picture, sound;
};
// The texts of the step dialog for a mode, the current step and the header's plan.
StepDialogTexts StepDialogContent(StepDialogMode mode, int step, const DiaryHeader &header);

struct DietEndTexts
{
    QString picture;      // "IDB_%s_B_%d_%d"
    QString target;       // "%.1lfkg"
    QString start;        // "%.1lfkg (%04d/%02d/%02d)"
    QString end;
    QString achievement;  // "%.1lf％"
    QString message;
    QString sound;        // "goaldiet.wav"
};
DietEndTexts DietEndContent(int step, const DiaryHeader &header, const ProgressState &state);
