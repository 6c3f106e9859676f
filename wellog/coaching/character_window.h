#pragma once

#include <optional>

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "controls/picture_controls.h"
#include "wellog/coaching/character_animation.h"

class BmpButton;
class Owner;
class QMenu;

// The character window ("POCOPOCO"): the user's mascot beside the diary window, animated
// by the goal step, with the remaining weight below it. It can be dragged, closed and
// made translucent.

// Whether the platform can show a window translucent (setWindowOpacity has an effect).
bool IsLayeredWindowSupported();

// "POCOANIME": the character's picture with the progress overlay over it.
class CharacterPicture : public BmpDraw
{
    Q_OBJECT
public:
    explicit CharacterPicture(QWidget *parent = nullptr);

    void SetOverlay(std::optional<CharacterOverlay> overlay);
    const std::optional<CharacterOverlay> &Overlay() const { return m_overlay; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<CharacterOverlay> m_overlay;
};

class CharacterWindow : public QWidget
{
    Q_OBJECT
public:
    // A window of 306 x 350 with a 3-pixel frame; its inner area holds the picture and
    // the status lines.
    static constexpr int kFrame = 3;

    explicit CharacterWindow(QWidget *owner);
    ~CharacterWindow() override;

    // One timer tick: translucency by the pointer, then the next frame.
    void Tick();
    // The diary changed: the goal step again, the animation anew when it changed.
    Q_INVOKABLE void Refresh();

    int Step() const { return m_animator.Step(); }
    const CharacterAnimator &Animator() const { return m_animator; }
    CharacterPicture *PictureWindow() const { return m_picture; }
    BmpButton *CloseButton() const { return m_close; }
    QMenu *PopupMenu() const { return m_menu; }
    int TimerPeriod() const { return m_timer.interval(); }
    // The opacity 0..255 the last tick gave the window; -1 before any (or without
    // translucency).
    int LastOpacity() const { return m_lastOpacity; }
    const CharacterStatus &Status() const { return m_status; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void UpdateTexts();
    bool FollowMascot();
    void OpenTransparencyDialog();

    CharacterAnimator m_animator;
    CharacterStatus m_status;
    CharacterPicture *m_picture = nullptr;
    BmpButton *m_close = nullptr;
    QMenu *m_menu = nullptr;
    QTimer m_timer;
    int m_lastOpacity = -1;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

// Makes the character window available to the diary window, and registers the
// transparency dialog "IDD_SET_POCO". Messages go to owner, or to message boxes when it is
// null.
void RegisterCharacterWindows(Owner *owner = nullptr);
// The character window, shown, owned by the diary window; nullptr until character windows
// are registered.
QWidget *MakeCharacterWindow(QWidget *owner);
