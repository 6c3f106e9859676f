/*
 * Runs the small frameless mascot window that floats beside the diary: an animated picture, a
 * progress overlay and status lines painted below it. A timer drives Tick, which fits the opacity
 * to the pointer position and puts the animator's next frame into the picture; Refresh handles
 * diary changes and restarts the sequence when the goal step or mascot differs. Both work on the
 * shared diary and progress state, so the texts are only as fresh as the last UpdateTexts.
 * RegisterCharacterWindows has to run before MakeCharacterWindow, which otherwise creates nothing.
 */
#include "wellog/coaching/character_window.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "controls/dialogs.h"
#include "controls/drawing.h"
#include "platform/settings.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/coaching/transparency_dialog.h"
#include "wellog/resources/palette.h"
#include "wellog/users/diary_set.h"
#include "wellog/resources/dialog_names.h"

namespace {

// Also sets the window width, 300 + 2 * 3 = 306, and the limit of 300 - 6 = 294 pixels for a trend
// line.
constexpr int kPictureSide = 300;

// Global because the dialog factory below captures nothing and reads it each time a dialog is
// made; a non-null owner must therefore outlive the registration's use.
Owner *g_characterOwner = nullptr;
bool g_characterWindows = false;

QSize ScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// A line of the status area, printed twice a pixel apart for a bold look.
void BoldLine(QPainter &painter, int x, int y, const QString &text)
{
    DrawTextAt(painter, x, y, text);
    DrawTextAt(painter, x + 1, y, text);
}

QString TransparencyItemText(int mascot)
{
    return QStringLiteral("%1の透明度を決める").arg(MascotDisplayName(mascot));
}

} // namespace

bool IsLayeredWindowSupported()
{
    // Windows, X11 (given a compositing manager) and macOS show a window's opacity; the
    // offscreen platform keeps the value it is given. Other platforms ignore it.
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("windows") || name == QLatin1String("xcb") || name == QLatin1String("cocoa") ||
           name == QLatin1String("offscreen");
}

// ---------------------------------------------------------------- the picture

CharacterPicture::CharacterPicture(QWidget *parent) : BmpDraw({}, parent)
{
    setObjectName(QStringLiteral("POCOANIME"));
}

void CharacterPicture::SetOverlay(std::optional<CharacterOverlay> overlay)
{
    // Comparing has_value first makes the dereferences of m_overlay valid: they run only when both
    // sides hold a value. The result is taken before the move below empties the argument's
    // strings.
    const bool same = overlay.has_value() == m_overlay.has_value() &&
                      (!overlay || (overlay->progress == m_overlay->progress && overlay->step == m_overlay->step));
    m_overlay = std::move(overlay);
    if (!same)
        update();
}

void CharacterPicture::paintEvent(QPaintEvent *event)
{
    {
        // The block ends this painter before the base class paints, since Qt allows one active
        // painter on a widget at a time.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
    }
    BmpDraw::paintEvent(event);
    if (!m_overlay)
        return;
    QPainter painter(this);
    painter.setFont(MakeFont(12, 24, QStringLiteral("Arial"), FontBold | FontItalic));
    // Built anew on each paint, so a changed theme shows at the next repaint.
    const PaletteColor ink = BuildPalette(ThemeSetting())[kProgressInk];
    const QColor inkColor(ink.r, ink.g, ink.b);
    DrawOutlinedText(painter, 5, 2, m_overlay->progress, inkColor, 2);
    DrawOutlinedText(painter, 5, 26, m_overlay->step, inkColor, 2);
}

// ---------------------------------------------------------------- the window

