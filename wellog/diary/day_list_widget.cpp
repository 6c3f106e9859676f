/*
 * Shows a diary as a list with one line per day and a blank line at the end, and paints the frame
 * and header that the surrounding window draws around it. The list items hold just a placeholder
 * text: at paint time the delegate asks LineData for the day of its row and passes it to
 * PaintDayLine. SetSource therefore has to supply the diary and the colours, and Rebuild has to
 * follow when the number of days changes. Lines and header share the boundaries of
 * ComputeDayListColumns. Shortcuts, double clicks and the context menu leave as signals, while a
 * day is deleted here.
 */
#include "wellog/diary/day_list_widget.h"

#include <cstdlib>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "wellog/coaching/evaluation.h"
#include "wellog/resources/commands.h"
#include "wellog/resources/palette.h"
#include "wellog/users/date_steps.h"
#include "wellog/users/user_diary.h"

namespace {

const QString kFace = QStringLiteral("ＭＳ ゴシック");

QColor Entry(const QList<QColor> &colors, int index)
{
    // The colour list is empty until SetSource has been called, so an index outside it gives black
    // instead of reading past the end.
    return index >= 0 && index < colors.size() ? colors.at(index) : QColor(Qt::black);
}

QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

// The blank background shared by lines and the free area below them: stripes and separators.
void PaintLineBackground(QPainter &painter, const QRect &rect, bool selected, const QColor &background,
                         const DayListColumns &columns, const QList<QColor> &colors)
{
    painter.fillRect(rect, background);
    if (!selected) {
        painter.setPen(Entry(colors, kStripe));
        for (int i = 0; i < rect.height() / 2; ++i) {
            const int y = rect.top() + 1 + 2 * i;
            painter.drawLine(rect.left(), y, rect.right(), y);
        }
    }
    painter.setPen(ButtonFace());
    // Boundaries 1 to 5 get a separator 6 pixels to their left, which is where the number cells of
    // PaintDayLine end. The outer edges b0 and b6 have none.
    for (int i = 1; i <= 5; ++i) {
        const int x = rect.left() + columns.b[i] - 6;
        painter.drawLine(x, rect.top(), x, rect.bottom());
    }
}

// The upper segment of an ellipse above a horizontal cut.
QPainterPath Lobe(const QRect &box, int cutY)
{
    QPainterPath ellipse;
    ellipse.addEllipse(box);
    QPainterPath above;
    // The rectangle starts one pixel outside the box and ends exactly at cutY, so the intersection
    // loses nothing at the sides and is cut level at the bottom.
    above.addRect(QRectF(box.left() - 1, box.top() - 1, box.width() + 2, cutY - box.top() + 1));
    return ellipse.intersected(above);
}

void PaintHeart(QPainter &painter, int x0, int y, int bottom, int w, const QColor &color)
{
    const int p = w / 6;
    // Two round lobes cut at their middle and a point below them; the heart keeps its
    // proportions in lines of any height, centred in the line.
    const int lobe = w / 2 + 1;
    // The height is what the shape needs, unless the line is too low for it. With w = 18 the lobe
    // is 10, the wanted height 5 + 9 + 2 = 16, and in a line with bottom - y = 22 the heart starts
    // 3 pixels down.
    const int height = std::min(bottom - y - 2, lobe / 2 + w / 2 + 2);
    const int top = y + (bottom - y - height) / 2;
    const int cut = top + lobe / 2;
    const int point = top + height;
    const auto heart = [&](int d, const QColor &c) {
        // d = 0 the shadow, d = 1 the heart one pixel up and left of it
        QPainterPath path = Lobe(QRect(x0 + p - d, top - d + 1, lobe, lobe), cut + 1 - d);
        // The parts are united rather than just added: the two lobes overlap, and under the
        // default odd-even fill an overlap of separate subpaths would stay unpainted.
        path |= Lobe(QRect(x0 + p + w / 2 - 5 - d, top - d + 1, lobe, lobe), cut + 1 - d);
        QPolygon triangle;
        // The lower part has four corners: the last two lie one pixel apart, which gives the heart
        // a slightly blunt tip.
        triangle << QPoint(x0 + p - d, cut - d) << QPoint(x0 + p + w / 2 - 5 + lobe - d, cut - d)
                 << QPoint(x0 + p + (w / 2 - 5 + lobe) / 2 + 1 - d, point - d)
                 << QPoint(x0 + p + (w / 2 - 5 + lobe) / 2 - d, point - d);
        QPainterPath tri;
        tri.addPolygon(triangle);
        tri.closeSubpath();
        path |= tri;
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawPath(path);
    };
    // Smoothing, pen and brush are confined to the heart; text and separators around it are drawn
    // without smoothing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    heart(0, QApplication::palette().color(QPalette::Dark));
    heart(1, color);
    painter.restore();
}

// Connects the view to PaintDayLine. It is a child of the list, which therefore owns it and
// outlives its back pointer.
class DayLineDelegate : public QAbstractItemDelegate
{
public:
    explicit DayLineDelegate(DayListWidget *list) : QAbstractItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The line is put together anew on each paint, so a changed day shows after a plain
        // repaint; the text of the item is not used.
        DayLineData line = m_list->LineData(index.row());
        line.selected = option.state & QStyle::State_Selected;
        PaintDayLine(*painter, option.rect, line, m_list->Columns(), m_colors());
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {m_list->Columns().BaseWidth(), m_list->LineHeight()};
    }
    // A function instead of a copy of the colours, because the delegate is created before
    // SetSource supplies them.
    std::function<QList<QColor>()> m_colors;

private:
    DayListWidget *m_list;
};

}  // namespace

