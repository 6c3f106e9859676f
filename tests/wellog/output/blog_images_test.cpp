// The blog images' rules without drawing: file names, size limits, period and character
// texts, the stored settings, and the colour reduction of GIF files.

#include <cmath>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/output/blog_images.h"
#include "wellog/output/color_quantizer.h"

TEST(BlogImages, FileNamesTellThePictureAndThePeriod)
{
    // One file name per row. The key's form depends on the period: eight digits for a day, the
    // first day of a week, six digits for a month and four for a year.
    struct Case
    {
        BlogImage image;
        BlogImageFormat format;
        AnalysisPeriod period;
        const char *key;
        const char *name;
    };
    // The name is built from the picture (cr, lg, rc, bm), the period's letter (d, w, m, y), the
    // key and the format's ending. A radar chart as GIF for the week from 14 January 2007 thus
    // becomes rc_w20070114.gif.
    const Case cases[] = {
        {BlogImage::Character, BlogImageFormat::Png, kPeriodDay, "20070115", "/out/cr_d20070115.png"},
        {BlogImage::LineGraph, BlogImageFormat::Png, kPeriodDay, "20070115", "/out/lg_d20070115.png"},
        {BlogImage::Radar, BlogImageFormat::Png, kPeriodDay, "20070115", "/out/rc_d20070115.png"},
        {BlogImage::Bmi, BlogImageFormat::Png, kPeriodDay, "20070115", "/out/bm_d20070115.png"},
        {BlogImage::LineGraph, BlogImageFormat::Gif, kPeriodMonth, "200701", "/out/lg_m200701.gif"},
        {BlogImage::Character, BlogImageFormat::Jpeg, kPeriodMonth, "200701", "/out/cr_m200701.jpg"},
        {BlogImage::Character, BlogImageFormat::Jpeg, kPeriodYear, "2007", "/out/cr_y2007.jpg"},
        {BlogImage::Radar, BlogImageFormat::Gif, kPeriodWeek, "20070114", "/out/rc_w20070114.gif"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlogImageFileName(QStringLiteral("/out"), c.image, c.format, c.period, c.key).toStdString(), c.name);
        // A folder with a trailing slash must give the same path as one without, with no doubled
        // slash.
        EXPECT_EQ(BlogImageFileName(QStringLiteral("/out/"), c.image, c.format, c.period, c.key).toStdString(), c.name);
    }
}

