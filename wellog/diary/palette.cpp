/*
 * Turns a colour theme into the window's palette and supplies the texts and keys of its pickers.
 * BuildPalette copies a fixed table and then overwrites the slots that depend on the theme. Period
 * choices make a round trip: PeriodPickerEntries derives keys and texts from the day records, and
 * PickerKeyFromText recovers the key from a chosen text, so the layouts in PickerText and the byte
 * positions read there must change together. Names of kinds, spans and items are identified by
 * their position in the lists.
 */
#include "wellog/diary/palette.h"

#include "platform/settings.h"
#include "platform/text.h"

namespace {

// Each row holds the colours a, b and c and the offset that shifts the shades computed from b. The
// row number is what the SYSCOLOR setting stores, so reordering rows would change the theme users
// have chosen.
constexpr ColorTheme kThemes[kThemeCount] = {
    {{245, 187, 203}, {245, 187, 203}, {255, 235, 245}, 0},
    {{255, 215, 170}, {250, 196, 152}, {253, 234, 219}, -10},
    {{169, 201, 255}, {149, 181, 245}, {209, 223, 252}, -10},
    {{140, 230, 180}, {120, 210, 160}, {211, 243, 215}, 0},
    {{245, 215, 190}, {243, 196, 181}, {251, 233, 227}, -30},
    {{255, 200, 240}, {251, 193, 227}, {254, 238, 247}, -15},
    {{213, 213, 213}, {213, 213, 213}, {240, 240, 240}, -30},
    {{140, 210, 160}, {236, 181, 94}, {219, 243, 227}, 0},
    {{255, 200, 240}, {248, 233, 164}, {254, 238, 247}, -20},
    {{140, 210, 210}, {181, 195, 231}, {255, 255, 230}, -20},
    {{165, 210, 165}, {195, 223, 195}, {255, 255, 230}, -30},
    {{220, 209, 184}, {220, 230, 176}, {253, 242, 224}, -30},
    {{210, 210, 210}, {150, 160, 210}, {240, 240, 240}, 0},
    {{235, 192, 177}, {220, 197, 176}, {254, 238, 212}, -20},
    {{226, 192, 209}, {220, 197, 176}, {228, 235, 221}, -20},
    {{175, 189, 175}, {212, 152, 168}, {237, 242, 208}, 5},
    {{155, 219, 208}, {163, 213, 176}, {209, 241, 209}, -10},
    {{212, 194, 230}, {215, 153, 197}, {247, 225, 247}, 0},
    {{252, 218, 160}, {172, 203, 149}, {221, 236, 251}, 0},
    {{204, 198, 154}, {230, 212, 112}, {251, 249, 211}, -20},
};

// The empty entries 3 to 7, 41, 42 and 45 to 47 are placeholders that BuildPalette fills from the
// theme.
constexpr PaletteColor kFixed[kPaletteSize] = {
    {255, 255, 230}, {190, 190, 255}, {230, 230, 255}, {}, {}, {}, {}, {},
    {238, 238, 255}, {210, 210, 235}, {180, 180, 205}, {125, 125, 230}, {200, 200, 255}, {225, 225, 255},
    {210, 210, 255}, {230, 125, 230},
    {255, 200, 255}, {255, 225, 255}, {255, 210, 255}, {230, 255, 230}, {180, 230, 180}, {100, 200, 100},
    {255, 145, 255}, {86, 89, 230},
    {250, 226, 245}, {255, 240, 250}, {180, 20, 70}, {250, 225, 190}, {252, 245, 236}, {150, 70, 20},
    {220, 220, 220}, {250, 250, 250},
    {80, 80, 130}, {246, 120, 120}, {255, 163, 17}, {103, 141, 231}, {206, 174, 255}, {174, 202, 255},
    {174, 255, 210}, {255, 220, 174}, {255, 175, 223},
    {}, {}, {42, 35, 201}, {226, 72, 163}, {}, {}, {},
    {245, 145, 15}, {115, 186, 4},
    {207, 237, 253}, {233, 248, 188}, {251, 246, 185}, {252, 214, 208}, {155, 5, 26}, {205, 3, 32},
    {3, 74, 205}, {169, 209, 31}, {16, 163, 248}, {248, 65, 16},
};

// Component arithmetic in 8 bits, as the palette always had it.
std::uint8_t Byte(int value)
{
    // This keeps the low eight bits and does not clamp, so callers must limit the value to 0..255
    // themselves where it could run over.
    return std::uint8_t(value & 0xFF);
}

QString PickerText(const std::string &key, AnalysisPeriod period)
{
    const QString k = QString::fromLatin1(key.data(), qsizetype(key.size()));
    switch (period) {
    case kPeriodWeek:
        // The week text drops the century: "20070204" becomes "07/02/04～".
        return k.mid(2, 2) + QLatin1Char('/') + k.mid(4, 2) + QLatin1Char('/') + k.mid(6, 2) + QStringLiteral("～");
    case kPeriodMonth: return k.left(4) + QStringLiteral("年") + k.mid(4, 2) + QStringLiteral("月");
    case kPeriodYear: return k.left(4) + QStringLiteral("年");
    default: return {};
    }
}

} // namespace

