#pragma once

#include <string>
#include <vector>

#include <QDate>
#include <QString>

// Builds the program-level files of the installation's data folder from the data set's
// text files into a folder (the build's staging copy). Every file is written whole and
// atomically; nothing is written before all inputs were read and checked.
struct StagingResult
{
    bool ok = false;
    std::vector<std::string> problems;
    std::vector<QString> written;   // file names, as on disk
};

// The date written into the tables' headers: fixed, so that a build of the same data gives
// the same bytes.
QDate DataSetDate();

StagingResult WriteProgramFiles(const QString &dataDir, const QString &outDir);
