#include "wellog/users/user_wizard_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/message_owner.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/recording/entry_support_ui.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/users/profile_rules.h"
#include "wellog/users/user_diary.h"
#include "wellog/users/user_search_dialog.h"

namespace {

QString Fixed1(double value)
{
    return QString::asprintf("%.1f", value);
}

int CurrentYear()
{
    return Today().year();
}

// Whether a user of the table has the name (CP932, trailing spaces cut), as the padded
// search on "氏名" finds it.
bool UserNameTaken(const QString &name)
{
    std::string key = Utf8ToCp932(name.toStdString());
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    const auto users = ReadUserTable();
    if (!users)
        return false;
    return std::any_of(users->begin(), users->end(), [&](const UserEntry &u) { return u.name == key; });
}

QString DateWithWeekday(int year, int month, int day)
{
    return QString::asprintf("%04d/%02d/%02d(", year, month, day) +
           QString::fromUtf8(WeekdayName(WeekdayOf({year, month, day}))) + QLatin1Char(')');
}

// The widgets side by side from the left, as one widget for a layout cell.
QWidget *LeftRow(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return row;
}

QLabel *Unit(const char *text, QWidget *parent)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

void SetNumberOrEmpty(NumEdit *field, double value, int decimals)
{
    if (value == 0)
        field->SetNumberText(QString());
    else
        field->SetNumber(value, decimals);
}

}  // namespace

// ---------------------------------------------------------------------------------------

namespace {
Owner *g_userDialogOwner = nullptr;
}  // namespace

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
    const double unit = std::pow(10.0, -decimals) * perStep;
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
    if (QSpinBox *spin = SpinOf(field))
        spin->setEnabled(editable && field->isEnabled());
}

QLineEdit *MakePasswordField(QWidget *parent, const char *objectName)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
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
    field->clear();
    std::fill(held.begin(), held.end(), QChar(u'\0'));
}

// ---------------------------------------------------------------------------------------

ProfileDialog::ProfileDialog(bool amend, QWidget *parent)
    : UserPage(0, amend ? "IDD_USER_AMEND" : "IDD_USER_REGISTRY",
               amend ? QStringLiteral("ユーザー情報の修正") : QStringLiteral("新規作成 1/4 - プロフィールの登録"), parent),
      m_amend(amend)
{
    UserDialogRun &run = CurrentUserDialogRun();
    if (amend) {
        Editing() = m_set->Header();
    } else if (!run.wizard) {
        // A new wizard: the editing copy starts from the defaults of a new user.
        run = UserDialogRun{};
        run.wizard = true;
        DiaryHeader &d = Editing();
        d = DiaryHeader{};
        d.item_body_fat = d.item_temperature = d.item_condition = d.item_sleep = d.item_steps = d.item_meals =
            d.item_exercise = 1;
        d.sex = 1;
        d.age = 20;
        d.height_cm = 150.0;
        d.activity_level = 1;
        d.plan_loss_choice = 2;
        d.plan_period_choice = 2;
    }
    m_lastPage = amend;
    const DiaryHeader &h = Editing();

    m_name = new StrEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->SetByteLimit(30);
    m_name->installEventFilter(this);
    m_year = MakeNumber(4, 0, "birthYear");
    m_month = MakeNumber(2, 0, "birthMonth");
    m_day = MakeNumber(2, 0, "birthDay");
    m_age = MakeNumber(3, 0, "age");
    m_sex = new ComboBox2(this);
    m_sex->setObjectName(QStringLiteral("sex"));
    m_sex->addItems({SexName(0), SexName(1)});
    m_height = MakeNumber(3, 1, "height");
    m_activity = new ComboBox2(this);
    m_activity->setObjectName(QStringLiteral("activity"));
    auto *levelHelp = MakeButton(QStringLiteral("活動強度とは？"), "activityHelp");
    connect(levelHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, QStringLiteral("lifelevel")); });
    const auto *halfWidth = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,8}")), this);
    m_password = MakePasswordField(this, "password");
    m_confirm = MakePasswordField(this, "passwordConfirm");
    m_password->setValidator(halfWidth);
    m_confirm->setValidator(halfWidth);
    static const char *const kMascots[] = {"ぽこぽこ", "ぼたん", "まろん", "もみじ"};
    auto *mascots = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_mascots[i] = new QRadioButton(QString::fromUtf8(kMascots[i]), this);
        m_mascots[i]->setObjectName(QStringLiteral("mascot%1").arg(i));
        mascots->addWidget(m_mascots[i]);
    }

    // Values of the editing copy.
    m_name->setText(FieldText(h.user_name));
    SetNumberOrEmpty(m_year, h.birth_year, 0);
    SetNumberOrEmpty(m_month, h.birth_month, 0);
    SetNumberOrEmpty(m_day, h.birth_day, 0);
    m_age->SetNumber(h.age, 0);
    m_sex->setCurrentIndex(h.sex ? 1 : 0);
    SetNumberOrEmpty(m_height, h.height_cm, 1);
    m_activity->addItems(ActivityLevelsForAge(h.age));
    m_activity->setCurrentIndex(FitActivityPosition(h.activity_level, h.age));
    m_mascots[std::min<int>(h.mascot, 3)]->setChecked(true);
    auto *grid = new QGridLayout;
    int row = 0;
    const auto add = [&](const char *label, QWidget *field, QWidget *extra = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    auto *birthday = new QWidget(this);
    auto *birthdayRow = new QHBoxLayout(birthday);
    birthdayRow->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        NumEdit *field;
        const char *unit;
        int low, high, start;
    } birthdayFields[] = {{m_year, "年", 1900, 2100, 1980}, {m_month, "月", 1, 12, 1}, {m_day, "日", 1, 31, 1}};
    for (const auto &f : birthdayFields) {
        birthdayRow->addWidget(WithSpin(f.field, f.low, f.high, f.start));
        birthdayRow->addWidget(new QLabel(QString::fromUtf8(f.unit), birthday));
    }
    birthdayRow->addStretch();
    add("名前", m_name);
    add("誕生日", birthday);
    add("年齢", LeftRow(this, {WithSpin(m_age, 0, 100), Unit("歳", this)}));
    add("性別", m_sex);
    add("身長", LeftRow(this, {WithSpin(m_height, 0, 2500), Unit("cm", this)}));
    // The spins take no focus: their changes run the birthday rules at once.
    for (NumEdit *field : {m_year, m_month, m_day, m_age})
        connect(SpinOf(field), &QSpinBox::valueChanged, this, &ProfileDialog::ApplyBirthday);
    add("活動強度", m_activity, levelHelp);
    add("パスワード", m_password, new QLabel(QStringLiteral("(半角英数4～8文字)"), this));
    add("確認用パスワード", m_confirm);
    auto *mascotBox = new QWidget(this);
    mascotBox->setLayout(mascots);
    mascots->setContentsMargins(0, 0, 0, 0);
    add("キャラクター", mascotBox);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    if (amend) {
        const bool protectedUser = FieldBytes(h.password).size() > 0;
        auto *state = new QLabel(protectedUser ? QStringLiteral("★パスワードは設定されています。")
                                               : QStringLiteral("★パスワードは設定されていません。"),
                                 this);
        state->setObjectName(QStringLiteral("passwordState"));
        layout->addWidget(state);
        m_password->setText(FieldText(h.password));
        m_confirm->setText(FieldText(h.password));
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button2 *ok = MakeButton(amend ? QStringLiteral("修正登録") : QStringLiteral("次へ"), amend ? "register" : "next");
    Button2 *cancel = MakeButton(QStringLiteral("キャンセル"), "cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] {
        ApplyBirthday();
        if (!Validate())
            return;
        Store();
        if (!m_amend) {
            done(kPageNext);
            return;
        }
        if (RegisterUser(m_owner, *m_set, RegisterKind::Profile))
            done(1);
    });

    for (QWidget *w : {static_cast<QWidget *>(m_year), static_cast<QWidget *>(m_month), static_cast<QWidget *>(m_day),
                       static_cast<QWidget *>(m_age), static_cast<QWidget *>(m_sex), static_cast<QWidget *>(m_activity),
                       static_cast<QWidget *>(m_password), static_cast<QWidget *>(m_confirm)})
        w->installEventFilter(this);
    m_order = {m_name, m_year, m_month, m_day, m_age, m_sex, m_height, m_activity, m_password, m_confirm,
               m_mascots[0], ok};
    m_name->setFocus();
}

