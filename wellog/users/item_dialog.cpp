/*
 * Lets the user choose which daily items to record, as a wizard page or as an amendment of an open
 * user. The check boxes are filled from the seven item flags of the editing copy and written back
 * by Store. The wizard then just moves to another page, while the amendment registers at once and
 * reports through its result whether an item with a goal was switched on.
 */
#include "wellog/users/item_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "wellog/users/user_diary.h"
#include "wellog/resources/dialog_names.h"

ItemDialog::ItemDialog(bool amend, QWidget *parent)
    : UserPage(amend ? 3 : 0, amend ? dialog_name::IDD_SET_ITEM2.data() : dialog_name::IDD_SET_ITEM.data(),
               amend ? QStringLiteral("入力する項目を決める") : QStringLiteral("新規作成 2/4 - 入力する項目を決める"),
               parent),
      m_amend(amend)
{
    if (amend)
        Editing() = m_set->Header();
    m_lastPage = amend;
    static const char *const kItems[] = {"体脂肪率", "体　　温", "体　　調", "睡眠時間", "歩　　数", "食事の記録", "運動の記録"};
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("※体重は必須入力です。"), this));
    // The loops here and in Store and Register walk item_body_fat to item_exercise as seven
    // consecutive bytes, so the order of those header fields must match kItems.
    const std::uint8_t *flags = &Editing().item_body_fat;
    for (int i = 0; i < 7; ++i) {
        m_items[i] = new QCheckBox(QString::fromUtf8(kItems[i]), this);
        m_items[i]->setObjectName(QStringLiteral("item%1").arg(i));
        m_items[i]->setChecked(flags[i] != 0);
        layout->addWidget(m_items[i]);
        m_order << m_items[i];
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    if (!amend) {
        Button2 *back = MakeButton(QStringLiteral("戻る"), "back");
        connect(back, &QPushButton::clicked, this, [this] {
            // Going back also stores, so the ticks stay in the editing copy.
            Store();
            done(kPageBack);
        });
        buttons->addWidget(back);
    }
    Button2 *ok = MakeButton(amend ? QStringLiteral("修正登録") : QStringLiteral("次へ"), amend ? "register" : "next");
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_amend) {
            Register();
            return;
        }
        Store();
        done(kPageNext);
    });
    Button2 *cancel = MakeButton(QStringLiteral("キャンセル"), "cancel");
    connect(cancel, &QPushButton::clicked, this, &ItemDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_order << ok;
    m_items[0]->setFocus();
}

void ItemDialog::reject()
{
    // An amendment needs -1 because its 0 means nothing changed.
    done(m_amend ? -1 : 0);
}

void ItemDialog::Store()
{
    std::uint8_t *flags = &Editing().item_body_fat;
    for (int i = 0; i < 7; ++i)
        flags[i] = m_items[i]->isChecked() ? 1 : 0;
}

void ItemDialog::Register()
{
    // Taken by value, so the old flags stay available for the comparison after RegisterUser.
    const DiaryHeader before = m_set->Header();
    Store();
    const std::uint8_t *old = &before.item_body_fat;
    const std::uint8_t *now = &Editing().item_body_fat;
    if (std::equal(old, old + 7, now)) {
        done(0);
        return;
    }
    if (!RegisterUser(m_owner, *m_set, RegisterKind::InputItems))
        return;
    // Temperature (1) and condition (2) have no goal.
    for (int i : {0, 3, 4, 5, 6}) {
        // Switching on steps (4) gives 2; switching on temperature alone gives 1.
        if (!old[i] && now[i]) {
            done(2);
            return;
        }
    }
    done(1);
}
