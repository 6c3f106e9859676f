/*
 * Holds the rules of the blog images that need no window: the stored settings, the size checks,
 * the file names and the texts over the character picture. Settings go to and from numbered
 * per-user keys, with the item's index plus one as the number. A period key of leading digits
 * (year, month, day) is the common input of the file name and the period text, each of which uses
 * as many digits as its kind of period needs. The order of BlogImage ties it together: the same
 * index selects the setting, the limits, the messages and the prefix.
 */
#include "wellog/output/blog_images.h"

#include <algorithm>
#include <cstdlib>

#include <QDir>
#include <QStandardPaths>

#include "platform/settings.h"
#include "wellog/coaching/goal_progress.h"
#include "wellog/users/date_steps.h"

namespace {

// Item numbers in the keys start at 1, so callers pass i + 1: the line graph, index 1, is stored
// under "PICTURE_WIDTH2".
std::string Key(const char *name, int item)
{
    return name + std::to_string(item);
}

// Year, month and day of a period key's leading digits (missing ones are 0).
void KeyParts(std::string_view key, int &year, int &month, int &day)
{
    // A part counts only when the key holds all its digits: "200701" gives 2007, 1 and day 0, and
    // "2007" gives month 0 as well. This also keeps substr from being asked for a start past the
    // end.
    auto number = [&](std::size_t at, std::size_t length) {
        return key.size() >= at + length ? std::atoi(std::string(key.substr(at, length)).c_str()) : 0;
    };
    year = number(0, 4);
    month = number(4, 2);
    day = number(6, 2);
}

}  // namespace

BlogImageSettings DefaultBlogImageSettings()
{
    return {};
}

QString DefaultBlogImageFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return BlogFolderWithSeparator(QDir::toNativeSeparators(documents));
}

QString BlogFolderWithSeparator(const QString &folder)
{
    // Either a forward slash or the platform's own separator counts as an ending, so calling this
    // twice adds nothing. An empty folder stays empty, because a lone separator would mean the
    // root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder;
    return folder + QDir::separator();
}

BlogImageSettings ReadBlogImageSettings()
{
    BlogImageSettings settings;
    const BlogImageSettings defaults;
    for (int i = 0; i < kBlogImageCount; ++i) {
        const auto at = std::size_t(i);
        // An item without a stored value counts as chosen; missing sizes come from the defaults in
        // BlogImageSettings.
        settings.chosen[at] = ReadSettingInt(SettingsScope::User, Key("PICTURE", i + 1), 1) != 0;
        settings.width[at] = ReadSettingInt(SettingsScope::User, Key("PICTURE_WIDTH", i + 1), defaults.width[at]);
        settings.height[at] = ReadSettingInt(SettingsScope::User, Key("PICTURE_HEIGHT", i + 1), defaults.height[at]);
    }
    // The character is square, so a stored height that differs from its width is overridden here.
    settings.height[0] = settings.width[0];
    const int format = ReadSettingInt(SettingsScope::User, "PICTURE_FORMAT", 0);
    // An unknown number becomes GIF. The dialog uses the format as an index into its three radio
    // buttons, so a value outside 0..2 must not get through.
    settings.format = format >= 0 && format <= 2 ? BlogImageFormat(format) : BlogImageFormat::Gif;
    settings.folder = QString::fromStdString(ReadSetting(SettingsScope::User, "PICTURE_FOLDER"));
    return settings;
}

void StoreBlogImageSettings(const BlogImageSettings &settings)
{
    // The choices of one dialog are stored with one write of the settings.
    const SettingsBatch batch;
    for (int i = 0; i < kBlogImageCount; ++i) {
        const auto at = std::size_t(i);
        SetSettingsValue(SettingsScope::User, Key("PICTURE", i + 1), settings.chosen[at] ? "1" : "0");
        SetSettingsValue(SettingsScope::User, Key("PICTURE_WIDTH", i + 1), std::to_string(settings.width[at]));
        SetSettingsValue(SettingsScope::User, Key("PICTURE_HEIGHT", i + 1),
                         std::to_string(i == 0 ? settings.width[at] : settings.height[at]));
    }
    // The enum's number is what is stored, so renumbering BlogImageFormat would change the meaning
    // of settings already saved.
    SetSettingsValue(SettingsScope::User, "PICTURE_FORMAT", std::to_string(int(settings.format)));
    SetSettingsValue(SettingsScope::User, "PICTURE_FOLDER", settings.folder.toStdString());
}

int BlogImageMinimumWidth(BlogImage image)
{
    switch (image) {
    case BlogImage::Character:
        return 10;
    case BlogImage::LineGraph:
        return 400;
    default:
        return 200;
    }
}

int BlogImageMinimumHeight(BlogImage image)
{
    switch (image) {
    case BlogImage::Character:
        return 10;
    case BlogImage::LineGraph:
        return 150;
    default:
        return 200;
    }
}

