/*
 * Lets the user choose what goes into the blog text of one day, then builds that text and puts it
 * on a clipboard. The dialog fills its controls from the stored choice and the diary header, and
 * the copy button stores the new choice before closing with 1. CopyDayToBlog then reads the choice
 * back from storage instead of asking the dialog, so storing has to come before the build.
 * RegisterBlogCopyDialog connects both halves: it registers the factory that creates the dialog
 * and the handler that starts a copy from a day record dialog.
 */
#include "wellog/output/blog_copy_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/edit_controls.h"
#include "wellog/diary/bulk_copy_ui.h"
#include "wellog/recording/day_record_dialog.h"
#include "wellog/resources/dialog_names.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/users/diary_set.h"

namespace {

// Null means that the handler uses the system clipboard. The pointer is not owned here, so a
// clipboard passed in must live as long as copies can be started.
TextClipboard *g_clipboard = nullptr;

// The day record dialog's date text as its blog copy shows it.
QString SourceDate(QWidget *owner)
{
    // The cast gives null for an owner of another type, and the date field then stays empty.
    const auto *day = qobject_cast<DayRecordDialog *>(owner);
    return day ? day->DateText() : QString();
}

}  // namespace

// Every control gets a Qt parent, which deletes it; the member arrays only keep pointers so that
// Choice can read the state later.
BlogCopyDialog::BlogCopyDialog(QWidget *parent, const DiaryHeader &header, const QString &dateText) : QDialog(parent)
{
    setObjectName(dialog_name::IDD_COPY_BROG);
    setWindowTitle(QStringLiteral("ブログコピー"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("ダイエット記録をブログ用にコピーします。\nコピーする項目と形式を選択してください。"), this));

    // The ten items, unavailable ones disabled and unchecked whatever was stored.
    auto *itemBox = new QGroupBox(this);
    auto *grid = new QGridLayout(itemBox);
    // The order must follow the BlogItem values, which start at 1: text n - 1 labels BlogItem(n).
    const char *texts[kBlogItemCount] = {"体　　重",   "体脂肪率",   "体　　温", "体　　調", "睡眠時間",
                                         "歩　　数",   "食事の記録", "運動の記録", "日　　記", "記録日付"};
    const BlogCopyChoice stored = ReadBlogCopyChoice(header);
    for (int n = 1; n <= kBlogItemCount; ++n) {
        auto *box = new QCheckBox(QString::fromUtf8(texts[n - 1]), itemBox);
        box->setObjectName(QStringLiteral("BROGCOPYITEM%1").arg(n));
        const bool available = BlogItemAvailable(header, BlogItem(n));
        box->setEnabled(available);
        box->setChecked(available && stored.items[std::size_t(n - 1)]);
        // Fills two columns of five from top to bottom: n = 7 gives row 6 % 5 = 1 and column 6 / 5
        // = 1.
        grid->addWidget(box, (n - 1) % 5, (n - 1) / 5);
        m_items[std::size_t(n - 1)] = box;
    }
    layout->addWidget(itemBox);

    auto *choices = new QHBoxLayout;
    layout->addLayout(choices);
    auto *styleBox = new QGroupBox(QStringLiteral("ブログ形式"), this);
    auto *styleGrid = new QGridLayout(styleBox);
    auto *styleGroup = new QButtonGroup(this);
    for (int s = 0; s < kBlogStyleCount; ++s) {
        auto *radio = new QRadioButton(BlogStyleName(s), styleBox);
        radio->setObjectName(QStringLiteral("style%1").arg(s));
        // A stored style outside the range checks no button, and Choice then keeps the default
        // style of BlogCopyChoice.
        radio->setChecked(s == stored.style);
        styleGroup->addButton(radio, s);
        // Three styles to a column: s = 4 lands in row 1, column 1.
        styleGrid->addWidget(radio, s % 3, s / 3);
        m_styles[std::size_t(s)] = radio;
    }
    choices->addWidget(styleBox);
    auto *mealBox = new QGroupBox(QStringLiteral("食事明細"), this);
    auto *mealLayout = new QVBoxLayout(mealBox);
    auto *mealGroup = new QButtonGroup(this);
    const char *listings[] = {"詳細", "簡易"};
    for (int m = 0; m < 2; ++m) {
        auto *radio = new QRadioButton(QString::fromUtf8(listings[m]), mealBox);
        radio->setObjectName(m == 0 ? QStringLiteral("detailed") : QStringLiteral("compact"));
        // Compares the button index with the enum value, so the order of the listings must match
        // BlogMealListing.
        radio->setChecked(m == int(stored.meals));
        mealGroup->addButton(radio, m);
        mealLayout->addWidget(radio);
        m_listings[std::size_t(m)] = radio;
    }
    choices->addWidget(mealBox);

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("コピー日付"), this));
    m_date = new QLineEdit(dateText, this);
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setReadOnly(true);
    m_date->setFocusPolicy(Qt::NoFocus);
    dateRow->addWidget(m_date, 1);
    layout->addLayout(dateRow);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch(1);
    auto *copy = new Button2(QStringLiteral("コピー"), this);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setDefault(true);
    auto *cancel = new Button2(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Without auto-default, Enter still means copy while the focus is on this button.
    cancel->setAutoDefault(false);
    auto *help = new Button2(QStringLiteral("ヘルプ"), this);
    help->setObjectName(QStringLiteral("help"));
    help->setAutoDefault(false);
    for (QWidget *b : {static_cast<QWidget *>(copy), static_cast<QWidget *>(cancel), static_cast<QWidget *>(help)})
        buttons->addWidget(b);
    connect(copy, &QPushButton::clicked, this, &BlogCopyDialog::Copy);
    // 0 is also QDialog's rejected result, so Escape ends the same way and stores nothing.
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, QStringLiteral("guide/blogcopy")); });
}