const ColorTheme &Theme(int index)
{
    return kThemes[index >= 0 && index < kThemeCount ? index : kDefaultTheme];
}

std::array<PaletteColor, kPaletteSize> BuildPalette(int theme)
{
    std::array<PaletteColor, kPaletteSize> p;
    for (int i = 0; i < kPaletteSize; ++i)
        p[std::size_t(i)] = kFixed[i];
    const ColorTheme &t = Theme(theme);
    const int f = t.offset;
    const int r = t.b.r, g = t.b.g, b = t.b.b;
    p[3] = {Byte(r + f >= 245 ? 255 : r + f + 10), Byte(g + f >= 215 ? 255 : g + f + 10),
            Byte(b + f >= 215 ? 255 : b + f + 10)};
    for (int i = 0; i < 4; ++i) {
        // Four shades of b, each 30 lighter than the one before and held at 255. For the default
        // theme, with b = (236, 181, 94) and offset 0, entry 5 is (255, 211, 124), its red being
        // cut from 266.
        auto step = [&](int c) { return Byte(c + f + 30 * i >= 255 ? 255 : c + f + 30 * i); };
        p[std::size_t(4 + i)] = {step(r), step(g), step(b)};
    }
    // The darker shade is taken from b itself, without the theme's offset: (236, 181, 94) gives
    // (216, 161, 74).
    p[41] = p[42] = {Byte(r - 20), Byte(g - 20), Byte(b - 20)};
    p[45] = t.a;
    p[46] = t.b;
    p[47] = t.c;
    return p;
}

bool IsReservedPaletteEntry(int index)
{
    return index < 45 || index > 47;
}

int ThemeSetting()
{
    const int theme = ReadSettingInt(1, "SYSCOLOR", kDefaultTheme);
    // A stored number outside the table falls back to the default, so the result can be used as an
    // index.
    return theme >= 0 && theme < kThemeCount ? theme : kDefaultTheme;
}

std::vector<PickerEntry> PeriodPickerEntries(const std::vector<DayRecord> &days, AnalysisPeriod period,
                                             std::string_view currentKey)
{
    std::vector<PickerEntry> entries;
    if (!IsPickedPeriod(period))
        return entries;
    std::string previous;
    for (const DayRecord &d : days) {
        std::string key = PeriodKeyOf(d.DateKey(), period);
        // Only the previous key is compared, so the days must be in date order; a period that came
        // up again later would get a second entry.
        if (key.empty() || key == previous)
            continue;
        previous = key;
        const bool selected = key == currentKey;
        entries.push_back({key, PickerText(key, period), selected});
    }
    return entries;
}

// Lengths are counted in CP932, where a full-width character takes two bytes: "07/02/04～" is 8 + 2
// and "2007年02月" is 4 + 2 + 2 + 2, both 10. Only the length is checked, not whether the digits are
// digits.
std::string PickerKeyFromText(AnalysisPeriod period, const QString &text)
{
    const std::string bytes = ToCp932(text);
    switch (period) {
    case kPeriodWeek:
        if (bytes.size() != 10)
            return {};
        // The century missing from the week text is put back as 20, so "07/02/04～" gives
        // "20070204".
        return "20" + bytes.substr(0, 2) + bytes.substr(3, 2) + bytes.substr(6, 2);
    case kPeriodMonth:
        if (bytes.size() != 10)
            return {};
        // The month starts at byte 6 because the character after the year fills bytes 4 and 5.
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
    // Adds twelve names after the month and the year, so 30 days has index 2 and 360 days index
    // 13.
    for (int days = 30; days <= 360; days += 30)
        names.append(QStringLiteral("%1日ｸﾞﾗﾌ").arg(days));
    return names;
}

QString GraphItemName(int item)
{
    static const char *const kNames[] = {"-未設定-", "体　　重", "体脂肪率", "摂取ｶﾛﾘｰ", "運動ｶﾛﾘｰ",
                                         "体　　温", "体　　調", "睡　　眠", "歩　　数", "評　　価"};
    // A number outside 0..9 gives a null string, while 0 has a text of its own for an item that is
    // not set.
    return item >= 0 && item <= 9 ? QString::fromUtf8(kNames[item]) : QString();
}

std::vector<int> OfferedGraphItems(const DiaryHeader &h)
{
    std::vector<int> items{0, 1};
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
