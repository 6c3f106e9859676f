/*
 * Builds the table as CP932 bytes from the start: the heading and the condition names are
 * converted once, then every day is formatted into a fixed buffer and appended.
 */
#include "wellog/diary/bulk_copy.h"

#include <cstdio>

#include "platform/text.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/recording/body_metrics.h"

std::string BuildBulkCopyText(const DiaryHeader &header, const std::vector<DayRecord> &days, bool systemCheck2)
{
    std::string text = Utf8ToCp932("日付\t体重(kg)\t体脂肪率(%)\t摂取㌍(kc)\t運動消費㌍(kc)\t体温(℃)\t体調\t睡眠\t歩数\t評価\r\n");
    text.reserve(days.size() * 150 + 150);
    // Entry 0 stays empty and also serves condition values of 7 and above.
    std::string conditions[7];
    for (int c = 1; c < 7; ++c)
        conditions[c] = ToCp932(ConditionName(c));
    char line[2048];
    for (const DayRecord &d : days) {
        const std::string_view k = d.DateKey();
        const long exercise = long(d.exercise_kcal) + CountedStepsKcal(d.steps, d.weight, systemCheck2);
        const std::string &condition = d.condition < 7 ? conditions[d.condition] : conditions[0];
        // The precisions cut the eight digits of the key apart, "20070204" becoming 2007/02/04, so
        // the view needs no terminating null.
        const int n = std::snprintf(line, sizeof line, "%.4s/%.2s/%.2s\t%.1f\t%.1f\t%ld\t%ld\t%.2f\t%s\t%02u:%02u\t%ld\t%d\r\n",
                                    k.data(), k.data() + 4, k.data() + 6, d.weight, d.body_fat, long(d.intake_kcal),
                                    exercise, d.temperature, condition.c_str(), unsigned(d.sleep_min) / 60,
                                    unsigned(d.sleep_min) % 60, long(d.steps), DayLevelNumber(header, d, systemCheck2));
        // snprintf returns the length the full line would have had, so it is capped at what the
        // buffer holds.
        text.append(line, std::size_t(std::min(n, int(sizeof line) - 1)));
    }
    return text;
}
