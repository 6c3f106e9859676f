#pragma once

#include <array>
#include <optional>
#include <string>

#include <QString>

#include "wellog/diary/analysis.h"
#include "wellog/users/diary_file.h"

// The blog images of the analysed period: the mascot character with the weight progress,
// the line graph, the radar chart and the BMI chart, each at a chosen pixel size, written
// as GIF, PNG or JPEG into a chosen folder under a name that tells the picture and the
// period ("cr_d20070115.png", "lg_m200701.gif").

enum class BlogImage : int { Character = 0, LineGraph, Radar, Bmi };
constexpr int kBlogImageCount = 4;

enum class BlogImageFormat : int { Gif = 0, Png = 1, Jpeg = 2 };

struct BlogImageSettings
{
    std::array<bool, kBlogImageCount> chosen{true, true, true, true};
    std::array<int, kBlogImageCount> width{200, 400, 300, 300};
    std::array<int, kBlogImageCount> height{200, 200, 300, 300};
    BlogImageFormat format = BlogImageFormat::Gif;
    QString folder;  // ends in a separator once stored
};

// The standard sizes.
BlogImageSettings DefaultBlogImageSettings();
// "PICTURE%d", "PICTURE_WIDTH%d", "PICTURE_HEIGHT%d" (items 1..4), "PICTURE_FORMAT" and
// "PICTURE_FOLDER" of the per-user settings; an empty folder stays empty (the dialog puts
// the documents folder there). The character's height is its width.
BlogImageSettings ReadBlogImageSettings();
void StoreBlogImageSettings(const BlogImageSettings &settings);
// The user's documents folder with a trailing separator.
QString DefaultBlogImageFolder();
// A folder with its trailing separator.
QString BlogFolderWithSeparator(const QString &folder);

// The spin limits of a size field: the smallest size (the largest is 990, in steps of 10).
int BlogImageMinimumWidth(BlogImage image);
int BlogImageMinimumHeight(BlogImage image);
constexpr int kBlogImageMaximumSize = 990;

// The first size that may not be saved, checked for all four items, chosen or not, in the
// dialog's order; with the message and the field (0..7: character width, line-graph width
// and height, radar width and height, BMI width and height; the character height follows
// its width). None when all sizes are good and an item is chosen. The message of no item
// chosen comes first and names field -1.
struct BlogSizeProblem
{
    const char *message;  // UTF-8
    int field;
};
std::optional<BlogSizeProblem> CheckBlogImageSizes(const BlogImageSettings &settings);

// "cr", "lg", "rc", "bm"; "gif", "png", "jpg".
const char *BlogImagePrefix(BlogImage image);
const char *BlogImageExtension(BlogImageFormat format);
// "_d20070115", "_w20070114", "_m200701", "_y2007" from the analysed period's key.
std::string BlogPeriodSuffix(AnalysisPeriod period, std::string_view periodKey);
// The file of an image: folder (with its separator), prefix, period suffix and extension.
QString BlogImageFileName(const QString &folder, BlogImage image, BlogImageFormat format, AnalysisPeriod period,
                          std::string_view periodKey);

// The analysed period as the dialog shows it: "2007/01/15 (一日記録)", "2007/01/14 -
// 2007/01/20 (週間記録)", "2007/01 (月間記録)", "2007 (年間記録)"; without the record name
// for the character picture.
QString BlogPeriodText(AnalysisPeriod period, std::string_view periodKey, bool withRecordName);

// The texts over the character picture, from the analysed weight and the user's plan.
struct BlogCharacterTexts
{
    int step = 0;          // goal step 0..4 of the analysed weight: picture "IDB_%s_B_<step+1>_1"
    bool progress = false; // above the target: period, weight and percentage, and what is left
    QString period;        // "2007/01/15"
    QString weightLine;    // "%.1lfkg / %.0lf%%"
    QString leftLine;      // "目標体重%.1lfkgまであと%.1lfkg"
    QString reachedLine;   // "★目標体重%5.1lfkgを達成！" (target reached)
};
BlogCharacterTexts MakeBlogCharacterTexts(const DiaryHeader &header, double analysedWeight, AnalysisPeriod period,
                                          std::string_view periodKey);
