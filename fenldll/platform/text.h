#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "fenl_export.h"

// Text helpers. Fixed-width fields hold CP932 (windows-31j) bytes; everything else in memory
// is UTF-8. Conversion happens here, never ad hoc.

FENL_EXPORT std::string Utf8ToCp932(std::string_view utf8);
FENL_EXPORT std::string Cp932ToUtf8(std::string_view cp932);
FENL_EXPORT std::string ToCp932(const QString &text);
FENL_EXPORT QString FromCp932(std::string_view cp932);
// A CP932 text from a fixed-width field: stops at the first NUL, trailing spaces cut.
FENL_EXPORT QString FromCp932Field(const char *field, std::size_t width);
// Writes text into a fixed-width field as CP932, NUL-terminated inside the width (at most
// width - 1 bytes, never splitting a double-byte character); the rest is zero-filled.
FENL_EXPORT void ToCp932Field(const QString &text, char *field, std::size_t width);
// The same, padded with spaces to the full width (DBF character fields).
FENL_EXPORT void ToCp932PaddedField(const QString &text, char *field, std::size_t width);

// True for a CP932 lead byte (0x81..0x9F, 0xE0..0xFC).
FENL_EXPORT bool IsCp932LeadByte(std::uint8_t byte);
// 1 when the byte at index is the first byte of a double-byte character (scanning from the start).
FENL_EXPORT int CheckKanjiStr(std::string_view text, int index);
// Removes all trailing half-width spaces in place.
FENL_EXPORT void CutStringSpace(char *text);
FENL_EXPORT void CutStringSpace(std::string &text);
// The length of text cut to at most maxBytes without splitting a double-byte character.
FENL_EXPORT std::size_t Cp932FitLength(std::string_view text, std::size_t maxBytes);

// Width conversions of the table search.
// Full-width form: every byte (printable ASCII, half-width katakana) replaced by its
// double-byte equivalent, voiced and semi-voiced marks merged into the kana before them.
// False when a byte has no double-byte equivalent.
FENL_EXPORT bool ToFullWidthCp932(std::string_view value, std::string &out);
// Half-width form: hiragana, katakana and "ー" as half-width katakana with ﾞ/ﾟ after voiced
// and semi-voiced kana; empty when any character is something else or the value has none.
FENL_EXPORT std::string ToHalfWidthCp932(std::string_view value);

// String resources: a module's table of texts by number. GetRS returns the text in one
// shared buffer of at most 255 bytes that the next call overwrites (empty when unknown).
class FENL_EXPORT StringTable
{
public:
    virtual ~StringTable();
    virtual std::string_view Lookup(unsigned id) const = 0;
};
FENL_EXPORT const char *GetRS(const StringTable *instance, unsigned id);
