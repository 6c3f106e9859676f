/*
 * Builds the first page of the installation as a column of title, presentation text and button
 * row. AddContinueAbortRow supplies the row and is given the owner and the abort question; the
 * button it returns is connected to accept, which closes the page as accepted.
 */
#include "setup/welcome_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "setup/continue_abort_ui.h"
#include "setup/install_steps.h"

WelcomeDialog::WelcomeDialog(QWidget *parent, Owner *owner) : QDialog(parent), m_owner(owner)
{
    setObjectName(kWelcomeDialogName);
    setWindowTitle(QString::fromUtf8(kSetupTitle));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("ウェルログ2007 のセットアップへようこそ"));
    QFont big = title->font();
    // Scales the style's own font instead of fixing a size: 10 points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    auto *text = new QLabel(QStringLiteral(
        "ウェルログ2007は、家族みんなで使えるダイエット日記です。\n\n"
        "毎日の体重・体脂肪率・体温・体調・睡眠・歩数と、食べた料理や運動を記録すると、\n"
        "その日のカロリー収支を計算し、目標に照らして一日を評価してアドバイスします。\n"
        "目標体重までの歩みはキャラクターがいっしょに見守り、\n"
        "日・週・月・年ごとのレポートやグラフで振り返ることができます。\n\n"
        "これからウェルログ2007をこのパソコンにセットアップします。\n"
        "「続行」をクリックしてください。"));
    text->setObjectName(QStringLiteral("Presentation"));
    layout->addWidget(text);
    QPushButton *go = AddContinueAbortRow(this, layout, m_owner, kAbortQuestion);
    connect(go, &QPushButton::clicked, this, &QDialog::accept);
}