ProfileDialog::~ProfileDialog()
{
    ClearPasswords();
}

void ProfileDialog::ClearPasswords()
{
    // The typed passwords do not outlive the dialog in its fields.
    WipePasswordField(m_password);
    WipePasswordField(m_confirm);
}

void ProfileDialog::done(int result)
{
    ClearPasswords();
    QDialog::done(result);
}

bool ProfileDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_name)
        PrepareJapaneseInput(m_name);
    else if (event->type() == QEvent::FocusOut && watched != m_name)
        ApplyBirthday();
    return UserPage::eventFilter(watched, event);
}

void ProfileDialog::ApplyBirthday()
{
    const QString yearText = m_year->text().trimmed();
    int year = yearText.toInt();
    if (!yearText.isEmpty() && year > 0 && year < 100) {
        const int expanded = ExpandBirthYear(year, int(yearText.size()), CurrentYear());
        if (expanded != year) {
            year = expanded;
            m_year->SetNumber(year, 0);
        }
    }
    if (const auto age = AgeOnToday(year, m_month->text().toInt(), m_day->text().toInt())) {
        if (m_age->text().toInt() != *age || m_age->text().isEmpty())
            m_age->SetNumber(*age, 0);
    }
    RebuildActivityList();
}

void ProfileDialog::RebuildActivityList()
{
    const int age = m_age->text().toInt();
    const QStringList levels = ActivityLevelsForAge(age);
    QStringList shown;
    for (int i = 0; i < m_activity->count(); ++i)
        shown << m_activity->itemText(i);
    if (shown == levels)
        return;
    const int kept = FitActivityPosition(m_activity->currentIndex(), age);
    m_activity->clear();
    m_activity->addItems(levels);
    m_activity->setCurrentIndex(kept);
}

QString ProfileDialog::TypedName() const
{
    // Spaces typed after the name, half or full width, are not part of it.
    QString name = m_name->text();
    while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QChar(0x3000)))
        name.chop(1);
    return name;
}

