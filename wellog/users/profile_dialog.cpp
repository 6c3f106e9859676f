/*
 * Shows and edits a user's profile, either as the first page of the new-user wizard or to amend
 * the open user. The constructor prepares the editing copy and fills the fields from it. While the
 * user types, ApplyBirthday keeps year, age and the activity list consistent. The confirm button
 * runs ApplyBirthday, Validate and Store in that order, so typed input reaches the editing copy
 * only after the checks; an amendment is then registered at once, whereas the wizard goes on to
 * its next page. Closing through done or the destructor wipes the password fields.
 */
#include "wellog/users/profile_dialog.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "platform/text.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/users/profile_rules.h"
#include "wellog/users/user_diary.h"
#include "wellog/resources/dialog_names.h"

namespace {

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

}  // namespace

ProfileDialog::ProfileDialog(bool amend, QWidget *parent)
    : UserPage(0, amend ? dialog_name::IDD_USER_AMEND.data() : dialog_name::IDD_USER_REGISTRY.data(),
               amend ? QStringLiteral("ユーザー情報の修正") : QStringLiteral("新規作成 1/4 - プロフィールの登録"), parent),
      m_amend(amend)
{
    // The wizard flag of the run tells a first visit from a return to this page. As long as it is
    // still set, the defaults are skipped and the values stored earlier show again from the
    // editing copy.
    UserDialogRun &run = CurrentUserDialogRun();
    if (amend) {
        // An amendment works on a fresh copy of the live header, so cancelling leaves the live one
        // as it was.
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
    // Eight characters fit the 9-byte password field with its terminator. The pattern also accepts
    // shorter input, since it is checked while typing; Validate enforces the minimum of four.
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
    // The level list depends on the age, and a position can be selected just after its items
    // exist, so the list is filled first.
    m_activity->addItems(ActivityLevelsForAge(h.age));
    m_activity->setCurrentIndex(FitActivityPosition(h.activity_level, h.age));
    // A mascot number above 3 would index past the four buttons, so 7 selects the last one.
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
        // Both boxes start with the stored password, so an unchanged form keeps it. Emptying both
        // passes Validate and makes Store remove the password.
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
        // The button can be triggered while a birthday field still has unapplied text, so the
        // rules run once more before checking.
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

// Covers a dialog destroyed without passing through done. The fields are child widgets, deleted
// after this body, so they still exist here.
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

// QDialog's accept and reject end here too, so a cancelled dialog also wipes its fields. Store
// must have copied the password before this is called.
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

// Derives what follows from the birthday: first the full year, then the age, then the activity
// levels for that age. When AgeOnToday gives no value, the typed age stands and still decides the
// levels.
void ProfileDialog::ApplyBirthday()
{
    const QString yearText = m_year->text().trimmed();
    int year = yearText.toInt();
    if (!yearText.isEmpty() && year > 0 && year < 100) {
        // The number of typed digits is passed along because 5 and 05 are the same number but not
        // the same input. Years from 100 up, such as 1985, skip this step.
        const int expanded = ExpandBirthYear(year, int(yearText.size()), CurrentYear());
        if (expanded != year) {
            year = expanded;
            m_year->SetNumber(year, 0);
        }
    }
    if (const auto age = AgeOnToday(year, m_month->text().toInt(), m_day->text().toInt())) {
        // An empty box reads as 0, so the second test is needed to show an age of 0. A matching
        // age is left untouched.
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
    // Must be read before clear, which resets the current index to -1.
    const int kept = FitActivityPosition(m_activity->currentIndex(), age);
    m_activity->clear();
    m_activity->addItems(levels);
    m_activity->setCurrentIndex(kept);
}

// Validate and Store both take the name from here, so the name checked is the name stored. A name
// made of blanks becomes empty and is refused.
QString ProfileDialog::TypedName() const
{
    // Spaces typed after the name, half or full width, are not part of it.
    QString name = m_name->text();
    while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QChar(0x3000)))
        name.chop(1);
    return name;
}

// Stops at the first failed check, which Fail reports at a field. Empty birthday boxes read as 0
// and pass, since the birthday is optional.
bool ProfileDialog::Validate()
{
    const QString caption = m_amend ? QStringLiteral("ユーザー情報の修正") : QStringLiteral("プロフィールの登録");
    const QString name = TypedName();
    if (name.isEmpty())
        return Fail(m_name, QStringLiteral("名前を入力してください。"), caption);
    // A user who keeps the name must skip the table search, which would find that user's own
    // entry.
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
    // A birthday is kept whole or not at all: 1980 and 5 without a day clears all three boxes, and
    // Store then writes zeros.
    if (year == 0 || month == 0 || day == 0) {
        m_year->SetNumberText(QString());
        m_month->SetNumberText(QString());
        m_day->SetNumberText(QString());
    }
    // Tested as text because an empty box would read as 0, which the range check accepts.
    if (m_age->text().isEmpty())
        return Fail(m_age, QStringLiteral("年齢を入力してください。"), caption);
    if (m_age->text().toInt() > 100)
        return Fail(m_age, QStringLiteral("年齢は100歳以下で入力してください。"), caption);
    // In an amendment an empty height reads as 0.0 and is refused by the range check below
    // instead.
    if (m_height->text().isEmpty() && !m_amend)
        return Fail(m_height, QStringLiteral("身長を入力してください。"), caption);
    const double height = m_height->text().toDouble();
    if (height < 100.0 || height > 250.0)
        return Fail(m_height, QStringLiteral("身長は100.0～250.0cmで入力してください。"), caption);
    const QString password = m_password->text();
    const QString confirm = m_confirm->text();
    // Two empty boxes mean no password and pass all four checks. Once both are equal, testing the
    // length of one is enough.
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

// Expects input that has passed Validate. Writes the profile fields of the editing copy; its item
// switches and goals stay as they are.
void ProfileDialog::Store()
{
    DiaryHeader &h = Editing();
    h.format_mark = 'B';
    SetFieldText(h.user_name, TypedName());
    h.age = m_age->text().toInt();
    h.sex = std::uint8_t(m_sex->currentIndex() == 1 ? 1 : 0);
    h.height_cm = m_height->text().toDouble();
    // With nothing selected the index is -1, which the cast would turn into 255.
    h.activity_level = std::uint8_t(std::max(0, m_activity->currentIndex()));
    h.birth_year = m_year->text().toInt();
    h.birth_month = m_month->text().toInt();
    h.birth_day = m_day->text().toInt();
    h.password.fill('\0');
    std::string password = m_password->text().toStdString();  // half-width letters and digits only
    SetFieldBytes(h.password, password);
    std::fill(password.begin(), password.end(), '\0');
    // The button index is the stored mascot number, so kMascots must keep its order.
    for (int i = 0; i < 4; ++i) {
        if (m_mascots[i]->isChecked()) {
            h.mascot = std::uint8_t(i);
            break;
        }
    }
}
