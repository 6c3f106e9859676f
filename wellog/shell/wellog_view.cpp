/*
 * Builds the main view of the diary and routes its commands. The constructor depends on its order:
 * switches and splash, then the message owner, the dialog registrations, the child widgets, and
 * last the startup user, who needs the diary window and the owner. Start-up messages go through
 * m_owner, the caller's owner or else a message box over the splash. OnCommand carries out
 * dialogs, backup, help and web pages itself and queues what it does not know for the diary
 * window. It also sends that window the Restore command when the files under the open user have
 * been replaced.
 */
#include "wellog/shell/wellog_view.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "controls/calendar.h"
#include "controls/dialogs.h"
#include "controls/message_owner.h"
#include "controls/picture_controls.h"
#include "controls/printer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/backup/backup_dialogs_ui.h"
#include "wellog/backup/backup_progress_dialog.h"
#include "wellog/backup/restore_progress_dialog.h"
#include "wellog/catalogues/catalogue_dialog.h"
#include "wellog/catalogues/catalogue_lists.h"
#include "wellog/coaching/character_window.h"
#include "wellog/coaching/coaching_dialogs_ui.h"
#include "wellog/diary/csv_export_dialog.h"
#include "wellog/diary/day_list_widget.h"
#include "wellog/diary/diary_window.h"
#include "wellog/output/blog_copy_dialog.h"
#include "wellog/output/blog_images_dialog.h"
#include "wellog/output/print_dialog.h"
#include "wellog/recording/day_record_dialog.h"
#include "wellog/resources/commands.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/resources/program_switches.h"
#include "wellog/shell/about_dialog.h"
#include "wellog/shell/frame_rules.h"
#include "wellog/settings/system_dialog.h"
#include "wellog/shell/startup.h"
#include "wellog/users/diary_conversion.h"
#include "wellog/users/user_diary.h"
#include "wellog/users/user_wizard_dialog.h"
#include "wellog/resources/dialog_names.h"

