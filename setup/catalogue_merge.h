#pragma once

#include <QString>

#include "platform/owner.h"

// The upgrade of the catalogues: the release's tables come in without erasing what the user
// made. In the food and exercise catalogues the release's entries replace the installed
// entries of the same code and the user's own entries (codes the release does not ship)
// are kept; each code counter of "SYSTEM.DBF" becomes the larger of the two. The category
// lists are rebuilt from the merged food catalogue.

// "料理食品.DBF", "運動種目.DBF" and "SYSTEM.DBF" (letter case ignored).
bool IsMergedTable(const QString &fileName);
// "分類1.DAT", "分類2.DAT", ...
bool IsCategoryListName(const QString &fileName);

// With the installation folder as the system folder: merges the release's file into the
// installed table fileName, through the table engine on a work copy that replaces the
// table in one checked write at the end. A table the folder lacks is copied; one that
// cannot be read is kept beside as "<name>.old" and replaced. False after a message
// naming the table; the installed table is then unchanged.
bool MergeReleaseTable(Owner *owner, const QString &releaseFile, const QString &fileName);

// The category lists from the merged catalogue; false after a message.
bool RebuildListsAfterMerge(Owner *owner);