DayListColumns ComputeDayListColumns(int ascent)
{
    static const int widths[6] = {12, 6, 6, 7, 7, 4};
    // Half the ascent is rounded down, so ascents 16 and 17 both give k = 8 and the boundaries 2,
    // 101, 152, 203, 262, 321, 356. The first step is 3 + 12 * 8 = 99.
    const int k = ascent / 2;
    DayListColumns columns;
    columns.b[0] = 2;
    for (int i = 0; i < 6; ++i)
        columns.b[i + 1] = columns.b[i] + 3 + widths[i] * k;
    return columns;
}

std::string DiaryDateKey(const QDate &date)
{
    return DateKeyOf(Ymd{date.year(), date.month(), date.day()});
}

QDate DiaryKeyDate(std::string_view key)
{
    Ymd date;
    // A key that cannot be parsed gives a null QDate, which callers detect with isValid.
    return ParseDateKey(key, date) ? QDate(date.year, date.month, date.day) : QDate();
}

int DayListLineHeight(int ascent)
{
    // An ascent of 16 gives 23 pixels. The floor of 18 leaves room for the text of the lines,
    // which is 12 pixels high whatever the ascent.
    return std::max(ascent + 7, 18);
}

int DayWeekday(const DayRecord &day)
{
    Ymd date;
    // 0 is outside 1..7, so callers can test it as false: the date then gets the normal colour and
    // its weekday stays blank.
    return ParseDateKey(day.DateKey(), date) ? WeekdayOf(date) : 0;
}

QString DayLineDateText(const DayRecord &day)
{
    const std::string_view key = day.DateKey();
    const int weekday = DayWeekday(day);
    // The key is cut at fixed positions without a length check, so it must have at least eight
    // characters: 20261215 becomes 2026.12.15 and the weekday in parentheses. A key that is no
    // date leaves the parentheses empty.
    return QStringLiteral("%1.%2.%3(%4)")
        .arg(QString::fromLatin1(key.data(), 4), QString::fromLatin1(key.data() + 4, 2),
             QString::fromLatin1(key.data() + 6, 2),
             weekday ? QString::fromUtf8(WeekdayName(weekday)) : QString());
}

