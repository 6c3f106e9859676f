#pragma once

#include <functional>
#include <string>

#include <QDate>
#include <QString>
#include <QStringList>

#include "wellog/users/diary_file.h"

class Owner;

// The occasional surprises of the diary: the seasonal event offered once a month in six
// months of the year, the diet advice pages offered after 30, 60 and 90 days of a diet,
// and the short program started every tenth time a diary was opened. All of them depend on
// the switch "季節・ダイエット進行状況のイベントを表示する" (the program's "SystemCheck3").
//
// The event programs live in the folder "event" of the system folder, one per name: "1",
// "3", "5", "7", "10", "12", "good_POCO" .. "good_USAGI" and "worst" (with ".exe" on
// Windows). They are started detached, without a shell, and never waited for; a missing
// one is skipped without a word.

// Starts a program with its arguments, detached; true when it started. Tests record.
using EventProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
// Installs the starter; an empty one restores the platform's.
void SetEventProgramStarter(EventProgramStarter starter);

// The path of the event program of a name in the system folder.
QString EventProgramPath(const QString &name);
// Starts the event program of a name: false when it is missing or did not start. The
// program is told to stay silent ("--silent") while the sound effects are off.
bool StartEventProgram(const QString &name);

// The name of the seasonal event of today's month ("1" .. "12"), empty when the month has
// none (in December only from the 24th).
QString SeasonalEventName(const QDate &today);

// Offered when a user's diary has been opened: when the month has an event that this user
// has not started this month, asks, and on yes notes the month in "se%d.dat" and starts
// the program. 1 when an event was started.
int OfferSeasonalEvent(Owner *owner);

// The advice offer due at the end of the program: page 1..3 with its question, or page 0.
struct DietAdviceOffer
{
    int page = 0;
    std::string question;  // UTF-8, caption "メッセージ"
};
DietAdviceOffer DietAdviceDue(const DiaryHeader &header, const QDate &today);

// The program started at the end when the diary was opened a tenth time: "good_" with the
// character's name when the latest weight is below the initial one, else "worst"; empty
// on the other openings.
QString EndEventName(const DiaryHeader &header, double latestWeight);

// Whether the offers of this file may happen now: a user open with at least one day, and
// the events switched on.
bool EventsAllowed();
