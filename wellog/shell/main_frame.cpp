/*
 * Runs the main window: it builds the menus and the toolbar from two static tables, opens the
 * frame where it was left and stores its placement on closing. A triggered action calls RunCommand
 * with its command number; quitting and the toolbar switch are handled here, the rest goes to the
 * view. In the other direction UpdateCommandUi collects the state of the diary and the window into
 * a CommandContext and applies the rules of frame_rules to the actions. That happens on a timer,
 * when a menu opens and after a command.
 */
#include "wellog/shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "controls/dialogs.h"
#include "controls/picture_store.h"
#include "platform/owner.h"
#include "wellog/coaching/character_window.h"
#include "wellog/diary/day_list_widget.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/commands.h"
#include "wellog/resources/program_switches.h"
#include "wellog/shell/wellog_view.h"
#include "wellog/resources/dialog_names.h"

namespace {

// A separator carries a null text, so the id has to be tested before the text is converted.
struct MenuItem
{
    int id;          // 0 a separator, -1 the advice submenu
    const char *text;
};

struct Menu
{
    const char *title;
    std::vector<MenuItem> items;
};

// Built once, on the first call. The order here is the order on screen, and the "&" in a title
// marks its Alt key letter.
const std::vector<Menu> &MenuTable()
{
    static const std::vector<Menu> menus = {
        {"ﾌｧｲﾙ(&F)", {{cmd::NewUser, "ユーザーの新規作成"}, {cmd::OpenUser, "ユーザーを開く"}, {cmd::AmendUser, "ユーザーの修正"},
                  {cmd::DeleteUsers, "ユーザーの削除"}, {0, nullptr}, {cmd::Print, "印刷"}, {cmd::PrinterSetup, "プリンタの設定"},
                  {0, nullptr}, {cmd::Backup, "バックアップ"}, {cmd::Restore, "リストア"}, {0, nullptr},
                  {cmd::ExportCsv, "CSVに書き出す…"}, {cmd::ImportCsv, "CSVから読み込む…"}, {0, nullptr},
                  {cmd::Migrate, "ウェルログフリーからデータ移行"}, {0, nullptr}, {cmd::Quit, "ウェルログの終了"}}},
        {"編集(&E)", {{cmd::Input, "入力"}, {cmd::Amend, "修正"}, {cmd::DeleteDay, "削除"}, {0, nullptr},
                {cmd::CopyAll, "記録のまとめてコピー"}, {0, nullptr}, {cmd::EvaluateDay, "一日の評価"}}},
        {"ブログ(&B)", {{cmd::BlogCopy, "ブログコピー"}, {cmd::BlogSave, "ブログ保存"}}},
        {"表示(&V)", {{cmd::Toolbar, "ツールバー"}, {cmd::Character, "キャラクターの表示"}, {0, nullptr}, {-1, "ダイエットアドバイス"}}},
        {"作る(&M)", {{cmd::MakeDishes, "料理・食品を作る"}, {cmd::MakeExercises, "運動種目を作る"}}},
        {"決める(&S)", {{cmd::Goals, "目標を決める"}, {cmd::InputItems, "入力する項目を決める"},
                  {cmd::Transparency, "キャラクターの透明度を決める"}, {cmd::RestartDiet, "ダイエット再スタート"}, {0, nullptr},
                  {cmd::SystemSettings, "システムの設定"}, {cmd::ScreenColours, "画面のカラーを決める"}}},
        {"ﾍﾙﾌﾟ(&H)", {{cmd::HelpContents, "目次"}, {0, nullptr}, {cmd::HomePage, "フェンネルソフトのホームページ"},
                  {cmd::Download, "最新版のダウンロード"}, {0, nullptr}, {cmd::About, "ウェルログについて"}}},
    };
    return menus;
}

// The toolbar from left to right; 0 is a separator. The tooltip of each button.
const std::vector<std::pair<int, const char *>> &ToolbarTable()
{
    static const std::vector<std::pair<int, const char *>> buttons = {
        {cmd::NewUser, "新規作成"}, {cmd::OpenUser, "開く"}, {0, nullptr}, {cmd::Print, "印刷"}, {0, nullptr},
        {cmd::BlogCopy, "ブログコピー"}, {cmd::BlogSave, "ブログ保存"}, {0, nullptr}, {cmd::CopyAll, "記録のまとめてコピー"},
        {0, nullptr}, {cmd::Input, "入力"}, {cmd::Amend, "修正"}, {cmd::DeleteDay, "削除"}, {0, nullptr},
        {cmd::MakeDishes, "料理･食品を作る"}, {0, nullptr}, {cmd::MakeExercises, "運動種目を作る"}, {0, nullptr},
        {cmd::Goals, "目標を決める"}, {cmd::EvaluateDay, "一日の評価"}, {0, nullptr}, {cmd::Character, "キャラクターの表示"},
        {0, nullptr}, {cmd::HelpContents, "ヘルプ"},
    };
    return buttons;
}

}  // namespace