void PaintDayLine(QPainter &painter, const QRect &rect, const DayLineData &line, const DayListColumns &columns,
                  const QList<QColor> &colors)
{
    painter.save();
    const QColor background = line.selected ? Entry(colors, kSelection) : QColor(Qt::white);
    PaintLineBackground(painter, rect, line.selected, background, columns, colors);
    // The blank line after the last day has a background but no text; the early exit has to undo
    // the save as well.
    if (!line.day) {
        painter.restore();
        return;
    }
    const DayRecord &day = *line.day;
    // Plain pixels in the palette's own colours, as the list always drew.
    QFont font(kFace);
    // The size does not follow the window's font, although the columns do; that is why the date
    // may have to be narrowed below.
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    const int x = rect.left();
    const auto cell = [&](int left, int right) { return QRect(x + left, rect.top(), right - left, rect.height()); };
    const auto number = [&](const QString &text, int left, int right) {
        painter.drawText(cell(left, right), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    const int weekday = DayWeekday(day);
    painter.setPen(Entry(colors, weekday == 1 ? kSunday : weekday == 7 ? kSaturday : kNormalText));
    // The date keeps its height and is narrowed to its column where the window's font is small.
    const QString date = DayLineDateText(day);
    // The room is the column less 6 pixels on either side. At ascent 14 it is 89 - 2 - 12 = 75, so
    // a date needing 84 pixels is stretched to 75 * 100 / 84 = 89 percent. The stretch stops at 50
    // percent, below which the text would be unreadable.
    const int room = columns.b[1] - columns.b[0] - 12;
    const int needed = QFontMetrics(font).horizontalAdvance(date);
    if (needed > room && room > 0) {
        QFont narrow = font;
        narrow.setStretch(std::max(50, room * 100 / needed));
        painter.setFont(narrow);
    }
    painter.drawText(cell(columns.b[0] + 6, columns.b[1] - 6), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     date);
    // The numbers go back to the full width, since the narrowed font was meant for the date alone.
    painter.setFont(font);
    painter.setPen(Entry(colors, kNormalText));
    // A cell ends 6 pixels before the next boundary, so the last digit stops just left of the
    // separator. The weight is printed in each record line, whereas the values after it stay blank
    // when they are not recorded.
    number(QString::asprintf("%5.1f", day.weight), columns.b[1] - 2, columns.b[2] - 6);
    if (day.body_fat > 0)
        number(QString::asprintf("%4.1f", day.body_fat), columns.b[2] - 4, columns.b[3] - 6);
    if (day.intake_kcal > 0)
        number(QString::asprintf("%5d", int(day.intake_kcal)), columns.b[3] - 5, columns.b[4] - 6);
    if (line.exercise != 0)
        number(QString::asprintf("%5lld", static_cast<long long>(line.exercise)), columns.b[4] - 7, columns.b[5] - 6);
    // Level 99 means no evaluation and draws no heart. Levels 0 to 4 select five consecutive
    // palette entries starting at kLevel0.
    if (line.level >= 0 && line.level <= 4) {
        const int w = QFontMetrics(font).horizontalAdvance(QStringLiteral("000"));
        PaintHeart(painter, x + columns.b[5], rect.top(), rect.bottom(), w, Entry(colors, kLevel0 + line.level));
    }
    painter.restore();
}

void PaintDayListHeader(QPainter &painter, const DayListHeaderData &h, const QList<QColor> &colors)
{
    const QColor face = ButtonFace();
    const int W = h.window.width(), H = h.window.height(), a = h.ascent, L = h.columns.BaseWidth();
    const int Lc = h.listBaseWidth;
    // The list starts at 2 * a + 7, so G lies two pixels below its end: the top of the strip that
    // divides the list from the graphs.
    const int G = 2 * a + h.list.height() + 9;
    painter.save();
    // Right and bottom are exclusive here, while the corner points of a QRect are inclusive, hence
    // the two subtractions.
    const auto fill = [&](int l, int t, int r, int b) { painter.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), face); };
    fill(0, 0, Lc, 2);
    fill(Lc, 34, W, 2 * a + 7);
    fill(2, 2 * a + 2, Lc, 2 * a + 5);
    fill(0, 2, 2, H);
    fill(Lc, 0, Lc + 2, G - 1);
    fill(W - 2, 0, W, H);
    fill(0, H - 2, W, H);
    painter.fillRect(QRect(0, G, W, 2), face);
    // The date bar takes the right 226 pixels of the window. The gap between it and the list is
    // filled when at least 259 - 226 = 33 pixels are left.
    if (W - Lc - 259 >= 0)
        fill(Lc, 0, W - 226, 37);

    // The sunken frame one pixel outside the list.
    const QRect r = h.list.adjusted(-1, -1, 0, 0);
    const QPalette &pal = QApplication::palette();
    // Dark and shadow lines at the top and left and light ones at the bottom and right make the
    // list look set into the window.
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(r.left() - 1, r.top() - 1, r.right() + 1, r.top() - 1);
    painter.drawLine(r.left() - 1, r.top() - 1, r.left() - 1, r.bottom() + 1);
    painter.setPen(pal.color(QPalette::Shadow));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(r.left(), r.bottom() + 1, r.right() + 1, r.bottom() + 1);
    painter.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom() + 1);

    // The header strip with the titles and units.
    painter.fillRect(QRect(QPoint(2, 2), QPoint(Lc - 1, 2 * a + 1)), Qt::white);
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(3, 2 * a + 2, Lc, 2 * a + 2);
    painter.drawLine(Lc, 3, Lc, 2 * a + 3);

    QFont font(kFace);
    // Unlike the lines, the header scales with the ascent, because its two rows are placed in
    // multiples of it; 8 pixels is the floor.
    font.setPixelSize(std::max(a, 8));
    painter.setFont(font);
    const QColor text = Entry(colors, kNormalText);
    // Titles of items the diary does not record are dimmed to the face colour, and without an open
    // user this holds for the whole header.
    const auto colourOf = [&](bool recorded) { return h.userOpen && recorded ? text : face; };
    static const char *const titles[6] = {"記録日付", "体重", "体脂肪", "摂取㌍", "運動㌍", "評価"};
    const bool recorded[6] = {true, true, h.bodyFat, h.meals, h.exercise, true};
    const auto &b = h.columns.b;
    for (int i = 0; i < 6; ++i) {
        painter.setPen(colourOf(recorded[i]));
        // The date has no unit and so is centred over both rows. At ascent 16 its box ends at 36,
        // the boxes of the other titles at 20.
        const int bottom = i == 0 ? 2 * a + 4 : a + 4;
        // Drawing the text twice, one pixel apart, thickens it like bold type without changing its
        // width in the column.
        for (int dx = 0; dx < 2; ++dx)
            painter.drawText(QRect(QPoint(b[i] + dx, 3), QPoint(b[i + 1] + dx - 1, bottom - 1)),
                             Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(titles[i]));
    }
    static const char *const units[4] = {"  kg", "  ％", "  kcal", "  kcal"};
    // Units exist for columns 1 to 4, weight to exercise, so the index is shifted by one against
    // titles and boundaries.
    for (int i = 0; i < 4; ++i) {
        painter.setPen(colourOf(recorded[i + 1]));
        for (int dx = 0; dx < 2; ++dx)
            painter.drawText(QRect(b[i + 1] + a / 4 + dx, a + 3, b[i + 2] - b[i + 1], a + 1),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromUtf8(units[i]));
    }
    painter.setPen(QPen(face, 1, Qt::DotLine));
    // The header is drawn in window coordinates and the list starts at x = 4, so b - 2 here meets
    // the b - 6 of the lines: with b1 = 101 both are at 99.
    for (int i = 1; i <= 5; ++i)
        painter.drawLine(b[i] - 2, 2, b[i] - 2, 2 * a + 2);
    Q_UNUSED(L);
    painter.restore();
}

