/*
 * Draws the pictures that RenderSharedPicture looks up by resource name, from captioned buttons
 * and tab masks to the splash; RenderAdvicePage is a second entry for an advice page with a chosen
 * character. A scene function opens an art::Sketch of the requested size, paints back to front on
 * its painter and returns finish(), so the order of calls decides what covers what. Pen, brush and
 * font stay set between calls, and some steps rely on what an earlier one left. Layouts mix
 * fractions of the size with fixed pixels, so a changed size needs a look at the result.
 */
#include <cmath>

#include <QPainterPath>

#include "wellog/resources/art_kit_renderer.h"
#include "wellog/resources/palette.h"
#include "wellog/resources/picture_scenes_renderer.h"

namespace {

using art::Icon;
using art::kInk;

const QColor kLabel(40, 36, 36);

// One row per captioned button. The name is compared exactly, and a line break in the label
// switches ButtonPicture to left alignment, so that both lines start beside the icon.
struct ButtonArt {
    const char *name;
    Icon icon;
    const char *label; // UTF-8
};

const ButtonArt kButtons[] = {
    {"IDB_EDIT_INPUT", Icon::Input, "入力"},
    {"IDB_EDIT_HANDINPUT", Icon::HandInput, "手書"},
    {"IDB_EDIT_AMEND", Icon::Amend, "修正"},
    {"IDB_EDIT_DELETE", Icon::Delete, "削除"},
    {"IDB_EDIT_COPY", Icon::Copy, "まとめてコピー"},
    {"IDB_EDIT_PASTE", Icon::Paste, "まとめて貼付け"},
    {"IDB_EDIT_BROGCOPY", Icon::BlogCopy, "ブログコピー"},
    {"IDB_EDIT_REC", Icon::Register, "登録"},
    {"IDB_EDIT_REC2", Icon::RegisterEval, "登録して評価を見る"},
    {"IDB_EDIT_CANCEL", Icon::Cancel, "ｷｬﾝｾﾙ"},
    {"IDB_EDIT_MENTE1", Icon::MakeFood, "料理･食品を作る"},
    {"IDB_EDIT_MENTE2", Icon::MakeExercise, "運動種目を作る"},
    {"IDB_EDIT_HELP", Icon::Help, "ヘルプ"},
    {"IDB_SEARCH", Icon::Search, "検索"},
    {"IDB_ADVICE", Icon::Advice, "ﾜﾝﾎﾟｲﾝﾄ\nｱﾄﾞﾊﾞｲｽ"},
};

// The toolbar strip, in button order.
const Icon kToolbar[] = {Icon::NewUser, Icon::OpenUser,     Icon::Print, Icon::BlogCopy,   Icon::BlogSave,
                         Icon::BulkCopy, Icon::Input,       Icon::Amend, Icon::Delete,     Icon::MakeFood,
                         Icon::MakeExercise, Icon::Goals,   Icon::Evaluation, Icon::Character, Icon::Help};

QImage ButtonPicture(const ButtonArt &button, QSize size)
{
    art::Sketch c(size);
    const double h = size.height();
    // The icon leaves 2 pixels above and below but stops growing at 24: a height of 24 gives 20,
    // drawn at y = (24 - 20) / 2 = 2, while a height of 40 gives 24 at y = 8.
    const double icon = std::min(h - 4, 24.0);
    art::DrawIcon(c.painter, QRectF(3, (h - icon) / 2, icon, icon), button.icon);
    const QString label = QString::fromUtf8(button.label);
    const bool twoLines = label.contains(QLatin1Char('\n'));
    c.painter.setFont(art::Gothic(12));
    c.painter.setPen(kLabel);
    c.painter.drawText(QRectF(icon + 5, 0, size.width() - icon - 6, h), Qt::AlignVCenter | (twoLines ? Qt::AlignLeft : Qt::AlignHCenter),
                 label);
    return c.finish();
}

// Black where the image is drawn, white elsewhere: the mask of a masked image list.
QImage MaskOf(const QImage &image)
{
    // The format has no alpha channel, so the mask is opaque throughout. Alpha alone decides a
    // pixel: 128 turns black and 127 white, which cuts soft edges at about half coverage.
    QImage mask(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.setPixel(x, y, qAlpha(image.pixel(x, y)) >= 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return mask;
}

// Fills the picture with the icon, without a margin. RenderSharedPicture makes a tab image and its
// mask from the same call, so the two line up pixel for pixel.
QImage IconPicture(Icon icon, QSize size)
{
    art::Sketch c(size);
    art::DrawIcon(c.painter, QRectF(0, 0, size.width(), size.height()), icon);
    return c.finish();
}

// Two crossing strokes placed by the width alone, which suits a square picture: at width 20 they
// run between 5 and 15 with a pen 3.2 wide.
QImage ClosePicture(QSize size)
{
    art::Sketch c(size);
    const double w = size.width();
    c.painter.setPen(QPen(QColor(200, 60, 60), w * 0.16, Qt::SolidLine, Qt::RoundCap));
    c.painter.drawLine(QPointF(w * 0.25, w * 0.25), QPointF(w * 0.75, w * 0.75));
    c.painter.drawLine(QPointF(w * 0.75, w * 0.25), QPointF(w * 0.25, w * 0.75));
    return c.finish();
}

// Cuts the strip into square cells as wide as it is high, with a 1-pixel margin round each icon:
// at height 40, icon 2 starts at x = 81 and is 38 wide. The loop count has to equal the length of
// kToolbar, and the strip has to be 15 times as wide as high to hold them all.
QImage ToolbarStrip(QSize size)
{
    art::Sketch c(size);
    const int cell = size.height();
    for (int i = 0; i < 15; ++i)
        art::DrawIcon(c.painter, QRectF(i * cell + 1, 1, cell - 2, cell - 2), kToolbar[i]);
    return c.finish();
}

// A small mock of the diary window in a colour theme (0..19), in the colours of the
// palette the window builds from that theme.
QImage ColourPreview(int theme, QSize size)
{
    art::Sketch c(size, QColor(236, 233, 216));
    QPainter &p = c.painter;
    const auto palette = BuildPalette(theme);
    const auto entry = [&](int index) {
        const PaletteColor &e = palette[std::size_t(index)];
        return QColor(e.r, e.g, e.b);
    };
    const QColor a = entry(45), b = entry(46), cc = entry(kSelection);
    const QColor text = entry(kNormalText), stripe = entry(kStripe), date = entry(43);
    const double w = size.width(), h = size.height();
    // Antialiasing stays off for frames, bands and rows to keep their edges sharp, and comes back
    // on for the report panel with its slanted graph.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(0, 0, w, h), a);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(QRectF(0, 0, w - 1, h - 1));
    // title band
    p.fillRect(QRectF(4, 4, w - 8, 14), b);
    p.setFont(art::Gothic(10));
    p.setPen(text);
    p.drawText(QRectF(8, 4, w - 16, 14), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("カラー %1").arg(theme + 1));
    // day list with stripes and a selected line
    const QRectF list(4, 22, w * 0.42, h - 26);
    p.fillRect(list, Qt::white);
    p.fillRect(QRectF(list.left(), list.top(), list.width(), 9), b);
    for (int i = 0; i < 11; ++i) {
        const QRectF row(list.left(), list.top() + 10 + i * 10, list.width(), 10);
        // Stops at the first row that would cross the list's lower edge. At a height of 120 the
        // list ends at 116: row 7 ends at 112 and is drawn, row 8 would end at 122.
        if (row.bottom() > list.bottom())
            break;
        // The selected row is tested first because 3 is odd and would otherwise get the stripe.
        p.fillRect(row, i == 3 ? cc : (i % 2 ? stripe : Qt::white));
        p.setPen(text);
        p.drawLine(QPointF(row.left() + 3, row.center().y()), QPointF(row.left() + row.width() * 0.35, row.center().y()));
        p.drawLine(QPointF(row.left() + row.width() * 0.45, row.center().y()),
                   QPointF(row.left() + row.width() * 0.7, row.center().y()));
    }
    p.setPen(QColor(150, 150, 150));
    p.setBrush(Qt::NoBrush);
    p.drawRect(list.adjusted(0, 0, -1, -1));
    // calendar bar and report panel
    const double x = list.right() + 4;
    const QRectF calendar(x, 22, w - x - 4, 16);
    p.fillRect(calendar, QColor(236, 233, 216));
    p.setPen(date);
    p.setFont(art::Gothic(9));
    p.drawText(calendar, Qt::AlignCenter, QStringLiteral("2007/05/01"));
    const QRectF panel(x, 42, w - x - 4, h - 46);
    p.fillRect(panel, Qt::white);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 4; ++i) {
        const double y = panel.top() + 8 + i * 14;
        p.setPen(text);
        p.drawLine(QPointF(panel.left() + 6, y), QPointF(panel.left() + 6 + panel.width() * 0.45, y));
        // (i * 7) % 4 gives 0, 3, 2, 1, so the bars take 0.35, 0.71, 0.59 and 0.47 of the panel
        // width: uneven, yet the same on every drawing.
        p.fillRect(QRectF(panel.left() + 6, y + 3, panel.width() * (0.35 + 0.12 * ((i * 7) % 4)), 5), b);
    }
    // a small line graph
    QPainterPath graph;
    const double gy = panel.bottom() - 10;
    // The start is the loop's formula at i = 0. Seven equal steps then end 6 pixels before the
    // panel's right edge, and a sine swing of 10 pixels rides on a rise of 1 pixel per step.
    graph.moveTo(panel.left() + 6, gy - 6);
    for (int i = 1; i < 8; ++i)
        graph.lineTo(panel.left() + 6 + i * (panel.width() - 12) / 7, gy - 6 - 10 * std::sin(i * 0.9) - i);
    p.setPen(QPen(cc.darker(160), 2));
    // The brush is still NoBrush from the list frame, so the open path is stroked without being
    // filled.
    p.drawPath(graph);
    return c.finish();
}

// Paints a rounded title bar and derives its gradient, outline and subtitle shades from the one
// band colour. Both texts are placed by the height: at 58 the title's box spans about 4 to 34 and
// the subtitle's about 32 to 54. The pen is cleared first because the callers arrive with their
// page frame pen set.
void Header(QPainter &p, const QRectF &r, const QString &title, const QString &subtitle, const QColor &band)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, band.lighter(115));
    g.setColorAt(1, band);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, 12, 12);
    art::OutlinedText(p, r.adjusted(16, 4, -16, -r.height() * 0.42), Qt::AlignLeft | Qt::AlignVCenter, title,
                      art::Gothic(24, true), Qt::white, band.darker(150), 2.0);
    p.setFont(art::Gothic(13));
    p.setPen(band.darker(220));
    p.drawText(r.adjusted(18, r.height() * 0.56, -16, -4), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
}

