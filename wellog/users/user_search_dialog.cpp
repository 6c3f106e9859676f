/*
 * Finds, opens, deletes and shows the users of the user table, and asks for a diary's password.
 * One list dialog serves both opening and deleting: a search fills the list so that row i stands
 * for entry i of the found record numbers, and the actions take their record from there. Choosing
 * a user only returns its record plus one; OpenUserDialog then saves the open diary and has
 * LoadUser replace it, with PasswordQuestion supplying the check. The dialogs are created by name
 * with one integer parameter, so RegisterUserSearchDialogs has to run before they are asked for.
 */
#include "wellog/users/user_search_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/message_owner.h"
#include "platform/files.h"
#include "platform/text.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/resources/table_layouts.h"
#include "wellog/users/profile_rules.h"
#include "wellog/users/user_page_dialog.h"
#include "wellog/resources/dialog_names.h"

namespace {

std::string CutTrailingSpaces(std::string text)
{
    // Cutting byte by byte is sound in CP932, because 0x20 is never the second byte of a
    // double-byte character. Full-width spaces are kept.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The user number and the 30-byte name of a user-table record (CP932, padded).
bool ReadUserRecord(Owner *owner, std::uint32_t record, long &number, std::string &name)
{
    std::vector<std::uint8_t> data;
    // 35 bytes are the 5 of the number and the 30 of the name. On false, number and name keep what
    // the caller put there.
    if (ReadKnownRecord(owner, UserTableName(), record, data) != DBFRead::Live || data.size() < 35)
        return false;
    // The five bytes are copied into a string of their own so that strtol stops at its end and
    // cannot run on into a name that starts with digits; "   12" gives 12.
    number = std::strtol(std::string(data.begin(), data.begin() + 5).c_str(), nullptr, 10);
    name.assign(data.begin() + 5, data.begin() + 35);
    return true;
}

// The diary header of a user number read straight from its file; none when unreadable.
std::optional<DiaryHeader> ReadHeaderOf(long number)
{
    const auto bytes = ReadSystemFile(DiaryFileName(number));
    // Decode gets a bare pointer without a length, so a file shorter than the header has to be
    // turned away here.
    if (!bytes || bytes->size() < qsizetype(DiaryHeader::kSize))
        return std::nullopt;
    return DiaryHeader::Decode(reinterpret_cast<const std::uint8_t *>(bytes->constData()));
}

}  // namespace

// ---------------------------------------------------------------------------------------

UserSearchDialog::UserSearchDialog(bool deleting, QWidget *parent)
    : QDialog(parent), m_owner(UserDialogOwner()), m_deleting(deleting), m_results(AllocSearchDBFMem())
{
    // The message owner is settled first, because the search at the end of the constructor may
    // already need it.
    if (!m_owner) {
        m_boxOwner = std::make_unique<MessageBoxOwner>(this);
        m_owner = m_boxOwner.get();
    }
    setObjectName(deleting ? dialog_name::IDD_DELETEDIALOG : dialog_name::IDD_SEARCHDIALOG);
    setWindowTitle(deleting ? QStringLiteral("ユーザーの削除") : QStringLiteral("ユーザーを開く"));
    m_keyword = new StrEdit(this);
    m_keyword->setObjectName(QStringLiteral("keyword"));
    // The same 30 bytes as the name column, so a keyword cannot be longer than a stored name.
    m_keyword->SetByteLimit(30);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("users"));
    // Several users can be deleted at once, but only one can be opened.
    m_list->setSelectionMode(deleting ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(280, 220);
    // The list receives its own key presses, so Enter on a row is caught through the filter.
    m_list->installEventFilter(this);
    const auto button = [this](const QString &text, const char *name) {
        auto *b = new Button2(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *search = button(QStringLiteral("検索"), "search");
    m_action = button(deleting ? QStringLiteral("削除") : QStringLiteral("開く"), deleting ? "delete" : "open");
    m_details = button(QStringLiteral("内容表示"), "details");
    QPushButton *cancel = button(QStringLiteral("キャンセル"), "cancel");
    QPushButton *help = button(QStringLiteral("ヘルプ"), "help");

    auto *keywordRow = new QHBoxLayout;
    keywordRow->addWidget(new QLabel(QStringLiteral("名前"), this));
    keywordRow->addWidget(m_keyword);
    keywordRow->addWidget(search);
    auto *left = new QVBoxLayout;
    left->addLayout(keywordRow);
    left->addWidget(m_list);
    auto *right = new QVBoxLayout;
    for (QPushButton *b : {m_action, m_details, cancel, help})
        right->addWidget(b);
    right->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    connect(search, &QPushButton::clicked, this, &UserSearchDialog::Search);
    connect(m_action, &QPushButton::clicked, this, [this] { m_deleting ? Delete() : Open(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { m_deleting ? Delete() : Open(); });
    connect(m_details, &QPushButton::clicked, this, &UserSearchDialog::ShowDetails);
    connect(cancel, &QPushButton::clicked, this, [this] { done(-1); });
    connect(help, &QPushButton::clicked, this, [this] {
        ShowHelpTopic(this, m_deleting ? QStringLiteral("guide/userdelete") : QStringLiteral("guide/open"));
    });

    // Lists the users right away with the empty keyword. It has to follow the creation of the list
    // and both buttons, which Search fills and enables.
    Search();
    // Search moves the focus to the list when it finds somebody, so the keyword field takes it
    // back afterwards.
    m_keyword->setFocus();
    PrepareJapaneseInput(m_keyword);
}

UserSearchDialog::~UserSearchDialog()
{
    // Gives back what AllocSearchDBFMem supplied in the constructor.
    FreeSearchDBFMem(m_results);
    CloseIme(m_keyword);
}

void UserSearchDialog::FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers)
{
    if (field == m_keyword && (key == Qt::Key_Return || key == Qt::Key_Enter))
        Search();
}

bool UserSearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // With nothing listed the action button is disabled, and Enter then passes on to the base
        // class instead of starting an action.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_action->isEnabled()) {
            m_deleting ? Delete() : Open();
            // True stops the event here, so the list does not handle the same key press as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void UserSearchDialog::Search()
{
    const std::string keyword = CutTrailingSpaces(Utf8ToCp932(m_keyword->text().toStdString()));
    // A table of another layout lists nobody (its rows are no users), and says so.
    const bool usable = TableLayoutFits(UserTableName());
    if (!usable)
        MsgErr(m_owner, kUserTableReadFailed);
    // The keyword is converted to CP932 and cut of trailing spaces before the search. An unusable
    // table counts as -1 and takes the same path as a search without hits.
    const int count = usable ? SearchDBFRecord2(m_owner, m_results, UserTableName(), Utf8ToCp932("氏名"),
                                                keyword.c_str(), keyword.c_str(), "", "")
                             : -1;
    m_list->clear();
    if (count > 0) {
        for (std::uint16_t record : m_results) {
            long number = 0;
            std::string name;
            // The result is not looked at: a record that cannot be read still gets a row, with an
            // empty name. Skipping it would shift the later rows against m_results, and an action
            // would then hit the wrong user.
            ReadUserRecord(nullptr, record, number, name);
            m_list->addItem(FromCp932(name));
        }
    } else {
        // Empties the numbers together with the list, so that none of an earlier search remain
        // behind it.
        m_results.clear();
    }
    const bool any = m_list->count() > 0;
    m_action->setEnabled(any);
    m_details->setEnabled(any);
    if (any) {
        m_list->setCurrentRow(0);
        m_list->setFocus();
    }
}

void UserSearchDialog::Open()
{
    const int row = m_list->currentRow();
    // currentRow is -1 when no row is current.
    if (row < 0 || row >= int(m_results.size()))
        return;
    const std::uint32_t record = m_results[std::size_t(row)];
    long number = 0;
    std::string name;
    // The row is read again from the table, since the list holds only the name and the number is
    // needed to find the diary.
    if (!ReadUserRecord(m_owner, record, number, name))
        return;
    const QString shown = FromCp932(CutTrailingSpaces(name));
    if (!AskOwner(m_owner, QStringLiteral("「%1」さんを読み込みます。\n\nよろしいですか？").arg(shown).toStdString(),
                  "確認"))
        return;
    // Tries the diary header before closing, so that an unreadable file leaves the dialog open for
    // another choice.
    if (!ReadHeaderOf(number)) {
        MsgErr(m_owner, "ユーザーデータ(*.DAT)の読み込みに失敗しました。");
        return;
    }
    // The record is returned plus one because 0 and -1 already mean that nothing was chosen:
    // record 0 gives 1, record 7 gives 8. OpenUserDialog takes the one off again.
    done(int(record) + 1);
}

void UserSearchDialog::Delete()
{
    QList<int> rows;
    for (const QListWidgetItem *item : m_list->selectedItems())
        rows << m_list->row(item);
    if (rows.isEmpty())
        return;
    // selectedItems promises no order. The loop below needs ascending rows, since it corrects each
    // record by the deletions made before it, which counts on the records in m_results rising with
    // the row.
    std::sort(rows.begin(), rows.end());
    // The question names whom it deletes, the first ten of a long choice.
    constexpr int kNamesShown = 10;
    QString names;
    // With 12 users chosen, ten names are listed and the line after the loop counts the other 2.
    for (int i = 0; i < rows.size() && i < kNamesShown; ++i)
        names += QStringLiteral("「%1」さん\n").arg(m_list->item(rows[i])->text().trimmed());
    if (rows.size() > kNamesShown)
        names += QStringLiteral("ほか%1人\n").arg(rows.size() - kNamesShown);
    if (!AskOwner(m_owner,
                  QStringLiteral("選択されたユーザー情報を削除します。\n\n%1\nよろしいですか？").arg(names).toStdString(),
                  "削除の確認", MsgIcon::Information, 1))
        return;
    const DiarySet *set = &Diary();
    // The open user is recognised by name, compared without padding on both sides. With no diary
    // open this stays empty, and the IsOpen test in the loop keeps it from matching a blank name.
    const std::string openName =
        set && set->IsOpen() ? CutTrailingSpaces(std::string(FieldBytes(set->Header().user_name))) : std::string();
    // Counts the rows really removed. For records 3, 5 and 9, deleting 3 moves the second to 4,
    // and deleting that moves the third to 7, which is 9 - 2.
    int deleted = 0;
    for (int row : rows) {
        if (row >= int(m_results.size()))
            continue;
        // Each deletion moves the later records down by one.
        const std::uint32_t record = m_results[std::size_t(row)] - std::uint32_t(deleted);
        long number = 0;
        std::string name;
        if (!ReadUserRecord(m_owner, record, number, name))
            continue;
        const std::string cut = CutTrailingSpaces(name);
        // Deleting the open user would take away the diary file that the set in memory still
        // belongs to, so this user is passed over and the rest go on.
        if (set && set->IsOpen() && cut == openName) {
            ShowOwnerMessage(m_owner,
                             QStringLiteral("%1さんは編集中のため削除できません。").arg(FromCp932(cut)).toStdString(),
                             "ユーザー情報の削除", MsgIcon::Information);
            continue;
        }
        const DeleteUserResult result = DeleteUser(m_owner, record, number, cut);
        if (result == DeleteUserResult::Kept)
            break;  // the table cannot be written: the others would fail the same way
        // Gone removed nothing in this pass, so it must not shift the records that follow. The
        // same holds for the rows skipped above.
        deleted += result == DeleteUserResult::Deleted ? 1 : 0;
    }
    // Reached once the question was agreed to, however many rows went. An empty selection or a
    // refusal returns earlier and leaves the dialog open.
    done(1);
}

void UserSearchDialog::ShowDetails()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_results.size()))
        return;
    // The record number itself travels as the dialog's integer parameter, and the registered
    // factory turns it back.
    CreateModalDialog(this, dialog_name::IDD_VIEW_USERINFO, std::intptr_t(m_results[std::size_t(row)]));
}

// ---------------------------------------------------------------------------------------

PasswordDialog::PasswordDialog(const DiaryHeader &header, QWidget *parent)
    : QDialog(parent), m_owner(UserDialogOwner())
{
    // Taken once when the dialog is built; the own message box owner lives as long as the dialog.
    if (!m_owner) {
        m_boxOwner = std::make_unique<MessageBoxOwner>(this);
        m_owner = m_boxOwner.get();
    }
    setObjectName(dialog_name::IDD_CHECK_PASSWORD);
    setWindowTitle(QStringLiteral("パスワードの確認"));
    const std::string_view stored = FieldBytes(header.password);
    // A copy of its own, so that Check does not depend on the caller's header and the bytes can be
    // overwritten without touching it.
    m_stored = QByteArray(stored.data(), qsizetype(stored.size()));
    auto *prompt = new QLabel(QStringLiteral("%1さんのパスワードを入力してください。").arg(FieldText(header.user_name)), this);
    prompt->setObjectName(QStringLiteral("prompt"));
    m_field = MakePasswordField(this, "password");
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // Enter in the password field presses OK.
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &PasswordDialog::Check);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    m_field->setFocus();
}

