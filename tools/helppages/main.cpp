// Prepares a page of the user guide for the help collection: copies it, marking the word
// boundaries of Japanese text with zero-width spaces so that the full-text search of the
// help window finds a word inside a sentence (Japanese is written without spaces; the
// search index splits text at spaces and punctuation only). The marks are invisible.
//
//   wellog_helppages IN.htm OUT.htm

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "wellog/resources/help_words.h"

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wellog_helppages IN.htm OUT.htm\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "helppages: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString page = MarkJapaneseWords(QString::fromUtf8(in.readAll()));
    const QString outName = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(QFileInfo(outName).absolutePath());
    QFile out(outName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toUtf8()) < 0 || !out.flush()) {
        std::fprintf(stderr, "helppages: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
