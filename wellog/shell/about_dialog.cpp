/*
 * Provides the about box and registers it under its dialog name. RegisterShellDialogs hands the
 * dialog system a factory, so the box is built when it is requested and not at registration. The
 * constructor then fills it with the picture, the name and version, the home page button and a
 * scrollable text of sources and licences.
 */
#include "wellog/shell/about_dialog.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/message_owner.h"
#include "controls/picture_controls.h"
#include "wellog/resources/dialog_names.h"
#include "wellog/resources/help_web_ui.h"

#ifndef WELLOG_VERSION
// Takes effect when the build defines no version of its own. A replacement has to be a quoted
// string too, since it is wrapped in QLatin1String below.
#define WELLOG_VERSION "2.03"
#endif

namespace {

// Where the figures of the shipped data come from, and the licences of the libraries and
// the font the program uses.
const char *const kCredits = R"(<h3>データの出典</h3>
<p><b>食品のカロリー</b>：「日本食品標準成分表2020年版（八訂）」（文部科学省）。
可食部100gあたりのエネルギー（kcal）を使用しています。政府標準利用規約（CC BY 4.0 互換）に基づいて利用しています。</p>
<p><b>運動の強さ</b>：Ainsworth BE, Haskell WL, Herrmann SD, et al.
<i>2011 Compendium of Physical Activities: a second update of codes and MET values.</i>
Med Sci Sports Exerc 2011;43(8):1575-1581.</p>
<p><b>基礎代謝基準値と栄養所要量</b>：「第六次改定日本人の栄養所要量」（厚生省、1999年）。
乳児の所要量は「日本人の食事摂取基準（2020年版）」（厚生労働省）の推定エネルギー必要量によります。</p>
<p>出典から使用しているのは数値のみです。料理名、分類、キーワード、目安量、メモ、アドバイスはこのソフトの独自のものです。</p>
<h3>使用しているライブラリ</h3>
<p><b>Qt 6</b>（Core、Gui、Widgets、PrintSupport、Multimedia、Svg、Help、Sql）：
GNU Lesser General Public License version 3（LGPL v3）で提供されています。
ライブラリは共有ライブラリとして使用しており、差し替えることができます。</p>
<p><b>giflib</b>：ブログ画像のGIF保存に使用。MITライセンス。</p>
<p><b>SQLite</b>：ヘルプの検索（Qt Help）で使用。パブリックドメイン。</p>
<p><b>IPAゴシック</b>：画面と印刷の文字に使用。IPAフォントライセンスv1.0。</p>
<p>各ライセンスの全文は、それぞれのライブラリに添付されています（Debianでは /usr/share/doc/&lt;パッケージ名&gt;/copyright）。</p>)";

class AboutBox : public QDialog
{
public:
    explicit AboutBox(QWidget *owner) : QDialog(owner)
    {
        setObjectName(dialog_name::IDD_ABOUTBOX);
        setWindowTitle(QStringLiteral("ウェルログについて"));
        auto *layout = new QVBoxLayout(this);
        auto *top = new QHBoxLayout;
        top->addWidget(new BmpDraw(QStringLiteral("IDB_ABOUT")), 0, Qt::AlignTop);
        auto *right = new QVBoxLayout;
        auto *name = new QLabel(QStringLiteral("ウェルログ 2007"));
        name->setObjectName(QStringLiteral("ProductName"));
        QFont big = name->font();
        // Scales from the label's own font, so the title follows the user's font size: 10 points
        // become 16.
        big.setPointSizeF(big.pointSizeF() * 1.6);
        big.setBold(true);
        name->setFont(big);
        right->addWidget(name);
        auto *version = new QLabel(QStringLiteral("Version %1").arg(QLatin1String(WELLOG_VERSION)));
        version->setObjectName(QStringLiteral("Version"));
        right->addWidget(version);
        right->addWidget(new QLabel(QStringLiteral("毎日の記録でダイエットを続けるための日記ソフト")));
        right->addWidget(new QLabel(QStringLiteral("Copyright (C) FennelSoft")));
        auto *home = new QPushButton(HomePageAddress());
        home->setObjectName(QStringLiteral("HomePage"));
        right->addWidget(home);
        right->addStretch(1);
        top->addLayout(right, 1);
        // The widgets above were created without a parent. They get this dialog as parent here,
        // when their layouts join the dialog's layout, and are deleted with it.
        layout->addLayout(top);

        auto *credits = new QTextBrowser;
        credits->setObjectName(QStringLiteral("Credits"));
        // Keeps the browser from following a link by itself, which would replace the credits with
        // the link's target.
        credits->setOpenLinks(false);
        // The credits are a narrow string literal, so the Japanese text has to be decoded as UTF-8
        // explicitly.
        credits->setHtml(QString::fromUtf8(kCredits));
        credits->setMinimumSize(460, 260);
        layout->addWidget(credits, 1);

        auto *close = new QPushButton(QStringLiteral("閉じる"));
        close->setObjectName(QStringLiteral("Close"));
        close->setDefault(true);
        layout->addWidget(close, 0, Qt::AlignRight);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        connect(home, &QPushButton::clicked, this, [this] {
            // The owner is made from this dialog, not from its parent, and lives on the stack for
            // the duration of the call.
            MessageBoxOwner owner(this);
            OpenWebPage(&owner, HomePageAddress());
        });
    }
};

}  // namespace

void RegisterShellDialogs()
{
    // The check makes repeated calls harmless: a dialog already registered under this name is
    // kept. The factory ignores its second argument.
    if (!IsDialogRegistered(dialog_name::IDD_ABOUTBOX))
        RegisterDialog(dialog_name::IDD_ABOUTBOX, [](QWidget *owner, std::intptr_t) { return new AboutBox(owner); });
}
