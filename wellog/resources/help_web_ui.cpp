/*
 * Opens help topics in the program's single help window, and web addresses in the browser once the
 * user agrees. A topic has to pass the name check, the test for the collection file and the page
 * look-up before the window is stored and shown. The window pointer and the installed opener live
 * in function-local statics, so successive calls share them.
 */
#include "wellog/resources/help_web_ui.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include "platform/files.h"
#include "platform/settings.h"
#include "wellog/resources/help_window.h"

namespace {

// An empty function means that no opener is installed: OpenWebPage then uses QDesktopServices, and
// setting an empty opener restores that default.
UrlOpener &Opener()
{
    static UrlOpener opener;
    return opener;
}

// The one help window of the program, made at the first request.
QPointer<HelpWindow> &TheHelpWindow()
{
    // The window deletes itself on closing, which sets this pointer to null, so the next request
    // builds a new one.
    static QPointer<HelpWindow> window;
    return window;
}

// A topic is a path inside the help pages: letters, digits, "_", "-" and "/" between names.
bool IsTopicName(const QString &topic)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*$"));
    return name.match(topic).hasMatch();
}

}  // namespace

QString HelpCollectionPath()
{
    return SystemPath("help/wellog.qhc");
}

bool ShowHelpTopic(QWidget *owner, const QString &topic)
{
    Q_UNUSED(owner);
    if (topic.contains(QLatin1String("..")) || !IsTopicName(topic))
        return false;
    const QString collection = HelpCollectionPath();
    if (!QFileInfo(collection).isFile())
        return false;
    HelpWindow *window = TheHelpWindow();
    const bool made = window == nullptr;
    if (made)
        window = new HelpWindow(collection);
    const QUrl url = window->TopicUrl(topic);
    // Only a window made by this call is deleted when the page is missing; one that was already
    // open stays on its page.
    if (!url.isValid()) {
        if (made)
            delete window;
        return false;
    }
    TheHelpWindow() = window;
    window->ShowPage(url);
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

bool OpenWebPage(Owner *owner, const QString &address)
{
    if (!AskOwner(owner, "インターネットへ接続します。\n\nよろしいですか？", "接続確認", MsgIcon::Information))
        return false;
    // Strict mode makes a malformed address invalid instead of repairing it, so it ends in the
    // message below.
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