TEST(BlogImages, EverySizeIsCheckedInOrderWhetherChosenOrNot)
{
    // Each row changes the standard settings in one way and states the first problem the check
    // should report.
    struct Case
    {
        const char *what;
        std::function<void(BlogImageSettings &)> change;
        const char *message;  // nullptr: accepted
        // The number of the size field at fault: 0 is the character's width, then come width and
        // height of the line graph (1, 2), the radar (3, 4) and the BMI chart (5, 6). -1 means
        // that no size is to blame. The character's height has no row, as it follows the width.
        int field;
    };
    const Case cases[] = {
        {"the standard sizes", [](BlogImageSettings &) {}, nullptr, 0},
        {"the smallest and largest sizes",
         [](BlogImageSettings &s) {
             // Accepted sizes at the edges: 10 for the character, 400 by 150 for the line graph,
             // 200 by 200 for the radar and 990 as the largest. Height may equal width, since just
             // a greater height is refused.
             s.width = {10, 400, 200, 990};
             s.height = {10, 150, 200, 990};
         },
         nullptr, 0},
        {"nothing chosen", [](BlogImageSettings &s) { s.chosen = {}; }, "画像保存する項目を1つ以上選択してください。", -1},
        {"character width 9", [](BlogImageSettings &s) { s.width[0] = 9; },
         "キャラクターの横幅は10ピクセル以上を設定してください。", 0},
        {"line graph 450 high, 400 wide, not chosen",
         [](BlogImageSettings &s) {
             // The picture is switched off, yet its size of 400 by 450 is still refused.
             s.chosen[1] = false;
             s.width[1] = 400;
             s.height[1] = 450;
         },
         "折れ線グラフの縦幅は横幅以下に設定してください。", 2},
        {"line graph 390 wide", [](BlogImageSettings &s) { s.width[1] = 390; },
         "折れ線グラフの横幅は400ピクセル以上を設定してください。", 1},
        {"line graph 140 high", [](BlogImageSettings &s) { s.height[1] = 140; },
         "折れ線グラフの縦幅は150ピクセル以上を設定してください。", 2},
        {"radar 190 wide", [](BlogImageSettings &s) { s.width[2] = 190; },
         "レーダーチャートの横幅は200ピクセル以上を設定してください。", 3},
        {"radar 190 high", [](BlogImageSettings &s) { s.height[2] = 190; },
         "レーダーチャートの縦幅は200ピクセル以上を設定してください。", 4},
        {"radar taller than wide", [](BlogImageSettings &s) { s.height[2] = 310; },
         "レーダーチャートの縦幅は横幅以下に設定してください。", 4},
        {"BMI 0 wide, not chosen",
         [](BlogImageSettings &s) {
             // A width of 0 gets the same message as any other width below 200, also for a picture
             // that is switched off.
             s.chosen[3] = false;
             s.width[3] = 0;
         },
         "BMIチャートの横幅は200ピクセル以上を設定してください。", 5},
        {"BMI 100 high", [](BlogImageSettings &s) { s.height[3] = 100; },
         "BMIチャートの縦幅は200ピクセル以上を設定してください。", 6},
        {"BMI taller than wide", [](BlogImageSettings &s) { s.height[3] = 400; },
         "BMIチャートの縦幅は横幅以下に設定してください。", 6},
        {"the first of two problems", [](BlogImageSettings &s) {
             // The BMI height is set first but the line graph's width is reported: the order of
             // the fields decides, not the order of the changes.
             s.height[3] = 400;
             s.width[1] = 10;
         },
         "折れ線グラフの横幅は400ピクセル以上を設定してください。", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh standard settings, so no change carries over to the next
        // row.
        BlogImageSettings settings = DefaultBlogImageSettings();
        c.change(settings);
        const auto problem = CheckBlogImageSizes(settings);
        // Accepted rows end here, because there is no problem to look into.
        if (!c.message) {
            EXPECT_FALSE(problem.has_value());
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        // Both sides are C strings, so the characters have to be compared and not the pointers.
        EXPECT_STREQ(problem->message, c.message);
        EXPECT_EQ(problem->field, c.field);
    }
}

TEST(BlogImages, PeriodTextsAndTheCharacterLines)
{
    EXPECT_EQ(BlogPeriodText(kPeriodDay, "20070115", true), QStringLiteral("2007/01/15 (一日記録)"));
    // The key of a week is its first day, and the text adds six days to reach the last: 14 to 20
    // January. The last argument decides whether the kind of record is added in brackets.
    EXPECT_EQ(BlogPeriodText(kPeriodWeek, "20070114", true), QStringLiteral("2007/01/14 - 2007/01/20 (週間記録)"));
    EXPECT_EQ(BlogPeriodText(kPeriodMonth, "200701", true), QStringLiteral("2007/01 (月間記録)"));
    EXPECT_EQ(BlogPeriodText(kPeriodYear, "2007", true), QStringLiteral("2007 (年間記録)"));
    // The end of the week is a real date calculation: six days after 31 December 2006 is 6 January
    // 2007.
    EXPECT_EQ(BlogPeriodText(kPeriodWeek, "20061231", false), QStringLiteral("2006/12/31 - 2007/01/06"));

    const DiaryHeader header = SampleHeader();  // from 70.0 kg to 60.0 kg
    // Of the 10 kg between start and target, 70.0 - 64.5 = 5.5 kg are gone, which gives 55 %. What
    // is left is 64.5 - 60.0 = 4.5 kg. The line for a reached target stays empty.
    const BlogCharacterTexts above = MakeBlogCharacterTexts(header, 64.5, kPeriodDay, "20070115");
    EXPECT_TRUE(above.progress);
    EXPECT_EQ(above.step, 2);  // 55 %
    EXPECT_EQ(above.period, QStringLiteral("2007/01/15"));
    EXPECT_EQ(above.weightLine, QStringLiteral("64.5kg / 55%"));
    EXPECT_EQ(above.leftLine, QStringLiteral("目標体重60.0kgまであと4.5kg"));
    EXPECT_TRUE(above.reachedLine.isEmpty());

    // Exactly the target weight already counts as reached. The progress lines are then switched
    // off and the step is 4.
    const BlogCharacterTexts reached = MakeBlogCharacterTexts(header, 60.0, kPeriodMonth, "200701");
    EXPECT_FALSE(reached.progress);
    EXPECT_EQ(reached.step, 4);
    EXPECT_EQ(reached.reachedLine, QStringLiteral("★目標体重 60.0kgを達成！"));

    DiaryHeader noTarget = header;
    // A target of 0 means that none is set. There is then neither progress to show nor a target to
    // have reached.
    noTarget.target_weight = 0;
    const BlogCharacterTexts none = MakeBlogCharacterTexts(noTarget, 64.5, kPeriodDay, "20070115");
    EXPECT_FALSE(none.progress);
    EXPECT_TRUE(none.reachedLine.isEmpty());
}

TEST(BlogImages, SettingsKeepTheCharacterSquareAndDefaultToTheStandard)
{
    // Comes first, because the defaults below are what reading gives while no picture settings are
    // stored.
    TestEnv env;
    const BlogImageSettings defaults = ReadBlogImageSettings();
    EXPECT_EQ(defaults.chosen, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(defaults.width, (std::array<int, 4>{200, 400, 300, 300}));
    EXPECT_EQ(defaults.height, (std::array<int, 4>{200, 200, 300, 300}));
    EXPECT_EQ(defaults.format, BlogImageFormat::Gif);
    EXPECT_TRUE(defaults.folder.isEmpty());

    BlogImageSettings s = defaults;
    // All values differ from the defaults, so a value that was not stored or not read back would
    // show.
    s.chosen[2] = false;
    s.width = {150, 500, 400, 250};
    // The character's height of 90 deliberately disagrees with its width of 150. Storing writes
    // the width for both, which is why 150 is expected below.
    s.height = {90, 300, 350, 240};
    s.format = BlogImageFormat::Jpeg;
    s.folder = QStringLiteral("/tmp/ブログ/");
    StoreBlogImageSettings(s);
    EXPECT_EQ(ReadSetting(SettingsScope::User, "PICTURE_HEIGHT1"), "150");
    // The setting names count from one, so PICTURE3 belongs to chosen[2].
    EXPECT_EQ(ReadSetting(SettingsScope::User, "PICTURE3"), "0");
    // The format is stored as a number, 2 for JPEG.
    EXPECT_EQ(ReadSetting(SettingsScope::User, "PICTURE_FORMAT"), "2");
    const BlogImageSettings back = ReadBlogImageSettings();
    EXPECT_EQ(back.chosen, s.chosen);
    EXPECT_EQ(back.width, s.width);
    EXPECT_EQ(back.height, (std::array<int, 4>{150, 300, 350, 240}));
    EXPECT_EQ(back.folder, s.folder);
}

TEST(ColorQuantizer, FewColoursStayExactAndGradientsStayClose)
{
    // A chart-like picture of three colours keeps them exactly.
    std::vector<std::uint32_t> chart(40 * 10, 0xffffff);
    // Pixels are 0xRRGGBB, stored row by row, so the index is y * 40 + x. Row 5 becomes blue, row
    // 0 orange, and the rest stays white.
    for (int x = 0; x < 40; ++x) {
        chart[std::size_t(5 * 40 + x)] = 0x0000ff;
        chart[std::size_t(x)] = 0xff8000;
    }
    const QuantizedPicture exact = QuantizeColors(chart, 40, 10);
    // The palette must hold just the three colours in use, with no spare entries. The loop then
    // demands that each pixel comes back unchanged.
    ASSERT_EQ(exact.palette.size(), 3u);
    for (std::size_t i = 0; i < chart.size(); ++i)
        ASSERT_EQ(exact.palette[exact.indices[i]], chart[i]);

    // A soft two-way gradient of far more than 256 colours: the mean error stays within a
    // few levels, no pixel strays far, and flat white stays white.
    const int w = 256, h = 128;
    std::vector<std::uint32_t> soft;
    // Red follows the column, green is twice the row, and blue rises slowly from 128. Columns 240
    // to 255 are white. That leaves 240 * 128 = 30720 different colours besides white, far more
    // than a palette can hold.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool white = x >= 240;
            const std::uint32_t r = white ? 255u : std::uint32_t(x), g = white ? 255u : std::uint32_t(y * 2),
                                b = white ? 255u : std::uint32_t(128 + x / 4);
            soft.push_back(r << 16 | g << 8 | b);
        }
    const QuantizedPicture q = QuantizeColors(soft, w, h);
    // Indices are single bytes, so a palette of more than 256 entries could not be addressed.
    ASSERT_LE(q.palette.size(), 256u);
    ASSERT_EQ(q.indices.size(), soft.size());
    double total = 0, worst = 0;
    std::set<std::uint8_t> used;
    for (std::size_t i = 0; i < soft.size(); ++i) {
        const std::uint32_t a = soft[i], b = q.palette[q.indices[i]];
        used.insert(q.indices[i]);
        // The error of a pixel is the mean of the absolute differences in red, green and blue.
        // Being off by 3, 0 and 6 levels, for example, counts as 3.
        double e = 0;
        for (int shift : {16, 8, 0})
            e += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
        total += e / 3;
        worst = std::max(worst, e / 3);
        // The remainder is the column, so this picks out the white strip, which must stay pure
        // white although its neighbours are approximated.
        if (i % std::size_t(w) >= 240) {
            ASSERT_EQ(b, 0xffffffu) << i;
        }
    }
    // The mean limits the overall error while the worst value catches single pixels that a good
    // mean would hide.
    EXPECT_LT(total / double(soft.size()), 4.0);
    EXPECT_LT(worst, 24.0);
    EXPECT_GT(used.size(), 200u);  // the palette is put to use, not a handful of bands
}