CPersistentFrame::CPersistentFrame(QWidget *parent) : QMainWindow(parent) {}

void CPersistentFrame::ShowWithStoredPlacement()
{
    FramePlacement placement = ReadFramePlacement();
    // On a first run the frame opens maximized, so this centred rectangle is what the user sees on
    // leaving the maximized state.
    if (!placement.stored && QGuiApplication::primaryScreen())
        placement.normal = DefaultFrameRect(QGuiApplication::primaryScreen()->availableGeometry());
    QList<QRect> screens;
    // The primary screen has to come first, because FitToScreens falls back to the first entry
    // when the frame overlaps none. The loop below skips it so that it is not listed twice.
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    // Set before showing, so that a maximized or minimized frame has this rectangle to return to.
    // It uses the minimum size, which has to be set by then; CMainFrame does so in its
    // constructor.
    setGeometry(FitToScreens(placement.normal, screens, minimumSize()));
    switch (placement.show) {
    case FramePlacement::Normal:
        show();
        break;
    case FramePlacement::Maximized:
        showMaximized();
        break;
    case FramePlacement::Minimized:
        // Both flags together make the frame start minimized and come back maximized.
        setWindowState(placement.restoreMaximized ? Qt::WindowMinimized | Qt::WindowMaximized : Qt::WindowMinimized);
        show();
        break;
    }
}

FramePlacement CPersistentFrame::CurrentPlacement() const
{
    FramePlacement placement;
    const Qt::WindowStates state = windowState();
    // Tested first, since a frame minimized from the maximized state carries both flags; the
    // second one then goes into restoreMaximized.
    if (state & Qt::WindowMinimized) {
        placement.show = FramePlacement::Minimized;
        placement.restoreMaximized = state & Qt::WindowMaximized;
    } else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // Full screen is stored as maximized, as the settings have no state for it.
        placement.show = FramePlacement::Maximized;
    } else {
        placement.show = FramePlacement::Normal;
        placement.restoreMaximized = false;
    }
    // In these states geometry() is not the normal position. Storing it would lose the size the
    // user had chosen for the unmaximized frame.
    placement.normal = (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) ? normalGeometry()
                                                                                                     : geometry();
    return placement;
}

