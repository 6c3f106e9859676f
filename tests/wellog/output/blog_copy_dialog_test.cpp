// The blog copy from the day record dialog, driven offscreen: the dialog's items and
// choices, the text of what the day dialog shows, the blog-only opening and a refused clipboard.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "support/dialog_controls.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/diary/bulk_copy_ui.h"
#include "wellog/output/blog_copy_dialog.h"
#include "wellog/recording/day_record_dialog.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/users/diary_set.h"

namespace {

// Keeps the copied text in memory instead of touching the system clipboard; refuse makes every put
// fail.
class RecordingClipboard : public TextClipboard
{
public:
    bool PutText(const QString &text) override
    {
        // Counted before the refusal, so puts is the number of attempts; a refused one leaves the
        // earlier text in place.
        ++puts;
        if (refuse)
            return false;
        this->text = text;
        return true;
    }
    QString text;
    int puts = 0;
    bool refuse = false;
};

const char kRecord0[] = "■■【記  録】■■■■■■■■■■■■■■■■■■■■■■■■■■■■\n";

// Each test starts with an open diary of two days. The diary is reached through Diary() and
// outlives the fixture, so it is reset both before and after a test.
class BlogCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture is built anew for each test, while this static lasts for the whole process
        // and keeps the registrations to one.
        static bool registered = false;
        if (!registered) {
            RegisterProgramPictures();
            RegisterRecordingDialogs();
            registered = true;
        }
        // Repeated for each test because the clipboard is a member with a new lifetime; TearDown
        // clears the blog copy handler before it is destroyed.
        RegisterBlogCopyDialog(&clipboard);
        DiaryHeader header = SampleHeader(1);
        header.item_body_fat = 0;  // the user does not record body fat
        Diary().Reset();
        Diary().Header() = header;
        DayRecord stored = FullDay();
        stored.SetDateKey(2007, 1, 15);
        // The second record is the one the tests open; the first has another date and weight, so
        // picking the wrong day would show in the copied text.
        Diary().Days() = {Day("20070110", 60.0), stored};
        Diary().SetOpen(true);
    }
    void TearDown() override
    {
        ClearDialogHandlers();
        SetBlogCopyHandler({});
        Diary().Reset();
        // Fails a test whose expected message never appeared, even if its own checks passed.
        EXPECT_TRUE(owner.AllAnswered());
    }

    // Param 2 opens the second record, 100002 the same record for the blog copy only. The caller
    // owns the dialog, which is therefore gone before TearDown resets the diary.
    std::unique_ptr<DayRecordDialog> Open(std::intptr_t param)
    {
        auto dialog = std::make_unique<DayRecordDialog>(nullptr, param);
        dialog->SetMessageOwner(&owner);
        dialog->show();
        return dialog;
    }

    TestEnv env;
    ScriptedOwner owner;
    RecordingClipboard clipboard;
};

}  // namespace

