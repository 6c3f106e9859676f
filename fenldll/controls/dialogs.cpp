#include "controls/dialogs.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "controls/calendar.h"

namespace {

struct DialogRegistry {
    QHash<QString, DialogFactory> factories;
    QHash<QString, DialogHandler> handlers;
};

DialogRegistry &Registry()
{
    static DialogRegistry registry;
    return registry;
}

} // namespace

void RegisterDialog(const QString &templateName, DialogFactory factory)
{
    if (factory)
        Registry().factories.insert(templateName, std::move(factory));
    else
        Registry().factories.remove(templateName);
}

bool IsDialogRegistered(const QString &templateName)
{
    return Registry().factories.contains(templateName);
}

void SetDialogHandler(const QString &templateName, DialogHandler handler)
{
    if (handler)
        Registry().handlers.insert(templateName, std::move(handler));
    else
        Registry().handlers.remove(templateName);
}

void ClearDialogHandlers()
{
    Registry().handlers.clear();
}

int CreateModalDialog(QWidget *owner, const QString &templateName, std::intptr_t param)
{
    // Copies: a dialog may register or remove dialogs while it runs.
    const DialogFactory factory = Registry().factories.value(templateName);
    const DialogHandler handler = Registry().handlers.value(templateName);
    QDialog *made = factory ? factory(owner, param) : handler ? new QDialog(owner) : nullptr;
    if (!made)
        return -1;
    QPointer<QDialog> dialog(made);
    dialog->setObjectName(templateName);
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    SetDialogPos(owner, dialog);

    // The month view takes no clicks while a dialog is open; nested dialogs give it back
    // in the state they found it.
    QPointer<WLCalendar> dateBar(FindDateBar(owner));
    const bool monthViewEnabled = dateBar ? dateBar->IsMonthViewEnabled() : true;
    if (dateBar)
        dateBar->SetMonthViewEnabled(false);

    if (handler) {
        QTimer::singleShot(0, dialog, [dialog, handler] {
            const int result = handler(*dialog);
            if (dialog && dialog->isVisible())
                dialog->done(result);
        });
    }
    const int result = dialog->exec();

    if (dateBar)
        dateBar->SetMonthViewEnabled(monthViewEnabled);
    delete dialog.data();
    return result;
}

QWidget *GetTopParent(QWidget *window)
{
    while (window && window->parentWidget())
        window = window->parentWidget();
    return window;
}

QPoint CentredDialogPosition(const QRect &owner, QSize dialog)
{
    const auto axis = [](int start, int ownerLength, int dialogLength) {
        int at = start + ownerLength / 2 - dialogLength / 2;
        if (at + dialogLength > start + ownerLength)
            at = start + ownerLength - dialogLength;
        return at < 0 ? 0 : at;
    };
    return {axis(owner.left(), owner.width(), dialog.width()), axis(owner.top(), owner.height(), dialog.height())};
}

int SetDialogPos(QWidget *owner, QWidget *dialog)
{
    if (!dialog)
        return 0;
    QRect area;
    if (owner) {
        area = owner->isWindow() ? owner->frameGeometry() : QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    } else {
        const QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return 0;
        area = screen->geometry();
    }
    dialog->move(CentredDialogPosition(area, dialog->frameGeometry().size()));
    return 1;
}
