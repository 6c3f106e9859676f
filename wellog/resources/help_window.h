#pragma once

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QTabWidget;

// The page pane of the help window: shows the pages of a help collection, following links
// and loading pictures through the help engine (qthelp:// addresses).
class HelpBrowser : public QTextBrowser
{
public:
    HelpBrowser(QHelpEngine *engine, QWidget *parent);
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHelpEngine *m_engine;
};

// The help window of the program: the contents tree, the keyword index and the full-text
// search on the left, the page on the right, with back, forward and the start page above.
class HelpWindow : public QWidget
{
public:
    // The window over the collection file (wellog.qhc); check IsReady before use.
    explicit HelpWindow(const QString &collectionFile);
    ~HelpWindow() override;

    // True when the collection could be read and holds the pages.
    bool IsReady() const { return m_ready; }
    // The address of a topic ("guide/input") when the collection holds its page, else empty.
    QUrl TopicUrl(const QString &topic) const;
    // Shows a page of the collection and marks it in the contents.
    void ShowPage(const QUrl &url);

    HelpBrowser *Browser() const { return m_browser; }
    QHelpEngine *Engine() const { return m_engine; }

private:
    void SyncContents(const QUrl &url);
    void Search(const QString &text);

    QHelpEngine *m_engine = nullptr;
    HelpBrowser *m_browser = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_indexFilter = nullptr;
    QString m_namespace;
    bool m_ready = false;
};

// The namespace and folder of the help pages inside the collection.
inline constexpr const char *kHelpVirtualFolder = "doc";
