// The blog images: written from the diary window's analysis in each format to their exact
// sizes, failures told file by file, and the dialog "IDD_WRITE_PICTURE" driven offscreen.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "controls/dialogs.h"
#include "platform/atomic_file.h"
#include "platform/file_faults.h"
#include "platform/settings.h"
#include "support/dialog_controls.h"
#include "support/diary_fixture.h"
#include "support/shell_fixture.h"
#include "wellog/diary/diary_window.h"
#include "wellog/output/blog_images_dialog.h"
#include "wellog/output/blog_images_renderer.h"
#include "wellog/resources/pictures_renderer.h"

namespace {

// The size of an image file: GIF read back through giflib, the others through Qt.
QSize DecodedSize(const QString &path)
{
    // GIF files go through giflib, so the format is judged by the file name's ending. A file that
    // cannot be opened gives a default QSize, which is invalid (-1 by -1) and therefore equals
    // none of the sizes the tests expect.
    if (path.endsWith(QLatin1String(".gif"))) {
        int error = 0;
        GifFileType *gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
        if (!gif)
            return {};
        QSize size;
        // DGifSlurp reads the whole file, so damaged picture data fails here and not just a bad
        // header. ImageCount is filled in by that read, hence the order of the two tests. Anything
        // but a single frame leaves the size invalid.
        if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1)
            size = QSize(gif->SWidth, gif->SHeight);
        // Once the file is open it is closed whether or not the read succeeded, and the size is
        // copied out before the handle goes.
        DGifCloseFile(gif, &error);
        return size;
    }
    // Reading the full image rather than asking for the header's size means the pixels must decode
    // too. A failed read gives a null image, whose size is 0 by 0.
    QImageReader reader(path);
    const QImage image = reader.read();
    return image.size();
}

void Choose(QComboBox *combo, const QString &text)
{
    // findText compares the whole text and gives -1 when the entry is missing. The assertion then
    // leaves this helper before the combo is touched, but the calling test runs on with the
    // failure recorded.
    const int at = combo->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    combo->setCurrentIndex(at);
    // Qt emits activated() when a user picks an entry, not when setCurrentIndex is called. It is
    // emitted by hand so that slots connected to it run, even if the index was already the current
    // one.
    emit combo->activated(at);
}

QStringList FilesIn(const QString &folder)
{
    // The names come back sorted, so the expected lists run bm, cr, lg, rc whatever order the
    // files were written in. Comparing the full list also catches stray files left in the folder.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class BlogImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pictures and the dialog are registered before any window is opened or any dialog
        // asked for by its name.
        RegisterProgramPictures();
        RegisterBlogImagesDialog();
        std::vector<DayRecord> days;
        // Eleven days in a row, 5 to 15 January 2007. The weight falls by 0.15 kg a day from 66.0
        // to 64.5, the body fat from 24.0 to 23.0, and the intake moves between 1800 and 1860
        // kcal.
        for (int d = 5; d <= 15; ++d) {
            // The day is padded to two digits, so 5 gives "20070105". The temporary byte array
            // lives until the end of the full expression, which keeps the pointer valid during the
            // call to Day.
            DayRecord day = Day(QStringLiteral("200701%1").arg(d, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                66.0 - 0.15 * (d - 5));
            day.body_fat = 24.0 - 0.1 * (d - 5);
            day.intake_kcal = 1800 + 20 * (d % 4);
            days.push_back(day);
        }
        // The user and the diary must exist before OpenFirstUser, because the window is opened on
        // what has been written.
        world.AddUsers({{0, "山田"}});
        world.WriteUserDiary(0, "山田", days);
        under = OpenFirstUser(world);
        // The entry's text holds two full-width spaces. Choose matches the text exactly, so they
        // have to stay.
        Choose(under.window->Combo(DiaryWindow::kGraph1), QStringLiteral("体　　重"));
        // Record numbers count from zero: 10 is the last of the eleven days.
        under.window->CalendarNavigate(CalendarRequest::SelectRecord, 10);  // 2007/01/15
        // The trailing slash lets the tests append a file name directly. The folder is made here,
        // so saves into it start from an existing, empty folder.
        folder = world.Env().Root() + QStringLiteral("/blog/");
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        // Handlers and the folder picker are set globally and capture test locals by reference.
        // Those locals are gone once the test body ends, so both are cleared before another test
        // could call them.
        ClearDialogHandlers();
        SetBlogFolderPicker({});
    }

    // The standard settings with all four pictures chosen, changed only in format and folder.
    // Tests that need other sizes or choices alter the returned copy.
    BlogImageSettings Settings(BlogImageFormat format) const
    {
        BlogImageSettings settings = DefaultBlogImageSettings();
        settings.format = format;
        settings.folder = folder;
        return settings;
    }

    // Members are destroyed in reverse order, so the window in "under" goes before the world it
    // was opened from. Keep the two in this order.
    ShellWorld world;
    DiaryUnderTest under;
    QString folder;
};

}  // namespace

