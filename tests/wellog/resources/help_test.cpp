// The user guide as installed: the help collection built from help/ and the help window
// that ShowHelpTopic opens over it.

#include <set>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpSearchEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "support/test_env.h"
#include "wellog/backup/backup_dialogs_ui.h"
#include "wellog/catalogues/catalogue_dialog.h"
#include "wellog/settings/system_dialog.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/resources/help_window.h"
#include "wellog/resources/help_words.h"

namespace {

const QString kHelpDir = QStringLiteral(WELLOG_HELP_DIR);
// This is the host part of each page address, so it must equal the namespace stored in the help
// collection, or no page is found.
const QString kNamespace = QStringLiteral("wellog.userguide");

// Every topic the program can ask for, read from its sources: the literal topics handed to
// ShowHelpTopic, and every literal path of the form "folder/page" (the topics that dialogs
// keep in a member or pass to a shared helper before it reaches ShowHelpTopic).
std::set<QString> TopicsInTheSources()
{
    std::set<QString> topics;
    // The pattern cannot cross a semicolon, so it stays within one statement, even one spread over
    // several lines, and takes the first literal there. One-word topics such as "index" are found
    // only this way.
    static const QRegularExpression direct(QStringLiteral("ShowHelpTopic\\([^;]*?QStringLiteral\\(\"([^\"]+)\"\\)"));
    // Quoted lower-case words around a single slash count as a topic, so "guide/input" matches,
    // while an include such as "controls/dialogs.h" fails on its dot. Any other literal of this
    // shape in the sources would need a help page too.
    static const QRegularExpression path(QStringLiteral("\"([a-z_]+/[a-z_]+)\""));
    QDirIterator it(QStringLiteral(WELLOG_PROGRAM_SOURCES), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpression *re : {&direct, &path})
            for (auto m = re->globalMatch(text); m.hasNext();)
                topics.insert(m.next().captured(1));
    }
    return topics;
}

QUrl PageUrl(const QString &topic)
{
    return QUrl(QStringLiteral("qthelp://%1/doc/%2.htm").arg(kNamespace, topic));
}

// The collection, copied to a folder of the test's own (the engine keeps its search index
// beside the collection).
class HelpCollection : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on both
    // files being in place.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kHelpDir + QStringLiteral("/wellog.qhc"))) << "the build has no help collection";
        // The .qhc file only registers the .qch file, which holds the pages, so the two are copied
        // side by side.
        for (const char *name : {"wellog.qhc", "wellog.qch"})
            ASSERT_TRUE(QFile::copy(kHelpDir + QLatin1Char('/') + QLatin1String(name), m_dir.filePath(QLatin1String(name))));
    }
    QString Collection() const { return m_dir.filePath(QStringLiteral("wellog.qhc")); }

    // The folder is deleted together with the fixture, after the engine in the test body has gone.
    QTemporaryDir m_dir;
};

TEST_F(HelpCollection, EveryTopicOfTheProgramHasItsPage)
{
    QHelpEngineCore engine(Collection());
    ASSERT_TRUE(engine.setupData()) << engine.error().toStdString();
    const std::set<QString> topics = TopicsInTheSources();
    // The scan must find the topics at all: the start page, the activity levels and the
    // pages of the dialogs.
    ASSERT_TRUE(topics.count(QStringLiteral("index")) && topics.count(QStringLiteral("lifelevel"))
                && topics.count(QStringLiteral("backup_restore/restore")));
    for (const QString &topic : topics) {
        SCOPED_TRACE(topic.toStdString());
        // fileData gives an empty array for a page that does not exist, so a missing page and one
        // without a heading both fail here, with the topic named in the trace.
        EXPECT_TRUE(engine.fileData(PageUrl(topic)).contains("<h1>"));
    }
}

TEST_F(HelpCollection, EveryLinkAndPictureResolves)
{
    QHelpEngineCore engine(Collection());
    ASSERT_TRUE(engine.setupData());
    const QList<QUrl> pages = engine.files(kNamespace, QString(), QStringLiteral("htm"));
    ASSERT_FALSE(pages.isEmpty());
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    // Only anchors written as <a name="..."> are collected. A link to an element's id would be
    // reported as broken.
    static const QRegularExpression anchor(QStringLiteral("<a name=\"([^\"]+)\""));
    for (const QUrl &page : pages) {
        const QString html = QString::fromUtf8(engine.fileData(page));
        for (auto m = reference.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            SCOPED_TRACE((page.path() + QStringLiteral(" -> ") + target).toStdString());
            // Links are relative to the page they stand on: from guide/input.htm,
            // "../images/a.png" leads to /doc/images/a.png. A web link keeps its own scheme and
            // fails the next check.
            const QUrl url = page.resolved(QUrl(target));
            ASSERT_EQ(url.scheme(), QStringLiteral("qthelp"));
            QUrl file = url;
            // Files are looked up without the fragment. A link such as "#part" resolves to the
            // page itself, so its anchor is then searched for on that same page.
            file.setFragment(QString());
            // A missing file ends the whole test, whereas a missing anchor is reported and the
            // loop goes on.
            ASSERT_FALSE(engine.fileData(file).isEmpty());
            if (url.hasFragment()) {
                std::set<QString> names;
                const QString targetHtml = QString::fromUtf8(engine.fileData(file));
                for (auto a = anchor.globalMatch(targetHtml); a.hasNext();)
                    names.insert(a.next().captured(1));
                EXPECT_TRUE(names.count(url.fragment()));
            }
        }
    }
}

