/*
 * Gives the user pages their common ground: the owner that shows their messages, the state of the
 * current run, and factories for their fields, buttons and spins. A page copies the registered
 * owner when it is built, or makes a message-box owner of its own, and sends its complaints there.
 * Number and time fields are tied to a spin in both directions, so an edit on either side is
 * carried to the other. The run state is a single shared object that a page clears as it closes
 * with an ending result.
 */
#include "wellog/users/user_page_dialog.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "controls/dialogs.h"
#include "controls/field_spin.h"
#include "controls/message_owner.h"
#include "platform/clock.h"

namespace {
Owner *g_userDialogOwner = nullptr;
}  // namespace

void SetUserDialogOwner(Owner *owner)
{
    // Pages take this pointer in their constructor, so a change here does not reach a page already
    // built. It is borrowed: nothing here deletes it.
    g_userDialogOwner = owner;
}

UserDialogRun &CurrentUserDialogRun()
{
    static UserDialogRun run;
    return run;
}

Owner *UserDialogOwner()
{
    return g_userDialogOwner;
}

Owner *UserCommandOwner(QWidget *parent, std::unique_ptr<Owner> &fallback)
{
    // With a registered owner, fallback stays untouched. Otherwise the caller's fallback owns the
    // object returned and has to live as long as the pointer is used.
    if (g_userDialogOwner)
        return g_userDialogOwner;
    fallback = std::make_unique<MessageBoxOwner>(parent);
    return fallback.get();
}

UserPage::UserPage(int mode, const char *templateName, const QString &title, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_set(&Diary()), m_owner(g_userDialogOwner)
{
    if (!m_owner) {
        m_boxOwner = std::make_unique<MessageBoxOwner>(this);
        m_owner = m_boxOwner.get();
    }
    setObjectName(QString::fromLatin1(templateName));
    setWindowTitle(title);
}

UserPage::~UserPage() = default;

void UserPage::done(int result)
{
    // Back (-1) keeps the run, and so does Next (1) on a page that is not the last. The reset
    // comes before QDialog::done, whose signals may lead to code that looks at the run.
    if (result == 0 || (m_lastPage && result == kPageNext))
        CurrentUserDialogRun() = UserDialogRun{};
    QDialog::done(result);
}

void UserPage::FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers)
{
    MoveFieldFocus(m_order, field, key);
}

bool UserPage::Fail(QWidget *field, const QString &text, const QString &caption)
{
    ShowOwnerMessage(m_owner, text.toStdString(), caption.toStdString(), MsgIcon::Information);
    if (field)
        field->setFocus();
    return false;
}

Button2 *UserPage::MakeButton(const QString &text, const char *objectName)
{
    auto *button = new Button2(text, this);
    button->setObjectName(QString::fromLatin1(objectName));
    // A push button in a dialog is auto-default from the start, so Enter in a field could click
    // it.
    button->setAutoDefault(false);
    return button;
}

NumEdit *UserPage::MakeNumber(int integers, int decimals, const char *objectName)
{
    auto *field = new NumEdit(this);
    field->setObjectName(QString::fromLatin1(objectName));
    field->SetFormat(integers, decimals);
    field->setAlignment(Qt::AlignRight);
    // Wide enough for every digit the format allows, and the decimal point.
    const int characters = integers + (decimals > 0 ? decimals + 1 : 0);
    // For 3 integer digits and 1 decimal the width is that of five zeros, 3 + 1 + 1, plus 18
    // pixels, and at least 36.
    field->setFixedWidth(std::max(36, field->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))) + 18));
    return field;
}

QWidget *UserPage::WithSpin(QLineEdit *field, int low, int high, int start, int perStep)
{
    QSpinBox *spin = MakeFieldSpin(this, low, high);
    spin->setObjectName(field->objectName() + QStringLiteral("Spin"));
    m_spins.insert(field, spin);
    QWidget *box = LeftRow(this, {field, spin});
    box->layout()->setSpacing(0);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *time = qobject_cast<TimeEdit *>(field);
    auto *number = qobject_cast<NumEdit *>(field);
    const int decimals = number ? number->DecimalDigits() : 0;
    // The value of one spin position: 1 decimal and perStep 5 give 0.1 x 5 = 0.5, so 62.5 in the
    // field is position 125 and position 126 writes 63.0.
    const double unit = std::pow(10.0, -decimals) * perStep;
    // Captures by value because it runs long after WithSpin has returned. The quotient is rounded,
    // not cut, since dividing by a fraction such as 0.1 can land just below the whole number.
    const auto follow = [=] {
        if (field->text().isEmpty())
            SetFieldSpin(spin, start);
        else if (time)
            SetFieldSpin(spin, time->Minutes());
        else
            SetFieldSpin(spin, int(std::lround(field->text().toDouble() / unit)));
    };
    follow();
    connect(field, &QLineEdit::textChanged, spin, follow);
    // Writing the field fires textChanged and so runs follow, which for a number works out the
    // same position again, so the two settle.
    connect(spin, &QSpinBox::valueChanged, field, [=](int position) {
        if (time)
            time->SetMinutes(position);
        else if (number)
            number->SetNumber(position * unit, decimals);
    });
    return box;
}

void UserPage::SetFieldEditable(QLineEdit *field, bool editable)
{
    field->setReadOnly(!editable);
    // SpinOf gives null for a field that was never boxed with a spin. A disabled field keeps its
    // spin disabled even when it becomes editable.
    if (QSpinBox *spin = SpinOf(field))
        spin->setEnabled(editable && field->isEnabled());
}

QWidget *UserPage::LeftRow(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return row;
}

QLabel *UserPage::Unit(const char *text, QWidget *parent)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

void UserPage::SetNumberOrEmpty(NumEdit *field, double value, int decimals)
{
    if (value == 0)
        field->SetNumberText(QString());
    else
        field->SetNumber(value, decimals);
}

int UserPage::CurrentYear()
{
    return Today().year();
}

QLineEdit *MakePasswordField(QWidget *parent, const char *objectName)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // The limit counts characters, not bytes.
    field->setMaxLength(8);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhLatinOnly);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    CloseIme(field);
    return field;
}

void WipePasswordField(QLineEdit *field)
{
    if (!field)
        return;
    // The copy shares the field's characters; once the field lets go of them it is their
    // only holder and overwrites them in place.
    QString held = field->text();
    // The order matters: filling first would make the still shared string detach, and the zeros
    // would land in a fresh copy while the field's characters stayed.
    field->clear();
    std::fill(held.begin(), held.end(), QChar(u'\0'));
}
