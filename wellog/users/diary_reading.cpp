/*
 * Streams a diary file from disk into the piecewise decoder, telling a failed read apart from a
 * file whose content is bad.
 */
#include "wellog/users/diary_reading.h"

#include <vector>

#include <QFile>

std::optional<DiaryFileContent> ReadDiaryFile(const QString &path,
                                              const std::function<void(const std::uint8_t *, std::size_t)> &onPiece)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    std::vector<std::uint8_t> buffer;
    bool readFailed = false;
    DiaryFileContent content =
        DecodeDiaryFile(std::size_t(file.size()), [&](std::size_t count) -> const std::uint8_t * {
            // One buffer serves all pieces and only grows, so each piece overwrites the last.
            if (buffer.size() < count)
                buffer.resize(count);
            if (file.read(reinterpret_cast<char *>(buffer.data()), qint64(count)) != qint64(count)) {
                // Without this flag a disk error would look like an Unreadable diary.
                readFailed = true;
                return nullptr;
            }
            if (onPiece)
                onPiece(buffer.data(), count);
            return buffer.data();
        });
    if (readFailed)
        return std::nullopt;
    return content;
}
