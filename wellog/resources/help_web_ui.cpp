#include "wellog/resources/help_web_ui.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTextBrowser>

#include "platform/files.h"
#include "platform/settings.h"

namespace {

UrlOpener &Opener()
{
    static UrlOpener opener;
    return opener;
}

// The help window: the contents on the left, the page on the right. One for the program.
class HelpWindow : public QWidget
{
public:
    explicit HelpWindow(const QString &folder) : QWidget(nullptr, Qt::Window), m_folder(folder)
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setWindowTitle(QStringLiteral("ウェルログ ヘルプ"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto *splitter = new QSplitter(this);
        m_contents = new QListWidget(splitter);
        m_page = new QTextBrowser(splitter);
        m_page->setOpenExternalLinks(false);
        m_page->setSearchPaths({folder});
        splitter->setStretchFactor(1, 3);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(splitter);
        QDir dir(folder);
        const QStringList pages = dir.entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files, QDir::Name);
        for (const QString &page : pages) {
            auto *item = new QListWidgetItem(QFileInfo(page).completeBaseName(), m_contents);
            item->setData(Qt::UserRole, dir.filePath(page));
        }
        for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            QDir subDir(dir.filePath(sub));
            for (const QString &page : subDir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
                auto *item = new QListWidgetItem(sub + QLatin1Char('/') + QFileInfo(page).completeBaseName(), m_contents);
                item->setData(Qt::UserRole, subDir.filePath(page));
            }
        }
        connect(m_contents, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { m_page->setSource(QUrl::fromLocalFile(item->data(Qt::UserRole).toString())); });
        connect(m_page, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
            if (url.isLocalFile() || url.isRelative())
                m_page->setSource(url);
        });
        resize(800, 600);
    }

    void ShowPage(const QString &path) { m_page->setSource(QUrl::fromLocalFile(path)); }

private:
    QString m_folder;
    QListWidget *m_contents;
    QTextBrowser *m_page;
};

QPointer<HelpWindow> &TheHelpWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

bool ShowHelpTopic(QWidget *owner, const QString &topic)
{
    Q_UNUSED(owner);
    const QString folder = SystemPath("help");
    const QString page = SystemPath(("help/" + topic + QStringLiteral(".htm")).toStdString());
    if (topic.contains(QLatin1String("..")) || !QFileInfo(page).isFile())
        return false;
    if (!TheHelpWindow())
        TheHelpWindow() = new HelpWindow(folder);
    TheHelpWindow()->ShowPage(page);
    TheHelpWindow()->show();
    TheHelpWindow()->raise();
    return true;
}

bool OpenWebPage(Owner *owner, const QString &address)
{
    if (!AskOwner(owner, "インターネットへ接続します。\n\nよろしいですか？", "接続確認", MsgIcon::Information))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    const bool started = web && (Opener() ? Opener()(url) : QDesktopServices::openUrl(url));
    if (started)
        return true;
    ShowOwnerMessage(owner, "ブラウザを起動できません。\nインターネット環境を設定後に、再度お試しください。",
                     "FennelSoftのﾎｰﾑﾍﾟｰｼﾞ", MsgIcon::Information);
    return false;
}

void SetUrlOpener(UrlOpener opener)
{
    Opener() = std::move(opener);
}

QString HomePageAddress()
{
    return QString::fromStdString(ReadSetting(SettingsScope::Machine, "WebHomePage", "https://www.fennelsoft.example/"));
}

QString DownloadPageAddress()
{
    return QString::fromStdString(ReadSetting(SettingsScope::Machine, "WebDownloadPage", "https://www.fennelsoft.example/download/"));
}
