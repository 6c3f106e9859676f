/*
 * Asks for the installation folder and keeps the decision on it. The field starts read-only; the
 * change button first unlocks it after a confirmation and from then on opens a folder chooser.
 * Continuing hands the text to DecideInstallFolder, and the dialog closes as accepted only when
 * that accepts the folder.
 */
#include "setup/install_folder_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "setup/continue_abort_ui.h"

namespace {

constexpr int kFieldLimit = 63;
constexpr int kFieldLimitBareRoot = 83;

QString WithoutSlash(QString folder)
{
    // The size test spares the root: "/opt/wellog//" becomes "/opt/wellog", but "/" stays.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

}  // namespace

InstallFolderDialog::InstallFolderDialog(QWidget *parent, Owner *owner, const QString &folder)
    : QDialog(parent), m_owner(owner)
{
    setObjectName(kInstallFolderDialogName);
    setWindowTitle(QStringLiteral("インストール先の指定"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ウェルログ2007のインストール先を指定してください。")));
    layout->addWidget(new QLabel(QStringLiteral("特に変更がない場合にはそのまま「続行」をクリックして下さい。")));
    auto *row = new QHBoxLayout;
    m_folder = new QLineEdit(WithoutSlash(folder));
    m_folder->setObjectName(QStringLiteral("Folder"));
    m_folder->setMaxLength(kFieldLimit);
    m_folder->setReadOnly(true);
    m_folder->setMinimumWidth(m_folder->fontMetrics().averageCharWidth() * 50);
    m_change = new QPushButton(QStringLiteral("変更"));
    m_change->setObjectName(QStringLiteral("Change"));
    row->addWidget(m_folder, 1);
    row->addWidget(m_change);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("セットアップ先には約30MBの空き容量が必要です。")));
    QPushButton *go = AddContinueAbortRow(this, layout, m_owner, kAbortQuestionDot);

    connect(m_change, &QPushButton::clicked, this, &InstallFolderDialog::Change);
    connect(go, &QPushButton::clicked, this, &InstallFolderDialog::Continue);
}

void InstallFolderDialog::Change()
{
    // The first confirmed click only unlocks the field and renames the button. Declining leaves
    // everything as it was, so the next click asks again.
    if (!m_editable) {
        if (ShowOwnerMessage(m_owner,
                             "インストール先を変更できるようにします。\n"
                             "※インストール先を変更するにはファイル管理の知識が必要です。\n\nよろしいですか？",
                             "確認", MsgIcon::Question, MsgButtons::YesNo, 1) != MsgResult::Yes)
            return;
        m_editable = true;
        m_folder->setReadOnly(false);
        m_change->setText(QStringLiteral("参照"));
        m_folder->setFocus();
        return;
    }
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("インストール先フォルダを選択してください。"), m_folder->text());
    // A cancelled chooser returns an empty text, and the field keeps its folder.
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

void InstallFolderDialog::Continue()
{
    // Once expansion gives a text other than the trimmed input, the limit rises from 63 to 83
    // characters and is not lowered again.
    if (ExpandBareRoot(m_folder->text()) != m_folder->text().trimmed())
        m_folder->setMaxLength(kFieldLimitBareRoot);
    m_decision = DecideInstallFolder(m_owner, m_folder->text());
    // A refused folder leaves the dialog open for another try.
    if (m_decision.accepted)
        accept();
}
