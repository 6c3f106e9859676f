/*
 * Decides when the diary offers a seasonal event, an advice page or a closing program, and starts
 * the event programs. OfferSeasonalEvent runs the whole seasonal path: it checks EventsAllowed,
 * names the month's event, compares the user's mark, asks, writes the mark and starts the program.
 * DietAdviceDue and EndEventName just work out an answer from their arguments and do not ask
 * EventsAllowed, so that is left to their caller.
 */
#include "wellog/coaching/diet_events.h"

#include <QFileInfo>
#include <QProcess>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/owner.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/resources/program_switches.h"
#include "wellog/users/date_steps.h"
#include "wellog/users/diary_set.h"
#include "wellog/users/seasonal_marks.h"

namespace {

// The static is made on first use and handed out by reference, so SetEventProgramStarter can
// replace it in place. While it is empty, StartEventProgram falls back to StartDetached.
EventProgramStarter &Starter()
{
    static EventProgramStarter starter;
    return starter;
}

bool StartDetached(const QString &program, const QStringList &arguments)
{
    // The event folder is the program's working folder; its scenes are beside it.
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}

} // namespace

void SetEventProgramStarter(EventProgramStarter starter)
{
    Starter() = std::move(starter);
}

QString EventProgramPath(const QString &name)
{
#if defined(Q_OS_WIN)
    const QString file = name + QStringLiteral(".exe");
#else
    const QString file = name;
#endif
    return SystemPath(("event/" + file).toStdString());
}

bool StartEventProgram(const QString &name)
{
    const QString path = EventProgramPath(name);
    const QFileInfo info(path);
    // The check comes before the starter is chosen, so a missing program gives false with an
    // installed starter too.
    if (!info.isFile() || !info.isExecutable())
        return false;
    QStringList arguments;
    if (!ProgramSwitches().Sounds())
        arguments << QStringLiteral("--silent");
    return Starter() ? Starter()(path, arguments) : StartDetached(path, arguments);
}

// The month number doubles as the program's name: a day in March gives "3", one in June gives
// nothing, and 23 December gives nothing while the 24th gives "12".
QString SeasonalEventName(const QDate &today)
{
    switch (today.month()) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 10:
        return QString::number(today.month());
    case 12:
        return today.day() >= 24 ? QStringLiteral("12") : QString();
    default:
        return {};
    }
}

bool EventsAllowed()
{
    const DiarySet &set = Diary();
    return set.IsOpen() && set.DayCount() > 0 && ProgramSwitches().Events();
}

int OfferSeasonalEvent(Owner *owner)
{
    if (!EventsAllowed())
        return 0;
    const QDate today = Today();
    const QString name = SeasonalEventName(today);
    if (name.isEmpty())
        return 0;
    const int month = today.month();
    // The year is part of the mark, as in "202403", so last year's mark for March does not hold
    // back this year's offer.
    const std::string yearMonth = QStringLiteral("%1%2")
                                      .arg(today.year(), 4, 10, QLatin1Char('0'))
                                      .arg(month, 2, 10, QLatin1Char('0'))
                                      .toStdString();
    const int user = Diary().Header().user_number;
    if (ReadSeasonalMarks(user)[std::size_t(month - 1)] == yearMonth)
        return 0;
    const std::string question = QStringLiteral("%1月のイベントがあります。表示しますか？\n\n※イベントはすぐに終了できます。")
                                     .arg(month)
                                     .toStdString();
    // A refusal leaves before the mark is written, so the offer can come again in the same month.
    if (!AskOwner(owner, question, "イベント"))
        return 0;
    // A mark that cannot be written is not told: the offer then simply comes again.
    WriteSeasonalMark(nullptr, user, month, yearMonth);
    StartEventProgram(name);
    return 1;
}

DietAdviceOffer DietAdviceDue(const DiaryHeader &header, const QDate &today)
{
    const int days = CountDays(Ymd{header.start_year, header.start_month, header.start_day},
                               Ymd{today.year(), today.month(), today.day()});
    static const char *const kQuestions[3] = {
        "ダイエットのスタートから30日がたちました。調子はいかがですか？\n焦らずマイペースで行きましょう！\n\n"
        "頑張っているあなたにダイエットアドバイスがあります。表示しますか？",
        "ダイエットのスタートから60日がたちました。そろそろ効果は現われていますか？\n毎日の食事と運動のバランスを大切に！\n\n"
        "頑張っているあなたにダイエットアドバイスがあります。表示しますか？",
        "ダイエットのスタートから90日がたちました。もうそろそろ目標体重を達成しているかも？\n"
        "90日間ダイエットを頑張ったあなたは素晴らしいです！\n\n"
        "頑張っているあなたにダイエットアドバイスがあります。表示しますか？",
    };
    DietAdviceOffer offer;
    const int stage = header.advice_stage;
    // Pages come in order, whatever the day count: with 65 days and stage 0 page 1 is offered, and
    // page 2 has to wait for stage 1. The comparison is strict, so a count of 30 gives nothing and
    // 31 gives page 1. The range test also keeps the index inside kQuestions.
    if (stage >= 0 && stage < 3 && days > 30 * (stage + 1)) {
        offer.page = stage + 1;
        offer.question = kQuestions[stage];
    }
    return offer;
}

QString EndEventName(const DiaryHeader &header, double latestWeight)
{
    // Zero needs its own test, because 0 % 10 is 0 as well.
    if (header.open_count == 0 || header.open_count % 10 != 0)
        return {};
    // An unchanged weight is no loss and falls through to "worst".
    if (header.initial_weight > latestWeight)
        return QStringLiteral("good_") + MascotResourceName(header.mascot);
    return QStringLiteral("worst");
}