CMainFrame::CMainFrame(QWidget *parent, Owner *owner) : CPersistentFrame(parent)
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowIcon(QIcon(QPixmap::fromImage(Picture(QStringLiteral("IDB_ABOUT")))));
    BuildMenus();
    BuildToolbar();
    // m_view stays null while the view is being built, and UpdateCommandUi returns early on that.
    // The menus and the toolbar exist already, so a view that causes an update meets a complete
    // frame.
    m_view = new CWellogView(this, owner);
    setCentralWidget(m_view);
    DiaryWindow *diary = m_view->Diary();
    connect(diary, &DiaryWindow::titleChanged, this, [this](const QString &title) { setWindowTitle(title); });
    connect(diary, &DiaryWindow::listWidthChanged, this, &CMainFrame::UpdateMinimumSize);
    // The signals connected above report later changes only, so the present width and title are
    // fetched once by hand.
    UpdateMinimumSize(diary->ListBaseWidth());
    setWindowTitle(diary->Title());

    // The enable and check rules follow the diary as the menu would on every update.
    m_uiTimer = new QTimer(this);
    // Menus are refreshed as they open, but toolbar buttons are always in view and have no such
    // moment; they can lag behind the diary by up to a quarter of a second.
    m_uiTimer->setInterval(250);
    connect(m_uiTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandUi);
    m_uiTimer->start();
    // Sets the initial state at once instead of after the first interval.
    UpdateCommandUi();
}

CMainFrame::~CMainFrame() = default;

// Finds menu actions only; the toolbar's own actions are not in the map. Returns null for a
// command that has no menu item.
QAction *CMainFrame::Action(int command) const
{
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus()
{
    const auto addAction = [this](QMenu *menu, int id, const char *text) {
        QAction *action = menu->addAction(QString::fromUtf8(text));
        // UpdateCommandUi reads the number back from here to find the rule for the action.
        action->setData(id);
        m_actions[id] = action;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        return action;
    };
    for (const Menu &menu : MenuTable()) {
        QMenu *m = menuBar()->addMenu(QString::fromUtf8(menu.title));
        connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
        for (const MenuItem &item : menu.items) {
            if (item.id == 0) {
                m->addSeparator();
            } else if (item.id == -1) {
                QMenu *advice = m->addMenu(QString::fromUtf8(item.text));
                connect(advice, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
                addAction(advice, cmd::Advice1, "アドバイス1");
                addAction(advice, cmd::Advice2, "アドバイス2");
                addAction(advice, cmd::Advice3, "アドバイス3");
            } else {
                addAction(m, item.id, item.text);
            }
        }
    }
    // These four commands have to stay in MenuTable: for a missing one, operator[] would insert a
    // null pointer, which is then used.
    m_actions[cmd::NewUser]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_actions[cmd::OpenUser]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_actions[cmd::Toolbar]->setCheckable(true);
    m_actions[cmd::Character]->setCheckable(true);

    // F10, and Alt pressed and released alone, open the first menu; the arrows go on from there.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, &CMainFrame::OpenMenuBar);
    // Some styles open the menu bar on Alt themselves. The filter is installed just for the
    // others, as both together would react to the same key.
    if (!style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, this))
        qApp->installEventFilter(this);
}

void CMainFrame::OpenMenuBar()
{
    const QList<QAction *> menus = menuBar()->actions();
    // While a modal dialog is open the menu bar stays closed, so no command can be started behind
    // it.
    if (!menus.isEmpty() && !QApplication::activeModalWidget())
        menuBar()->setActiveAction(menus.first());
}

// Sees the events of the whole application and watches for Alt pressed and released with nothing
// in between. The press sets m_altAlone, another key, a mouse click or a loss of focus clears it,
// and the release opens the menu if it is still set.
bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    // Skips objects that are not widgets and widgets of other windows, such as dialogs.
    if (!widget || widget->window() != this)
        return CPersistentFrame::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Assigned on each key press, not just set: in Alt+F the F makes it false again. Ctrl held
        // with Alt fails the modifier test, and a repeat of a held key does not count as alone.
        m_altAlone = key->key() == Qt::Key_Alt && !key->isAutoRepeat() && key->modifiers() == Qt::AltModifier;
    } else if (event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Alt && m_altAlone && !key->isAutoRepeat()) {
            m_altAlone = false;
            OpenMenuBar();
            // The release is consumed, so the focused widget does not receive it as well.
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusOut) {
        // Covers Alt with a click and Alt+Tab, where the release must not open the menu.
        m_altAlone = false;
    }
    return CPersistentFrame::eventFilter(watched, event);
}