DayListWidget::DayListWidget(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("1"));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // Days are changed in the edit dialog; the view must not open an editor of its own on the
    // placeholder text.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    auto *delegate = new DayLineDelegate(this);
    // Reads the list's pointer on each call, so a later SetSource takes effect without touching
    // the delegate.
    delegate->m_colors = [this] { return m_colors ? *m_colors : QList<QColor>(); };
    setItemDelegate(delegate);
    // The blank line exists before there is a diary, which keeps the row count at days plus one
    // from the start.
    addItem(QStringLiteral("*"));
}

void DayListWidget::SetSource(const DiarySet *set, const QList<QColor> *colors, const DayListColumns &columns,
                              int ascent, bool stepsAsExercise)
{
    // Set and colours are borrowed and have to outlive their use here. The number of lines is left
    // alone: Rebuild adjusts it.
    m_set = set;
    m_colors = colors;
    m_columns = columns;
    m_ascent = ascent;
    m_lineHeight = DayListLineHeight(ascent);
    m_steps = stepsAsExercise;
    viewport()->update();
}

void DayListWidget::Rebuild()
{
    const int wanted = (m_set ? m_set->DayCount() : 0) + 1;
    // The selection is read before rows go, because removing the current row would move it.
    const int selected = SelectedLine();
    // Keeps listeners of the list from seeing the states in between. The model's own signals still
    // pass, so the view stays in step.
    const QSignalBlocker blocker(this);
    // Rows are not tied to particular days, so it is enough to add or drop them at the end.
    // takeItem hands the item over, and it has to be deleted here.
    while (count() > wanted)
        delete takeItem(count() - 1);
    while (count() < wanted)
        addItem(QStringLiteral("*"));
    SelectLine(std::min(std::max(selected, 0), wanted - 1));
    viewport()->update();
}

int DayListWidget::SelectedLine() const
{
    return currentRow();
}

void DayListWidget::SelectLine(int line)
{
    // A line outside the list leaves the selection as it is, so callers rebuild the list before
    // they select a new line.
    if (line < 0 || line >= count())
        return;
    setCurrentRow(line, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(line));
}

bool DayListWidget::IsRecordLine(int line) const
{
    // The blank line has the number DayCount() and thus fails the test, as does the -1 of an empty
    // selection.
    return m_set && line >= 0 && line < m_set->DayCount();
}

