/*
 * Measures how far the diet has come and decides which progress dialogs are due, with their texts.
 * DecideGoalCheck starts with ComputeGoalStep, which writes the latest date, weight and
 * achievement into the caller's ProgressState, and then compares the new step with the last one
 * seen. The end-of-diet check and DietEndContent read that same state, so it has to be refreshed
 * before they use it. CurrentProgress holds the one instance shared across the program.
 */
#include "wellog/coaching/goal_progress.h"

#include <cstdio>

#include "wellog/coaching/evaluation.h"
#include "wellog/users/date_steps.h"

namespace {

// The buffer is counted in bytes, and Japanese text takes three bytes for most characters in
// UTF-8. snprintf cuts off what does not fit, so long fixed text is better appended afterwards, as
// DietEndContent does with its tail.
QString Format(const char *pattern, double value)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, value);
    return QString::fromUtf8(text);
}

QString WeightAndDate(double weight, int year, int month, int day)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.1fkg (%04d/%02d/%02d)", weight, year, month, day);
    return QString::fromUtf8(text);
}

} // namespace

double Achievement(double start, double target, double latest)
{
    // Equal weights would make the divisor below zero, so this case is settled first.
    if (start == target)
        return latest <= target ? 100.0 : 0.0;
    // The signs cancel, so a plan to gain weight works too. From 70 towards 60, a latest weight of
    // 65 gives 50 percent and 72 gives -20; from 50 towards 60, a weight of 55 gives 50.
    return (start - latest) / (start - target) * 100.0;
}

int GoalStepOf(double a)
{
    return a >= 100 ? 4 : a >= 75 ? 3 : a >= 50 ? 2 : a >= 25 ? 1 : 0;
}

int ComputeGoalStep(const DiaryHeader &header, const std::vector<DayRecord> &days, ProgressState &state)
{
    if (days.empty())
        return 0;
    const DayRecord &last = days.back();
    Ymd date;
    // A key that does not parse leaves the previous date in state, while the weights below are
    // still updated.
    if (ParseDateKey(last.DateKey(), date)) {
        state.year = date.year;
        state.month = date.month;
        state.day = date.day;
    }
    // A diary with a single day already at or below the target does not count as a success: the
    // figures are cleared and the step is 0. With a target of 55, a first weight of 55 ends here
    // and 56 goes on.
    if (days.size() == 1 && !(header.target_weight < last.weight)) {
        state.latest_weight = state.remaining = state.achievement = 0.0;
        return 0;
    }
    state.achievement = Achievement(header.start_weight, header.target_weight, last.weight);
    state.remaining = last.weight - header.target_weight;
    state.latest_weight = last.weight;
    return GoalStepOf(state.achievement);
}

ProgressState &CurrentProgress()
{
    static ProgressState state;
    return state;
}

GoalCheckDecision DecideGoalCheck(int lastSeenStep, const DiaryHeader &header, const std::vector<DayRecord> &days,
                                  bool userOpen, ProgressState &state)
{
    GoalCheckDecision d;
    // Runs before the early return, so state is refreshed even when no user is open and no dialog
    // can follow.
    d.newStep = ComputeGoalStep(header, days, state);
    if (days.empty() || !userOpen)
        return d;
    // Step 4 is tested first, so going from 3 to 4 reports the target and not a plain step up. A
    // jump over several steps, such as 1 to 3, gives a single dialog, and falling from 4 to 3 is a
    // step down.
    if (d.newStep != lastSeenStep)
        d.stepDialog = d.newStep == 4           ? StepDialogMode::TargetReached
                       : d.newStep > lastSeenStep ? StepDialogMode::StepUp
                                                  : StepDialogMode::StepDown;
    if (!header.diet_end_shown) {
        // Counts from the latest record's date and not from today, so the end is noticed once the
        // diary itself has reached it. Both dialogs can be due from the same check.
        const int count = CountDays({state.year, state.month, state.day}, {header.end_year, header.end_month, header.end_day});
        d.dietEndDialog = count <= 1;
    }
    return d;
}

StepDialogTexts StepDialogContent(StepDialogMode mode, int step, const DiaryHeader &header)
{
    const QString mascot = MascotResourceName(header.mascot);
    switch (mode) {
    case StepDialogMode::StepUp:
        // Steps are kept as 0 to 4 but shown from 1, so reaching step 2 reads as ステップ3.
        return {QStringLiteral("ステップアップ！"), QStringLiteral("ステップ%1へレベルアップ！").arg(step + 1),
                QStringLiteral("素晴らしい！この調子で目標体重へゴー！"), QStringLiteral("IDB_%1_STEPUP1").arg(mascot),
                QStringLiteral("good.wav")};
    case StepDialogMode::StepDown:
        return {QStringLiteral("ステップダウン！"), QStringLiteral("ステップ%1へダウン！").arg(step + 1),
                QStringLiteral("体重が増えています。がんばって！"), QStringLiteral("IDB_%1_STEPUP2").arg(mascot),
                QStringLiteral("bud.wav")};
    case StepDialogMode::TargetReached:
        return {QStringLiteral("目標体重達成！"), Format("目標体重%.1fkgを達成しました！", header.target_weight),
                QStringLiteral("おめでとう！"), QStringLiteral("IDB_%1_STEPUP3").arg(mascot), QStringLiteral("success.wav")};
    default: return {};
    }
}

DietEndTexts DietEndContent(int step, const DiaryHeader &h, const ProgressState &state)
{
    DietEndTexts t;
    // Frame 1 serves the steps below the target. At step 4 the character numbered 1 takes frame 4
    // and the others frame 2, giving for example "IDB_INU_B_5_4".
    const int frame = step == 4 ? (h.mascot == 1 ? 4 : 2) : 1;
    t.picture = QStringLiteral("IDB_%1_B_%2_%3").arg(MascotResourceName(h.mascot)).arg(step + 1).arg(frame);
    t.target = Format("%.1fkg", h.target_weight);
    t.start = WeightAndDate(h.start_weight, h.start_year, h.start_month, h.start_day);
    t.end = WeightAndDate(state.latest_weight, state.year, state.month, state.day);
    // Worked out again from the plan and the latest weight, so the percentage and the choice of
    // message below rest on the same value.
    const double a = Achievement(h.start_weight, h.target_weight, state.latest_weight);
    t.achievement = Format("%.1f", a) + QStringLiteral("％");
    const QString tail = QStringLiteral("もう一度、ダイエットを開始するには「再スタート」をクリックしてください。"
                                        "再スタートしなくても毎日の記録を続けることができます。");
    if (a >= 100) {
        t.message = Format("目標体重%.1fkgを達成しました！\nオメデトー！(^^)/", h.target_weight) + tail;
    } else {
        char text[256];
        std::snprintf(text, sizeof text, "目標体重%.1fkgまであと%.1fkgでした。つぎのダイエットはがんばってネ！",
                      h.target_weight, state.latest_weight - h.target_weight);
        t.message = QString::fromUtf8(text) + tail;
    }
    t.sound = QStringLiteral("goaldiet.wav");
    return t;
}
