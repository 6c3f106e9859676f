#pragma once

#include <cstdint>

#include <QString>

#include "wellog/users/diary_file.h"

// The evaluation of one day against the user's daily targets (meals, exercise, sleep):
// a score in percent and a level 0 (bad) .. 4 (very good), 99 when no measure takes part.

constexpr int kNoEvaluation = 99;

double ComputeDayScore(const DiaryHeader &header, std::uint32_t intakeKcal, std::uint32_t exerciseKcal,
                       std::int32_t sleepMin);
int EvaluateDayLevel(const DiaryHeader &header, std::uint32_t intakeKcal, std::uint32_t exerciseKcal,
                     std::int32_t sleepMin);
int LevelOfScore(double score);
// The exercise measure of a day: its exercise energy plus the steps energy when
// "SystemCheck2" is on.
std::uint32_t DayExerciseMeasure(const DayRecord &day, bool systemCheck2);
// The level of a day as the graphs and the bulk copy show it: level + 1, 0 for none.
int DayLevelNumber(const DiaryHeader &header, const DayRecord &day, bool systemCheck2);

QString VerdictText(int level);                 // "とても良い ＼(^o^)／!! " .. "悪い(>_<)"; empty for 99
QString DayComment(int level, int digit);       // by a random digit 0..9
QString EvaluationSoundName(int level);         // "h1.WAV" (level 4) .. "h5.WAV" (level 0); empty for 99
QString MascotResourceName(int mascot);         // "POCO", "INU", "KUMA", "USAGI"
QString MascotDisplayName(int mascot);          // "ぽこぽこ", "ぼたん", "まろん", "もみじ"

// Everything the evaluation dialog shows for one day.
struct DayEvaluation
{
    int level = kNoEvaluation;
    double score = 0.0;
    QString date;          // "%d年%d月%d日"
    QString verdict;
    QString achievement;   // "%.1lf％"
    QString meals;         // "%ld kcal (%.1lf％)" or "--- 未入力 ---"
    QString exercise;
    QString sleep;         // "%02u:%02u (%.1lf％)" or "--- 未入力 ---"
    QString comment;
    QString sound;         // the file under "sound" of the system folder
    QString firstImage;    // "IDB_%s_E_%d_1"
    QString secondImage;   // "IDB_%s_E_%d_2"
    QString adviceImage;   // "IDB_%s_A_1"
};
// digit is the random digit that chooses the comment (RandomDigit() of the clock).
DayEvaluation EvaluateDay(const DiaryHeader &header, const DayRecord &day, bool systemCheck2, int digit);

// The next tip of "DIETADVICE.DAT" (one tip a line, CP932, lines of 500 bytes or more
// skipped, at most 500 tips); the position is kept in the user setting "ADVICE". Empty
// when the file is missing or holds no tip.
QString ShowOnePointAdvice();
