#include "wellog/shell/about_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/message_owner.h"
#include "controls/picture_controls.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/resources/dialog_names.h"

namespace {

class AboutBox : public QDialog
{
public:
    explicit AboutBox(QWidget *owner) : QDialog(owner)
    {
        setObjectName(dialog_name::IDD_ABOUTBOX);
        setWindowTitle(QStringLiteral("ウェルログについて"));
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(new BmpDraw(QStringLiteral("IDB_ABOUT")));
        auto *right = new QVBoxLayout;
        right->addWidget(new QLabel(QStringLiteral("ウェルログ 2007  Version 2.03")));
        right->addWidget(new QLabel(QStringLiteral("Copyright (C) FennelSoft")));
        auto *home = new QPushButton(HomePageAddress());
        home->setObjectName(QStringLiteral("HomePage"));
        right->addWidget(home);
        auto *close = new QPushButton(QStringLiteral("閉じる"));
        close->setObjectName(QStringLiteral("Close"));
        right->addWidget(close);
        layout->addLayout(right);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        connect(home, &QPushButton::clicked, this, [this] {
            MessageBoxOwner owner(this);
            OpenWebPage(&owner, HomePageAddress());
        });
    }
};

}  // namespace

void RegisterShellDialogs()
{
    if (!IsDialogRegistered(dialog_name::IDD_ABOUTBOX))
        RegisterDialog(dialog_name::IDD_ABOUTBOX, [](QWidget *owner, std::intptr_t) { return new AboutBox(owner); });
}
