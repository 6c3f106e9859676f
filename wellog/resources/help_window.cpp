/*
 * Shows the pages of a Qt help collection beside tabs for contents, index and search. The
 * constructor sets up the engine first, because the tabs take their widgets and models from it.
 * Contents, index, search results, page links and the home button all lead to ShowPage, which sets
 * the browser's source. The browser's sourceChanged signal then updates the tree selection and the
 * window title, so back and forward keep them in step too.
 */
#include "wellog/resources/help_window.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "wellog/resources/help_words.h"

HelpBrowser::HelpBrowser(QHelpEngine *engine, QWidget *parent) : QTextBrowser(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("HelpPage"));
    // With this off, a click only emits anchorClicked and the browser does not navigate by itself;
    // HelpWindow decides there where the link goes.
    setOpenLinks(false);
}

// QTextBrowser cannot read qthelp addresses itself, so pages, pictures and style sheets with that
// scheme are taken from the engine's data. Other addresses keep the normal loading.
QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (name.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(const QString &collectionFile) : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("ウェルログ ヘルプ"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_engine = new QHelpEngine(collectionFile, this);
    // The collection is installed with the program; the window only reads it. The search
    // index is kept beside it, in the system folder.
    m_engine->setReadOnly(true);
    m_engine->setUsesFilterEngine(true);
    // A collection that opens but registers no documentation counts as not ready, which also
    // guarantees that the constFirst below has an element. Topics are looked up in this first
    // namespace only.
    m_ready = m_engine->setupData() && !m_engine->registeredDocumentations().isEmpty();
    if (m_ready)
        m_namespace = m_engine->registeredDocumentations().constFirst();

    m_browser = new HelpBrowser(m_engine, this);

    auto *bar = new QToolBar(this);
    QAction *back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("戻る"));
    back->setObjectName(QStringLiteral("HelpBack"));
    QAction *forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("進む"));
    forward->setObjectName(QStringLiteral("HelpForward"));
    QAction *home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("はじめに"));
    home->setObjectName(QStringLiteral("HelpHome"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Both start disabled because there is no history yet; the two availability signals connected
    // below switch them from then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] { ShowPage(TopicUrl(QStringLiteral("index"))); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    // Links between pages stay in the window; the rare address of the web goes to the browser.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // A relative link is resolved against the current page: "input.htm" on a page in
        // "doc/guide/" becomes "doc/guide/input.htm" with the same scheme and namespace. Without
        // this it would have no scheme and match neither branch.
        const QUrl target = m_browser->source().resolved(url);
        if (target.scheme() == QLatin1String("qthelp"))
            ShowPage(target);
        else if (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(target);
    });
    // The signal comes after the page is loaded, so documentTitle already belongs to the new page.
    // A page without a title gets the plain window title.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        SyncContents(url);
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("ウェルログ ヘルプ") : title + QStringLiteral(" - ウェルログ ヘルプ"));
    });

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("HelpTabs"));

    QHelpContentWidget *contents = m_engine->contentWidget();
    contents->setObjectName(QStringLiteral("HelpContents"));
    contents->setHeaderHidden(true);
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::ShowPage);
    // The contents model is filled in the background and may be finished after the first page is
    // shown. SyncContents finds no entry until then, so it is repeated here for the current page.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
        contents->expandToDepth(0);
        SyncContents(m_browser->source());
    });
    m_tabs->addTab(contents, QStringLiteral("目次"));

    auto *indexPage = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexLayout->addWidget(new QLabel(QStringLiteral("探す言葉(&W):")));
    m_indexFilter = new QLineEdit;
    m_indexFilter->setObjectName(QStringLiteral("HelpIndexFilter"));
    indexLayout->addWidget(m_indexFilter);
    QHelpIndexWidget *index = m_engine->indexWidget();
    index->setObjectName(QStringLiteral("HelpIndex"));
    indexLayout->addWidget(index);
    connect(m_indexFilter, &QLineEdit::textChanged, index, [index](const QString &text) { index->filterIndices(text); });
    connect(m_indexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    // A keyword that leads to one page arrives here; one with several pages arrives through
    // documentsActivated, where the first page is taken without asking.
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &link, const QString &) { ShowPage(link.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink> &links, const QString &) {
        if (!links.isEmpty())
            ShowPage(links.constFirst().url);
    });
    m_tabs->addTab(indexPage, QStringLiteral("索引"));

    QHelpSearchEngine *search = m_engine->searchEngine();
    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    QHelpSearchQueryWidget *query = search->queryWidget();
    query->setObjectName(QStringLiteral("HelpSearchQuery"));
    QHelpSearchResultWidget *results = search->resultWidget();
    results->setObjectName(QStringLiteral("HelpSearchResults"));
    searchLayout->addWidget(query);
    searchLayout->addWidget(results, 1);
    // The query widget only reports that a search is wanted; the search itself has to be started
    // here, with the split words.
    connect(query, &QHelpSearchQueryWidget::search, this, [this, query] { Search(query->searchInput()); });
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &HelpWindow::ShowPage);
    m_tabs->addTab(searchPage, QStringLiteral("検索"));
    // The search index is built once in the background, the first time the window opens.
    if (m_ready)
        search->scheduleIndexDocumentation();

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Extra width goes to the page when the window grows, while the tabs keep theirs.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);
    resize(920, 660);
}

HelpWindow::~HelpWindow() = default;

// Builds the address from scheme, namespace, folder and topic: "guide/input" becomes the path
// "/doc/guide/input.htm" with the namespace as host. An empty address means that the collection is
// not ready or the page has no data.
QUrl HelpWindow::TopicUrl(const QString &topic) const
{
    if (!m_ready)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("qthelp"));
    url.setHost(m_namespace);
    url.setPath(QLatin1Char('/') + QLatin1String(kHelpVirtualFolder) + QLatin1Char('/') + topic + QStringLiteral(".htm"));
    // The engine answers any address of its namespace; the page exists when it has data.
    return m_engine->fileData(url).isEmpty() ? QUrl() : url;
}

void HelpWindow::ShowPage(const QUrl &url)
{
    // TopicUrl returns an invalid address for a missing page, so the home button can pass its
    // result on unchecked; the current page then stays.
    if (!url.isValid())
        return;
    m_browser->setSource(url);
}

// Moves the highlight in the contents tree without activating the entry, so it does not open the
// page again. The fragment is removed to look up the page itself rather than a place within it. A
// page that has no entry leaves the selection as it was.
void HelpWindow::SyncContents(const QUrl &url)
{
    QHelpContentWidget *contents = m_engine->contentWidget();
    QUrl page = url;
    page.setFragment(QString());
    const QModelIndex index = contents->indexOf(page);
    if (index.isValid())
        contents->setCurrentIndex(index);
}

// The hits need no handling here, since the engine's own result widget on the search tab lists
// them.
void HelpWindow::Search(const QString &text)
{
    // The pages mark the words of their Japanese text; the query is split the same way.
    m_engine->searchEngine()->search(SplitQueryWords(text));
}