CWellogView::CWellogView(QWidget *parent, Owner *owner) : QWidget(parent)
{
    setObjectName(QStringLiteral("CWellogView"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    // Loaded first because ChooseStartupUser, at the end of this constructor, asks the switches
    // whether to reopen the last user.
    ProgramSwitches() = LoadStartupSwitches();
    ::Diary().Reset();

    // The splash stays until the diary window has painted once; start-up messages sit over it.
    m_splash = new BmpDraw(QStringLiteral("IDB_OPNING"));
    m_splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // Closing the splash deletes it, and the QPointer then turns null by itself; hence the later
    // checks of m_splash.
    m_splash->setAttribute(Qt::WA_DeleteOnClose);
    const QRect desktop = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    // 225 is half of the splash's 450 pixels: on a 1920 x 1080 screen its corner lies at 735, 315.
    // The size 1024 x 768 stands in when there is no primary screen.
    m_splash->setGeometry(desktop.width() / 2 - 225, desktop.height() / 2 - 225, 450, 450);
    m_splash->show();
    // Painted at once, because a normal paint would wait for the event loop, which does not run
    // during the rest of this constructor.
    m_splash->repaint();
    m_defaultOwner = std::make_unique<MessageBoxOwner>(m_splash);
    m_owner = owner ? owner : m_defaultOwner.get();

    // The food search reads its category lists from files made from the catalogue. Without
    // a catalogue there is nothing to list; a list that cannot be written is told.
    WriteResult listFailure;
    if (!RebuildCategoryLists(&listFailure) && !listFailure.Ok())
        MsgErr(m_owner, WithWriteReason("分類の一覧を更新できませんでした。", listFailure));
    // The program's dialogs by name.
    RegisterShellDialogs();
    RegisterBackupDialogs(owner);
    RegisterCharacterWindows(owner);
    RegisterCatalogueDialogs();
    RegisterRecordingDialogs();
    RegisterBlogCopyDialog();
    RegisterBlogImagesDialog();
    RegisterUserDialogs(owner);
    RegisterCoachingDialogs(owner);
    RegisterSettingsDialogs(owner);
    RegisterOutputDialogs();
    RegisterCsvDialogs();
    SelectDefaultPrinter(m_owner);

    m_takku = new TAKKU(this);
    m_takku->setObjectName(QStringLiteral("TAKKU"));
    m_diary = new DiaryWindow(m_takku);
    if (owner)
        m_diary->SetMessageOwner(owner);
    m_calendar = new WLCalendar(m_diary, Today());
    m_calendar->setObjectName(QStringLiteral("WLCalendar"));
    m_diary->SetDateBar(m_calendar);
    // The day record dialog opens on the date bar's day and tells the window when it stored
    // a day while moving between dates.
    SetDayRecordHost({[this] { return m_calendar->Text(); }, [this] { m_diary->DaysChanged(); }});
    m_takku->SetColorTable(m_diary->Colors());
    connect(m_diary, &DiaryWindow::firstPainted, this, [this] {
        if (m_splash)
            m_splash->close();
        // The splash is going away, so later message boxes need the main window as their parent.
        // The cast holds even when the caller gave an owner, because m_defaultOwner is created in
        // both cases.
        static_cast<MessageBoxOwner *>(m_defaultOwner.get())->SetParent(window());
    });

    OpenStartupUser();
}

CWellogView::~CWellogView()
{
    // The host's functions captured this view, so they are withdrawn before the widgets they use
    // are gone.
    SetDayRecordHost({});
    // The leading :: reaches the global diary; plain Diary() is this class's accessor for the
    // diary window.
    StoreOpenUserName(::Diary().IsOpen(), FieldText(::Diary().Header().user_name).toStdString());
    // Covers a view that goes before the diary window has painted: the splash was given no parent
    // that would delete it.
    if (m_splash)
        delete m_splash.data();
}

void CWellogView::OpenStartupUser()
{
    const StartupChoice choice = ChooseStartupUser();
    switch (choice.action) {
    case StartupChoice::OpenUser:
        m_diary->OpenUser(choice.record);
        break;
    case StartupChoice::NewUser:
        if (choice.sampleMessage)
            ShowOwnerMessage(m_owner, kSampleUserText, kSampleUserCaption, MsgIcon::Information);
        // The wizard runs once the main window is up.
        QTimer::singleShot(0, m_diary, [diary = m_diary] { diary->RunCommand(cmd::NewUser); });
        break;
    case StartupChoice::Nobody:
        break;
    }
}

void CWellogView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    // The container is 27 pixels taller than the view, so its lower edge is cut off. In a view of
    // 1000 x 700 it gets 1000 x 727, and the diary window at 2, 2 gets 992 x 692, which ends 6
    // pixels short of the view's right and bottom edges.
    m_takku->setGeometry(0, 0, w, h + 27);
    m_takku->show();
    // Computed from the container's new size, so this must follow its setGeometry.
    m_diary->setGeometry(2, 2, m_takku->width() - 8, m_takku->height() - 35);
    m_diary->show();
}

void CWellogView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The view takes the focus only to pass it on, so that the keyboard works on the day list.
    m_diary->DayList()->setFocus();
}