bool ProfileDialog::Validate()
{
    const QString caption = m_amend ? QStringLiteral("ユーザー情報の修正") : QStringLiteral("プロフィールの登録");
    const QString name = TypedName();
    if (name.isEmpty())
        return Fail(m_name, QStringLiteral("名前を入力してください。"), caption);
    const bool renamed = name != FieldText(m_set->Header().user_name);
    if ((!m_amend || renamed) && UserNameTaken(name))
        return Fail(m_name,
                    QStringLiteral("「%1」さんはすでに登録されています。新規登録できません。\n名前を変更してください。").arg(name),
                    caption);
    const int year = m_year->text().toInt();
    const int month = m_month->text().toInt();
    const int day = m_day->text().toInt();
    if (year != 0 && (year < 1900 || year > CurrentYear()))
        return Fail(m_year, QStringLiteral("誕生日の年は1900～%1年の間で入力してください。").arg(CurrentYear()), caption);
    if (month != 0 && (month < 1 || month > 12))
        return Fail(m_month, QStringLiteral("誕生日の月は1～12月を入力してください。"), caption);
    const int length = BirthMonthLength(year, month);
    if (day != 0 && (day < 1 || day > length))
        return Fail(m_month, QStringLiteral("誕生日の日は1～%1日を入力してください。").arg(length), caption);
    if (year == 0 || month == 0 || day == 0) {
        m_year->SetNumberText(QString());
        m_month->SetNumberText(QString());
        m_day->SetNumberText(QString());
    }
    if (m_age->text().isEmpty())
        return Fail(m_age, QStringLiteral("年齢を入力してください。"), caption);
    if (m_age->text().toInt() > 100)
        return Fail(m_age, QStringLiteral("年齢は100歳以下で入力してください。"), caption);
    if (m_height->text().isEmpty() && !m_amend)
        return Fail(m_height, QStringLiteral("身長を入力してください。"), caption);
    const double height = m_height->text().toDouble();
    if (height < 100.0 || height > 250.0)
        return Fail(m_height, QStringLiteral("身長は100.0～250.0cmで入力してください。"), caption);
    const QString password = m_password->text();
    const QString confirm = m_confirm->text();
    if (!password.isEmpty() && confirm.isEmpty())
        return Fail(m_confirm, QStringLiteral("確認用パスワードを入力してください。"), caption);
    if (password.isEmpty() && !confirm.isEmpty())
        return Fail(m_password, QStringLiteral("パスワードを入力してください。"), caption);
    if (password != confirm)
        return Fail(m_password,
                    QStringLiteral("パスワードと確認用パスワードが一致しません。\nパスワードと確認用パスワードは同じパスワードを入力してください。"),
                    caption);
    if (!password.isEmpty() && password.size() < 4)
        return Fail(m_password, QStringLiteral("パスワードは半角英数4文字以上で入力してください。"), caption);
    return true;
}