BlogCopyChoice BlogCopyDialog::Choice() const
{
    BlogCopyChoice choice;
    // A disabled item counts as not chosen, so copying hands false to the store for it even if it
    // was ticked before.
    for (int n = 0; n < kBlogItemCount; ++n)
        choice.items[std::size_t(n)] = m_items[std::size_t(n)]->isEnabled() && m_items[std::size_t(n)]->isChecked();
    for (int s = 0; s < kBlogStyleCount; ++s) {
        if (m_styles[std::size_t(s)]->isChecked()) {
            choice.style = s;
            break;
        }
    }
    // Compact needs a clear selection; with neither button checked the result is Detailed.
    choice.meals = m_listings[1]->isChecked() && !m_listings[0]->isChecked() ? BlogMealListing::Compact
                                                                             : BlogMealListing::Detailed;
    return choice;
}

void BlogCopyDialog::Copy()
{
    // Must run before done, because CopyDayToBlog reads the stored choice once the dialog has
    // ended.
    StoreBlogCopyChoice(Choice());
    done(1);
}

void RegisterBlogCopyDialog(TextClipboard *clipboard)
{
    g_clipboard = clipboard;
    // The header and date are fetched at each opening, so the dialog follows the diary that is
    // current then.
    RegisterDialog(dialog_name::IDD_COPY_BROG, [](QWidget *owner, std::intptr_t) {
        return new BlogCopyDialog(owner, Diary().Header(), SourceDate(owner));
    });
    SetBlogCopyHandler([](DayRecordDialog &dialog) {
        if (g_clipboard)
            return CopyDayToBlog(dialog, *g_clipboard);
        // Lives just for this call, which is enough because CopyDayToBlog finishes with it before
        // returning.
        SystemTextClipboard system;
        return CopyDayToBlog(dialog, system);
    });
}

int CopyDayToBlog(DayRecordDialog &dialog, TextClipboard &clipboard)
{
    // Any result but 1 leaves the clipboard untouched.
    if (CreateModalDialog(&dialog, dialog_name::IDD_COPY_BROG) != 1)
        return 0;
    BlogDaySource source;
    source.dateText = dialog.DateText();
    source.weight = dialog.WeightText();
    source.bodyFat = dialog.BodyFatText();
    source.temperature = dialog.TemperatureText();
    source.steps = dialog.StepsText();
    source.condition = dialog.ConditionIndex();
    source.sleepMin = dialog.SleepMinutes();
    source.diary = dialog.DiaryText();
    // Points at the day held by the dialog, so the source may not be used after the dialog is
    // gone.
    source.day = &dialog.EditedDay();
    QString text = BuildBlogText(source, ReadBlogCopyChoice(Diary().Header()));
    // The clipboard gives the text the platform's own line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!clipboard.PutText(text)) {
        ShowOwnerMessage(dialog.MessageOwner(), "コピーに失敗しました。", "コピー", MsgIcon::Information);
        return 0;
    }
    return 1;
}