PasswordDialog::~PasswordDialog()
{
    // Covers a dialog destroyed without passing through done.
    m_stored.fill('\0');
}

void PasswordDialog::done(int result)
{
    // The right password, the cancel button and Escape all end here, as QDialog::reject calls
    // done. Both the typed and the stored password are overwritten before the caller gets the
    // result.
    WipePasswordField(m_field);
    m_stored.fill('\0');
    QDialog::done(result);
}

void PasswordDialog::Check()
{
    std::string utf8 = m_field->text().toStdString();
    // The comparison is made in CP932 bytes, the form in which the header's password is compared,
    // so the typed text is converted first.
    std::string typed = Utf8ToCp932(utf8);
    // An empty stored password never counts as right, so leaving the field empty cannot pass.
    const bool right = !m_stored.isEmpty() && typed == std::string_view(m_stored.constData(), std::size_t(m_stored.size()));
    // Both converted copies are overwritten before either outcome, because the message below keeps
    // this function running for as long as it is shown.
    std::fill(utf8.begin(), utf8.end(), '\0');
    std::fill(typed.begin(), typed.end(), '\0');
    if (right) {
        done(1);
        return;
    }
    ShowOwnerMessage(m_owner, "パスワードが違います。\nもう一度確認してください。", "パスワード", MsgIcon::Information);
    // After a wrong password the dialog stays open with the text selected, so the next typing
    // replaces it.
    m_field->selectAll();
    m_field->setFocus();
}

