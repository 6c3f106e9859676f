// Takes the pictures of the user guide from the real program: the main window and the
// dialogs as a user sees them, with the sample user's diary, on Qt's offscreen platform.
//
//   wellog_helpshots --staging DIR --out DIR
//
// DIR of --staging is the built data set (the setup's source folder); the pictures are
// written as PNG files into --out. Nothing outside a temporary folder is changed.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include "controls/dialogs.h"
#include "controls/message_owner.h"
#include "controls/picture_store.h"
#include "platform/owner.h"
#include "platform/settings.h"
#include "wellog/diary/day_list_widget.h"
#include "wellog/diary/diary_window.h"
#include "wellog/recording/day_record_dialog.h"
#include "wellog/resources/commands.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/resources/program_switches.h"
#include "wellog/shell/main_frame.h"
#include "wellog/shell/wellog_view.h"

namespace {

// Messages are not shown: each is printed, and every question is answered in the
// cautious way (No, Cancel), so that nothing is changed by a picture.
class QuietOwner : public Owner
{
public:
    MsgResult ShowMessage(const Message &message) override
    {
        std::fprintf(stderr, "helpshots: message \"%s\" (%s)\n", message.text.c_str(), message.caption.c_str());
        switch (message.buttons) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::OkCancel:
            return MsgResult::Cancel;
        default:
            return MsgResult::No;
        }
    }
};

QString g_out;
int g_failures = 0;
std::vector<QString> g_taken;

bool Save(QWidget &widget, const QString &file)
{
    QApplication::processEvents();
    if (auto *dialog = qobject_cast<QDialog *>(&widget))
        dialog->adjustSize();
    QApplication::processEvents();
    const QString path = QDir(g_out).filePath(file);
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "helpshots: cannot write %s\n", qPrintable(path));
        ++g_failures;
        return false;
    }
    g_taken.push_back(file);
    return true;
}