void ProfileDialog::Store()
{
    DiaryHeader &h = Editing();
    h.format_mark = 'B';
    SetFieldText(h.user_name, TypedName());
    h.age = m_age->text().toInt();
    h.sex = std::uint8_t(m_sex->currentIndex() == 1 ? 1 : 0);
    h.height_cm = m_height->text().toDouble();
    h.activity_level = std::uint8_t(std::max(0, m_activity->currentIndex()));
    h.birth_year = m_year->text().toInt();
    h.birth_month = m_month->text().toInt();
    h.birth_day = m_day->text().toInt();
    h.password.fill('\0');
    std::string password = m_password->text().toStdString();  // half-width letters and digits only
    SetFieldBytes(h.password, password);
    std::fill(password.begin(), password.end(), '\0');
    for (int i = 0; i < 4; ++i) {
        if (m_mascots[i]->isChecked()) {
            h.mascot = std::uint8_t(i);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------

ItemDialog::ItemDialog(bool amend, QWidget *parent)
    : UserPage(amend ? 3 : 0, amend ? "IDD_SET_ITEM2" : "IDD_SET_ITEM",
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
        if (!old[i] && now[i]) {
            done(2);
            return;
        }
    }
    done(1);
}

// ---------------------------------------------------------------------------------------

TargetDialog::TargetDialog(int mode, QWidget *parent)
    : UserPage(mode, mode == 0 ? "IDD_SET_TARGET" : "IDD_CORRECTION_TARGET",
               mode == 0   ? QStringLiteral("新規作成 3/4 - 目標を決める")
               : mode == 2 ? QStringLiteral("ダイエット再スタート 1/2")
                           : QStringLiteral("目標を決める 1/2"),
               parent)
{
    UserDialogRun &run = CurrentUserDialogRun();
    if (m_mode != 0 && !run.goals) {
        // A new goal run: the editing copy is the live header, not restarted yet.
        run = UserDialogRun{};
        run.goals = true;
        Editing() = m_set->Header();
    }
    const DiaryHeader &h = Editing();
    m_weight = MakeNumber(3, 1, "weight");
    m_target = MakeNumber(3, 1, "targetWeight");
    m_endYear = MakeNumber(4, 0, "targetYear");
    m_endMonth = MakeNumber(2, 0, "targetMonth");
    m_endDay = MakeNumber(2, 0, "targetDay");
    m_dayCount = new QLabel(this);
    m_dayCount->setObjectName(QStringLiteral("dayCount"));
    m_auto = new QCheckBox(QStringLiteral("ダイエット達成日をダイエットプランから自動計算する。"), this);
    m_auto->setObjectName(QStringLiteral("autoDate"));
    m_auto->setChecked(true);
    m_bmi = new QLabel(BmiStandardText(h.height_cm), this);
    m_bmi->setObjectName(QStringLiteral("bmiStandard"));
    m_bmiButton = MakeButton(QStringLiteral("ＢＭＩ標準体重を目標体重に入力"), "useBmi");
    m_period = new ComboBox2(this);
    m_period->setObjectName(QStringLiteral("period"));
    for (int p = 0; p < 6; ++p)
        m_period->addItem(QStringLiteral("%1日間ダイエット").arg((p + 1) * 30));
    m_periodButton = MakeButton(QStringLiteral("目標体重を入力"), "usePeriod");
    m_loss = new ComboBox2(this);
    m_loss->setObjectName(QStringLiteral("monthlyRate"));
    m_loss->addItems({QStringLiteral("１％ - スローダイエット"), QStringLiteral("２％ - じっくりダイエット"),
                      QStringLiteral("３％ - マイペースダイエット"), QStringLiteral("４％ - がんばるダイエット"),
                      QStringLiteral("５％ - スピードダイエット")});
    m_monthlyLoss = new QLabel(this);
    m_monthlyLoss->setObjectName(QStringLiteral("monthlyLoss"));
    m_planDate = new QLabel(this);
    m_planDate->setObjectName(QStringLiteral("planDate"));
    m_remaining = new QLabel(this);
    m_remaining->setObjectName(QStringLiteral("remaining"));

    // Values.
    if (h.start_weight != 0)
        m_weight->SetNumber(h.start_weight, 1);
    m_target->SetNumber(h.target_weight != 0 ? h.target_weight : BmiStandardWeight(h.height_cm).standard, 1);
    if (h.end_year != 0)
        ShowDateFields(h.end_year, h.end_month, h.end_day);
    else {
        const Ymd end = DayFromToday(90);
        ShowDateFields(end.year, end.month, end.day);
    }
    m_period->setCurrentIndex(std::min<int>(h.plan_period_choice, 5));
    m_loss->setCurrentIndex(std::min<int>(h.plan_loss_choice, 4));

    auto *grid = new QGridLayout;
    int row = 0;
    if (m_mode != 0) {
        m_startDate = new QLabel(DateWithWeekday(h.start_year, h.start_month, h.start_day), this);
        m_startDate->setObjectName(QStringLiteral("startDate"));
        grid->addWidget(new QLabel(QStringLiteral("ダイエット開始日"), this), row, 0);
        grid->addWidget(m_startDate, row++, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("本日の体重"), this), row, 0);
    grid->addWidget(LeftRow(this, {WithSpin(m_weight, 0, 2000), Unit("kg", this)}), row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("目標体重"), this), row, 0);
    grid->addWidget(LeftRow(this, {WithSpin(m_target, 0, 2000), Unit("kg", this), m_remaining}), row++, 1, 1, 3);
    auto *date = new QHBoxLayout;
    const struct
    {
        NumEdit *field;
        const char *unit;
        int low, high;
    } dateFields[] = {{m_endYear, "年", CurrentYear(), 2100}, {m_endMonth, "月", 1, 12}, {m_endDay, "日", 1, 31}};
    for (const auto &f : dateFields) {
        date->addWidget(WithSpin(f.field, f.low, f.high, f.low));
        date->addWidget(new QLabel(QString::fromUtf8(f.unit), this));
    }
    date->addWidget(m_dayCount);
    date->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("ダイエット達成日"), this), row, 0);
    grid->addLayout(date, row++, 1, 1, 3);
    grid->addWidget(m_auto, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("BMI標準体重"), this), row, 0);
    grid->addWidget(m_bmi, row, 1, 1, 2);
    grid->addWidget(m_bmiButton, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("ダイエット期間"), this), row, 0);
    grid->addWidget(m_period, row, 1, 1, 2);
    grid->addWidget(m_periodButton, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("ダイエットプラン"), this), row, 0);
    grid->addWidget(m_loss, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("１ヶ月の減量"), this), row, 0);
    grid->addWidget(m_monthlyLoss, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("達成予定日"), this), row, 0);
    grid->addWidget(m_planDate, row++, 1, 1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    if (m_mode == 1) {
        m_restart = MakeButton(QStringLiteral("ダイエットを再スタートする♪"), "restart");
        connect(m_restart, &QPushButton::clicked, this, [this] { Restart(true); });
        buttons->addWidget(m_restart);
    }
    buttons->addStretch();
    if (m_mode == 0) {
        Button2 *back = MakeButton(QStringLiteral("戻る"), "back");
        connect(back, &QPushButton::clicked, this, [this] {
            StoreLeniently();
            done(kPageBack);
        });
        buttons->addWidget(back);
    }
    Button2 *next = MakeButton(QStringLiteral("次へ"), "next");
    connect(next, &QPushButton::clicked, this, [this] {
        if (Next())
            done(kPageNext);
    });
    Button2 *cancel = MakeButton(QStringLiteral("キャンセル"), "cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_weight, &QLineEdit::textChanged, this, &TargetDialog::Recompute);
    connect(m_target, &QLineEdit::textChanged, this, &TargetDialog::Recompute);
    connect(m_loss, &QComboBox::currentIndexChanged, this, &TargetDialog::Recompute);
    connect(m_auto, &QCheckBox::toggled, this, &TargetDialog::Recompute);
    for (NumEdit *field : {m_endYear, m_endMonth, m_endDay})
        connect(field, &QLineEdit::textChanged, this, &TargetDialog::ShowDayCount);
    connect(m_bmiButton, &QPushButton::clicked, this, &TargetDialog::UseStandardWeight);
    connect(m_periodButton, &QPushButton::clicked, this, &TargetDialog::UsePeriodTarget);
    m_order = {m_weight, m_target, m_endYear, m_endMonth, m_endDay, m_auto, m_bmiButton, m_period, m_periodButton,
               m_loss, next};

    if (m_mode == 0 || CurrentUserDialogRun().restarted) {
        // Back from page 2 after a restart: the diet stays restarted.
        if (m_restart)
            m_restart->hide();
        SetEditable(true);
        Recompute();
        m_weight->setFocus();
    } else {
        SetEditable(false);
        Recompute();
        if (m_mode == 2)
            Restart(false);
        else
            m_restart->setFocus();
    }
    ShowDayCount();
}

void TargetDialog::ShowDateFields(int year, int month, int day)
{
    m_endYear->SetNumber(year, 0);
    m_endMonth->SetNumber(month, 0);
    m_endDay->SetNumber(day, 0);
}

void TargetDialog::ShowDayCount()
{
    const bool editing = m_mode == 0 || CurrentUserDialogRun().restarted;
    if (!editing) {
        m_dayCount->setText(QStringLiteral("%1日間").arg(Editing().period_days));
        return;
    }
    const int days = IsTargetDate(m_endYear->text().toInt(), m_endMonth->text().toInt(), m_endDay->text().toInt())
                         ? CountDaysFromToday({m_endYear->text().toInt(), m_endMonth->text().toInt(), m_endDay->text().toInt()})
                         : -1;
    m_dayCount->setText(days > 0 ? QStringLiteral("%1日間").arg(days) : QString());
}

void TargetDialog::SetEditable(bool editable)
{
    for (NumEdit *field : {m_weight, m_target, m_endYear, m_endMonth, m_endDay})
        SetFieldEditable(field, editable);
    for (QWidget *w : {static_cast<QWidget *>(m_period), static_cast<QWidget *>(m_loss),
                       static_cast<QWidget *>(m_auto), static_cast<QWidget *>(m_bmiButton),
                       static_cast<QWidget *>(m_periodButton)})
        w->setEnabled(editable);
}

void TargetDialog::Recompute()
{
    const bool editing = m_mode == 0 || CurrentUserDialogRun().restarted;
    const DiaryHeader &h = Editing();
    const double weight = editing ? m_weight->text().toDouble() : h.start_weight;
    const double target = editing ? m_target->text().toDouble() : h.target_weight;
    const DietPlan plan = ComputeDietPlan(weight, target, std::max(0, m_loss->currentIndex()));
    if (!plan.valid) {
        m_remaining->clear();
        m_monthlyLoss->clear();
        m_planDate->clear();
        if (editing && m_auto->isChecked()) {
            for (NumEdit *field : {m_endYear, m_endMonth, m_endDay})
                field->SetNumberText(QString());
            m_dayCount->clear();
        }
        return;
    }
    m_remaining->setText(QString::asprintf("あと%.1fkg", plan.remaining));
    m_monthlyLoss->setText(QString::asprintf("%.1fkg", plan.monthlyLoss));
    if (plan.days < 1) {
        m_planDate->clear();
        return;
    }
    Ymd date;
    int days = 0;
    if (editing) {
        date = DayFromToday(plan.days);
        days = CountDaysFromToday(date);
    } else {
        date = {h.start_year, h.start_month, h.start_day};
        GetPeriodEnd(date, plan.days);
        days = h.period_days;
    }
    m_planDate->setText(QString::asprintf("%d/%02d/%02d (%d日間)", date.year, date.month, date.day, days));
    if (!editing) {
        if (date != Ymd{h.end_year, h.end_month, h.end_day})
            m_auto->setChecked(false);
        return;
    }
    if (m_auto->isChecked()) {
        ShowDateFields(date.year, date.month, date.day);
        ShowDayCount();
    }
}

void TargetDialog::Restart(bool ask)
{
    if (ask && !AskOwner(m_owner,
                         "ダイエットを再スタートします。\n目標体重・ダイエット期間を再設定できます。\n\nよろしいですか？",
                         "ダイエット再スタートの確認"))
        return;
    CurrentUserDialogRun().restarted = true;
    SetEditable(true);
    const QDate today = Today();
    DiaryHeader &h = Editing();
    h.start_year = today.year();
    h.start_month = today.month();
    h.start_day = today.day();
    h.advice_stage = 0;
    m_startDate->setText(DateWithWeekday(today.year(), today.month(), today.day()));
    if (m_restart)
        m_restart->hide();
    m_auto->setChecked(true);
    Recompute();
    ShowDayCount();
    m_weight->setFocus();
}

void TargetDialog::UseStandardWeight()
{
    const double standard = BmiStandardWeight(Editing().height_cm).standard;
    if (AskOwner(m_owner,
                 QStringLiteral("目標体重にBMI標準体重(%1kg)を入力します。\n\nよろしいですか？").arg(Fixed1(standard)).toStdString(),
                 "目標体重を決める"))
        m_target->SetNumber(standard, 1);
}

void TargetDialog::UsePeriodTarget()
{
    const std::string caption = "ダイエット期間から目標体重を決める";
    const double weight = m_weight->text().toDouble();
    if (weight < 20) {
        ShowOwnerMessage(m_owner, "現在の体重を20kg以上で入力してください。", caption, MsgIcon::Information);
        m_weight->setFocus();
        return;
    }
    const int lossPosition = std::max(0, m_loss->currentIndex());
    const int periodPosition = std::max(0, m_period->currentIndex());
    const int days = (periodPosition + 1) * 30;
    const double target = PeriodTarget(weight, lossPosition, periodPosition);
    if (target < 20) {
        ShowOwnerMessage(m_owner,
                         "目標体重が20kgより小さくなります。\n目標体重を自動設定できませんでした。\n\n現在の体重をもう一度確認してみてください。",
                         caption, MsgIcon::Information);
        return;
    }
    if (!AskOwner(m_owner,
                  QStringLiteral("%1日間ダイエット(１ヶ月%2％減量)で目標体重を入力します。\n\nよろしいですか？")
                      .arg(days)
                      .arg(Fixed1(lossPosition + 1.0))
                      .toStdString(),
                  caption))
        return;
    const Ymd end = DayFromToday(days);
    m_target->SetNumber(RoundTenth(target), 1);
    ShowDateFields(end.year, end.month, end.day);
    Recompute();
    ShowDayCount();
}

void TargetDialog::StoreEndDate()
{
    DiaryHeader &h = Editing();
    const int year = m_endYear->text().toInt();
    const int month = m_endMonth->text().toInt();
    const int day = m_endDay->text().toInt();
    if (IsTargetDate(year, month, day)) {
        h.end_year = year, h.end_month = month, h.end_day = day;
        h.period_days = CountDaysFromToday({year, month, day});
    } else {
        h.end_year = h.end_month = h.end_day = 0;
        h.period_days = 0;
    }
    h.plan_loss_choice = std::uint8_t(std::max(0, m_loss->currentIndex()));
    h.plan_period_choice = std::uint8_t(std::max(0, m_period->currentIndex()));
}

bool TargetDialog::Next()
{
    // Before a restart the stored goals stand; the page only shows them.
    if (m_mode != 0 && !CurrentUserDialogRun().restarted)
        return true;
    const QString caption = QStringLiteral("目標体重を決める");
    const double weight = m_weight->text().toDouble();
    const double target = m_target->text().toDouble();
    if (weight < 20 || weight > 200)
        return Fail(m_weight, QStringLiteral("本日の体重を20～200kgで入力してください。"), caption);
    if (target < 20 || target > 200)
        return Fail(m_target, QStringLiteral("目標体重を20～200kgで入力してください。"), caption);
    if (target >= weight)
        return Fail(m_target, QStringLiteral("本日の体重より軽い目標体重を入力してください。"), caption);
    DiaryHeader &h = Editing();
    h.start_weight = weight;
    h.initial_weight = weight;
    h.target_weight = target;
    const QDate today = Today();
    h.start_year = today.year();
    h.start_month = today.month();
    h.start_day = today.day();
    StoreEndDate();
    return true;
}

void TargetDialog::StoreLeniently()
{
    DiaryHeader &h = Editing();
    const double weight = m_weight->text().toDouble();
    const double target = m_target->text().toDouble();
    h.start_weight = weight >= 20 ? weight : 0;
    h.target_weight = target >= 20 && target != BmiStandardWeight(h.height_cm).standard ? target : 0;
    StoreEndDate();
}

// ---------------------------------------------------------------------------------------

Target2Dialog::Target2Dialog(int mode, const char *templateName, QWidget *parent)
    : UserPage(mode, templateName,
               mode == 0   ? QStringLiteral("新規作成 4/4 - 目標を決める")
               : mode == 2 ? QStringLiteral("ダイエット再スタート 2/2")
               : mode == 3 ? QStringLiteral("目標を決める")
                           : QStringLiteral("目標を決める 2/2"),
               parent)
{
    m_lastPage = true;
    if (m_mode == 3)
        Editing() = m_set->Header();
    const DiaryHeader &h = Editing();
    m_bodyFat = MakeNumber(2, 1, "targetBodyFat");
    m_intake = MakeNumber(4, 0, "targetIntake");
    m_exercise = MakeNumber(4, 0, "targetExercise");
    m_sleep = new TimeEdit(this);
    m_sleep->setObjectName(QStringLiteral("targetSleep"));
    m_steps = MakeNumber(5, 0, "targetSteps");
    // One width for the column of targets.
    for (QLineEdit *field : {static_cast<QLineEdit *>(m_bodyFat), static_cast<QLineEdit *>(m_intake),
                             static_cast<QLineEdit *>(m_exercise), static_cast<QLineEdit *>(m_sleep)})
        field->setFixedWidth(m_steps->width());
    m_motto = new StrEdit(this);
    m_motto->setObjectName(QStringLiteral("motto"));
    m_motto->SetByteLimit(80);
    m_bodyFatHint = new QLabel(this);
    m_bodyFatHint->setObjectName(QStringLiteral("bodyFatHint"));
    m_intakeHint = new QLabel(this);
    m_intakeHint->setObjectName(QStringLiteral("intakeHint"));
    m_exerciseHint = new QLabel(this);
    m_exerciseHint->setObjectName(QStringLiteral("exerciseHint"));

    const bool firstVisit = m_mode == 0 && !CurrentUserDialogRun().targetsShown;
    CurrentUserDialogRun().targetsShown = true;
    if (firstVisit) {
        m_steps->SetNumber(5000, 0);
        m_sleep->SetMinutes(480);
    } else {
        SetNumberOrEmpty(m_bodyFat, h.target_body_fat, 1);
        SetNumberOrEmpty(m_intake, h.target_intake_kcal, 0);
        SetNumberOrEmpty(m_exercise, h.target_exercise_kcal, 0);
        m_sleep->SetMinutes(h.target_sleep_min);
        SetNumberOrEmpty(m_steps, h.target_steps, 0);
    }
    m_motto->setText(FieldText(h.message));
    const StandardTargets standard = StandardTargetsOf(h);
    m_bodyFatHint->setText(standard.bodyFatHint);
    m_exerciseHint->setText(standard.exerciseHint);
    m_intakeHint->setText(standard.intakeHint);

    auto *grid = new QGridLayout;
    int row = 0;
    const auto add = [&](const char *label, QWidget *field, const char *unit, QWidget *hint) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(unit), this), row, 2);
        grid->addWidget(hint, row++, 3);
    };
    add("目標体脂肪率", WithSpin(m_bodyFat, 0, 500), "％", m_bodyFatHint);
    add("1日の摂取カロリー", WithSpin(m_intake, 0, 9999), "kcal", m_intakeHint);
    add("1日の運動消費カロリー", WithSpin(m_exercise, 0, 9999), "kcal", m_exerciseHint);
    add("睡眠時間", WithSpin(m_sleep, 0, 1440), "",
        new QLabel(QStringLiteral("○ 1日、8時間の睡眠が目安です。しっかり休んで疲れをとりましょう。"), this));
    add("1日の歩数", WithSpin(m_steps, 0, 9999, 0, 10), "歩",
        new QLabel(QStringLiteral("○ 1日、１万歩が目安です。ダイエットの基本はウォーキングから。"), this));
    grid->addWidget(new QLabel(QStringLiteral("★目標達成へのメッセージ"), this), row++, 0, 1, 4);
    grid->addWidget(m_motto, row++, 0, 1, 4);

    // A field whose input item is off is emptied and read-only.
    const std::pair<QLineEdit *, std::uint8_t> items[] = {{m_bodyFat, h.item_body_fat}, {m_intake, h.item_meals},
                                                          {m_exercise, h.item_exercise}, {m_sleep, h.item_sleep},
                                                          {m_steps, h.item_steps}};
    for (auto [field, on] : items) {
        if (!on) {
            field->clear();
            field->setEnabled(false);
            SetFieldEditable(field, false);
        }
    }
    if (firstVisit)
        FillStandard();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    Button2 *standardButton = MakeButton(QStringLiteral("標準目標値を入力"), "standard");
    connect(standardButton, &QPushButton::clicked, this, [this] {
        const bool any = std::any_of(std::begin(m_order), std::end(m_order), [](QWidget *w) {
            auto *edit = qobject_cast<QLineEdit *>(w);
            return edit && edit->isEnabled() && edit->objectName() != QStringLiteral("motto");
        });
        if (!any) {
            ShowOwnerMessage(m_owner,
                             "標準目標を設定できる入力項目がありません。\n２つ前の画面に戻って入力項目を選択してください。",
                             "標準目標の入力", MsgIcon::Information);
            return;
        }
        if (AskOwner(m_owner, "各項目に標準目標値を入力します。\n\nよろしいですか？", "目標を決める"))
            FillStandard();
    });
    buttons->addWidget(standardButton);
    buttons->addStretch();
    if (m_mode != 3) {
        Button2 *back = MakeButton(QStringLiteral("戻る"), "back");
        connect(back, &QPushButton::clicked, this, [this] {
            Store();
            done(kPageBack);
        });
        buttons->addWidget(back);
    }
    Button2 *ok = MakeButton(QStringLiteral("登録"), "register");
    connect(ok, &QPushButton::clicked, this, &Target2Dialog::Register);
    Button2 *cancel = MakeButton(QStringLiteral("キャンセル"), "cancel");
    connect(cancel, &QPushButton::clicked, this, &Target2Dialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_order = {m_bodyFat, m_intake, m_exercise, m_sleep, m_steps, m_motto, ok};
    PrepareJapaneseInput(m_motto);
    for (QWidget *w : m_order) {
        if (w->isEnabled()) {
            w->setFocus();
            break;
        }
    }
}

