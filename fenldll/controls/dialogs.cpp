/*
 * Runs modal dialogs by template name, from factories and handlers held in one registry, and
 * settles their size and place on the screen. CreateModalDialog makes the dialog, has it fitted to
 * the screen and centred, executes it and deletes it before returning. Fitting has to come before
 * centring, because it can change the size that the position is computed from. The date bar's
 * month view is switched off for that time and put back afterwards.
 */
#include "controls/dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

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

// Looks at factories only: a name with just a handler gives false, though CreateModalDialog runs a
// bare dialog for it.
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
    // A factory takes precedence; if it returns nullptr the call ends with -1, even when a handler
    // exists. The dialog must come from new, as it is deleted below.
    QDialog *made = factory ? factory(owner, param) : handler ? new QDialog(owner) : nullptr;
    if (!made)
        return -1;
    QPointer<QDialog> dialog(made);
    dialog->setObjectName(templateName);
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    FitDialogIntoScreen(dialog, owner);
    SetDialogPos(owner, dialog);

    // The month view takes no clicks while a dialog is open; nested dialogs give it back
    // in the state they found it.
    QPointer<WLCalendar> dateBar(FindDateBar(owner));
    // When one dialog opens another, the outer call remembers true and the inner one false, so
    // only the outer call switches the view on again.
    const bool monthViewEnabled = dateBar ? dateBar->IsMonthViewEnabled() : true;
    if (dateBar)
        dateBar->SetMonthViewEnabled(false);

    if (handler) {
        // Fires from the event loop that exec starts, so the handler meets a running dialog.
        QTimer::singleShot(0, dialog, [dialog, handler] {
            const int result = handler(*dialog);
            // The handler may have closed or deleted the dialog; a result already set by done is
            // then left alone.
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
        // Start 100, owner 200 and dialog 300 give 50; the end, 350, passes the owner's 300, so
        // the dialog moves back to 0.
        int at = start + ownerLength / 2 - dialogLength / 2;
        if (at + dialogLength > start + ownerLength)
            at = start + ownerLength - dialogLength;
        return at < 0 ? 0 : at;
    };
    return {axis(owner.left(), owner.width(), dialog.width()), axis(owner.top(), owner.height(), dialog.height())};
}

namespace {

// The room the window manager's frame and title take around a dialog not shown yet.
QSize FrameAllowance(const QWidget *dialog)
{
    // Until the window has its frame both sizes are equal, and the room is estimated from the
    // style instead: border 4 and title 24 give 16 x 40.
    const QSize frame = dialog->frameGeometry().size() - dialog->size();
    if (frame.width() > 0 || frame.height() > 0)
        return frame;
    const int border = dialog->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, dialog);
    return {2 * border + 8, dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog) + 2 * border + 8};
}

const QScreen *ScreenOf(const QWidget *dialog, const QWidget *owner)
{
    const QScreen *screen = owner ? owner->screen() : dialog->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

bool FitDialogIntoScreen(QDialog *dialog, const QWidget *owner)
{
    const QScreen *screen = dialog ? ScreenOf(dialog, owner) : nullptr;
    if (!screen)
        return false;
    const QSize room = screen->availableGeometry().size() - FrameAllowance(dialog);
    const QSize wanted = dialog->size().expandedTo(dialog->minimumSizeHint());
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return false;

    // The dialog's contents move into a scrolling area of the size the screen allows.
    auto *contents = new QWidget;
    if (QLayout *layout = dialog->layout()) {
        contents->setLayout(layout);  // takes the layout and its widgets from the dialog
    } else {
        // Children placed by hand give the scroll area no size to go by; the fixed size does.
        contents->setFixedSize(wanted);
        for (QWidget *child : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow())
                continue;
            // In a dialog not open yet isVisible is false for every child, so isHidden is asked
            // instead. setParent hides the child, which is why the state is put back below.
            const bool shown = !child->isHidden();
            const QRect place = child->geometry();
            child->setParent(contents);
            child->setGeometry(place);
            child->setVisible(shown);
        }
    }
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto *scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("dialogScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(contents);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    const int bar = dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dialog);
    // Leaves room for a scroll bar each way: wanted 800 x 1200, bar 16 and room 1900 x 1000 give
    // 816 x 1000, so the vertical bar does not narrow the contents.
    dialog->resize((wanted + QSize(bar, bar)).boundedTo(room));
    // A field given the focus from the keyboard is scrolled into view.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget *, QWidget *now) {
        if (now && scroll->widget() && scroll->widget()->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });
    return true;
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
    // Centred over an owner larger than the screen, a dialog could still start off it: it is
    // kept on its screen's free area as far as its size allows.
    const QSize size = dialog->frameGeometry().size();
    QPoint at = CentredDialogPosition(area, size);
    const QScreen *screen = owner ? owner->screen() : dialog->screen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        // right() is the last column, so + 1 gives the edge: on columns 0 to 1919 a dialog 400
        // wide at 1700 goes to 1520. The outer max wins for a dialog wider than the area, which
        // then starts at the area's left edge.
        at.setX(std::max(free.left(), std::min(at.x(), free.right() + 1 - size.width())));
        at.setY(std::max(free.top(), std::min(at.y(), free.bottom() + 1 - size.height())));
    }
    dialog->move(at);
    return 1;
}