TEST_F(BlogCopy, TheButtonCopiesWhatTheDayDialogShowsWithTheChosenItems)
{
    // All ten items are stored as chosen, so an unchecked box in the dialog can only come from the
    // header.
    for (int n = 1; n <= 10; ++n)
        SetSettingsValue(SettingsScope::User, "BROGCOPYITEM" + std::to_string(n), "1");
    SetSettingsValue(SettingsScope::User, "BROGSTYLE", "2");
    auto day = Open(2);
    Find<QLineEdit>(*day, "weight")->setText(QStringLiteral("64.8"));  // typed, not registered
    Find<QPlainTextEdit>(*day, "diary")->setPlainText(QStringLiteral("雨"));

    // The checks inside the handler would be skipped silently if the dialog never came up; this
    // flag catches that.
    bool shown = false;
    SetDialogHandler(QStringLiteral("IDD_COPY_BROG"), [&](QDialog &dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ブログコピー"));
        EXPECT_EQ(Find<QLineEdit>(dialog, "date")->text(), QStringLiteral("2007/01/15(月)"));
        // Body fat is not recorded: disabled and unchecked although stored as chosen.
        auto *bodyFat = Find<QCheckBox>(dialog, "BROGCOPYITEM2");
        EXPECT_FALSE(bodyFat->isEnabled());
        EXPECT_FALSE(bodyFat->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(dialog, "BROGCOPYITEM3")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(dialog, "style2")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(dialog, "detailed")->isChecked());
        // Only weight, diary and date; style 0, compact listing.
        for (int n = 3; n <= 8; ++n)
            Find<QCheckBox>(dialog, ("BROGCOPYITEM" + std::to_string(n)).c_str())->setChecked(false);
        QTest::mouseClick(Find<QRadioButton>(dialog, "style0"), Qt::LeftButton);
        QTest::mouseClick(Find<QRadioButton>(dialog, "compact"), Qt::LeftButton);
        Click(dialog, "copy");
        return dialog.result();
    });
    Click(*day, "IDB_EDIT_BROGCOPY");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(day->isVisible());
    EXPECT_EQ(clipboard.text.toStdString(),
              std::string("日付:2007/01/15(月)\n") + kRecord0 + "●体重...64.8kg \n\n■■【日  記】■■■■■■■■■■■■■■■■■■■■■■■■■■■■\n雨\n");
    // Was "1" before: copying stores the boxes as they stand, including the disabled one.
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BROGCOPYITEM2"), "0");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BROGCOPYITEM3"), "0");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BROGCOPYITEM9"), "1");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BROGSTYLE"), "0");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BROGMEAL"), "1");

    // Cancel copies nothing and stores nothing.
    SetSettingsValue(SettingsScope::User, "BROGSTYLE", "5");
    SetDialogHandler(QStringLiteral("IDD_COPY_BROG"), [](QDialog &dialog) {
        QTest::mouseClick(Find<QRadioButton>(dialog, "style1"), Qt::LeftButton);
        Click(dialog, "cancel");
        return dialog.result();
    });
    Click(*day, "IDB_EDIT_BROGCOPY");
    // Still the one put of the first copy.
    EXPECT_EQ(clipboard.puts, 1);
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BROGSTYLE"), "5");
}

TEST_F(BlogCopy, TheBlogOnlyOpeningCopiesTheDayAndCloses)
{
    // Only weight and steps are chosen, so the expected text has no date line and no diary
    // section.
    SetSettingsValue(SettingsScope::User, "BROGCOPYITEM1", "1");
    SetSettingsValue(SettingsScope::User, "BROGCOPYITEM6", "1");
    // Must be set before Open, since this opening brings up the blog dialog without a click on the
    // button.
    SetDialogHandler(QStringLiteral("IDD_COPY_BROG"), [](QDialog &dialog) {
        Click(dialog, "copy");
        return dialog.result();
    });
    auto day = Open(100002);
    // Keeps the event loop running until the day dialog has hidden itself.
    QTRY_VERIFY(!day->isVisible());
    EXPECT_EQ(day->result(), 0);
    EXPECT_EQ(clipboard.text.toStdString(), std::string(kRecord0) + "●体重...65.2kg ●歩数...8000 \n");
}

TEST_F(BlogCopy, ARefusedClipboardIsToldAndTheChoicesStayStored)
{
    clipboard.refuse = true;
    // Scripted before the copy, so the message is answered with Ok at once instead of waiting for
    // a user.
    owner.Expect(MsgResult::Ok, "コピーに失敗しました。", "コピー");
    SetDialogHandler(QStringLiteral("IDD_COPY_BROG"), [](QDialog &dialog) {
        Find<QCheckBox>(dialog, "BROGCOPYITEM4")->setChecked(true);
        Click(dialog, "copy");
        return dialog.result();
    });
    auto day = Open(2);
    // The result is 0 despite the refusal, so the failure shows only in the message; the checked
    // item is stored all the same.
    EXPECT_EQ(CopyDayToBlog(*day, clipboard), 0);
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BROGCOPYITEM4"), "1");
}

TEST_F(BlogCopy, TheDialogPicture)
{
    SetDialogHandler(QStringLiteral("IDD_COPY_BROG"), [](QDialog &dialog) {
        // Saving an image does not create missing directories.
        QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
        dialog.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/blog_copy_dialog.png"));
        // Returns without pressing copy or cancel, which ends the blog copy with 0.
        return 0;
    });
    auto day = Open(2);
    EXPECT_EQ(CopyDayToBlog(*day, clipboard), 0);
}