// ---------------------------------------------------------------------------------------

UserInfoDialog::UserInfoDialog(std::uint32_t record, QWidget *parent) : QDialog(parent)
{
    setObjectName(dialog_name::IDD_VIEW_USERINFO);
    setWindowTitle(QStringLiteral("ユーザー"));
    long number = 0;
    std::string name;
    // An unreadable record does not stop the dialog: it opens with empty values.
    const bool known = ReadUserRecord(nullptr, record, number, name);
    // The diary is looked up only for a record that was read. Otherwise number would still be 0
    // and could show the data of the user who has that number.
    const std::optional<DiaryHeader> header = known ? ReadHeaderOf(number) : std::nullopt;
    auto *form = new QFormLayout;
    const auto add = [&](const char *label, const QString &text, const char *objectName) {
        auto *value = new QLabel(text, this);
        value->setObjectName(QString::fromLatin1(objectName));
        form->addRow(QString::fromUtf8(label), value);
    };
    add("名前", FromCp932(CutTrailingSpaces(name)), "name");
    add("年齢", header ? QStringLiteral("%1 歳").arg(header->age) : QString(), "age");
    add("性別", header ? SexName(header->sex) : QString(), "sex");
    // One decimal, so a height of 165 reads "165.0 cm".
    add("身長", header ? QString::asprintf("%4.1f cm", header->height_cm) : QString(), "height");
    add("活動強度", header ? ActivityLevelName(header->activity_level) : QString(), "activity");
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(close, 0, Qt::AlignRight);
}

