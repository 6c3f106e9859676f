// The report panel rendered for a known analysis result: its texts, colours, greyed
// blocks and pictures.

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include "controls/drawing.h"
#include "support/panel_fixture.h"
#include "support/test_env.h"
#include "wellog/diary/analysis_area_ui.h"
#include "support/diary_fixture.h"
#include "wellog/users/diary_set.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/resources/pictures_renderer.h"

namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }

struct ReportCase
{
    DiaryHeader header = PanelHeader();
    AnalysisResult analysis = PanelWeek();
    QList<QColor> palette = DefaultPaletteColors();

    PanelData Data() { return PanelDataFor(header, analysis, palette); }
    Rendered Render(QSize size = QSize(600, 500)) { return RenderPanel(kChartReport, Data(), size); }
};

void ExpectText(const Rendered &r, const QString &text, const QColor &color)
{
    const PanelText *t = r.Find(text);
    ASSERT_NE(t, nullptr) << text.toStdString();
    EXPECT_EQ(t->color, color) << text.toStdString();
}

TEST(PanelReport, BlocksShowTheAnalysisWithTheirFormats)
{
    ReportCase c;
    const Rendered r = c.Render();
    const QColor normal = c.palette[32];
    ExpectText(r, U("R e p o r t"), normal);
    ExpectText(r, U("評　　価:やや良い(^-^)v "), normal);
    ExpectText(r, U("体　　重: 65.0kg"), normal);
    ExpectText(r, U("ＢＭＩ:22.5"), normal);
    ExpectText(r, U("判定:正　　常"), normal);
    ExpectText(r, U("適正体重:57.9～69.3kg"), normal);
    ExpectText(r, U("体脂肪率:25.0%"), normal);
    ExpectText(r, U("脂肪量:"), normal);
    ExpectText(r, U("適正体脂:17.0～23.0%"), normal);
    ExpectText(r, U("摂取㌍  :1974kcal"), normal);
    ExpectText(r, U("朝(20%): 400 昼(30%): 600 夕(45%): 900 間(3%):  74"), normal);
    ExpectText(r, U("所 要 量:2000kcal"), normal);
    ExpectText(r, U("運動㌍  : 250kcal"), normal);
    ExpectText(r, U("歩　数: 9000歩"), normal);
    ExpectText(r, U("目標運動: 300kcal"), normal);
    ExpectText(r, U("目標歩数: 8000歩"), normal);
    ExpectText(r, U("体    温:36.40℃"), normal);
    ExpectText(r, U("睡  眠:07:30"), normal);
    ExpectText(r, U("体  調:やや良い"), normal);
    ExpectText(r, U("1974kc - (1449kc + "), normal);

    // The report's columns: at 600 x 500 the blocks make room for their pictures.
    EXPECT_EQ(r.Find(U("体　　重:"))->at.x(), 54 + 16);
    EXPECT_EQ(r.Find(U("ＢＭＩ:"))->at.x(), 278);
    // The balance is negative: entry 43.
    const PanelText *kcal = r.Find(U("kc) = "));
    ASSERT_NE(kcal, nullptr);
    const PanelText &balance = *(kcal + 1);
    EXPECT_TRUE(balance.text.startsWith('-')) << balance.text.toStdString();
    EXPECT_EQ(balance.color, c.palette[43]);
}

TEST(PanelReport, RatedValuesAboveBelowAndAtTheirTarget)
{
    ReportCase c;
    const Rendered r = c.Render();
    // Percentages follow their "達成率:" label, in the order of the blocks.
    std::vector<const PanelText *> rated;
    for (std::size_t i = 0; i + 1 < r.texts.size(); ++i) {
        if (r.texts[i].text == U("達成率:"))
            rated.push_back(&r.texts[i + 1]);
    }
    ASSERT_EQ(rated.size(), 6u);
    const struct
    {
        const char *text;
        int entry;
    } expected[] = {
        {"100", 32},  // weight inside the range
        {"109", 44},  // body fat above the standard
        {" 99", 43},  // intake 98.7
        {" 83", 43},  // exercise
        {"100", 32},  // steps at the target
        {" 94", 43},  // sleep 7:30 of 8:00
    };
    for (std::size_t i = 0; i < rated.size(); ++i) {
        EXPECT_EQ(rated[i]->text, U(expected[i].text)) << i;
        EXPECT_EQ(rated[i]->color, c.palette[expected[i].entry]) << i;
    }
    // The sleep target row: 08:00, and the difference as a minus sign and 00:30 in entry 43.
    ExpectText(r, U("目標睡眠:08:00"), c.palette[32]);
    ExpectText(r, U("   -00:30"), c.palette[43]);
    // The intake difference is below (entry 43) also at exactly 100.
    ExpectText(r, U("  -26"), c.palette[43]);
}

TEST(PanelReport, ProgressLineAndGoalSentence)
{
    ReportCase c;
    Rendered r = c.Render();
    ExpectText(r, U("スタート:70.0kg(26/01/01)"), c.palette[43]);
    ExpectText(r, U("現在:65.0kg"), c.palette[49]);
    ExpectText(r, U("ゴール:60.0kg(26/06/30)"), c.palette[44]);
    ExpectText(r, U(" ＞ "), c.palette[46]);
    const PanelText *sentence = r.Find(U("目標体重 60.0kg(達成率 50%)まであと     kgです"));
    ASSERT_NE(sentence, nullptr);
    // The remaining kilograms fill the blanks of the sentence, in entry 44.
    const PanelText &rest = *(sentence + 1);
    EXPECT_EQ(rest.text, U("  5.0"));
    EXPECT_EQ(rest.color, c.palette[44]);
    EXPECT_EQ(rest.at.y(), sentence->at.y());
    EXPECT_GT(rest.at.x(), sentence->at.x());

    // Heavier than at the start: a negative achievement with four places.
    c.analysis.weight_avg = 72.0;
    r = c.Render();
    EXPECT_TRUE(r.Has(U("目標体重 60.0kg(達成率 -20%)まであと")));
    // Below the goal: reached.
    c.analysis.weight_avg = 59.5;
    r = c.Render();
    ExpectText(r, U("目標体重 60.0kgを達成しました！ (^o^)ﾉｼ ﾊﾞﾝｻﾞｰｲ!"), c.palette[44]);
    // The diet period ended: no start, current and goal.
    c.header.diet_end_shown = 1;
    r = c.Render();
    ExpectText(r, U("ダイエット期間終了"), c.palette[46]);
    EXPECT_FALSE(r.Has(U("スタート:")));
}