TEST_F(BlogImagesTest, ADayAnalysisWritesTheFourNamedFilesAtTheirSizes)
{
    const BlogImageSource source = MakeBlogImageSource(*under.window);
    // The key becomes part of each file name (d for a day, then the key), so a wrong one ends the
    // test before the names are compared.
    ASSERT_EQ(source.periodKey, "20070115");
    ASSERT_GT(source.weight, 0);
    // The answer is queued before the save, which shows the message while it runs. The message
    // names the files in writing order, cr, lg, rc, bm, unlike the sorted list from FilesIn.
    world.Owner().Expect(MsgResult::Ok,
                         "「" + QDir::toNativeSeparators(folder).toStdString() +
                             "」フォルダに\nブログ用画像を保存しました。\n\n"
                             "cr_d20070115.png\nlg_d20070115.png\nrc_d20070115.png\nbm_d20070115.png",
                         "確認");
    const auto writes = SaveBlogImages(&world.Owner(), source, Settings(BlogImageFormat::Png));
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(FilesIn(folder), (QStringList{"bm_d20070115.png", "cr_d20070115.png", "lg_d20070115.png",
                                            "rc_d20070115.png"}));
    EXPECT_EQ(DecodedSize(folder + "cr_d20070115.png"), QSize(200, 200));
    EXPECT_EQ(DecodedSize(folder + "lg_d20070115.png"), QSize(400, 200));
    EXPECT_EQ(DecodedSize(folder + "rc_d20070115.png"), QSize(300, 300));
    EXPECT_EQ(DecodedSize(folder + "bm_d20070115.png"), QSize(300, 300));
    // The pictures are also copied to a folder where they can be looked at. The results of these
    // file calls are not checked, so the copying cannot fail the test.
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    for (const QString &name : FilesIn(folder)) {
        // QFile::copy does not overwrite, so a picture from an earlier run has to be removed first
        // or it would stay.
        QFile::remove(QStringLiteral(WELLOG_SHOTS_DIR "/") + name);
        QFile::copy(folder + name, QStringLiteral(WELLOG_SHOTS_DIR "/") + name);
    }
}

TEST_F(BlogImagesTest, GifAndJpegFilesDecodeToTheChosenSizes)
{
    // No answers are queued in this test; lenient mode lets the saves show their messages without
    // an Expect.
    world.Owner().SetLenient(true);
    Choose(under.window->Combo(DiaryWindow::kPeriodCombo), QStringLiteral("月間分析"));
    const BlogImageSource month = MakeBlogImageSource(*under.window);
    for (BlogImageFormat format : {BlogImageFormat::Gif, BlogImageFormat::Jpeg}) {
        SCOPED_TRACE(int(format));
        BlogImageSettings settings = Settings(format);
        // Widths and heights are listed in the order character, line graph, radar, BMI. The four
        // sizes all differ, and the last three are not square, so a mix-up between pictures or
        // between width and height would show.
        settings.width = {150, 520, 250, 410};
        settings.height = {150, 170, 240, 300};
        SaveBlogImages(&world.Owner(), month, settings);
        const QString ext = format == BlogImageFormat::Gif ? QStringLiteral(".gif") : QStringLiteral(".jpg");
        EXPECT_EQ(DecodedSize(folder + "cr_m200701" + ext), QSize(150, 150));
        EXPECT_EQ(DecodedSize(folder + "lg_m200701" + ext), QSize(520, 170));
        EXPECT_EQ(DecodedSize(folder + "rc_m200701" + ext), QSize(250, 240));
        EXPECT_EQ(DecodedSize(folder + "bm_m200701" + ext), QSize(410, 300));
    }
    Choose(under.window->Combo(DiaryWindow::kPeriodCombo), QStringLiteral("年間分析"));
    BlogImageSettings characterOnly = Settings(BlogImageFormat::Jpeg);
    // Only the first picture, the character, is chosen for the year, so this save adds a single
    // file.
    characterOnly.chosen = {true, false, false, false};
    SaveBlogImages(&world.Owner(), MakeBlogImageSource(*under.window), characterOnly);
    EXPECT_TRUE(QFileInfo::exists(folder + "cr_y2007.jpg"));
    // Four GIF and four JPEG files of the month plus the one of the year make nine.
    EXPECT_EQ(FilesIn(folder).size(), 9);
}

