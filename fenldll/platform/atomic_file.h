#pragma once

#include <QByteArray>
#include <QString>

#include "fenl_export.h"

// Whole-file rewrites never leave a truncated file: the content is written to a temporary
// file in the same folder, flushed to disk and renamed over the old file.
FENL_EXPORT bool WriteFileAtomically(const QString &path, const QByteArray &content);

// Flushes a finished temporary file and renames it over target in one step; the old file
// stays until the rename replaces it.
FENL_EXPORT bool ReplaceFile(const QString &temporary, const QString &target);
