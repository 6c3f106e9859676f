#pragma once

#include <QString>

// The mark put between two words: ZERO WIDTH SPACE.
inline constexpr char16_t kWordMark = u'\u200B';

// Splits Japanese text into searchable words at each change of script (kanji, hiragana,
// katakana, letters and digits): "摂取カロリーの目安" becomes "摂取|カロリー|の|目安"
// with kWordMark for "|". Markup (tags, entities) and the page title stay as they are.
QString MarkJapaneseWords(const QString &html);
// The same split of a search query, with blanks, so that it matches the marked pages.
QString SplitQueryWords(const QString &query);