void CMainFrame::BuildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("ToolBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(40, 40));
    const QImage strip = Picture(QStringLiteral("IDR_MAINFRAME"));
    // Counts buttons, not table entries, because separators have no picture. The third button, 印刷,
    // is the fourth entry but takes the picture at x = 2 * 40 = 80. A button added to the table
    // therefore needs its picture at the same place in the strip.
    int image = 0;
    for (const auto &[id, tip] : ToolbarTable()) {
        if (id == 0) {
            m_toolbar->addSeparator();
            continue;
        }
        // The toolbar's buttons are their own actions: the menu's texts stay on the menu.
        auto *action = new QAction(QIcon(QPixmap::fromImage(strip.copy(image * 40, 0, 40, 40))), QString::fromUtf8(tip), this);
        action->setData(id);
        action->setToolTip(QString::fromUtf8(tip));
        action->setCheckable(id == cmd::Character);
        // The number is copied into the lambda, which outlives the loop; the explicit "id = id" is
        // needed because C++17 does not allow a structured binding to be captured by name.
        connect(action, &QAction::triggered, this, [this, id = id] { RunCommand(id); });
        m_toolbar->addAction(action);
        if (auto *button = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(action))) {
            button->setFixedSize(46, 46);
            button->setAutoRaise(true);
        }
        ++image;
    }
    m_toolbar->setVisible(ToolbarSetting());
}

void CMainFrame::UpdateCommandUi()
{
    if (!m_view)
        return;
    DiaryWindow *diary = m_view->Diary();
    // isHidden() is used because isVisible() is also false while the frame itself is not shown
    // yet, which would clear the toolbar's check mark.
    CommandContext context =
        CurrentCommandContext(diary->DayList()->SelectedLine(), diary->CharacterWindow() != nullptr, !m_toolbar->isHidden());
    // Replaces the default of true, which CurrentCommandContext leaves in place.
    context.layeredWindows = IsLayeredWindowSupported();
    const auto apply = [&](QAction *action) {
        const int id = action->data().toInt();
        action->setEnabled(IsCommandEnabled(id, context));
        // setChecked does not emit triggered, so refreshing a check mark does not run its command
        // again.
        if (action->isCheckable())
            action->setChecked(IsCommandChecked(id, context));
    };
    for (const auto &[id, action] : m_actions)
        apply(action);
    for (QAction *action : m_toolbar->actions())
        if (!action->isSeparator())
            apply(action);
}

void CMainFrame::RunCommand(int command)
{
    switch (command) {
    case cmd::Quit:
        close();
        break;
    case cmd::Toolbar:
        ToggleToolbar();
        break;
    default:
        m_view->OnCommand(command);
        break;
    }
    // A click flips a checkable action by itself, whatever the command then does. This sets the
    // check marks back to the real state.
    UpdateCommandUi();
}

void CMainFrame::ToggleToolbar()
{
    // The setting is flipped first and its new value shown, so the stored value and the window
    // stay in step.
    m_toolbar->setVisible(ToggleToolbarSetting());
    UpdateCommandUi();
}

void CMainFrame::UpdateMinimumSize(int listBaseWidth)
{
    setMinimumSize(MinimumFrameSize(listBaseWidth));
}

void CMainFrame::CloseWithoutAsking()
{
    // Nothing here sets the flag again, so later attempts to close do not ask either.
    m_askOnClose = false;
    close();
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // Stored before the question, while the frame is still as the user left it. If the user stays,
    // the values are simply overwritten at the next close.
    StoreFramePlacement(CurrentPlacement());
    // The conditions are tested from left to right, so the dialog does not appear when asking is
    // switched off. Just the answer No keeps the frame open; any other result closes it.
    if (m_askOnClose && ProgramSwitches().AskBeforeQuit() &&
        CreateModalDialog(this, dialog_name::IDD_WLEND) == int(MsgResult::No)) {
        event->ignore();
        return;
    }
    event->accept();
}
