/*
 * Keeps a user's favourite dish codes in a small text file, filtering the list as it is read and
 * writing it whole each time.
 */
#include "wellog/users/favourites_file.h"

#include <algorithm>

#include <QFile>

#include "platform/files.h"
#include "platform/text.h"

std::string FavouritesFileName(long userNumber)
{
    return "FAV" + std::to_string(userNumber) + ".DAT";
}

namespace {

std::string TrimmedCode(const QByteArray &line)
{
    std::string code = line.trimmed().toStdString();
    CutStringSpace(code);
    return code;
}

} // namespace

std::vector<std::string> ReadFavourites(long userNumber)
{
    QFile file(SystemPath(FavouritesFileName(userNumber)));
    std::vector<std::string> codes;
    if (!file.open(QIODevice::ReadOnly))
        return codes;
    // One code a line; a line that is no code (too long, or holding a NUL) is left out.
    const QByteArray bytes = file.read(64 * 1024);
    for (const QByteArray &line : bytes.split('\n')) {
        // Trimming also removes the carriage return of a CRLF line.
        const std::string code = TrimmedCode(line);
        if (code.empty() || code.size() > 5 || code.find('\0') != std::string::npos)
            continue;
        // A repeated code keeps its first place, and new codes beyond the 200th are dropped.
        // Reading 101, 205, 101 gives 101, 205.
        if (std::find(codes.begin(), codes.end(), code) == codes.end() && codes.size() < kMaxFavourites)
            codes.push_back(code);
    }
    return codes;
}

WriteResult WriteFavourites(long userNumber, const std::vector<std::string> &codes)
{
    // The list is written as given; the limits apply on reading.
    QByteArray bytes;
    for (const std::string &code : codes)
        bytes += QByteArray::fromStdString(code) + '\n';
    return WriteFileAtomically(SystemPath(FavouritesFileName(userNumber)), bytes);
}
