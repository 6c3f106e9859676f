#include "wellog/coaching/transparency_dialog.h"

#include <string>

#include <QScrollBar>

#include "controls/edit_controls.h"
#include "controls/message_owner.h"
#include "controls/picture_controls.h"
#include "platform/owner.h"
#include "platform/settings.h"
#include "wellog/coaching/character_animation.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/users/diary_set.h"
#include "wellog/resources/dialog_names.h"

namespace {

constexpr int kMaxLevel = 4;
constexpr int kPreviewSide = 150;

} // namespace

TransparencyDialog::TransparencyDialog(Owner *owner, QWidget *parent) : QDialog(parent), m_owner(owner)
{
    setObjectName(dialog_name::IDD_SET_POCO);
    m_mascot = Diary().Header().mascot;
    setWindowTitle(QStringLiteral("%1の透明度を決める").arg(MascotDisplayName(m_mascot)));
    if (!m_owner) {
        m_boxOwner = std::make_unique<MessageBoxOwner>(this);
        m_owner = m_boxOwner.get();
    }

    m_preview = new BmpDraw({}, this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setGeometry(12, 12, kPreviewSide, kPreviewSide);

    // One step per line and per page: every click moves the level by one.
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("level"));
    m_scroll->setRange(0, kMaxLevel);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(1);
    m_scroll->setTracking(true);
    m_scroll->setGeometry(12 + kPreviewSide + 8, 12, 17, kPreviewSide);
    connect(m_scroll, &QScrollBar::valueChanged, this, &TransparencyDialog::ShowLevel);

    m_apply = new Button2(QStringLiteral("設定する"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    m_apply->setAutoDefault(false);
    m_apply->setGeometry(12, 12 + kPreviewSide + 12, 84, 26);
    connect(m_apply, &QPushButton::clicked, this, &TransparencyDialog::Apply);
    m_cancel = new Button2(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setAutoDefault(false);
    m_cancel->setGeometry(12 + 84 + 9, 12 + kPreviewSide + 12, 84, 26);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(0); });
    setFixedSize(12 + kPreviewSide + 8 + 17 + 12, 12 + kPreviewSide + 12 + 26 + 12);

    const int level = TransparencyLevelSetting();
    m_scroll->setValue(level);
    ShowLevel(level);
}

TransparencyDialog::~TransparencyDialog() = default;

int TransparencyDialog::Level() const
{
    return m_scroll->value();
}

void TransparencyDialog::ShowLevel(int level)
{
    m_preview->SetText(QStringLiteral("IDB_%1_TRANS%2").arg(MascotResourceName(m_mascot)).arg(level + 1));
}

void TransparencyDialog::Apply()
{
    const std::string text = QStringLiteral("%1の透明度を設定します。\n\nよろしいですか？")
                                 .arg(MascotDisplayName(m_mascot))
                                 .toStdString();
    if (!AskOwner(m_owner, text, "確認"))
        return;
    SetSettingsValue(SettingsScope::User, "POCOTRANS", std::to_string(Level()));
    done(1);
}
