#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "platform/owner.h"

class BmpDraw;
class DiaryWindow;
class TAKKU;
class WLCalendar;

// The main view: it holds the container frame ("TAKKU") with the diary window ("Weight")
// and its date bar, shows the splash until the diary window has painted, opens the user
// of the last run and carries out the commands that need no diary.
class CWellogView : public QWidget
{
    Q_OBJECT
public:
    // owner: where the start-up messages go (the splash's message box when null).
    explicit CWellogView(QWidget *parent = nullptr, Owner *owner = nullptr);
    // Stores "UserName" before the diary window goes.
    ~CWellogView() override;

    DiaryWindow *Diary() const { return m_diary; }
    TAKKU *Container() const { return m_takku; }
    WLCalendar *DateBar() const { return m_calendar; }
    QWidget *Splash() const;
    Owner *MessageOwner() const { return m_owner; }

    // A command of the menu or the toolbar.
    void OnCommand(int command);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void OpenStartupUser();

    std::unique_ptr<Owner> m_defaultOwner;
    Owner *m_owner = nullptr;
    QPointer<BmpDraw> m_splash;
    TAKKU *m_takku = nullptr;
    DiaryWindow *m_diary = nullptr;
    WLCalendar *m_calendar = nullptr;
};