std::optional<BlogSizeProblem> CheckBlogImageSizes(const BlogImageSettings &s)
{
    if (!s.chosen[0] && !s.chosen[1] && !s.chosen[2] && !s.chosen[3])
        return BlogSizeProblem{"画像保存する項目を1つ以上選択してください。", -1};
    // Only the width is checked for the character, since its height is taken from it.
    if (s.width[0] < 10)
        return BlogSizeProblem{"キャラクターの横幅は10ピクセル以上を設定してください。", 0};
    struct Chart
    {
        const char *narrow, *low, *tall;
    };
    const Chart charts[3] = {
        {"折れ線グラフの横幅は400ピクセル以上を設定してください。", "折れ線グラフの縦幅は150ピクセル以上を設定してください。",
         "折れ線グラフの縦幅は横幅以下に設定してください。"},
        {"レーダーチャートの横幅は200ピクセル以上を設定してください。",
         "レーダーチャートの縦幅は200ピクセル以上を設定してください。", "レーダーチャートの縦幅は横幅以下に設定してください。"},
        {"BMIチャートの横幅は200ピクセル以上を設定してください。", "BMIチャートの縦幅は200ピクセル以上を設定してください。",
         "BMIチャートの縦幅は横幅以下に設定してください。"},
    };
    for (int i = 1; i < kBlogImageCount; ++i) {
        const auto at = std::size_t(i);
        const Chart &chart = charts[i - 1];
        // Items 1, 2 and 3 get the field pairs 1/2, 3/4 and 5/6. The dialog's FieldOf uses the
        // same numbers, and both must change together.
        const int widthField = 2 * i - 1, heightField = 2 * i;
        if (s.width[at] < BlogImageMinimumWidth(BlogImage(i)))
            return BlogSizeProblem{chart.narrow, widthField};
        if (s.height[at] < BlogImageMinimumHeight(BlogImage(i)))
            return BlogSizeProblem{chart.low, heightField};
        // Equal sides are allowed. A line graph of 400 by 410 passes both minimums and is refused
        // here, naming its height field 2.
        if (s.height[at] > s.width[at])
            return BlogSizeProblem{chart.tall, heightField};
    }
    return std::nullopt;
}

const char *BlogImagePrefix(BlogImage image)
{
    static const char *const prefixes[kBlogImageCount] = {"cr", "lg", "rc", "bm"};
    return prefixes[std::size_t(image)];
}

const char *BlogImageExtension(BlogImageFormat format)
{
    switch (format) {
    case BlogImageFormat::Png:
        return "png";
    case BlogImageFormat::Jpeg:
        return "jpg";
    default:
        return "gif";
    }
}

std::string BlogPeriodSuffix(AnalysisPeriod period, std::string_view key)
{
    // The letter keeps the kinds apart: a day and a week that start on the same date would
    // otherwise share a file name. Keys longer than needed are cut, and substr accepts shorter
    // ones.
    switch (period) {
    case kPeriodWeek:
        return "_w" + std::string(key.substr(0, 8));
    case kPeriodMonth:
        return "_m" + std::string(key.substr(0, 6));
    case kPeriodYear:
        return "_y" + std::string(key.substr(0, 4));
    default:
        return "_d" + std::string(key.substr(0, 8));
    }
}

QString BlogImageFileName(const QString &folder, BlogImage image, BlogImageFormat format, AnalysisPeriod period,
                          std::string_view periodKey)
{
    return BlogFolderWithSeparator(folder) + QLatin1String(BlogImagePrefix(image)) +
           QString::fromStdString(BlogPeriodSuffix(period, periodKey)) + QLatin1Char('.') +
           QLatin1String(BlogImageExtension(format));
}

QString BlogPeriodText(AnalysisPeriod period, std::string_view key, bool withRecordName)
{
    int year = 0, month = 0, day = 0;
    KeyParts(key, year, month, day);
    QString text;
    const char *name = "";
    switch (period) {
    case kPeriodWeek:
        // The week's key gives its first day; the end text is made from the same date, cut to
        // eight characters at most.
        text = QString::asprintf("%04d/%02d/%02d", year, month, day) +
               QString::fromStdString(GetWeekEndText(key.substr(0, std::min<std::size_t>(key.size(), 8))));
        name = " (週間記録)";
        break;
    case kPeriodMonth:
        text = QString::asprintf("%04d/%02d", year, month);
        name = " (月間記録)";
        break;
    case kPeriodYear:
        text = QString::asprintf("%04d", year);
        name = " (年間記録)";
        break;
    default:
        text = QString::asprintf("%04d/%02d/%02d", year, month, day);
        name = " (一日記録)";
        break;
    }
    return withRecordName ? text + QString::fromUtf8(name) : text;
}

BlogCharacterTexts MakeBlogCharacterTexts(const DiaryHeader &header, double weight, AnalysisPeriod period,
                                          std::string_view periodKey)
{
    BlogCharacterTexts texts;
    const double target = header.target_weight;
    const double achievement = Achievement(header.start_weight, target, weight);
    // The step is set before the target is looked at, so it is filled in even when no texts
    // follow.
    texts.step = GoalStepOf(achievement);
    // Written as a negation so that a NaN target leaves here too, as zero and negative ones do.
    if (!(target > 0))
        return texts;
    // A weight exactly on the target counts as reached. With a target of 60 and a weight of 62.5
    // the lines show "62.5kg" with the percentage, and 2.5kg left.
    if (weight > target) {
        texts.progress = true;
        texts.period = BlogPeriodText(period, periodKey, false);
        texts.weightLine = QString::asprintf("%.1lfkg / %.0lf%%", weight, achievement);
        texts.leftLine = QString::asprintf("目標体重%.1lfkgまであと%.1lfkg", target, weight - target);
    } else {
        // The width of 5 pads with a space: 60 becomes " 60.0", while 100 fills the field as
        // "100.0".
        texts.reachedLine = QString::asprintf("★目標体重%5.1lfkgを達成！", target);
    }
    return texts;
}
