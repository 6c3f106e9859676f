/*
 * Gives the setup dialogs their shared continue and abort buttons; aborting rejects the dialog
 * only after the question is confirmed, while continuing is left to the caller.
 */
#include "setup/continue_abort_ui.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "setup/install_steps.h"

bool ConfirmAbortInstall(Owner *owner, const char *question)
{
    return ShowOwnerMessage(owner, question, kAbortCaption, MsgIcon::Question, MsgButtons::OkCancel, 1)
           == MsgResult::Ok;
}

QPushButton *AddContinueAbortRow(QDialog *dialog, QBoxLayout *layout, Owner *owner, const char *question)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *go = new QPushButton(QStringLiteral("続行"));
    go->setObjectName(QStringLiteral("Continue"));
    go->setDefault(true);
    auto *stop = new QPushButton(QStringLiteral("中断"));
    stop->setObjectName(QStringLiteral("Abort"));
    buttons->addWidget(go);
    buttons->addWidget(stop);
    layout->addLayout(buttons);
    // Captures the pointer to question, not its text, so the string must live as long as the
    // dialog.
    QObject::connect(stop, &QPushButton::clicked, dialog, [dialog, owner, question] {
        if (ConfirmAbortInstall(owner, question))
            dialog->reject();
    });
    return go;
}