TEST_F(BlogImagesTest, AFailedWriteIsToldWithItsFileAndOnlyTheWrittenFilesAreNamed)
{
    const BlogImageSource source = MakeBlogImageSource(*under.window);
    // An old line graph stays as it was.
    WriteFileAtomically(folder + "lg_d20070115.gif", QByteArray("old"));
    // The first message is the failure. Its text is left open here and its beginning is compared
    // below through shown().
    world.Owner().Expect(MsgResult::Ok, {}, "確認");
    // The closing message leaves out the line graph and still names the two pictures written after
    // the failure, so one failed file does not stop the rest.
    world.Owner().Expect(MsgResult::Ok,
                         "「" + QDir::toNativeSeparators(folder).toStdString() +
                             "」フォルダに\nブログ用画像を保存しました。\n\ncr_d20070115.gif\nrc_d20070115.gif\nbm_d20070115.gif",
                         "確認");
    {
        // The pictures are saved in the order cr, lg, rc, bm, so the second rename is that of the
        // line graph. The old file was written before the fault was set and does not count. The
        // scope ends the fault before the results are read.
        ScopedFileFault fault(FileStep::Rename, 2);
        SaveBlogImages(&world.Owner(), source, Settings(BlogImageFormat::Gif));
    }
    ASSERT_GE(world.Owner().shown().size(), 1u);
    const std::string failure = world.Owner().shown()[0].message.text;
    // rfind with position 0 can match only at the very start, so this tests for a prefix. Whatever
    // follows the first sentence is printed on failure but not compared.
    EXPECT_EQ(failure.rfind("「lg_d20070115.gif」を保存できませんでした。", 0), 0u) << failure;
    // The line graph is listed because the old file is still there. No temporary file of the
    // failed write may remain beside it.
    EXPECT_EQ(FilesIn(folder), (QStringList{"bm_d20070115.gif", "cr_d20070115.gif", "lg_d20070115.gif",
                                            "rc_d20070115.gif"}));
    QFile old(folder + "lg_d20070115.gif");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The contents show that the failure came before the old file was replaced.
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST_F(BlogImagesTest, TheCharacterCarriesTheReachedLineOnlyAtTheTarget)
{
    DiaryHeader header = SampleHeader();
    const QColor ink(255, 128, 0);
    // Finds the first and last row holding a pixel of exactly the ink colour within the left 120
    // columns. Blended edge pixels do not count. Without any ink both results stay -1.
    auto inkRows = [&](const QImage &image) {
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 120; ++x)
                if (image.pixelColor(x, y) == ink) {
                    // Rows are walked downwards, so the top is set once while the bottom moves on
                    // with each hit.
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        return std::pair{top, bottom};
    };
    // 64.5 kg is still above the sample target of 60.0 kg, so text is expected both at the top and
    // at the bottom.
    const QImage above = DrawBlogCharacter(0, MakeBlogCharacterTexts(header, 64.5, kPeriodDay, "20070115"), ink);
    // The row limits below are meant for a picture 300 high, so another size ends the test here.
    ASSERT_EQ(above.size(), QSize(300, 300));
    const auto [aboveTop, aboveBottom] = inkRows(above);
    EXPECT_LT(aboveTop, 10);
    EXPECT_GT(aboveBottom, 276);  // the line of what is left, at the bottom
    // 59.0 kg is below the target, which shows that passing it counts as reaching it, not just
    // meeting it exactly.
    const QImage reached = DrawBlogCharacter(0, MakeBlogCharacterTexts(header, 59.0, kPeriodDay, "20070115"), ink);
    const auto [reachedTop, reachedBottom] = inkRows(reached);
    // The lower limit also rejects the -1 of a picture without ink.
    EXPECT_GE(reachedTop, 6);
    EXPECT_LT(reachedBottom, 30);  // one line at the top, nothing below
}

TEST_F(BlogImagesTest, TheCommandWithoutAnAnalysedWeightAsksForADay)
{
    Choose(under.window->Combo(DiaryWindow::kPeriodCombo), QStringLiteral("年間分析"));
    under.window->Combo(DiaryWindow::kPeriodPicker)->count();
    // The diary is emptied and a second window opened on it. The fixture's own window was opened
    // on the eleven days and would still have a weight to offer.
    world.WriteUserDiary(0, "山田", {});
    auto empty = OpenFirstUser(world);
    world.Owner().Expect(MsgResult::Ok, "ブログ保存する日付を記録一覧から選択して下さい。", "確認");
    // The handler would return 0 just as the refused command does, so the return value alone
    // cannot tell the two apart. The flag shows that the dialog was never reached.
    bool opened = false;
    SetDialogHandler(QStringLiteral("IDD_WRITE_PICTURE"), [&](QDialog &) {
        opened = true;
        return 0;
    });
    EXPECT_EQ(RunBlogSave(empty.window.get(), &world.Owner(), *empty.window), 0);
    EXPECT_FALSE(opened);
}

TEST_F(BlogImagesTest, TheDialogChecksStoresAndTheCommandSaves)
{
    // The values are stored before the command runs, because the dialog fills its fields from
    // them. The folder is two levels deep and does not exist, PICTURE2 switches the line graph
    // off, and format 1 is PNG.
    SetSettingsValue(SettingsScope::User, "PICTURE_FOLDER", (folder + "new/deeper/").toStdString());
    SetSettingsValue(SettingsScope::User, "PICTURE2", "0");
    SetSettingsValue(SettingsScope::User, "PICTURE_FORMAT", "1");
    // Stands in for the folder chooser. It returns a path without a trailing slash; the dialog
    // adds one, as the check after "browse" shows.
    SetBlogFolderPicker([&](QWidget *, const QString &title, const QString &) {
        EXPECT_EQ(title, QStringLiteral("画像の保存先を指定してください"));
        return folder + "picked";
    });
    ScriptedOwner &owner = world.Owner();
    // The handler drives the dialog in place of a user, and the value it returns is what the
    // command sees as the dialog's result.
    SetDialogHandler(QStringLiteral("IDD_WRITE_PICTURE"), [&](QDialog &d) {
        // The cast holds because the dialog created under this name is a BlogImagesDialog.
        auto &dialog = static_cast<BlogImagesDialog &>(d);
        // Qt reports a focus widget only within the active window, so the focus checks below
        // depend on this call.
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ブログ保存"));
        EXPECT_EQ(Find<QLineEdit>(dialog, "date")->text(), QStringLiteral("2007/01/15 (一日記録)"));
        EXPECT_FALSE(Find<QCheckBox>(dialog, "PICTURE2")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(dialog, "png")->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), dialog.SizeField(0));
        // Spins hold tens of pixels: the line graph's standard width of 400 shows as 40.
        EXPECT_EQ(dialog.SizeSpin(1)->value(), 40);

        // The character stays square; spins step by ten.
        dialog.SizeField(0)->SetNumberText(QStringLiteral("150"));
        // Field 7 is the character's height, which follows field 0, its width. The typed 150
        // reaches the spin as 15.
        EXPECT_EQ(dialog.SizeField(7)->text(), QStringLiteral("150"));
        EXPECT_EQ(dialog.SizeSpin(0)->value(), 15);
        // The link works from the spin as well: 45 becomes 450. This makes the line graph taller
        // than its width of 400, which the refusal below needs.
        dialog.SizeSpin(2)->setValue(45);
        EXPECT_EQ(dialog.SizeField(2)->text(), QStringLiteral("450"));
        // The limits are in tens too, so the line graph's height runs from 150 to 990.
        EXPECT_EQ(dialog.SizeSpin(2)->minimum(), 15);
        EXPECT_EQ(dialog.SizeSpin(2)->maximum(), 99);

        // A line graph taller than wide is refused though the line graph is not chosen.
        owner.Expect(MsgResult::Ok, "折れ線グラフの縦幅は横幅以下に設定してください。", "確認");
        Click(dialog, "save");
        EXPECT_TRUE(dialog.isVisible());
        // The focus moves to the field at fault, here field 2, the line graph's height.
        EXPECT_EQ(QApplication::focusWidget(), dialog.SizeField(2));

        // The standard sizes, after the question; the character width keeps its height.
        owner.Expect(MsgResult::No, "画像サイズを標準設定に戻します。\n\nよろしいですか？", "確認");
        Click(dialog, "standard");
        // Answering No leaves the changed 450 in place; the second click answers Yes and restores
        // it.
        EXPECT_EQ(dialog.SizeField(2)->text(), QStringLiteral("450"));
        owner.Expect(MsgResult::Yes, "画像サイズを標準設定に戻します。\n\nよろしいですか？", "確認");
        Click(dialog, "standard");
        EXPECT_EQ(dialog.SizeField(2)->text(), QStringLiteral("200"));
        EXPECT_EQ(dialog.SizeField(7)->text(), QStringLiteral("200"));
        // The character width is changed again so that the stored and decoded sizes checked after
        // the dialog differ from the standard 200.
        dialog.SizeField(0)->SetNumberText(QStringLiteral("150"));

        // Enter walks the sizes down to the folder.
        dialog.SizeField(0)->setFocus();
        // Return moves from field 0 through 1 to 6. Field 7 is not on this path since it follows
        // the width.
        for (int field = 1; field < 7; ++field) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), dialog.SizeField(field)) << field;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(dialog, "folder"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), dialog.SizeField(6));

        // The folder does not exist: No keeps the dialog open, Yes makes it.
        EXPECT_EQ(Find<QLineEdit>(dialog, "folder")->text(), folder + "new/deeper/");
        const char *question = "指定されたフォルダは存在しません。\n新しくフォルダを作成しますか？";
        owner.Expect(MsgResult::No, question, "確認");
        Find<QLineEdit>(dialog, "folder")->setFocus();
        // Return in the folder field starts the save just as the button does. With No as the
        // answer nothing is made on disk.
        QTest::keyClick(Find<QLineEdit>(dialog, "folder"), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(QFileInfo::exists(folder + "new"));

        // The picked folder replaces the typed one, so the save below makes "picked" and never
        // "new/deeper".
        Click(dialog, "browse");
        EXPECT_EQ(Find<QLineEdit>(dialog, "folder")->text(), folder + "picked/");
        QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
        // The picture is taken before the save, which closes the dialog.
        dialog.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/blog_images_dialog.png"));
        // Answers are used in the order they are queued: first the question about the missing
        // folder, then the message about the saved images.
        owner.Expect(MsgResult::Yes, question, "確認");
        owner.Expect(MsgResult::Ok, {}, "確認");  // the images were saved
        Click(dialog, "save");
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    // 1 is QDialog::Accepted, passed on from the handler.
    EXPECT_EQ(RunBlogSave(under.window.get(), &owner, *under.window), 1);
    // The settings hold what the dialog showed at the end: the picked folder, the square 150 of
    // the character, and the line graph's height put back to 200.
    EXPECT_EQ(ReadSetting(SettingsScope::User, "PICTURE_FOLDER"), (folder + "picked/").toStdString());
    EXPECT_EQ(ReadSetting(SettingsScope::User, "PICTURE_WIDTH1"), "150");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "PICTURE_HEIGHT1"), "150");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "PICTURE_HEIGHT2"), "200");
    // Three files, because the line graph was switched off by PICTURE2 at the start.
    EXPECT_EQ(FilesIn(folder + "picked"), (QStringList{"bm_d20070115.png", "cr_d20070115.png", "rc_d20070115.png"}));
    EXPECT_EQ(DecodedSize(folder + "picked/cr_d20070115.png"), QSize(150, 150));
    // Confirms that each queued answer was used, so none of the expected messages failed to
    // appear.
    EXPECT_TRUE(owner.AllAnswered());
}

TEST_F(BlogImagesTest, AnEmptyFolderOrNoItemKeepsTheDialogOpen)
{
    // The dialog is built directly, without the command or a handler, and shown without blocking,
    // so the test can go on clicking.
    BlogImagesDialog dialog(nullptr, &world.Owner(), QString());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_FALSE(Find<QLineEdit>(dialog, "folder")->text().isEmpty());  // the documents folder
    for (int i = 1; i <= 4; ++i)
        Find<QCheckBox>(dialog, ("PICTURE" + std::to_string(i)).c_str())->setChecked(false);
    world.Owner().Expect(MsgResult::Ok, "画像保存する項目を1つ以上選択してください。", "確認");
    Click(dialog, "save");
    // One item is chosen again so that the next save gets past the item check and meets the empty
    // folder.
    Find<QCheckBox>(dialog, "PICTURE3")->setChecked(true);
    Find<QLineEdit>(dialog, "folder")->clear();
    world.Owner().Expect(MsgResult::Ok, "保存先フォルダを設定してください。", "確認");
    Click(dialog, "save");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(dialog, "folder"));
    EXPECT_TRUE(world.Owner().AllAnswered());
}
