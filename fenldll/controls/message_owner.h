#pragma once

#include <QMessageBox>
#include <QPointer>

#include "fenl_export.h"
#include "platform/owner.h"

class QWidget;

// The owner of messages for the windows: every message and question of the library and
// the program is shown as a message box over the given window, with Japanese buttons.
class FENL_EXPORT MessageBoxOwner : public Owner
{
public:
    explicit MessageBoxOwner(QWidget *parent = nullptr);

    void SetParent(QWidget *parent) { m_parent = parent; }
    QWidget *Parent() const { return m_parent; }

    MsgResult ShowMessage(const Message &message) override;
    // Handles the waiting events; true once RequestQuit was called.
    bool PumpMessages() override;
    // The program is asked to end (a closed main window, the session ending): long
    // operations stop at their next pump.
    void RequestQuit() { m_quit = true; }
    void ResetQuit() { m_quit = false; }

    // The message box of a message, not yet shown: its buttons carry the results.
    static QMessageBox *CreateMessageBox(const Message &message, QWidget *parent);
    static MsgResult ResultOf(const QMessageBox &box, const QAbstractButton *clicked);

private:
    QPointer<QWidget> m_parent;
    bool m_quit = false;
};

// The wait cursor of the windows: the busy cursor over the whole application.
FENL_EXPORT void ShowWaitCursor(bool busy);

// Prepares the library's window layer once at start-up: the font substitutions, the
// window classes and the wait cursor. Calling it again changes nothing.
FENL_EXPORT void InitControls();