void Target2Dialog::reject()
{
    if (m_mode == 3) {
        ShowOwnerMessage(m_owner, "キャンセルできません。必ず目標値を登録してください。", "確認",
                         MsgIcon::Information);
        return;
    }
    QDialog::reject();
}

void Target2Dialog::FillStandard()
{
    const StandardTargets standard = StandardTargetsOf(Editing());
    if (m_bodyFat->isEnabled())
        m_bodyFat->SetNumber(standard.bodyFat, 1);
    if (m_intake->isEnabled() && standard.intake)
        m_intake->SetNumber(*standard.intake, 0);
    if (m_intake->isEnabled() && standard.intake)
        m_intakeHint->setText(standard.intakeHint);
    if (m_exercise->isEnabled())
        m_exercise->SetNumber(standard.exercise, 0);
    if (m_sleep->isEnabled())
        m_sleep->SetMinutes(standard.sleepMinutes);
    if (m_steps->isEnabled())
        m_steps->SetNumber(standard.steps, 0);
}

void Target2Dialog::Store()
{
    DiaryHeader &h = Editing();
    h.target_body_fat = m_bodyFat->isEnabled() ? std::trunc(m_bodyFat->text().toDouble()) : 0.0;
    h.target_intake_kcal = m_intake->isEnabled() ? m_intake->text().toInt() : 0;
    h.target_exercise_kcal = m_exercise->isEnabled() ? m_exercise->text().toInt() : 0;
    h.target_sleep_min = m_sleep->isEnabled() ? m_sleep->Minutes() : 0;
    h.target_steps = m_steps->isEnabled() ? m_steps->text().toInt() : 0;
    SetFieldText(h.message, m_motto->text());
}