DayLineData DayListWidget::LineData(int line) const
{
    DayLineData data;
    if (!IsRecordLine(line))
        return data;
    const DayRecord &day = m_set->Days()[std::size_t(line)];
    // Points into the diary's own vector, so the result must be used before days are added,
    // removed or the diary is replaced.
    data.day = &day;
    data.exercise = DayExerciseMeasure(day, m_steps);
    // The level uses the exercise computed just above, so steps count towards it exactly when they
    // count in the exercise column.
    data.level = EvaluateDayLevel(m_set->Header(), std::uint32_t(day.intake_kcal), std::uint32_t(data.exercise),
                                  day.sleep_min);
    return data;
}

bool DayListWidget::DeleteSelectedDay(Owner *owner, DiarySet &set)
{
    const int line = SelectedLine();
    if (!IsRecordLine(line))
        return false;
    const DayRecord &day = set.Days()[std::size_t(line)];
    // The key is a view into the day itself. It is used for the question only, before the deletion
    // takes the day away.
    const std::string_view key = day.DateKey();
    const int weekday = DayWeekday(day);
    const QString date = QStringLiteral("%1/%2/%3")
                             .arg(QString::fromLatin1(key.data(), 4), QString::fromLatin1(key.data() + 4, 2),
                                  QString::fromLatin1(key.data() + 6, 2));
    const QString question = QStringLiteral("「%1(%2)」の記録を削除します。\n\nよろしいですか？")
                                 .arg(date, weekday ? QString::fromUtf8(WeekdayName(weekday)) : QString());
    if (!AskOwner(owner, question.toStdString(), "削除の確認", MsgIcon::Information))
        return false;
    // The model removes the day and writes the diary at once, so a crash loses nothing.
    if (!::DeleteDay(owner, set, line))
        return false;
    // Rebuild counts the days of the set given to SetSource, so the caller has to pass that same
    // diary. The old line number then stands for the following day, or for the blank line if the
    // last day went.
    Rebuild();
    SelectLine(std::min(line, count() - 1));
    return true;
}

void DayListWidget::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // 0 means no command: the letters without Ctrl end up here as 0 and go on to the list widget
    // like other keys.
    int command = 0;
    switch (event->key()) {
    case Qt::Key_Delete: command = cmd::DeleteDay; break;
    case Qt::Key_F2: command = cmd::Amend; break;
    case Qt::Key_F3: command = cmd::Input; break;
    case Qt::Key_A: command = ctrl ? cmd::AmendUser : 0; break;
    case Qt::Key_D: command = ctrl ? cmd::DeleteUsers : 0; break;
    case Qt::Key_N: command = ctrl ? cmd::NewUser : 0; break;
    case Qt::Key_O: command = ctrl ? cmd::OpenUser : 0; break;
    case Qt::Key_P: command = ctrl ? cmd::Print : 0; break;
    default: break;
    }
    if (command) {
        // A recognised key is used up here, so the view does not also act on it.
        emit commandRequested(command);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DayListWidget::keyReleaseEvent(QKeyEvent *event)
{
    QListWidget::keyReleaseEvent(event);
    switch (event->key()) {
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
        // Holding a key down moves the selection with each repeat, but the costly follow-up of
        // analysis and graphs waits until the key is let go.
        if (!event->isAutoRepeat())
            emit selectionFollowUp();
        break;
    default:
        break;
    }
}

void DayListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first, so that the selection has settled when the listeners read it.
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit selectionFollowUp();
}

void DayListWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QListWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click below the last line leaves the selection alone and then acts on the line
    // selected before.
    if (index.isValid())
        SelectLine(index.row());
    // On a recorded day the double click amends it, on the blank line it enters a new one.
    emit commandRequested(IsRecordLine(SelectedLine()) ? cmd::Amend : cmd::Input);
}

void DayListWidget::contextMenuEvent(QContextMenuEvent *event)
{
    emit popupRequested(event->globalPos());
}

void DayListWidget::paintEvent(QPaintEvent *event)
{
    // The free area below the last line looks like unselected blank lines.
    {
        // The inner block ends this painter before the base class opens its own, as a widget takes
        // one active painter at a time.
        QPainter painter(viewport());
        const int lines = count();
        const QRect last = lines ? visualRect(model()->index(lines - 1, 0)) : QRect(0, -m_lineHeight, 0, m_lineHeight);
        const QList<QColor> colors = m_colors ? *m_colors : QList<QColor>();
        for (int y = last.bottom() + 1; y < viewport()->height(); y += m_lineHeight)
            PaintLineBackground(painter, QRect(0, y, viewport()->width(), m_lineHeight), false, Qt::white, m_columns,
                                colors);
    }
    QListWidget::paintEvent(event);
}
