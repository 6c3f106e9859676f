/*
 * Supplies the texts of the choice boxes and turns period keys into picker texts and back.
 * PickerText and PickerKeyFromText mirror each other, so a changed format must be changed in both.
 * In the lists of names the position is the value, so their order must match the numbers used
 * elsewhere.
 */
#include "wellog/diary/choice_lists.h"

#include "platform/text.h"

namespace {

// A week key "20070204" becomes "07/02/04～", without its century; "200702" becomes "2007年02月".
QString PickerText(const std::string &key, AnalysisPeriod period)
{
    const QString k = QString::fromLatin1(key.data(), qsizetype(key.size()));
    switch (period) {
    case kPeriodWeek:
        return k.mid(2, 2) + QLatin1Char('/') + k.mid(4, 2) + QLatin1Char('/') + k.mid(6, 2) + QStringLiteral("～");
    case kPeriodMonth: return k.left(4) + QStringLiteral("年") + k.mid(4, 2) + QStringLiteral("月");
    case kPeriodYear: return k.left(4) + QStringLiteral("年");
    default: return {};
    }
}

} // namespace

std::vector<PickerEntry> PeriodPickerEntries(const std::vector<DayRecord> &days, AnalysisPeriod period,
                                             std::string_view currentKey)
{
    std::vector<PickerEntry> entries;
    if (!IsPickedPeriod(period))
        return entries;
    std::string previous;
    for (const DayRecord &d : days) {
        std::string key = PeriodKeyOf(d.DateKey(), period);
        // Only the preceding key is compared, which yields distinct entries because the days come
        // in date order. Days without a usable key are passed over.
        if (key.empty() || key == previous)
            continue;
        previous = key;
        const bool selected = key == currentKey;
        entries.push_back({key, PickerText(key, period), selected});
    }
    return entries;
}

std::string PickerKeyFromText(AnalysisPeriod period, const QString &text)
{
    // Lengths and positions below are CP932 bytes, in which each of 年, 月 and ～ takes two.
    const std::string bytes = ToCp932(text);
    switch (period) {
    case kPeriodWeek:
        if (bytes.size() != 10)
            return {};
        // The text has only two digits of the year, so "20" is put in front: "07/02/04～", 8 + 2
        // bytes, gives "20070204".
        return "20" + bytes.substr(0, 2) + bytes.substr(3, 2) + bytes.substr(6, 2);
    case kPeriodMonth:
        if (bytes.size() != 10)
            return {};
        // The month starts at byte 6, after four digits and the two bytes of 年.
        return bytes.substr(0, 4) + bytes.substr(6, 2);
    case kPeriodYear:
        if (bytes.size() != 6)
            return {};
        return bytes.substr(0, 4);
    default: return {};
    }
}

QStringList ChartKindNames()
{
    return {QStringLiteral("レポート"), QStringLiteral("ﾚｰﾀﾞｰﾁｬｰﾄ"), QStringLiteral("BMIﾁｬｰﾄ")};
}

QStringList PeriodKindNames()
{
    return {QStringLiteral("一日分析"), QStringLiteral("週間分析"), QStringLiteral("月間分析"), QStringLiteral("年間分析")};
}

QStringList GraphSpanNames()
{
    QStringList names{QStringLiteral("月間ｸﾞﾗﾌ"), QStringLiteral("年間ｸﾞﾗﾌ")};
    // Twelve names follow the first two, so the index equals the GraphSpan value: 30 days at 2,
    // 120 at 5, 360 at 13.
    for (int days = 30; days <= 360; days += 30)
        names.append(QStringLiteral("%1日ｸﾞﾗﾌ").arg(days));
    return names;
}

QString GraphItemName(int item)
{
    static const char *const kNames[] = {"-未設定-", "体　　重", "体脂肪率", "摂取ｶﾛﾘｰ", "運動ｶﾛﾘｰ",
                                         "体　　温", "体　　調", "睡　　眠", "歩　　数", "評　　価"};
    // A number outside 0 to 9 gives a null string.
    return item >= 0 && item <= 9 ? QString::fromUtf8(kNames[item]) : QString();
}

std::vector<int> OfferedGraphItems(const DiaryHeader &h)
{
    std::vector<int> items{0, 1};
    // Item 9 has no switch of its own; it is offered as soon as meals, exercise or sleep is
    // recorded.
    const std::pair<int, bool> optional[] = {
        {2, h.item_body_fat != 0},  {3, h.item_meals != 0},     {4, h.item_exercise != 0},
        {5, h.item_temperature != 0}, {6, h.item_condition != 0}, {7, h.item_sleep != 0},
        {8, h.item_steps != 0},
        {9, h.item_meals != 0 || h.item_exercise != 0 || h.item_sleep != 0}};
    for (const auto &[item, on] : optional) {
        if (on)
            items.push_back(item);
    }
    return items;
}
