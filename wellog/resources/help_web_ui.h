#pragma once

#include <functional>

#include <QString>
#include <QUrl>

#include "platform/owner.h"

class QWidget;

// Help pages and web pages.

// Opens the help window at a topic ("index", "guide/input"): the page "<topic>.htm" of the
// help collection "help/wellog.qhc" of the system folder, with its contents, index and
// search beside it. A window already open shows the topic and comes to the front.
// False, and nothing shown, when the collection or the topic is missing or the topic is
// not a plain path inside the help (no "..").
bool ShowHelpTopic(QWidget *owner, const QString &topic);
// The help collection of the system folder.
QString HelpCollectionPath();

// Asks first, then hands the address to the platform's web browser as one address (never
// as a command line): true when a browser was started, false when the user declined or
// no browser could be started (after the message). Only http and https addresses are
// opened.
bool OpenWebPage(Owner *owner, const QString &address);

// The opener of web addresses; tests install their own. The default is the platform's.
using UrlOpener = std::function<bool(const QUrl &url)>;
void SetUrlOpener(UrlOpener opener);

// The maker's pages ("WebHomePage", "WebDownloadPage" of the machine-wide settings, with
// the program's own addresses as defaults).
QString HomePageAddress();
QString DownloadPageAddress();
