/*
 * Lays out and runs a dialog that picks a level with a scroll bar. The scroll bar holds the
 * current level: its changes redraw the preview through ShowLevel, and Apply reads it back through
 * Level when storing. The setting is written only after the user confirms.
 */
#include "wellog/settings/picture_choice_dialog.h"

#include <QScrollBar>

#include "controls/edit_controls.h"
#include "controls/message_owner.h"
#include "controls/picture_controls.h"
#include "platform/owner.h"
#include "platform/settings.h"

namespace {

constexpr int kMargin = 12;
constexpr int kScrollWidth = 17;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;

} // namespace

PictureChoiceDialog::PictureChoiceDialog(Owner *owner, QWidget *parent, Choice choice)
    : QDialog(parent), m_choice(std::move(choice)), m_owner(owner)
{
    setObjectName(m_choice.templateName);
    setWindowTitle(m_choice.title);
    // From here on m_owner is set in either case, so Apply can ask without a test; m_boxOwner
    // keeps the substitute alive as long as the dialog.
    if (!m_owner) {
        m_boxOwner = std::make_unique<MessageBoxOwner>(this);
        m_owner = m_boxOwner.get();
    }
    const QSize picture = m_choice.pictureSize;

    m_preview = new BmpDraw({}, this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setGeometry(kMargin, kMargin, picture.width(), picture.height());

    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("level"));
    m_scroll->setRange(0, m_choice.maxLevel);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(1);
    // With tracking on, the preview follows the thumb while it is being dragged, not just when it
    // is released.
    m_scroll->setTracking(true);
    m_scroll->setGeometry(kMargin + picture.width() + 8, kMargin, kScrollWidth, picture.height());
    connect(m_scroll, &QScrollBar::valueChanged, this, &PictureChoiceDialog::ShowLevel);

    const int buttonsTop = kMargin + picture.height() + 12;
    m_apply = new Button2(QStringLiteral("設定する"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    m_apply->setAutoDefault(false);
    m_apply->setGeometry(kMargin, buttonsTop, kButtonWidth, kButtonHeight);
    connect(m_apply, &QPushButton::clicked, this, &PictureChoiceDialog::Apply);
    m_cancel = new Button2(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setAutoDefault(false);
    m_cancel->setGeometry(kMargin + kButtonWidth + 9, buttonsTop, kButtonWidth, kButtonHeight);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(0); });
    // For a picture of 200 x 150 the width is 12 + 200 + 8 + 17 + 12 = 249 and the height 174 + 26
    // + 12 = 212.
    setFixedSize(kMargin + picture.width() + 8 + kScrollWidth + kMargin, buttonsTop + kButtonHeight + kMargin);

    m_scroll->setValue(m_choice.level);
    // setValue signals only a change, and the bar starts at 0, so a first level of 0 would leave
    // the preview empty without this call.
    ShowLevel(m_choice.level);
}

PictureChoiceDialog::~PictureChoiceDialog() = default;

int PictureChoiceDialog::Level() const
{
    return m_scroll->value();
}

void PictureChoiceDialog::ShowLevel(int level)
{
    m_preview->SetText(m_choice.picture(level));
}

void PictureChoiceDialog::Apply()
{
    // On no the dialog stays open with the chosen level, and nothing is stored.
    if (!AskOwner(m_owner, m_choice.question, "確認"))
        return;
    SetSettingsValue(SettingsScope::User, m_choice.settingKey, std::to_string(Level()));
    done(1);
}