void CWellogView::OnCommand(int command)
{
    DiaryWindow *diary = m_diary;
    // Taken before any dialog opens. The branches that check it ignore a command that arrives
    // while it is not allowed, whatever the menu or toolbar showed.
    CommandContext context = CurrentCommandContext(diary->DayList()->SelectedLine(), diary->CharacterWindow(), true);
    context.layeredWindows = IsLayeredWindowSupported();
    switch (command) {
    case cmd::PrinterSetup:
        OpenPrnDrvDialog(this, m_owner);
        break;
    // A cancelled dialog or a failed save ends the command before the backup starts.
    case cmd::Backup:
        // The open diary goes to its file first, so that the set holds it as it is now.
        if (CreateModalDialog(this, dialog_name::IDD_DATA_BACKUP) > 0 && diary->SaveDiary())
            RunBackupWithProgress(this, m_owner, QString::fromStdString(ReadSetting(SettingsScope::User, "BackupDir")));
        break;
    // Only the outcome Done reaches the diary window; after any other, the open user stays loaded.
    case cmd::Restore:
        // The diary window drops the open user at once, unsaved: a later save of the user
        // read before the restore would overwrite the restored diary.
        if (CreateModalDialog(this, dialog_name::IDD_DATA_RESTORE) > 0
            && RunRestoreWithProgress(this, m_owner, QString::fromStdString(ReadSetting(SettingsScope::User, "BackupDir")))
                   == BackupOutcome::Done)
            diary->RunCommand(cmd::Restore);
        break;
    case cmd::Migrate:
        // A nonzero result is followed by the same drop of the open user as after a restore, but
        // queued until this command has returned.
        if (FindFreeEditionFolder() && MigrateFromFreeEdition(m_owner) != 0)
            QTimer::singleShot(0, diary, [diary] { diary->RunCommand(cmd::Restore); });
        break;
    case cmd::EvaluateDay:
        if (CanEvaluateSelectedDay(context))
            CreateModalDialog(this, dialog_name::IDD_HANTEI, diary->DayList()->SelectedLine());
        break;
    case cmd::BlogSave:
        RunBlogSave(this, m_owner, *diary);
        break;
    case cmd::Character:
        diary->ToggleCharacterWindow();
        break;
    // The three commands share one dialog and differ in its argument: Advice1 passes 0, Advice2
    // passes 1 and Advice3 passes 2.
    case cmd::Advice1:
    case cmd::Advice2:
    case cmd::Advice3:
        if (IsCommandEnabled(command, context))
            CreateModalDialog(this, dialog_name::IDD_DIET_ADVICE2,
                              command == cmd::Advice1 ? 0 : command == cmd::Advice2 ? 1 : 2);
        break;
    case cmd::Transparency:
        if (IsCommandEnabled(command, context))
            CreateModalDialog(this, dialog_name::IDD_SET_POCO);
        break;
    case cmd::RestartDiet:
        if (IsCommandEnabled(command, context))
            diary->RunCommand(cmd::Goals, cmd::kGoalsRestart);
        break;
    case cmd::SystemSettings:
        if (CreateModalDialog(this, dialog_name::IDD_SET_SYSTEM) > 0)
            diary->SwitchesChanged();
        break;
    case cmd::ScreenColours:
        CreateModalDialog(this, dialog_name::IDD_SET_COLOR);
        break;
    case cmd::HelpContents:
        ShowHelpTopic(diary, QStringLiteral("index"));
        break;
    case cmd::HomePage:
        OpenWebPage(m_owner, HomePageAddress());
        break;
    case cmd::Download:
        if (AskOwner(m_owner,
                     "インターネットに接続してウェルログのダウンロードページを開きます。\n"
                     "最新版をダウンロードすることができます。\n\nよろしいですか？",
                     "確認", MsgIcon::Information))
            OpenWebPage(m_owner, DownloadPageAddress());
        break;
    case cmd::About:
        CreateModalDialog(this, dialog_name::IDD_ABOUTBOX);
        break;
    // The window and the command are captured by value because OnCommand has returned when the
    // call runs. As the timer's context object, the diary window also cancels the call if it is
    // destroyed first.
    default:
        // Everything else concerns the diary: the diary window carries it out, after the
        // menu has closed.
        QTimer::singleShot(0, diary, [diary, command] { diary->RunCommand(command); });
        break;
    }
}

// Null once the splash has closed and been deleted.
QWidget *CWellogView::Splash() const
{
    return m_splash.data();
}
