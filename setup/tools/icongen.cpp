// Draws the scalable icon as PNG files of the given sizes: OUT/<n>x<n>/apps/wellog.png.
//   wellog_icongen ICON.svg OUT SIZE...

#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char *argv[])
{
    // Must be set before QGuiApplication is built, because Qt picks its platform plugin there.
    // With "offscreen" the icons can be drawn on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: wellog_icongen ICON.svg OUT SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "wellog_icongen: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, which the size test below turns into an
        // error. "48" leads to OUT/48x48/apps.
        const int size = QByteArray(argv[i]).toInt();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
        // The painter has to let go of the image before it is saved.
        painter.end();
        // The size is tested first, so a bad one leaves no folder behind.
        if (size <= 0 || !QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/wellog.png"))) {
            std::fprintf(stderr, "wellog_icongen: cannot write the %d pixel icon into %s\n", size, qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
