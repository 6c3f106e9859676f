/*
 * Shows messages as modal Qt boxes and reports which button answered them. ShowMessage has
 * CreateMessageBox build the box, runs it and passes the clicked button to ResultOf, which reads
 * the answer from a property stored on that button at creation. PumpMessages handles waiting
 * events and then reports the quit flag, so a long operation learns of a quit request only by
 * pumping. InitControls installs ShowWaitCursor as the wait cursor handler.
 */
#include "controls/message_owner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QPushButton>

#include "controls/control_classes.h"
#include "controls/drawing.h"

namespace {

const char kResultProperty[] = "fenlMsgResult";

QMessageBox::Icon BoxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBoxOwner::MessageBoxOwner(QWidget *parent) : m_parent(parent) {}

QMessageBox *MessageBoxOwner::CreateMessageBox(const Message &message, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setIcon(BoxIcon(message.icon));
    box->setWindowTitle(QString::fromStdString(message.caption));
    box->setText(QString::fromStdString(message.text));
    // Left to itself Qt guesses the format, and a message containing tags would be shown as rich
    // text.
    box->setTextFormat(Qt::PlainText);

    struct ButtonSpec {
        const char16_t *text;
        MsgResult result;
        QMessageBox::ButtonRole role;
    };
    const ButtonSpec ok{u"OK", MsgResult::Ok, QMessageBox::AcceptRole};
    const ButtonSpec cancel{u"キャンセル", MsgResult::Cancel, QMessageBox::RejectRole};
    const ButtonSpec yes{u"はい", MsgResult::Yes, QMessageBox::YesRole};
    const ButtonSpec no{u"いいえ", MsgResult::No, QMessageBox::NoRole};
    QList<ButtonSpec> buttonDefs;
    switch (message.buttons) {
    case MsgButtons::Ok:
        buttonDefs = {ok};
        break;
    case MsgButtons::OkCancel:
        buttonDefs = {ok, cancel};
        break;
    case MsgButtons::YesNo:
        buttonDefs = {yes, no};
        break;
    case MsgButtons::YesNoCancel:
        buttonDefs = {yes, no, cancel};
        break;
    }
    // Kept in the order of addition, which is what defaultButton counts in; the box itself may
    // arrange buttons differently by role and platform.
    QList<QPushButton *> buttons;
    for (const ButtonSpec &def : buttonDefs) {
        QPushButton *button = box->addButton(QString::fromUtf16(def.text), def.role);
        button->setProperty(kResultProperty, int(def.result));
        buttons.append(button);
    }
    // An index outside the list falls back to the first button: for YesNo, 1 picks No, while 2 or
    // -1 picks Yes.
    const int defaultIndex = message.defaultButton >= 0 && message.defaultButton < buttons.size() ? message.defaultButton : 0;
    box->setDefaultButton(buttons[defaultIndex]);
    // Escape answers as the close box would: Cancel where there is one, otherwise No, or
    // OK for a plain message.
    QPushButton *escape = buttons.last();
    for (QPushButton *button : buttons) {
        if (button->property(kResultProperty).toInt() == int(MsgResult::Cancel))
            escape = button;
    }
    if (message.buttons == MsgButtons::YesNo)
        escape = buttons[1];
    box->setEscapeButton(escape);
    return box;
}

MsgResult MessageBoxOwner::ResultOf(const QMessageBox &box, const QAbstractButton *clicked)
{
    // A box closed without a click answers with its escape button, so closing a YesNo box gives
    // No.
    const QAbstractButton *button = clicked ? clicked : box.escapeButton();
    if (!button)
        return MsgResult::Cancel;
    return MsgResult(button->property(kResultProperty).toInt());
}

MsgResult MessageBoxOwner::ShowMessage(const Message &message)
{
    // Without a window of its own the box sits over the window the user is working in.
    QMessageBox *box = CreateMessageBox(message, m_parent ? m_parent.data() : QApplication::activeWindow());
    box->exec();
    // Read before the delete, because the clicked button is a child of the box and goes with it.
    const MsgResult result = ResultOf(*box, box->clickedButton());
    delete box;
    return result;
}

bool MessageBoxOwner::PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return m_quit;
}

void ShowWaitCursor(bool busy)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Qt stacks override cursors, so each true needs its own false: after two true calls, one
    // false still leaves the wait cursor showing.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void InitControls()
{
    static bool done = false;
    if (done)
        return;
    // Set before the steps run, so a call made from inside one of them returns at once.
    done = true;
    RegisterFontSubstitutions();
    RegisterWindowsStandardClass();
    IsWindowClass(QStringLiteral("TAKKU"));  // registers the library's classes
    SetWaitCursorHandler(&ShowWaitCursor);
}