bool Target2Dialog::Validate()
{
    const QString caption = QStringLiteral("目標を決める");
    const auto outside = [](QLineEdit *field, double low, double high) {
        const double value = field->text().toDouble();
        return field->isEnabled() && (value < low || value > high);
    };
    if (outside(m_bodyFat, 10, 50))
        return Fail(m_bodyFat, QStringLiteral("目標体脂肪率は10～50％で入力してください。"), caption);
    if (outside(m_intake, 1000, 5000))
        return Fail(m_intake, QStringLiteral("目標摂取カロリーは1000～5000kcalで入力してください。"), caption);
    if (outside(m_exercise, 1, 9999))
        return Fail(m_exercise, QStringLiteral("目標運動消費カロリーは1～9999kcalで入力してください。"), caption);
    if (m_sleep->isEnabled() && m_sleep->Minutes() == 0)
        return Fail(m_sleep, QStringLiteral("目標睡眠時間を入力してください。"), caption);
    if (m_steps->isEnabled() && m_steps->text().toInt() == 0)
        return Fail(m_steps, QStringLiteral("目標歩数を入力してください。"), caption);
    if (m_motto->text().trimmed().isEmpty())
        return Fail(m_motto, QStringLiteral("目標達成への「メッセージ」を入力してください。"), caption);
    return true;
}