TEST(PanelReport, TheWeightTrendTakesARowOfItsOwn)
{
    ReportCase c;
    const Rendered without = c.Render();
    EXPECT_FALSE(without.Has(U("傾　　向")));
    PanelData data = c.Data();
    data.trendRate = U("1週間で -0.3kg");
    data.trendForecast = U("このペースで目標達成は 2027/01/19 頃");
    const QSize size(600, 500);
    const Rendered r = RenderPanel(kChartReport, data, size);
    const PanelText *trend = r.Find(U("傾　　向:1週間で -0.3kg　このペースで目標達成は 2027/01/19 頃"));
    ASSERT_NE(trend, nullptr);
    // Under the goal sentence, and every block still inside the panel.
    EXPECT_GT(trend->at.y(), r.Find(U("目標体重 60.0kg"))->at.y());
    for (const PanelText &t : r.texts)
        EXPECT_LT(t.at.y(), size.height()) << t.text.toStdString();
    EXPECT_EQ(without.texts.size() + 1, r.texts.size());
}

TEST(PanelReport, BlocksWithoutDataAreGreyed)
{
    ReportCase c;
    c.analysis = AnalysisResult{};
    const QColor grey = GetSystemColor(SystemColor::ButtonFace);
    Rendered r = c.Render();
    for (const char *text : {"評　　価:-----", "体　　重:-----kg", "体脂肪率:----%", "摂取㌍  :----kcal",
                             "運動㌍  :----kcal", "カロリーバランス", "体    温:----℃", "睡  眠:--:--",
                             "体  調:------"})
        ExpectText(r, U(text), grey);
    EXPECT_FALSE(r.Has(U("達成率:")));
    EXPECT_FALSE(r.Has(U("kc) = ")));

    // Without meals, exercise and sleep nothing can be evaluated.
    c.header.item_meals = c.header.item_exercise = c.header.item_sleep = 0;
    r = c.Render();
    ExpectText(r, U("評　　価:食事･運動･睡眠の記録が無いため評価できません"), grey);

    // Steps without exercise energy: the steps row stays, the energy is greyed.
    c.analysis.steps_avg = 9000;
    c.analysis.steps_pct = 100;
    r = c.Render();
    ExpectText(r, U("運動㌍  :----kcal"), grey);
    ExpectText(r, U("目標歩数: 8000歩"), c.palette[32]);
}

TEST(PanelReport, PicturesOnlyWhenThePanelIsLargeEnough)
{
    RegisterProgramPictures();
    ReportCase c;
    // The same panel with a character that has pictures and with one that has none: they
    // differ only where the pictures go.
    auto differing = [&](QSize size) {
        c.header.mascot = 2;
        const Rendered with = c.Render(size);
        c.header.mascot = 9;
        const Rendered without = c.Render(size);
        int count = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                count += with.image.pixel(x, y) != without.image.pixel(x, y);
        return count;
    };
    EXPECT_GT(differing(QSize(600, 500)), 4 * 500);
    EXPECT_EQ(differing(QSize(540, 500)), 0);
    EXPECT_EQ(differing(QSize(600, 300)), 0);
    c.header.mascot = 2;
    EXPECT_EQ(c.Render(QSize(540, 500)).Find(U("体　　重:"))->at.x(), 16);
    EXPECT_EQ(c.Render(QSize(600, 300)).Find(U("体　　重:"))->at.x(), 16);
}

TEST(PanelReport, AMissingPictureIsLeftOutWithoutAWindow)
{
    ReportCase c;
    c.header.mascot = 9;  // no such character: no picture of that name exists
    const int before = int(QApplication::topLevelWidgets().size());
    const Rendered r = c.Render(QSize(600, 500));
    EXPECT_TRUE(r.Has(U("体　　重: 65.0kg")));
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
}

TEST(PanelReport, TheWindowsDataCarriesTheBasalStandardOfTheUser)
{
    TestEnv env;
    WriteReferenceTables(env);
    DiarySet diary;
    diary.Header() = PanelHeader();
    diary.Days() = {PanelDay("20260410", 65.0)};
    diary.SetOpen(true);
    AnalysisResult a;
    a.weight_avg = 65.0;
    a.intake_avg = 1800;
    const PanelData data = MakePanelData(diary, a, DefaultPaletteColors(), 16, 0, false);
    EXPECT_DOUBLE_EQ(data.basalStandard, 22.3);
    EXPECT_TRUE(data.userOpen);
    EXPECT_TRUE(data.lineSelected);
    EXPECT_EQ(data.dayCount, 1);
    // The balance uses it: 65 kg x 22.3 = 1449 kcal of basal metabolism.
    const Rendered r = RenderPanel(kChartReport, data, QSize(600, 500));
    EXPECT_TRUE(r.Has(QString::fromUtf8("1800kc - (1449kc + ")));
    EXPECT_FALSE(MakePanelData(diary, a, DefaultPaletteColors(), 16, -1, false).lineSelected);
}

}  // namespace