TEST_F(HelpCollection, SearchFindsThePagesAboutCalories)
{
    // The full engine is needed here, as QHelpEngineCore offers no search engine.
    QHelpEngine engine(Collection());
    ASSERT_TRUE(engine.setupData());
    QHelpSearchEngine *search = engine.searchEngine();
    // Each spy is set up before the work it watches starts, so the signal cannot be missed.
    // Indexing and searching run in the background, and wait gives up after 60 seconds.
    QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
    search->reindexDocumentation();
    ASSERT_TRUE(indexed.wait(60000));
    QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
    search->search(QStringLiteral("カロリー"));
    ASSERT_TRUE(searched.wait(60000));
    EXPECT_GE(search->searchResultCount(), 3);
    std::set<QString> found;
    for (const QHelpSearchResult &result : search->searchResults(0, search->searchResultCount()))
        found.insert(result.url().path());
    // The set holds only the path part of each address, without the namespace.
    EXPECT_TRUE(found.count(QStringLiteral("/doc/calc.htm")));
}

// Japanese is written without blanks: the pages mark where words of another script begin,
// outside tags, entities and the title, and a query is split the same way.
TEST(HelpWords, SplitAtChangesOfScript)
{
    const QChar m(kWordMark);
    // The title 一日の記録 changes script twice, so it would gain two marks if it were treated as
    // ordinary text. The first case shows the rule: three changes of script, three marks.
    struct Case
    {
        const char *what;
        QString page, marked;
    } cases[] = {
        {"a sentence", QStringLiteral("摂取カロリーの目安"),
         QStringLiteral("摂取") + m + QStringLiteral("カロリー") + m + QStringLiteral("の") + m + QStringLiteral("目安")},
        {"letters and digits stay whole", QStringLiteral("BMIは24"), QStringLiteral("BMI") + m + QStringLiteral("は") + m + QStringLiteral("24")},
        {"markup and title untouched", QStringLiteral("<title>一日の記録</title><a href=\"guide/new.htm\">新規作成</a>&gt;体重"),
         QStringLiteral("<title>一日の記録</title><a href=\"guide/new.htm\">新規作成</a>&gt;体重")},
        {"blanks and punctuation need no mark", QStringLiteral("体重、 カロリー"), QStringLiteral("体重、 カロリー")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MarkJapaneseWords(c.page), c.marked);
    }
    // A query gets a blank at the change of script, where a page gets kWordMark.
    EXPECT_EQ(SplitQueryWords(QStringLiteral("摂取カロリー")), QStringLiteral("摂取 カロリー"));
}

// ShowHelpTopic over the system folder: nothing without the collection or for an unknown
// or escaping topic; one window that follows the topics asked for.
TEST(HelpWindow, OpensTheTopicAskedForInOneWindow)
{
    TestEnv env;
    // The help folder does not exist yet, so even a valid topic is refused.
    EXPECT_FALSE(ShowHelpTopic(nullptr, QStringLiteral("index")));
    QDir().mkpath(env.Path(QStringLiteral("help")));
    for (const char *name : {"wellog.qhc", "wellog.qch"})
        ASSERT_TRUE(QFile::copy(kHelpDir + QLatin1Char('/') + QLatin1String(name), env.Path(QStringLiteral("help/") + QLatin1String(name))));

    // "guide/../index" would lead to a page that exists, so it has to be refused for its form and
    // not for a missing page. "guide/nothing" is well formed but has no page.
    for (const char *refused : {"../secret", "guide/../index", "/index", "guide/nothing", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(ShowHelpTopic(nullptr, QString::fromLatin1(refused)));
    }
    ASSERT_TRUE(ShowHelpTopic(nullptr, QStringLiteral("guide/input")));
    // Only visible windows count, so a closed one that has not been deleted yet does not disturb
    // the check for a single window.
    auto windows = [] {
        QList<HelpWindow *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *h = dynamic_cast<HelpWindow *>(w); h && h->isVisible())
                found.append(h);
        return found;
    };
    ASSERT_EQ(windows().size(), 1);
    HelpWindow *window = windows().constFirst();
    EXPECT_EQ(window->Browser()->source(), PageUrl(QStringLiteral("guide/input")));
    EXPECT_EQ(window->Browser()->documentTitle(), QStringLiteral("一日の記録を入力する"));
    // The page's pictures come from the collection.
    EXPECT_FALSE(window->Browser()->loadResource(QTextDocument::ImageResource, PageUrl(QStringLiteral("guide/input")).resolved(QUrl(QStringLiteral("../images/day_record_meals.png")))).toByteArray().isEmpty());

    ASSERT_TRUE(ShowHelpTopic(nullptr, QStringLiteral("lifelevel")));
    ASSERT_EQ(windows().size(), 1);
    // The same pointer shows that the open window was reused, not closed and replaced by a new
    // one.
    EXPECT_EQ(windows().constFirst(), window);
    EXPECT_EQ(window->Browser()->source(), PageUrl(QStringLiteral("lifelevel")));
    // Going back works only if the second topic was added to the browser's history.
    window->Browser()->backward();
    EXPECT_EQ(window->Browser()->source(), PageUrl(QStringLiteral("guide/input")));
    window->close();
    // Events left over from closing are handled while env still exists.
    QApplication::processEvents();
}