void Target2Dialog::Register()
{
    if (!Validate())
        return;
    Store();
    if (CurrentUserDialogRun().restarted)
        Editing().diet_end_shown = 0;
    const RegisterKind kind = m_mode == 0   ? RegisterKind::NewUser
                              : m_mode == 2 ? RegisterKind::DietRestart
                                                        : RegisterKind::Goals;
    if (RegisterUser(m_owner, *m_set, kind))
        done(kPageNext);
}

// ---------------------------------------------------------------------------------------

namespace {

// Runs pages by name as the diary window does: 1 moves on, -1 goes back, 0 cancels.
// 1 when the last page registered.
int RunPages(QWidget *parent, const QStringList &pages, int mode)
{
    int step = 0;
    while (step < pages.size()) {
        const int result = CreateModalDialog(parent, pages[step], mode);
        if (result == kPageBack && step > 0)
            --step;
        else if (result == kPageNext)
            ++step;
        else
            return 0;
    }
    return 1;
}

}  // namespace

void RegisterUserDialogs(Owner *owner)
{
    g_userDialogOwner = owner;
    RegisterDialog(QStringLiteral("IDD_USER_REGISTRY"), [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new ProfileDialog(false, parent);
    });
    RegisterDialog(QStringLiteral("IDD_USER_AMEND"), [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new ProfileDialog(true, parent);
    });
    RegisterDialog(QStringLiteral("IDD_SET_ITEM"), [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new ItemDialog(false, parent);
    });
    RegisterDialog(QStringLiteral("IDD_SET_ITEM2"), [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new ItemDialog(true, parent);
    });
    RegisterDialog(QStringLiteral("IDD_SET_TARGET"), [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new TargetDialog(0, parent);
    });
    RegisterDialog(QStringLiteral("IDD_CORRECTION_TARGET"), [](QWidget *parent, std::intptr_t mode) -> QDialog * {
        return new TargetDialog(mode == 2 ? 2 : 1, parent);
    });
    RegisterDialog(QStringLiteral("IDD_SET_TARGET2"), [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new Target2Dialog(0, "IDD_SET_TARGET2", parent);
    });
    RegisterDialog(QStringLiteral("IDD_CORRECTION_TARGET2"), [](QWidget *parent, std::intptr_t mode) -> QDialog * {
        return new Target2Dialog(mode == 2 ? 2 : 1, "IDD_CORRECTION_TARGET2", parent);
    });
    RegisterDialog(QStringLiteral("IDD_CORRECTION_TARGET3"), [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new Target2Dialog(3, "IDD_CORRECTION_TARGET3", parent);
    });
    RegisterUserSearchDialogs();
}