// ---------------------------------------------------------------------------------------

void RegisterUserSearchDialogs()
{
    // Opening and deleting share one class and ignore the integer parameter; the flag alone tells
    // them apart.
    RegisterDialog(dialog_name::IDD_SEARCHDIALOG, [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new UserSearchDialog(false, parent);
    });
    RegisterDialog(dialog_name::IDD_DELETEDIALOG, [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new UserSearchDialog(true, parent);
    });
    // The parameter is the address of a DiaryHeader, which must be valid while the dialog is
    // built. The constructor copies what it needs.
    RegisterDialog(dialog_name::IDD_CHECK_PASSWORD, [](QWidget *parent, std::intptr_t header) -> QDialog * {
        return new PasswordDialog(*reinterpret_cast<const DiaryHeader *>(header), parent);
    });
    // Here the parameter is the record number, not an address.
    RegisterDialog(dialog_name::IDD_VIEW_USERINFO, [](QWidget *parent, std::intptr_t record) -> QDialog * {
        return new UserInfoDialog(std::uint32_t(record), parent);
    });
}

PasswordCheck PasswordQuestion(QWidget *parent)
{
    // The returned check keeps the bare parent pointer, so parent has to outlive it.
    return [parent](const DiaryHeader &header) {
        // While the start-up picture is shown it owns the question, which then shows above it.
        QWidget *owner = parent;
        // If several splash windows are visible, the last one in the list becomes the owner.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->windowType() == Qt::SplashScreen && window->isVisible())
                owner = window;
        }
        // The address of header can be passed because the call waits for the dialog to end. Only
        // 1, set by Check, lets the load go on.
        return CreateModalDialog(owner, dialog_name::IDD_CHECK_PASSWORD, reinterpret_cast<std::intptr_t>(&header)) == 1;
    };
}

