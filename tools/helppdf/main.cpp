// Renders the user guide into one PDF from the same pages as the help window: the pages in
// the order of the help's table of contents, each starting on a new page, with their
// pictures, a title page and a contents page.
//
//   wellog_helppdf --project FILE.qhp --out FILE.pdf

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamReader>

namespace {

// One entry of the table of contents. Several entries may name the same file, and one without a
// file is only a heading in the contents.
struct Section
{
    QString title;
    QString file;  // relative to the project's folder
    int depth = 0;
};

// The sections of the table of contents, in reading order.
QList<Section> ReadContents(const QString &project)
{
    QList<Section> sections;
    QFile file(project);
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    QXmlStreamReader xml(&file);
    // Raised before each entry is stored, so the outermost sections get depth 0 and those inside
    // them 1.
    int depth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("section")) {
            ++depth;
            const QString ref = xml.attributes().value(QLatin1String("ref")).toString();
            // The part after # is cut off, so "a.htm#x" and "a.htm" name the same page and main()
            // can tell that it is already in.
            sections.append({xml.attributes().value(QLatin1String("title")).toString(), ref.section(QLatin1Char('#'), 0, 0), depth});
        } else if (xml.isEndElement() && xml.name() == QLatin1String("section")) {
            --depth;
        }
    }
    // The sections read before the error are still returned; main() gives up only when there are
    // none.
    if (xml.hasError())
        std::fprintf(stderr, "helppdf: %s: %s\n", qPrintable(project), qPrintable(xml.errorString()));
    return sections;
}

// The body of a page with its pictures named by absolute path and no wider than the text.
QString PageBody(const QString &path, int textWidth)
{
    QFile file(path);
    // main() takes an empty result as a failure and stops.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString html = QString::fromUtf8(file.readAll());
    // Only the inside of the body is kept, because main() joins all pages into one HTML text with
    // a single head. A page without body tags is used whole.
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = body.match(html);
    if (m.hasMatch())
        html = m.captured(1);
    const QDir folder = QFileInfo(path).absoluteDir();
    static const QRegularExpression img(QStringLiteral("<img([^>]*?)src=\"([^\"]+)\"([^>]*)>"));
    QString out;
    qsizetype last = 0;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch pic = it.next();
        out += html.mid(last, pic.capturedStart() - last);
        const QString picture = QDir::cleanPath(folder.filePath(pic.captured(2)));
        // A picture that cannot be read has an invalid size, which is never wider than the text,
        // so it gets no width.
        const QSize size = QImageReader(picture).size();
        QString attributes = pic.captured(1) + pic.captured(3);
        // The page's own sizes are for the screen and are dropped. Only a width may be added
        // below, and the height then follows in proportion.
        attributes.remove(QRegularExpression(QStringLiteral("\\s(width|height)=\"[^\"]*\"")));
        QString width;
        if (size.width() > textWidth)
            width = QStringLiteral(" width=\"%1\"").arg(textWidth);
        // One arg() call with three texts fills all the places in one pass, so a % and digit
        // inside a path or attribute is not taken for a place.
        out += QStringLiteral("<img%1src=\"%2\"%3>").arg(attributes, QUrl::fromLocalFile(picture).toString(), width);
        last = pic.capturedEnd();
    }
    out += html.mid(last);
    // The way back to the start page is for the screen.
    out.remove(QRegularExpression(QStringLiteral("<p class=\"next\">.*?</p>"), QRegularExpression::DotMatchesEverythingOption));
    // Links between pages lead nowhere on paper: their text stays.
    out.replace(QRegularExpression(QStringLiteral("<a\\s+href=\"[^\"]*\"[^>]*>")), QStringLiteral("<a>"));
    return out;
}

}  // namespace