int RunNewUserWizard(QWidget *parent)
{
    std::unique_ptr<Owner> fallback;
    if (Diary().IsOpen())
        SaveUser(UserCommandOwner(parent, fallback), Diary());
    CurrentUserDialogRun() = UserDialogRun{};
    return RunPages(parent,
                    {QStringLiteral("IDD_USER_REGISTRY"), QStringLiteral("IDD_SET_ITEM"), QStringLiteral("IDD_SET_TARGET"),
                     QStringLiteral("IDD_SET_TARGET2")},
                    0);
}

int RunProfileAmendment(QWidget *parent)
{
    if (!Diary().IsOpen())
        return 0;
    return CreateModalDialog(parent, QStringLiteral("IDD_USER_AMEND")) == 1 ? 1 : 0;
}

int RunInputItems(QWidget *parent)
{
    if (!Diary().IsOpen())
        return -1;
    const int result = CreateModalDialog(parent, QStringLiteral("IDD_SET_ITEM2"));
    if (result == 2) {
        std::unique_ptr<Owner> fallback;
        ShowOwnerMessage(UserCommandOwner(parent, fallback), "入力項目が追加されました。\n追加された項目の目標を決めてください。", "確認",
                         MsgIcon::Information);
        CreateModalDialog(parent, QStringLiteral("IDD_CORRECTION_TARGET3"), 3);
    }
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int RunGoalPages(QWidget *parent, bool restart)
{
    if (!Diary().IsOpen())
        return 0;
    CurrentUserDialogRun() = UserDialogRun{};
    return RunPages(parent, {QStringLiteral("IDD_CORRECTION_TARGET"), QStringLiteral("IDD_CORRECTION_TARGET2")},
                    restart ? 2 : 1);
}
