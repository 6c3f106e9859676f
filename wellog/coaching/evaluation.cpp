/*
 * Scores a day against the user's targets and turns the score into the texts, pictures and sound
 * of the evaluation dialog. ComputeDayScore gives a percentage, LevelOfScore cuts it into levels 0
 * to 4, and EvaluateDayLevel puts kNoEvaluation in their place when no measure has both its item
 * switched on and a target. EvaluateDay runs these once for a day record and passes the level to
 * the text and name lookups, which give an empty string for a level outside 0 to 4.
 * ShowOnePointAdvice stands apart and steps through a file of tips, keeping its position in a user
 * setting.
 */
#include "wellog/coaching/evaluation.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QFile>

#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/recording/body_metrics.h"

namespace {

QString Format(const char *pattern, double value)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, value);
    return QString::fromUtf8(text);
}

// The result is not capped, so an intake of 2400 against 2000 shows as 120.0. Dashes stand in when
// there is no target to divide by.
QString Percent(double part, double target)
{
    return target != 0 ? Format("%.1f", part / target * 100.0) : QStringLiteral("---");
}

} // namespace

// The mean of the measures that are switched on and have a target; the others do not enter the
// divisor. Intake of 2400 against 2000 is 120 percent and scores 80, exercise of 150 against 300
// scores 50, so with sleep off the day scores 65.
double ComputeDayScore(const DiaryHeader &h, std::uint32_t intake, std::uint32_t exercise, std::int32_t sleep)
{
    double sum = 0;
    int count = 0;
    if (h.item_meals && h.target_intake_kcal > 0) {
        const double r = double(intake) / h.target_intake_kcal * 100.0;
        // Eating beyond the target costs as much as eating too little: 120 percent scores 80, and
        // from 200 percent on the term is 0.
        sum += r <= 100 ? r : r <= 200 ? 200 - r : 0;
        ++count;
    }
    if (h.item_exercise && h.target_exercise_kcal > 0) {
        // The cap keeps a surplus of exercise from making up for a poor result in another measure.
        sum += std::min(double(exercise) / h.target_exercise_kcal * 100.0, 100.0);
        ++count;
    }
    if (h.item_sleep && h.target_sleep_min > 0) {
        sum += std::min(double(sleep) / h.target_sleep_min * 100.0, 100.0);
        ++count;
    }
    return count ? sum / count : 0.0;
}

int LevelOfScore(double s)
{
    return s >= 95 ? 4 : s >= 85 ? 3 : s >= 75 ? 2 : s >= 65 ? 1 : 0;
}

int EvaluateDayLevel(const DiaryHeader &h, std::uint32_t intake, std::uint32_t exercise, std::int32_t sleep)
{
    // These conditions must match those in ComputeDayScore. Its 0.0 can mean a very bad day or no
    // measure at all, and this test tells the two apart.
    const bool any = (h.item_meals && h.target_intake_kcal > 0) || (h.item_exercise && h.target_exercise_kcal > 0)
                     || (h.item_sleep && h.target_sleep_min > 0);
    return any ? LevelOfScore(ComputeDayScore(h, intake, exercise, sleep)) : kNoEvaluation;
}

std::uint32_t DayExerciseMeasure(const DayRecord &day, bool systemCheck2)
{
    return std::uint32_t(day.exercise_kcal) + std::uint32_t(CountedStepsKcal(day.steps, day.weight, systemCheck2));
}

// Shifts the levels up by one so that 0 is free to mean no evaluation: a score of 65 is level 1
// and comes out as 2.
int DayLevelNumber(const DiaryHeader &header, const DayRecord &day, bool systemCheck2)
{
    const int level =
        EvaluateDayLevel(header, std::uint32_t(day.intake_kcal), DayExerciseMeasure(day, systemCheck2), day.sleep_min);
    return level == kNoEvaluation ? 0 : level + 1;
}

QString VerdictText(int level)
{
    static const char *const kVerdicts[] = {"悪い(>_<)", "やや悪い(^_^;", "ふつう(^_^)", "やや良い(^-^)v",
                                            "とても良い ＼(^o^)／!! "};
    return level >= 0 && level <= 4 ? QString::fromUtf8(kVerdicts[level]) : QString();
}

QString DayComment(int level, int digit)
{
    static const char *const kComments[5][3] = {
        {"今日はバランスが崩れすぎです。目標と日頃の生活を再確認しましょう。",
         "バランスが悪いです。明日はこの様な結果にならないように頑張って。",
         "バランスが悪いです。明日はこの様な結果にならないように頑張って。"},
        {"今日はあまり良くないですね。明日はもう少し頑張りましょう。", "毎日の心がけが大切です。もう少し頑張って！",
         "毎日の心がけが大切です。もう少し頑張って！"},
        {"バランスの悪い所があるようです。頑張りましょう！",
         "もう少し全体のバランスを気をつけてみて。日頃の努力が大切です。",
         "もう少し全体のバランスを気をつけてみて。日頃の努力が大切です。"},
        {"今日はまぁまぁですね。もう一息です。", "だいたいバランスが取れています。もう少し頑張ってみましょう。",
         "だいたいバランスが取れています。もう少し頑張ってみましょう。"},
        {"素晴らしいです！この調子で頑張って！", "バランスの良い一日ですね！明日も頑張りましょう！",
         "この調子なら目標達成も近いかも。頑張って！"},
    };
    if (level < 0 || level > 4)
        return {};
    // The columns are weighted: digits 0 to 5 take the first text, 6 to 8 the second and 9 the
    // third. The second and third texts differ just for level 4.
    const int column = digit <= 5 ? 0 : digit <= 8 ? 1 : 2;
    return QString::fromUtf8(kComments[level][column]);
}