int main(int argc, char *argv[])
{
    QString project, out;
    // Options are read in pairs: an unknown one is skipped with its value, and a last one without
    // a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--project"))
            project = QString::fromLocal8Bit(argv[i + 1]);
        else if (arg == QLatin1String("--out"))
            out = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (project.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: wellog_helppdf --project FILE.qhp --out FILE.pdf\n");
        return 2;
    }
    // Must be set before the application object is made, as that is when Qt picks its platform.
    // The tool then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QList<Section> sections = ReadContents(project);
    if (sections.isEmpty()) {
        std::fprintf(stderr, "helppdf: no contents in %s\n", qPrintable(project));
        return 1;
    }
    const QDir folder = QFileInfo(project).absoluteDir();
    QString style;
    QFile css(folder.filePath(QStringLiteral("style.css")));
    // The style sheet is optional: without it the guide is laid out with the default look.
    if (css.open(QIODevice::ReadOnly))
        style = QString::fromUtf8(css.readAll());

    // A page of A4 with margins of 2 cm, laid out at 96 dots an inch: 170 x 257 mm of text.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    const QSizeF textArea = layout.paintRect(QPageLayout::Inch).size() * 96.0;
    // The width is about 642 dots, so pictures are limited to 618: one 900 wide is reduced to
    // that, one 400 wide keeps its size.
    const int textWidth = int(textArea.width()) - 24;
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>");
    html += QStringLiteral("<p style=\"margin-top:180px\" align=\"center\"><img src=\"%1\" width=\"96\"></p>")
                .arg(QUrl::fromLocalFile(folder.filePath(QStringLiteral("images/wellog.png"))).toString());
    html += QStringLiteral("<h1 align=\"center\" style=\"font-size:28pt\">ウェルログ ユーザーガイド</h1>"
                           "<p align=\"center\">毎日の記録でダイエットを続けるための使い方ガイド</p>");
    html += QStringLiteral("<h1 style=\"page-break-before:always\">もくじ</h1><table cellpadding=\"2\">");
    // Each level is indented by 24, so depth 2 starts at 48. Titles are escaped so that a < or &
    // in them shows as text.
    for (const Section &s : sections)
        html += QStringLiteral("<tr><td style=\"padding-left:%1px\">%2</td></tr>").arg(s.depth * 24).arg(s.title.toHtmlEscaped());
    html += QStringLiteral("</table>");
    QList<QString> seen;
    for (const Section &s : sections) {
        // A page goes in once, at its first mention, even when several sections point into it.
        if (s.file.isEmpty() || seen.contains(s.file))
            continue;
        seen.append(s.file);
        const QString body = PageBody(folder.filePath(s.file), textWidth);
        // One failed page ends the run before the PDF is opened, so no guide is written with a
        // page left out.
        if (body.isEmpty()) {
            std::fprintf(stderr, "helppdf: cannot read %s\n", qPrintable(s.file));
            return 1;
        }
        // Joined with + and not arg(), since a page's text may itself hold % signs.
        html += QStringLiteral("<div style=\"page-break-before:always\">") + body + QStringLiteral("</div>");
    }
    html += QStringLiteral("</body></html>");

    QTextDocument document;
    // Has to come before setHtml(), as a default style sheet affects only HTML set after it.
    document.setDefaultStyleSheet(style);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setHtml(html);
    // With a page size set, print() keeps the document's own page breaks and scales each page to
    // the writer's text area. Without one it would lay the text out again with margins and page
    // numbers of its own.
    document.setPageSize(textArea);

    QPdfWriter writer(out);
    writer.setTitle(QStringLiteral("ウェルログ ユーザーガイド"));
    writer.setCreator(QStringLiteral("wellog"));
    writer.setPageLayout(layout);
    // Sets the writer's grid, 144 / 96 = 1.5 units for each layout dot; the page breaks do not
    // depend on it.
    writer.setResolution(144);
    document.print(&writer);
    // print() returns no result, so the outcome is judged by the file on disk.
    if (!QFileInfo(out).isFile() || QFileInfo(out).size() == 0) {
        std::fprintf(stderr, "helppdf: cannot write %s\n", qPrintable(out));
        return 1;
    }
    // Counts the help pages put in, not the sheets of the PDF: a long page can fill several.
    std::printf("helppdf: %lld pages of the guide in %s\n", static_cast<long long>(seen.size()), qPrintable(out));
    return 0;
}