// The "ヘルプ" button of a dialog opens the help window at the dialog's own page. The
// pictures of the window are kept for review beside the other dialogs' pictures.
TEST(HelpWindow, TheHelpButtonsOfDialogsOpenTheirPages)
{
    TestEnv env;
    QDir().mkpath(env.Path(QStringLiteral("help")));
    for (const char *name : {"wellog.qhc", "wellog.qch"})
        ASSERT_TRUE(QFile::copy(kHelpDir + QLatin1Char('/') + QLatin1String(name), env.Path(QStringLiteral("help/") + QLatin1String(name))));
    ScriptedOwner owner;
    owner.SetLenient(true);
    // CreateModalDialog below receives nothing but a dialog name, so the dialogs are registered
    // first.
    RegisterSettingsDialogs(&owner);
    RegisterBackupDialogs(&owner);
    RegisterCatalogueDialogs();
    // QPixmap::save does not create folders, so without this the pictures could not be written.
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));

    struct Case
    {
        // Object names are compared with regard to case, so "help" and "Help" must be spelled as
        // each dialog has them.
        const char *dialog, *button, *topic, *shot;
    } cases[] = {
        {"IDD_SET_SYSTEM", "help", "guide/system", "help_from_system.png"},
        {"IDD_DATA_BACKUP", "Help", "backup_restore/backup", "help_from_backup.png"},
        {"IDD_RYOURI_MENTE", "help", "guide/cookmente", "help_from_food_maintenance.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        SetDialogHandler(QString::fromLatin1(c.dialog), [&c](QDialog &d) {
            auto *help = d.findChild<QAbstractButton *>(QString::fromLatin1(c.button));
            // An ASSERT would not compile here, because it returns no value and this handler must
            // return an int. The if below guards the click instead.
            EXPECT_NE(help, nullptr);
            if (help)
                help->click();
            return 0;
        });
        CreateModalDialog(nullptr, QString::fromLatin1(c.dialog));
        // The handler refers to c, which lasts only for this round of the loop, so it is removed
        // before the next round.
        SetDialogHandler(QString::fromLatin1(c.dialog), {});
        HelpWindow *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *h = dynamic_cast<HelpWindow *>(w); h && h->isVisible())
                window = h;
        ASSERT_NE(window, nullptr);
        // Nothing closes the help window between the cases, so finding one proves little from the
        // second case on. The address shows that this button changed the page.
        EXPECT_EQ(window->Browser()->source(), PageUrl(QString::fromLatin1(c.topic)));
        // The contents tree is filled in the background; then it marks the page shown.
        QHelpContentModel *contents = window->Engine()->contentModel();
        // The wait is needed only while the tree is empty. Once it is filled the signal may not
        // come again, and waiting would fail after 20 seconds.
        if (contents->rowCount() == 0) {
            QSignalSpy created(contents, &QHelpContentModel::contentsCreated);
            ASSERT_TRUE(created.wait(20000));
        }
        // Several rounds are run because handling one event can queue another before the tree
        // marks its entry.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QModelIndex current = window->Engine()->contentWidget()->currentIndex();
        ASSERT_TRUE(current.isValid());
        EXPECT_EQ(contents->contentItemAt(current)->url(), PageUrl(QString::fromLatin1(c.topic)));
        EXPECT_TRUE(window->grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/") + QLatin1String(c.shot)));
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (dynamic_cast<HelpWindow *>(w))
            w->close();
    QApplication::processEvents();
    // Handlers are kept outside this test, so they are cleared to stop them from answering dialogs
    // in later tests.
    ClearDialogHandlers();
}

}  // namespace