// One advice card. Both texts are UTF-8 and are decoded in TipCard, where the body wraps by itself
// and needs no line breaks.
struct Tip {
    Icon icon;
    const char *title;
    const char *text;
};

// Lays a card out from its left edge: a disc centred 28 pixels in, the 36-pixel icon on the same
// centre (10 + 18 = 28), then text from 58 to 8 pixels before the right edge. The heading has a
// fixed height of 20 and the body gets the rest, so a longer text or a larger textSize needs a
// bigger card.
void TipCard(QPainter &p, const QRectF &r, const Tip &tip, const QColor &accent, double textSize = 12)
{
    art::Panel(p, r, Qt::white, accent, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(accent.lighter(130));
    p.drawEllipse(QPointF(r.left() + 28, r.top() + r.height() / 2), 21, 21);
    art::DrawIcon(p, QRectF(r.left() + 10, r.top() + r.height() / 2 - 18, 36, 36), tip.icon);
    p.setFont(art::Gothic(15, true));
    p.setPen(accent.darker(170));
    p.drawText(QRectF(r.left() + 58, r.top() + 6, r.width() - 66, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(tip.title));
    p.setFont(art::Gothic(textSize));
    p.setPen(kLabel);
    p.drawText(QRectF(r.left() + 58, r.top() + 28, r.width() - 66, r.height() - 32), Qt::TextWordWrap | Qt::AlignLeft,
               QString::fromUtf8(tip.text));
}

// The diet advice pages of day 30, 60 and 90: three tips each beside the user's character.
QImage AdvicePage(Species species, int page, QSize size)
{
    // Indexed as tips[page - 1][card]. The subtitles, cheers and accents below share the index
    // page - 1, so a further page needs an entry in each and a wider range check in
    // RenderAdvicePage.
    static const Tip tips[3][3] = {
        {{Icon::Goals, "減らすペースは1週間に体重の0.5〜1%",
          "60kgの人なら週に0.3〜0.6kgが目安です。急に減らすと筋肉まで落ちて、リバウンドしやすくなります。"},
         {Icon::Meal, "毎食たんぱく質と野菜を",
          "肉・魚・卵・大豆製品を手のひら1枚分、野菜は両手にいっぱい。おなかが満たされ、筋肉も守れます。"},
         {Icon::Exercise, "よく眠って、よく歩く",
          "寝不足は食欲を強めます。7時間前後の睡眠をとり、歩数はいつもより1日1000歩ふやすことから。"}},
        {{Icon::Evaluation, "停滞期はだれにでも来ます",
          "体重が減ると体は消費を減らして省エネになります。2〜4週間の足ぶみはよくあること。続ければまた動きます。"},
         {Icon::Goals, "体重は日ごとにゆれるもの",
          "水分や塩分、便通で1〜2kgは上下します。1日の数字より、1週間の平均やグラフの流れで見ましょう。"},
         {Icon::Input, "止まったときの見直し方",
          "食事をもう一度ていねいに記録して、間食や飲み物をチェック。軽い筋トレや歩数を少しふやしてみましょう。"}},
        {{Icon::Meal, "目標のあとは少しずつ戻す",
          "急に元の食事に戻すとリバウンドのもと。1日100〜200kcalずつふやし、体重が落ちつく量を見つけます。"},
         {Icon::Goals, "体重の「上限」を決めておく",
          "目標体重＋1〜2kgを上限に。こえたら1〜2週間だけ減量中の食事に戻せば、すぐに取り戻せます。"},
         {Icon::MakeExercise, "記録と運動はこれからも",
          "毎日量って記録すること、週2回ほどの筋トレと毎日の歩く習慣が、減らした体重を守ってくれます。"}},
    };
    static const char *const subtitles[] = {"スタートから30日 ― 焦らずマイペースで", "スタートから60日 ― 停滞期とじょうずにつきあう",
                                            "スタートから90日 ― 減らした体重をキープする"};
    static const char *const cheers[] = {"この調子で\nいこうね！", "あせらず\nつづけよう！", "ここまで\nよくがんばったね！"};
    static const QColor accents[] = {QColor(240, 150, 110), QColor(110, 180, 120), QColor(120, 150, 230)};
    art::Sketch c(size, art::kPaper);
    QPainter &p = c.painter;
    const double w = size.width(), h = size.height();
    const QColor accent = accents[page - 1];
    p.setPen(QPen(accent, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 16, 16);
    // U+FF10 is the full-width zero, so page 1 becomes U+FF11, the full-width 1. The sum works for
    // single digits only.
    Header(p, QRectF(12, 12, w - 24, 58), QStringLiteral("ダイエットアドバイス%1").arg(QChar(0xFF10 + page)),
           QString::fromUtf8(subtitles[page - 1]), accent);
    const double side = 128;
    // Leaves 6 pixels between the cards and the character's column. The card height shares out
    // what the header leaves: at h = 400, (400 - 80 - 12 - 14) / 3 = 98, so the cards start at 80,
    // 185 and 290 and the last ends at 388, 12 above the bottom.
    const double cardW = w - 24 - side - 6;
    const double cardH = (h - 80 - 12 - 2 * 7) / 3;
    for (int i = 0; i < 3; ++i)
        TipCard(p, QRectF(12, 80 + i * (cardH + 7), cardW, cardH), tips[page - 1][i], accent, 14);
    // the user's character beside the tips, in a pose for the page
    Pose pose;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Open;
    if (page == 1) {
        pose.armRight = 130;
        pose.held = Held::Flag;
    } else if (page == 2) {
        pose.armLeft = -35;
        pose.armRight = -35;
        pose.held = Held::Bowl;
    } else {
        // This replaces the whole pose, including the eyes and mouth set above, so the star eyes
        // have to be set after it.
        pose = BanzaiPose(0);
        pose.eyes = Eyes::Star;
    }
    const double x = w - 12 - side / 2;
    const QRectF figure = Stand(x, h - 22, side - 8);
    art::GroundShadow(p, QPointF(x, h - 24), 38, 6);
    DrawCharacter(p, figure, species, pose);
    // its speech bubble
    const QRectF bubble(w - 12 - side, 84, side, 66);
    art::Panel(p, bubble, Qt::white, accent, 14);
    // The tail is filled without a pen and starts 1 pixel inside the bubble, which covers the
    // bubble's lower edge where the two join. Only the slanted sides are stroked afterwards, so
    // bubble and tail share one outline.
    QPainterPath tail;
    tail.moveTo(bubble.center().x() - 8, bubble.bottom() - 1);
    tail.lineTo(bubble.center().x(), bubble.bottom() + 14);
    tail.lineTo(bubble.center().x() + 8, bubble.bottom() - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(tail);
    p.setPen(QPen(accent, 2));
    p.drawLine(QPointF(bubble.center().x() - 8, bubble.bottom()), QPointF(bubble.center().x(), bubble.bottom() + 14));
    p.drawLine(QPointF(bubble.center().x(), bubble.bottom() + 14), QPointF(bubble.center().x() + 8, bubble.bottom()));
    p.setFont(art::Gothic(13, true));
    p.setPen(accent.darker(170));
    p.drawText(bubble, Qt::AlignCenter, QString::fromUtf8(cheers[page - 1]));
    // the day of the diet, in a badge between the bubble and the figure
    const QPointF badge(w - 12 - side / 2, 196);
    // The column is stacked by fixed heights: the bubble's tail ends at 84 + 66 + 14 = 164, and
    // the badge, 30 to either side of 196, starts at 166. The day shown is the page times 30, so
    // page 2 gives 60.
    p.setPen(QPen(accent.darker(130), 2));
    p.setBrush(accent.lighter(125));
    p.drawEllipse(badge, 30, 30);
    art::OutlinedText(p, QRectF(badge.x() - 30, badge.y() - 22, 60, 30), Qt::AlignCenter, QString::number(page * 30),
                      art::Latin(24, true), Qt::white, accent.darker(160), 1.5);
    p.setFont(art::Gothic(11, true));
    p.setPen(accent.darker(180));
    p.drawText(QRectF(badge.x() - 30, badge.y() + 6, 60, 16), Qt::AlignCenter, QStringLiteral("日目"));
    art::Sparkle(p, QPointF(w - 26, 240), 7, accent.lighter(120));
    art::Sparkle(p, QPointF(w - 124, 258), 5, accent.lighter(110));
    return c.finish();
}

QImage SearchTips(QSize size)
{
    static const Tip tips[] = {
        {Icon::Copy, "分類からさがす", "分類１→分類２→分類３の順に選ぶと、候補がしぼりこまれていきます。"},
        {Icon::Search, "キーワードでさがす", "料理名や食品名の一部を入れて「検索」かEnterキー。前に使ったキーワードは一覧から選べます。"},
        {Icon::Advice, "見つからないときは", "料理･食品になければ食品素材からもさがせます。「ごはん」「ライス」など別の言い方も試してみましょう。"},
    };
    art::Sketch c(size, art::kPaper);
    QPainter &p = c.painter;
    const double w = size.width(), h = size.height();
    const QColor accent(240, 170, 80);
    p.setPen(QPen(accent, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 16, 16);
    Header(p, QRectF(12, 12, w - 24, 56), QStringLiteral("検索のワンポイント"),
           QStringLiteral("料理･食品を上手にさがすコツ"), accent);
    // Cards 84 high at a pitch of 92 start at 78, 170 and 262 and end at 346, whatever the
    // requested height. Only their width follows the picture.
    for (int i = 0; i < 3; ++i)
        TipCard(p, QRectF(12, 78 + i * 92, w - 110, 84), tips[i], accent);
    Pose pose;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Open;
    pose.held = Held::Pointer;
    pose.armRight = 120;
    // Drawn last because its box starts at w - 104 while the cards reach w - 98, so the two
    // overlap by 6 pixels.
    DrawCharacter(p, QRectF(w - 104, h - 120, 100, 100), Species::Poco, pose);
    return c.finish();
}

// The hint about the analysis view: which box switches what.
QImage GuidePicture(int index, QSize size)
{
    // The index runs from 1 to 4. 1 to 3 light the chart kind box and show a report, a radar chart
    // and a BMI scale; 4 lights the period box and opens its list.
    art::Sketch c(size, Qt::white);
    QPainter &p = c.painter;
    const double w = size.width(), h = size.height();
    p.setPen(QPen(QColor(150, 150, 160), 1));
    p.setBrush(QColor(250, 250, 246));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    // two boxes at the top: chart kind and period
    const QRectF kind(6, 6, 66, 16), period(78, 6, 54, 16);
    auto combo = [&](const QRectF &r, const QString &text, bool lit) {
        p.setPen(QPen(lit ? QColor(230, 80, 60) : QColor(140, 140, 150), lit ? 2 : 1));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.fillRect(QRectF(r.right() - 12, r.top() + 1, 11, r.height() - 1), QColor(220, 220, 228));
        QPainterPath arrow;
        arrow.moveTo(r.right() - 9, r.top() + 6);
        arrow.lineTo(r.right() - 3, r.top() + 6);
        arrow.lineTo(r.right() - 6, r.top() + 10);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kLabel);
        p.drawPath(arrow);
        p.setFont(art::Gothic(10));
        p.setPen(kLabel);
        p.drawText(r.adjusted(3, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    };
    static const char *const kinds[] = {"レポート", "ﾚｰﾀﾞｰﾁｬｰﾄ", "BMIﾁｬｰﾄ", "レポート"};
    combo(kind, QString::fromUtf8(kinds[index - 1]), index <= 3);
    combo(period, QStringLiteral("月間分析"), index == 4);
    const QRectF area(6, 28, w - 12, h - 34);
    p.setPen(QPen(QColor(200, 200, 210), 1));
    p.setBrush(Qt::white);
    p.drawRect(area);
    if (index == 1) {
        for (int i = 0; i < 4; ++i) {
            const double y = area.top() + 8 + i * 20;
            art::Star(p, QPointF(area.left() + 10, y + 4), 5, QColor(255, 200, 80), kInk, 0.6);
            p.setPen(QPen(QColor(90, 90, 140), 2));
            p.drawLine(QPointF(area.left() + 20, y + 2), QPointF(area.left() + 20 + 50 + i * 12, y + 2));
            p.setPen(QPen(QColor(200, 200, 220), 2));
            p.drawLine(QPointF(area.left() + 20, y + 9), QPointF(area.left() + 90, y + 9));
        }
    } else if (index == 2) {
        const QPointF centre = area.center();
        const double r = 36;
        QPolygonF web, value;
        for (int i = 0; i < 5; ++i) {
            // y grows downwards, so -90 degrees points the first axis straight up and the others
            // follow clockwise, 72 degrees apart.
            const double a = (-90 + i * 72) * 3.14159265 / 180.0;
            web << centre + QPointF(r * std::cos(a), r * std::sin(a));
            // (i * 3) % 5 gives 0, 3, 1, 4, 2, so the values are 0.5, 0.8, 0.6, 0.9 and 0.7 of the
            // radius: an uneven shape that stays inside the web. Axis 1 reaches 36 * 0.8 = 28.8.
            const double v = 0.5 + 0.1 * ((i * 3) % 5);
            value << centre + QPointF(r * v * std::cos(a), r * v * std::sin(a));
            p.setPen(QPen(QColor(210, 210, 220), 1));
            p.drawLine(centre, web.back());
        }
        p.setPen(QPen(QColor(170, 170, 190), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(web);
        p.setPen(QPen(QColor(240, 120, 120), 2));
        p.setBrush(QColor(255, 170, 170, 120));
        p.drawPolygon(value);
    } else if (index == 3) {
        const QColor bands[] = {QColor(170, 200, 250), QColor(170, 230, 170), QColor(255, 230, 150), QColor(255, 180, 160)};
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(area.left() + 8 + i * 34, area.top() + 30, 34, 16), bands[i]);
        QPainterPath marker;
        // 1.6 band widths put the marker 60 percent into the second band, its point 2 pixels above
        // the bands. The BMI text below is fixed separately, so change the two together.
        const double x = area.left() + 8 + 34 * 1.6;
        marker.moveTo(x, area.top() + 28);
        marker.lineTo(x - 6, area.top() + 18);
        marker.lineTo(x + 6, area.top() + 18);
        marker.closeSubpath();
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(240, 90, 90));
        p.drawPath(marker);
        p.setFont(art::Latin(10));
        p.setPen(kLabel);
        p.drawText(QRectF(area.left(), area.top() + 50, area.width(), 20), Qt::AlignCenter, QStringLiteral("BMI 21.4"));
    } else {
        // the period box opened
        const char *const periods[] = {"一日分析", "週間分析", "月間分析", "年間分析"};
        // Hangs from the period box and covers part of the area panel, so it has to come after
        // both. Four rows of 13.5 make 54, and 1 pixel above and below gives the height of 56.
        const QRectF list(period.left(), period.bottom(), period.width() + 10, 56);
        p.setPen(QPen(QColor(140, 140, 150), 1));
        p.setBrush(Qt::white);
        p.drawRect(list);
        p.setFont(art::Gothic(10));
        for (int i = 0; i < 4; ++i) {
            const QRectF row(list.left() + 1, list.top() + 1 + i * 13.5, list.width() - 2, 13.5);
            // Row 2 is the entry that the closed period box shows, so the two have to agree.
            if (i == 2)
                p.fillRect(row, QColor(60, 110, 210));
            p.setPen(i == 2 ? Qt::white : kLabel);
            p.drawText(row.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(periods[i]));
        }
    }
    // a hand pointing at the box in use
    const QRectF lit = index <= 3 ? kind : period;
    // The tip rests 4 pixels below its target. For index 4 that is the open list, which ends 56
    // below the box, hence 60.
    const QPointF tip(lit.center().x(), lit.bottom() + (index == 4 ? 60 : 4));
    p.setPen(QPen(QColor(230, 80, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tip + QPointF(10, 18), tip);
    p.drawLine(tip, tip + QPointF(1, 8));
    p.drawLine(tip, tip + QPointF(8, 3));
    return c.finish();
}

QImage AboutPicture(QSize size)
{
    art::Sketch c(size);
    QPainter &p = c.painter;
    const double w = size.width(), h = size.height();
    p.setPen(QPen(QColor(150, 200, 140), 2));
    QRadialGradient back(QPointF(w / 2, h / 2), w / 2);
    back.setColorAt(0, QColor(255, 255, 240));
    back.setColorAt(1, QColor(220, 244, 214));
    p.setBrush(back);
    p.drawEllipse(QRectF(2, 2, w - 4, h - 4));
    Pose pose;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Open;
    p.save();
    // The ring's 2-pixel pen is centred on an ellipse inset by 2, so it reaches inwards to 3,
    // where this clip begins: the figures can't paint over the ring. The surrounding save and
    // restore confine the clip to them.
    p.setClipPath([&] {
        QPainterPath clip;
        clip.addEllipse(QRectF(3, 3, w - 6, h - 6));
        return clip;
    }());
    // three friends behind, the round one in front
    pose.armRight = 140;
    DrawCharacter(p, Stand(w * 0.24, h * 0.64, h * 0.36), Species::Inu, pose);
    pose.armRight = 20;
    pose.armLeft = 140;
    DrawCharacter(p, Stand(w * 0.76, h * 0.64, h * 0.36), Species::Kuma, pose);
    // One pose is altered between the calls, so a figure inherits the angles left before it: Usagi
    // gets its left arm here and keeps the 20 on the right from Kuma. Reordering the figures
    // changes their poses.
    pose.armLeft = 20;
    DrawCharacter(p, Stand(w * 0.5, h * 0.56, h * 0.4), Species::Usagi, pose);
    pose.armLeft = 140;
    pose.armRight = 140;
    art::GroundShadow(p, QPointF(w * 0.5, h * 0.9), w * 0.18, h * 0.03);
    DrawCharacter(p, Stand(w * 0.5, h * 0.92, h * 0.42), Species::Poco, pose);
    p.restore();
    return c.finish();
}

// The banner over the end-of-diet dialog: a ribbon between stars and confetti.
QImage GoalDietBanner(QSize size)
{
    art::Sketch c(size);
    QPainter &p = c.painter;
    const double w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(255, 246, 214));
    sky.setColorAt(1, QColor(255, 224, 196));
    art::Panel(p, QRectF(1, 1, w - 2, h - 2), QColor(255, 240, 210), QColor(236, 170, 120), 10);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    // Inset 1 pixel further than the panel, so that the panel's edge stays visible round the
    // gradient.
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 9, 9);
    art::Confetti(p, QRectF(6, 4, w - 12, h - 8), 28, 7);
    // the ribbon with its folded ends
    const QRectF band(w * 0.16, h * 0.2, w * 0.68, h * 0.6);
    const QColor ribbon(240, 110, 100), fold(190, 70, 70);
    // The sign of side mirrors one tail into the other. At h = 60 the band spans 12 to 48 and a
    // tail 18 to 54, reaching 27 pixels outwards with a notch 9 deep. The tails come before the
    // band, which then covers the seam and is outlined with the pen left set here.
    for (int side : {-1, 1}) {
        const double x = side < 0 ? band.left() : band.right();
        const double out = x + side * h * 0.45;
        QPolygonF tail;
        tail << QPointF(x, band.top() + h * 0.1) << QPointF(out, band.top() + h * 0.1)
             << QPointF(out - side * h * 0.15, band.center().y() + h * 0.1) << QPointF(out, band.bottom() + h * 0.1)
             << QPointF(x, band.bottom() + h * 0.1);
        p.setBrush(fold);
        p.setPen(QPen(art::kInk, 1.2));
        p.drawPolygon(tail);
    }
    p.setBrush(ribbon);
    p.drawRoundedRect(band, 4, 4);
    art::OutlinedText(p, band, Qt::AlignCenter, QStringLiteral("ダイエット期間終了"), art::Gothic(h * 0.36, true),
                      Qt::white, fold, 2.0);
    art::Star(p, QPointF(w * 0.07, h * 0.5), h * 0.2, QColor(255, 214, 90));
    art::Star(p, QPointF(w * 0.93, h * 0.5), h * 0.2, QColor(255, 214, 90));
    art::Sparkle(p, QPointF(w * 0.13, h * 0.18), 5, Qt::white);
    art::Sparkle(p, QPointF(w * 0.88, h * 0.82), 5, Qt::white);
    return c.finish();
}

QImage Splash(QSize size)
{
    art::Sketch c(size);
    QPainter &p = c.painter;
    const double w = size.width(), h = size.height();
    art::Landscape(p, QRectF(0, 0, w, h), 0.15, 0.66);
    // soft sun rays
    p.setPen(Qt::NoPen);
    QRadialGradient sun(QPointF(w * 0.5, h * 0.3), w * 0.5);
    sun.setColorAt(0, QColor(255, 255, 235, 220));
    sun.setColorAt(1, QColor(255, 255, 235, 0));
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * 0.5, h * 0.3), w * 0.5, w * 0.5);
    art::Sparkle(p, QPointF(w * 0.12, h * 0.12), 10, Qt::white);
    art::Sparkle(p, QPointF(w * 0.9, h * 0.2), 8, Qt::white);
    art::Sparkle(p, QPointF(w * 0.82, h * 0.08), 5, QColor(255, 240, 150));
    // title
    art::OutlinedText(p, QRectF(0, h * 0.07, w, 90), Qt::AlignCenter, QStringLiteral("ウェルログ"), art::Gothic(64, true),
                      QColor(255, 140, 80), Qt::white, 4.0);
    // Second pass of the title, 2 pixels lower. The first pass lays down the wide white rim and
    // this one the thin dark outline and final fill, so swapping them would bury the outline.
    art::OutlinedText(p, QRectF(0, h * 0.07 + 2, w, 90), Qt::AlignCenter, QStringLiteral("ウェルログ"),
                      art::Gothic(64, true), QColor(255, 150, 90), QColor(200, 90, 50), 1.2);
    art::OutlinedText(p, QRectF(0, h * 0.29, w, 30), Qt::AlignCenter, QStringLiteral("毎日つけるダイエット日記"),
                      art::Gothic(20, true), QColor(90, 140, 80), Qt::white, 2.0);
    // the four friends on the meadow
    const double fh = 150;
    Pose pose;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Open;
    // x and ground are fractions of the picture: at 450 x 450 Poco stands at x = 288, y = 423. The
    // rows run from back to front, ground 0.8 before 0.93 and 0.94, so that nearer figures cover
    // farther ones.
    const struct {
        Species s;
        double x, ground, arm;
    } cast[] = {{Species::Inu, 0.16, 0.8, 150}, {Species::Kuma, 0.84, 0.8, 150}, {Species::Usagi, 0.33, 0.93, 40},
                {Species::Poco, 0.64, 0.94, 150}};
    for (const auto &member : cast) {
        Pose one = pose;
        if (member.s == Species::Poco || member.s == Species::Inu) {
            one.armLeft = member.arm;
            one.armRight = member.arm;
        } else {
            one.armRight = member.arm;
            one.armLeft = 20;
        }
        // Has to follow the branch above, which would otherwise put the table's angle back on the
        // right arm.
        if (member.s == Species::Usagi)
            one.held = Held::Carrot, one.armRight = -30;
        art::GroundShadow(p, QPointF(member.x * w, member.ground * h - 2), 40, 7);
        DrawCharacter(p, Stand(member.x * w, member.ground * h, fh), member.s, one);
    }
    p.setFont(art::Latin(12, true));
    p.setPen(QColor(60, 110, 60));
    p.drawText(QRectF(0, h - 22, w - 12, 18), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("2007  Ver 2.03"));
    return c.finish();
}

} // namespace

// Limits the page to 1 to 3 before AdvicePage uses page - 1 as an index; other values give a null
// image. The species changes only the figure, while texts and colours depend on the page.
QImage RenderAdvicePage(Species species, int page, QSize size)
{
    if (page < 1 || page > 3)
        return {};
    return AdvicePage(species, page, size);
}

// Tries the button table first, then exact names, then numbered prefixes. Exact, case-sensitive
// comparison keeps IDB_MENU apart from IDB_MENUM. A name that matches nothing gives a null image.
QImage RenderSharedPicture(const QString &name, QSize size)
{
    for (const ButtonArt &button : kButtons)
        if (name == QLatin1String(button.name))
            return ButtonPicture(button, size);
    if (name == QLatin1String("IDB_OPNING"))
        return Splash(size);
    if (name == QLatin1String("IDB_MENU"))
        return IconPicture(Icon::Meal, size);
    if (name == QLatin1String("IDB_MENUM"))
        return MaskOf(IconPicture(Icon::Meal, size));
    if (name == QLatin1String("IDB_SPORTS"))
        return IconPicture(Icon::Exercise, size);
    if (name == QLatin1String("IDB_SPORTSM"))
        return MaskOf(IconPicture(Icon::Exercise, size));
    if (name == QLatin1String("IDB_CLOSE"))
        return ClosePicture(size);
    if (name == QLatin1String("IDR_MAINFRAME"))
        return ToolbarStrip(size);
    if (name == QLatin1String("IDB_ABOUT"))
        return AboutPicture(size);
    if (name == QLatin1String("IDB_GOAL_DIET"))
        return GoalDietBanner(size);
    if (name == QLatin1String("IDB_POINT1"))
        return SearchTips(size);
    // The prefix is 15 characters long, so IDB_DIET_ADVICE3 leaves "3". A tail that is no number
    // converts to 0, which RenderAdvicePage answers with a null image.
    if (name.startsWith(QLatin1String("IDB_DIET_ADVICE")))
        return RenderAdvicePage(Species::Poco, name.mid(15).toInt(), size);
    if (name.startsWith(QLatin1String("IDB_GUIDE")))
        return GuidePicture(name.mid(9).toInt(), size);
    // Names count from 1 and themes from 0: IDB_COLOR20 gives 20 - 1 = 19, the last theme.
    // ColourPreview adds the 1 back for its caption.
    if (name.startsWith(QLatin1String("IDB_COLOR")))
        return ColourPreview(name.mid(9).toInt() - 1, size);
    return {};
}
