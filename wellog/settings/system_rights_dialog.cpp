/*
 * Builds the dialog that tells a user why the machine-wide settings cannot be changed and which
 * file holds them. All the work is in the constructor: it asks for the storage location, puts the
 * path into the text and lays out the widgets, so an open dialog does not follow a later change of
 * location.
 */
#include "wellog/settings/system_rights_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "controls/edit_controls.h"
#include "platform/settings.h"
#include "wellog/resources/dialog_names.h"

SystemRightsDialog::SystemRightsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(dialog_name::IDD_MESSAGEVISTA2);
    setWindowTitle(QStringLiteral("システムの設定を変更するには"));
    const QString store = QDir::toNativeSeparators(QString::fromStdString(SettingsStoreLocation(SettingsScope::Machine)));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    m_text = new QLabel(
        QStringLiteral("システムの設定は、このパソコンを使うすべての人に共通の設定です。\n"
                       "いまの利用者には共通の設定ファイルを書き換える権限がないため、変更できません。\n\n"
                       "設定ファイル：\n%1\n\n"
                       "システムの設定を変更するには、この設定ファイルの所有者（ふつうはパソコンの管理者）の権限で"
                       "ウェルログを起動してから「システムの設定」を開いてください。\n"
                       "または、管理者にこの設定ファイルへの書き込みを許可してもらってください。\n\n"
                       "※通常の起動では、システムの設定は変更できません。")
            .arg(store),
        this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setWordWrap(true);
    // With word wrap on, the label could shrink to a narrow column; this width keeps the lines
    // readable.
    m_text->setMinimumWidth(540);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(m_text, 1);
    layout->addLayout(top);
    auto *close = new Button2(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setDefault(true);
    // 0 is also QDialog::Rejected, so this button and the Escape key give the caller the same
    // result.
    connect(close, &QPushButton::clicked, this, [this] { done(0); });
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