QString EvaluationSoundName(int level)
{
    // The file numbers run against the levels, so the best level 4 gives "h1.WAV" and level 0
    // gives "h5.WAV".
    return level >= 0 && level <= 4 ? QStringLiteral("h%1.WAV").arg(5 - level) : QString();
}

// An unknown number falls back to the first character, so the resource names built from this keep
// a valid middle part. The order must match MascotDisplayName, which is indexed by the same
// number.
QString MascotResourceName(int mascot)
{
    static const char *const kNames[] = {"POCO", "INU", "KUMA", "USAGI"};
    return QString::fromLatin1(kNames[mascot >= 0 && mascot <= 3 ? mascot : 0]);
}

QString MascotDisplayName(int mascot)
{
    static const char *const kNames[] = {"ぽこぽこ", "ぼたん", "まろん", "もみじ"};
    return QString::fromUtf8(kNames[mascot >= 0 && mascot <= 3 ? mascot : 0]);
}

DayEvaluation EvaluateDay(const DiaryHeader &h, const DayRecord &day, bool systemCheck2, int digit)
{
    DayEvaluation e;
    const QString key = QString::fromLatin1(day.date_key.data(), 8);
    // Going through toInt drops leading zeros: the key "20240305" becomes 2024年3月5日.
    e.date = QStringLiteral("%1年%2月%3日").arg(key.left(4).toInt()).arg(key.mid(4, 2).toInt()).arg(key.mid(6, 2).toInt());
    const std::uint32_t exercise = DayExerciseMeasure(day, systemCheck2);
    e.level = EvaluateDayLevel(h, std::uint32_t(day.intake_kcal), exercise, day.sleep_min);
    // With no measure taking part the score is 0.0, so the achievement reads 0.0 percent while the
    // verdict, comment and sound stay empty.
    e.score = ComputeDayScore(h, std::uint32_t(day.intake_kcal), exercise, day.sleep_min);
    e.verdict = VerdictText(e.level);
    e.achievement = Format("%.1f", e.score) + QStringLiteral("％");
    const QString none = QStringLiteral("--- 未入力 ---");
    e.meals = h.item_meals ? QStringLiteral("%1 kcal (%2％)").arg(std::uint32_t(day.intake_kcal)).arg(Percent(std::uint32_t(day.intake_kcal), h.target_intake_kcal))
                           : none;
    e.exercise = h.item_exercise ? QStringLiteral("%1 kcal (%2％)").arg(exercise).arg(Percent(exercise, h.target_exercise_kcal))
                                 : none;
    if (h.item_sleep) {
        char hhmm[32];
        // Minutes are split into hours and minutes, so 450 is shown as 07:30.
        std::snprintf(hhmm, sizeof hhmm, "%02u:%02u", unsigned(day.sleep_min) / 60, unsigned(day.sleep_min) % 60);
        e.sleep = QStringLiteral("%1 (%2％)").arg(QString::fromLatin1(hhmm), Percent(day.sleep_min, h.target_sleep_min));
    } else {
        e.sleep = none;
    }
    e.comment = DayComment(e.level, digit);
    e.sound = EvaluationSoundName(e.level);
    const QString mascot = MascotResourceName(h.mascot);
    // The pictures are numbered from 1, so level 4 uses "_E_5_". Without this test kNoEvaluation
    // would ask for a picture number 100.
    if (e.level != kNoEvaluation) {
        e.firstImage = QStringLiteral("IDB_%1_E_%2_1").arg(mascot).arg(e.level + 1);
        e.secondImage = QStringLiteral("IDB_%1_E_%2_2").arg(mascot).arg(e.level + 1);
    }
    e.adviceImage = QStringLiteral("IDB_%1_A_1").arg(mascot);
    return e;
}

QString ShowOnePointAdvice()
{
    QFile file(SystemPath(Utf8ToCp932("DIETADVICE.DAT")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<QByteArray> tips;
    while (!file.atEnd() && tips.size() < 500) {
        const QByteArray line = file.readLine();
        // The line end counts, as the text reader delivers it ("\n" for "\r\n").
        QByteArray tip = line;
        // Removes the "\r" alone, so a Windows line end counts as one byte in the length test
        // below. A tip of 498 bytes with its line end makes 499 and is kept; one of 499 makes 500
        // and is skipped.
        if (tip.endsWith("\r\n"))
            tip.remove(tip.size() - 2, 1);
        if (tip.size() >= 500)
            continue;
        while (tip.endsWith('\n') || tip.endsWith('\r'))
            tip.chop(1);
        tips.push_back(tip);
    }
    if (tips.empty())
        return {};
    std::string stored;
    int i = 0;
    if (GetSettingsValue(SettingsScope::User, "ADVICE", stored) == 1) {
        bool ok = false;
        i = QString::fromStdString(stored).trimmed().toInt(&ok);
        if (!ok)
            i = 0;
    }
    // This is where the sequence wraps. With three tips, showing the last one stores 3, which is
    // out of range at the next call and starts again at 0. It also covers a file that has become
    // shorter and a negative setting.
    if (i < 0 || i >= int(tips.size()))
        i = 0;
    SetSettingsValue(SettingsScope::User, "ADVICE", std::to_string(i + 1));
    return FromCp932(std::string_view(tips[std::size_t(i)].constData(), std::size_t(tips[std::size_t(i)].size())));
}