int OpenUserDialog(QWidget *parent, const std::function<void()> &beforeLoad, bool *converted)
{
    const int chosen = CreateModalDialog(parent, dialog_name::IDD_SEARCHDIALOG);
    // Covers the cancel button (-1) as well as closing the window or Escape (0). The open diary
    // has not been touched up to here.
    if (chosen <= 0)
        return 0;
    DiarySet &set = Diary();
    std::unique_ptr<Owner> fallback;
    Owner *owner = UserCommandOwner(parent, fallback);
    // The diary set holds one user at a time, so the open one is saved before LoadUser may replace
    // it.
    if (set.IsOpen())
        SaveUser(owner, set);
    // Runs after the save and before the load, so the caller still finds the former user in the
    // set.
    if (beforeLoad)
        beforeLoad();
    // Gives 1 for a loaded user and 0 for a failed load, the same 0 as a cancelled choice. The
    // subtraction undoes the one added in UserSearchDialog::Open.
    return LoadUser(owner, set, std::uint32_t(chosen - 1), PasswordQuestion(parent), converted);
}

int DeleteUsersDialog(QWidget *parent)
{
    // Every result other than 1 becomes -1, so the cancel button and a closed window look the same
    // to the caller.
    return CreateModalDialog(parent, dialog_name::IDD_DELETEDIALOG) == 1 ? 1 : -1;
}