CharacterWindow::CharacterWindow(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_animator(Diary().Header().mascot, 0)
{
    setObjectName(QStringLiteral("POCOPOCO"));
    // It stays beside the diary and never takes the keyboard from it, not even when clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kPictureSide + 2 * kFrame, 350);

    // A reference to the shared state: zeroing these figures is visible to its other users too. It
    // has to come before ComputeGoalStep, which is given the same state.
    ProgressState &state = CurrentProgress();
    state.latest_weight = state.remaining = state.achievement = 0.0;
    m_animator.Restart(ComputeGoalStep(Diary().Header(), Diary().Days(), state));
    if (IsLayeredWindowSupported())
        setWindowOpacity(1.0);
    // The stored position may lie partly off the screen; showEvent corrects that later.
    move(StoredCharacterPosition(ScreenSize()));

    m_close = new BmpButton(QStringLiteral("IDB_CLOSE"), 1, this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setGeometry(kFrame + 279, kFrame + 323, 19, 19);
    // The setting is written first, then the window vanishes at once. deleteLater is needed
    // because the button sending this signal is a child of the window; the destructor then saves
    // the position.
    connect(m_close, &BmpButton::clicked, this, [this] {
        SetSettingsValue(SettingsScope::User, "POCOPOCO", "0");
        hide();
        deleteLater();
    });

    m_picture = new CharacterPicture(this);
    m_picture->setGeometry(kFrame, kFrame, kPictureSide, kPictureSide);
    m_picture->SetText(CharacterFrameName(m_animator.Mascot(), Step(), m_animator.FirstFrame()));

    // FollowMascot renames the first action when the mascot changes, so the transparency item must
    // stay in front.
    m_menu = new QMenu(this);
    QAction *transparency = m_menu->addAction(TransparencyItemText(m_animator.Mascot()));
    connect(transparency, &QAction::triggered, this, &CharacterWindow::OpenTransparencyDialog);

    // Has to follow the creation of m_picture, which it dereferences to set the overlay.
    UpdateTexts();
    connect(&m_timer, &QTimer::timeout, this, &CharacterWindow::Tick);
    m_timer.start(kFirstTickMs);
}

// Wherever the stored position puts it, the window is shown whole, close button included,
// inside the screen's area left free by panels and task bars.
void CharacterWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const QScreen *screen = QGuiApplication::screenAt(frameGeometry().center());
    // No screen contains the centre when, for example, the monitor it was stored for is gone.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The correction is applied as a shift: a 306-wide frame at x = 1900 in an area 1920 wide
    // belongs at 1614, so the window moves by -286.
    const QPoint inside = KeptInsideArea(frameGeometry(), screen->availableGeometry());
    if (inside != frameGeometry().topLeft())
        move(pos() + (inside - frameGeometry().topLeft()));
}

CharacterWindow::~CharacterWindow()
{
    // Saved here so that closing by the button and deletion by the owner both keep the last
    // position.
    StoreCharacterPosition(pos());
    m_timer.stop();
}

void CharacterWindow::Tick()
{
    // A disabled window keeps its present opacity, but its animation goes on below.
    if (isEnabled() && IsLayeredWindowSupported()) {
        const QRect frame = frameGeometry();
        const bool inside = PointerInsideCharacter(QCursor::pos() - frame.topLeft(), frame.size());
        // The level is read on every tick, so a new setting takes effect without any notification.
        const int opacity = CharacterOpacity(inside, TransparencyLevelSetting());
        // m_lastOpacity starts at -1, outside 0..255, so the first tick applies its value; later
        // ones touch the window only on a change.
        if (opacity != m_lastOpacity)
            setWindowOpacity(opacity / 255.0);
        m_lastOpacity = opacity;
    }
    // Comes before the animator's tick so that the frame shown already belongs to the new mascot.
    FollowMascot();
    const CharacterAnimator::Shown shown = m_animator.Tick();
    m_picture->SetText(CharacterFrameName(m_animator.Mascot(), Step(), shown.frame));
    if (shown.periodChanged)
        m_timer.start(shown.period);
}

bool CharacterWindow::FollowMascot()
{
    // The user may have picked another character in the profile.
    const int mascot = Diary().Header().mascot;
    // A mascot number outside 0..kCharacterCount - 1 is ignored and the present character stays.
    if (mascot == m_animator.Mascot() || mascot < 0 || mascot >= kCharacterCount)
        return false;
    // Step() is evaluated on the old animator before the assignment, which carries the goal step
    // over.
    m_animator = CharacterAnimator(mascot, Step());
    m_menu->actions().front()->setText(TransparencyItemText(mascot));
    return true;
}

void CharacterWindow::Refresh()
{
    const bool otherMascot = FollowMascot();
    const int step = ComputeGoalStep(Diary().Header(), Diary().Days(), CurrentProgress());
    // FollowMascot keeps the step, so comparing steps alone would miss a change of mascot.
    if (otherMascot || step != Step()) {
        m_animator.Restart(step);
        m_timer.start(kFirstTickMs);
        // The new sequence's first frame at once, not the old one's last.
        m_picture->SetText(CharacterFrameName(m_animator.Mascot(), Step(), m_animator.FirstFrame()));
    }
    UpdateTexts();
    update();
}

void CharacterWindow::UpdateTexts()
{
    const DiarySet &diary = Diary();
    m_status = CharacterStatusLines(diary.Header(), diary.Days(), CurrentProgress());
    // Each trend line present adds 21 pixels, the same spacing paintEvent uses: both together make
    // the window 350 + 42 = 392 high.
    const int trendLines = int(!m_status.trend_rate.isEmpty()) + int(!m_status.trend_forecast.isEmpty());
    setFixedSize(kPictureSide + 2 * kFrame, 350 + 21 * trendLines);
    // Without days the progress state still holds the figures of the last day there was.
    m_picture->SetOverlay(diary.Days().empty() ? std::nullopt : CharacterOverlayTexts(CurrentProgress(), Step()));
}

void CharacterWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor face = GetSystemColor(SystemColor::ButtonFace);
    painter.fillRect(rect(), face);
    PaintRaisedEdge(painter, size());

    // The status area under the picture.
    painter.setFont(MakeFont(8, 16, GothicFace()));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QColor(m_status.color.r, m_status.color.g, m_status.color.b));
    BoldLine(painter, kFrame + 4, kFrame + 305, m_status.first);
    if (!m_status.second.isEmpty())
        BoldLine(painter, kFrame + 4, kFrame + 326, m_status.second);
    // The trend lines below, in a smaller face when a line would pass the right edge.
    int y = kFrame + 347;
    // An empty line takes no room: a forecast without a rate is drawn at the first position.
    for (const QString &line : {m_status.trend_rate, m_status.trend_forecast}) {
        if (line.isEmpty())
            continue;
        int pixels = 16;
        QFont font = MakeFont(8, pixels, GothicFace());
        // Shrinks one pixel at a time from 16 and stops at 9, so a line still too wide then is
        // drawn past the limit.
        while (pixels > 9 && QFontMetrics(font).horizontalAdvance(line) > kPictureSide - 6) {
            --pixels;
            font = MakeFont(pixels / 2, pixels, GothicFace());
        }
        painter.setFont(font);
        BoldLine(painter, kFrame + 4, y, line);
        y += 21;
    }
}

void CharacterWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Keeps the grabbed point under the pointer: pressed at (500, 300) with the frame at (450,
        // 260), the offset is (50, 40), and a pointer at (520, 300) puts the frame at (470, 260).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    } else if (event->button() == Qt::RightButton && IsLayeredWindowSupported()) {
        m_menu->popup(event->globalPosition().toPoint());
    }
}

void CharacterWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void CharacterWindow::OpenTransparencyDialog()
{
    // Opened over the diary window, not over the mascot.
    CreateModalDialog(parentWidget(), dialog_name::IDD_SET_POCO);
}

QWidget *MakeCharacterWindow(QWidget *owner)
{
    if (!g_characterWindows)
        return nullptr;
    // The close button deletes the window, so the returned pointer is valid only until then or
    // until the owner is destroyed.
    auto *window = new CharacterWindow(owner);
    window->show();
    return window;
}

void RegisterCharacterWindows(Owner *owner)
{
    g_characterOwner = owner;
    g_characterWindows = true;
    RegisterDialog(dialog_name::IDD_SET_POCO, [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new TransparencyDialog(g_characterOwner, parent);
    });
}