void Press(QDialog &dialog, const char *name)
{
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>(QString::fromLatin1(name))) {
        if (button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    std::fprintf(stderr, "helpshots: no button %s in %s\n", name, qPrintable(dialog.objectName()));
    ++g_failures;
}

void SelectFirstRow(QDialog &dialog, const char *listName)
{
    auto *list = dialog.findChild<QAbstractItemView *>(QString::fromLatin1(listName));
    if (list && list->model() && list->model()->rowCount() > 0)
        list->setCurrentIndex(list->model()->index(0, 0));
}

// What to do with a dialog when it opens: the picture's file, then (optionally) more
// clicks inside it before it is closed with "cancel".
struct Take
{
    QString file;
    std::function<void(QDialog &)> then;
};

// Runs a command of the main frame; the dialogs of the given names are photographed and
// closed. Dialogs of other names that open on the way are closed at once.
void Run(CMainFrame &frame, int command, const std::map<QString, Take> &takes)
{
    std::map<QString, bool> done;
    for (const auto &[name, take] : takes) {
        SetDialogHandler(name, [&done, name = name, take = take](QDialog &dialog) {
            if (!done[name]) {
                done[name] = true;
                Save(dialog, take.file);
                if (take.then)
                    take.then(dialog);
            }
            return 0;
        });
    }
    frame.RunCommand(command);
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
    for (const auto &[name, take] : takes) {
        if (!done[name]) {
            std::fprintf(stderr, "helpshots: %s did not open for %s\n", qPrintable(name), qPrintable(take.file));
            ++g_failures;
        }
        SetDialogHandler(name, {});
    }
}

bool CopyFiles(const QString &from, const QString &to)
{
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files)) {
        QFile::remove(QDir(to).filePath(name));
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    QString staging;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--staging"))
            staging = QString::fromLocal8Bit(argv[i + 1]);
        else if (arg == QLatin1String("--out"))
            g_out = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (staging.isEmpty() || g_out.isEmpty()) {
        std::fprintf(stderr, "usage: wellog_helpshots --staging DIR --out DIR\n");
        return 2;
    }

    // A system folder of its own, with the data set and the sample user, and settings files
    // of its own; the platform is offscreen and the day fixed, so the pictures repeat.
    QTemporaryDir temp;
    const QString system = temp.filePath(QStringLiteral("system"));
    if (!temp.isValid() || !QDir().mkpath(system) || !CopyFiles(staging, system)
        || !CopyFiles(QDir(staging).filePath(QStringLiteral("user")), system)) {
        std::fprintf(stderr, "helpshots: cannot set up a system folder from %s\n", qPrintable(staging));
        return 1;
    }
    qputenv("WELLOG_MACHINE_SETTINGS", temp.filePath(QStringLiteral("machine.ini")).toLocal8Bit());
    qputenv("WELLOG_USER_SETTINGS", temp.filePath(QStringLiteral("user.ini")).toLocal8Bit());
    qputenv("WELLOG_TODAY", "20261130");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(g_out);

    QApplication app(argc, argv);
    InitControls();
    RegisterProgramPictures();
    SetRegistryValue("SystemDir", (system + QLatin1Char('/')).toStdString(), 0);
    SetRegistryValue("DefaultSystemDir", (system + QLatin1Char('/')).toStdString(), 0);
    SetRegistryValue("SystemCheck1", "0", 0);
    SetRegistryValue("SystemCheck3", "0", 0);
    SetRegistryValue("SystemCheck4", "0", 0);
    SetRegistryValue("SystemCheck5", "1", 0);
    SetRegistryValue("GUIDE", "1", 1);
    SetRegistryValue("POCOPOCO", "0", 1);
    SetRegistryValue("UserName", "ぽこぽこ", 1);

    // A dialog that waits for a person would stop the build: give up after a while.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fprintf(stderr, "helpshots: a dialog did not close; giving up\n");
        std::_Exit(1);
    });
    watchdog.start(120000);

    QuietOwner owner;
    CMainFrame frame(nullptr, &owner);
    frame.resize(1000, 700);
    frame.show();
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
    DiaryWindow *diary = frame.View()->Diary();
    if (diary->DayCount() == 0) {
        std::fprintf(stderr, "helpshots: the sample user did not open\n");
        return 1;
    }
    diary->FinishTitleScroll();
    diary->DayList()->SelectLine(diary->DayCount() - 1);
    QApplication::processEvents();
    Save(frame, QStringLiteral("main.png"));
    // The program's own emblem for the guide's title page.
    if (!QPixmap::fromImage(Picture(QStringLiteral("IDB_ABOUT"))).save(QDir(g_out).filePath(QStringLiteral("wellog.png"))))
        ++g_failures;

    Run(frame, cmd::NewUser, {{QStringLiteral("IDD_USER_REGISTRY"), {QStringLiteral("new_profile.png"), {}}}});
    Run(frame, cmd::OpenUser, {{QStringLiteral("IDD_SEARCHDIALOG"), {QStringLiteral("open_user.png"), {}}}});
    // The sample user is open again after the wizard was left.
    diary->DayList()->SelectLine(diary->DayCount() - 1);
    Run(frame, cmd::DeleteUsers, {{QStringLiteral("IDD_DELETEDIALOG"), {QStringLiteral("delete_users.png"), {}}}});
    Run(frame, cmd::AmendUser, {{QStringLiteral("IDD_USER_AMEND"), {QStringLiteral("amend_profile.png"), {}}}});
    Run(frame, cmd::InputItems, {{QStringLiteral("IDD_SET_ITEM2"), {QStringLiteral("input_items.png"), {}}}});
    Run(frame, cmd::Goals,
        {{QStringLiteral("IDD_CORRECTION_TARGET"), {QStringLiteral("goals_1.png"), [](QDialog &d) { Press(d, "next"); }}},
         {QStringLiteral("IDD_CORRECTION_TARGET2"), {QStringLiteral("goals_2.png"), {}}}});

    // A day with meals and exercise: the sample user's second to last.
    diary->DayList()->SelectLine(diary->DayCount() - 2);
    Run(frame, cmd::Amend,
        {{QStringLiteral("IDD_EDIT"), {QStringLiteral("day_record_meals.png"),
                                       [](QDialog &d) {
                                           SelectFirstRow(d, "items");
                                           Press(d, "IDB_EDIT_AMEND");
                                           Press(d, "IDB_EDIT_INPUT");
                                           Press(d, "IDB_EDIT_COPY");
                                           if (auto *day = dynamic_cast<DayRecordDialog *>(&d)) {
                                               day->SwitchTab(1);
                                               Save(d, QStringLiteral("day_record_exercises.png"));
                                               SelectFirstRow(d, "items");
                                               Press(d, "IDB_EDIT_AMEND");
                                               Press(d, "IDB_EDIT_INPUT");
                                           }
                                       }}},
         {QStringLiteral("IDD_INPUT_C"), {QStringLiteral("meal_entry.png"), {}}},
         {QStringLiteral("IDD_RYOURI_SEARCH"), {QStringLiteral("food_search.png"), {}}},
         {QStringLiteral("IDD_COPY_EDIT"), {QStringLiteral("record_copy.png"), {}}},
         {QStringLiteral("IDD_INPUT_S"), {QStringLiteral("exercise_entry.png"), {}}},
         {QStringLiteral("IDD_SPORTS_SEARCH"), {QStringLiteral("exercise_search.png"), {}}}});

    diary->DayList()->SelectLine(diary->DayCount() - 1);
    Run(frame, cmd::EvaluateDay, {{QStringLiteral("IDD_HANTEI"), {QStringLiteral("evaluation.png"), {}}}});
    Run(frame, cmd::MakeDishes,
        {{QStringLiteral("IDD_RYOURI_MENTE"), {QStringLiteral("food_maintenance.png"), [](QDialog &d) { Press(d, "delete"); }}},
         {QStringLiteral("IDD_RYOURI_DELETE"), {QStringLiteral("food_delete.png"), {}}}});
    Run(frame, cmd::MakeExercises,
        {{QStringLiteral("IDD_SPORTS_MENTE"), {QStringLiteral("exercise_maintenance.png"), [](QDialog &d) { Press(d, "delete"); }}},
         {QStringLiteral("IDD_SPORTS_DELETE"), {QStringLiteral("exercise_delete.png"), {}}}});
    Run(frame, cmd::BlogCopy, {{QStringLiteral("IDD_COPY_BROG"), {QStringLiteral("blog_copy.png"), {}}}});
    Run(frame, cmd::BlogSave, {{QStringLiteral("IDD_WRITE_PICTURE"), {QStringLiteral("blog_save.png"), {}}}});
    Run(frame, cmd::Print, {{QStringLiteral("IDD_PRINT"), {QStringLiteral("print.png"), {}}}});
    // The system settings as a new installation has them.
    ProgramSwitches() = StartupSwitches();
    Run(frame, cmd::SystemSettings, {{QStringLiteral("IDD_SET_SYSTEM"), {QStringLiteral("system.png"), {}}}});
    Run(frame, cmd::Backup, {{QStringLiteral("IDD_DATA_BACKUP"), {QStringLiteral("backup.png"), {}}}});
    Run(frame, cmd::Restore, {{QStringLiteral("IDD_DATA_RESTORE"), {QStringLiteral("restore.png"), {}}}});

    frame.CloseWithoutAsking();
    std::printf("helpshots: %zu pictures in %s\n", g_taken.size(), qPrintable(g_out));
    return g_failures == 0 ? 0 : 1;
}
