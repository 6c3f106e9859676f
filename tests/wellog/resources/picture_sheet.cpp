// Draws every picture the store knows into contact sheets: one overview of everything
// (contact_sheet.png) and one sheet per group at full size (sheet_<group>.png).
// Names given after the folder are also written one by one, enlarged so that small
// pictures can be looked at closely (<name>.png).

#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>

#include "controls/picture_store.h"
#include "wellog/resources/art_kit_renderer.h"
#include "wellog/resources/pictures_renderer.h"

namespace {

// The group a picture belongs to: its character, or the shared pictures.
QString GroupOf(const QString &name)
{
    // The underscore after the character is part of the match, so a shared name that merely begins
    // with the same letters is not taken for a character's picture.
    for (int m = 0; m < 4; ++m) {
        const QString character = CharacterResourceName(m);
        if (name.startsWith(QStringLiteral("IDB_%1_").arg(character)))
            return character;
    }
    if (name.startsWith(QLatin1String("IDB_")) || name.startsWith(QLatin1String("IDR_")))
        return QStringLiteral("SHARED");
    return QStringLiteral("LIBRARY");
}

// Lays the pictures out in rows of at most maxWidth, each scaled and labelled.
QImage Sheet(const QList<QPair<QString, QStringList>> &groups, double scale, int maxWidth)
{
    const int gap = 8, label = 12, title = 26;
    // Layout and drawing are two passes: the image can be created only when the total width and
    // height are known, so positions are collected here first.
    struct Placed {
        QString name;
        QRect rect;
    };
    QList<Placed> placed;
    QList<QPair<QString, int>> titles;
    int y = gap, width = 0;
    for (const auto &[group, names] : groups) {
        titles.append({group, y});
        y += title;
        int x = gap, rowHeight = 0;
        for (const QString &name : names) {
            const QSize size = Picture(name).size() * scale;
            // Small pictures still get a cell 60 wide, to leave room for their label; the picture
            // itself keeps its scaled size.
            const int cellWidth = std::max(size.width(), 60);
            // The test on x keeps a picture wider than maxWidth on the row it starts, instead of
            // opening an empty row above it.
            if (x + cellWidth > maxWidth && x > gap) {
                x = gap;
                y += rowHeight + label + gap;
                rowHeight = 0;
            }
            placed.append({name, QRect(QPoint(x, y), size)});
            x += cellWidth + gap;
            width = std::max(width, x);
            rowHeight = std::max(rowHeight, size.height());
        }
        y += rowHeight + label + gap * 2;
    }
    QImage sheet(width + gap, y, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background has to be filled before anything is
    // drawn.
    sheet.fill(QColor(236, 233, 216));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto &[group, top] : titles) {
        p.setFont(art::Latin(16, true));
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRect(gap, top, sheet.width(), title), Qt::AlignVCenter | Qt::AlignLeft, group);
    }
    p.setFont(art::Latin(8, false));
    for (const Placed &item : placed) {
        p.drawImage(item.rect, Picture(item.name));
        p.setPen(QColor(90, 90, 90));
        // The label is at most 6 wider than its cell, less than the gap of 8, so it is cut off
        // before it reaches the next cell.
        p.drawText(QRect(item.rect.left(), item.rect.bottom() + 1, std::max(item.rect.width(), 60) + 6, label),
                   Qt::AlignLeft | Qt::AlignTop, item.name.startsWith(QLatin1String("IDB_")) ? item.name.mid(4) : item.name);
    }
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    // The tool only draws into images; it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks the platform plugin in this constructor, so the variable above must be set before
    // it.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: picture_sheet <output folder> [picture name ...]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.absolutePath());
    RegisterProgramPictures();

    QMap<QString, QStringList> byGroup;
    for (const QString &name : PictureNames())
        byGroup[GroupOf(name)].append(name);
    // QMap would give the groups in alphabetical order; this list sets the order on the sheets,
    // and a group not named here is left out.
    const QStringList order = {QStringLiteral("POCO"), QStringLiteral("INU"), QStringLiteral("KUMA"),
                               QStringLiteral("USAGI"), QStringLiteral("SHARED"), QStringLiteral("LIBRARY")};
    QList<QPair<QString, QStringList>> groups;
    for (const QString &group : order)
        if (byGroup.contains(group))
            groups.append({group, byGroup.value(group)});

    bool ok = Sheet(groups, 0.5, 2400).save(out.filePath(QStringLiteral("contact_sheet.png")));
    // The save stands before "&& ok" so that one failed sheet does not keep the later ones from
    // being written.
    for (const auto &group : groups)
        ok = Sheet({group}, 1.0, 1800).save(out.filePath(QStringLiteral("sheet_%1.png").arg(group.first.toLower()))) && ok;
    QStringList chosen;
    for (int i = 2; i < argc; ++i)
        chosen.append(QString::fromLocal8Bit(argv[i]).toUpper());
    if (!chosen.isEmpty())
        ok = Sheet({{QStringLiteral("CLOSE-UP"), chosen}}, 3.0, 1800).save(out.filePath(QStringLiteral("close_up.png"))) && ok;
    for (int i = 2; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const QImage image = Picture(name);
        // This check also protects the zoom below, which would divide by zero for a null picture
        // of size 0 x 0.
        if (image.isNull()) {
            std::fprintf(stderr, "no picture %s\n", argv[i]);
            ok = false;
            continue;
        }
        // Whole factors only, so that a pixel becomes an even block: 48 x 48 gives 300 / 48 = 6
        // and a 288 x 288 file. For 570 x 420 the division gives 0, and the picture keeps its
        // size.
        const int zoom = std::max(1, 300 / std::max(image.width(), image.height()));
        ok = image.scaled(image.size() * zoom).save(out.filePath(name.toUpper() + QStringLiteral(".png"))) && ok;
    }
    std::printf("%lld pictures, sheets in %s\n", static_cast<long long>(PictureNames().size()),
                qPrintable(out.absolutePath()));
    return ok ? 0 : 1;
}
