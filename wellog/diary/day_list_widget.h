#pragma once

#include <array>

#include <string>
#include <string_view>

#include <QColor>
#include <QDate>
#include <QList>
#include <QListWidget>
#include <QString>

#include "platform/owner.h"
#include "wellog/users/diary_set.h"

class QPainter;

// The day list of the diary window: one line per recorded day in date order and a blank
// line after the last, under a two-row header of column titles and units.

// Column boundaries b0..b6 from the ascent of the window's font: b0 = 2, then each
// column's width in units of half the ascent plus 3 (date 12, weight 6, body fat 6,
// intake 7, exercise 7, evaluation 4). b6 is the list's base width.
struct DayListColumns
{
    std::array<int, 7> b{};
    int BaseWidth() const { return b[6]; }
};
DayListColumns ComputeDayListColumns(int ascent);
// Date keys for the windows (which cannot see the model's date helpers beside the
// calendar's): the key of a date and the date of a key (invalid when it is none).
std::string DiaryDateKey(const QDate &date);
QDate DiaryKeyDate(std::string_view key);

// The fixed height of a line.
int DayListLineHeight(int ascent);

// "YYYY.MM.DD(曜)" of a record line.
QString DayLineDateText(const DayRecord &day);
// The weekday (1 Sunday .. 7 Saturday) of a record, 0 when its key is no date.
int DayWeekday(const DayRecord &day);

// What one line shows; day is null for the blank line.
struct DayLineData
{
    const DayRecord *day = nullptr;
    bool selected = false;
    int level = 99;            // evaluation level 0..4, 99 for none
    std::int64_t exercise = 0; // exercise energy, steps included when they count
};
// Draws a line into rect (its top-left is the line's origin in the painter).
void PaintDayLine(QPainter &painter, const QRect &rect, const DayLineData &line, const DayListColumns &columns,
                  const QList<QColor> &colors);

// What the header shows.
struct DayListHeaderData
{
    QSize window;             // the diary window
    QRect list;               // the list's rectangle in the window
    int ascent = 13;
    DayListColumns columns;
    int listBaseWidth = 0;    // the current base width (scroll bar included)
    bool userOpen = false;
    bool bodyFat = false, meals = false, exercise = false;
};
// Draws the frame around the list and its header (in window coordinates).
void PaintDayListHeader(QPainter &painter, const DayListHeaderData &header, const QList<QColor> &colors);

class DayListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit DayListWidget(QWidget *parent = nullptr);

    // What the lines are drawn from; the set and the colours stay the diary window's.
    void SetSource(const DiarySet *set, const QList<QColor> *colors, const DayListColumns &columns, int ascent,
                   bool stepsAsExercise);
    const DayListColumns &Columns() const { return m_columns; }
    int LineHeight() const { return m_lineHeight; }

    // One line per day and the blank line; the selection is kept where it can be.
    void Rebuild();
    int SelectedLine() const;
    void SelectLine(int line);
    bool IsRecordLine(int line) const;
    DayLineData LineData(int line) const;

    // Asks and deletes the selected day: true when a record was removed.
    bool DeleteSelectedDay(Owner *owner, DiarySet &set);

signals:
    // A shortcut or gesture that the diary window carries out.
    void commandRequested(int command);
    // The selection may have moved: the calendar, the periods and the graphs follow.
    void selectionFollowUp();
    // The right button: the popup menu at a global position.
    void popupRequested(const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const DiarySet *m_set = nullptr;
    const QList<QColor> *m_colors = nullptr;
    DayListColumns m_columns;
    int m_ascent = 13;
    int m_lineHeight = 20;
    bool m_steps = false;
};
