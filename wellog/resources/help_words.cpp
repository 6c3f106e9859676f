/*
 * Splits Japanese text into words wherever the script changes, for the help pages and for search
 * queries. Both functions go through AppendSplit and so break words by the same rule; they differ
 * in the separator and in that only the page version steps over markup.
 */
#include "wellog/resources/help_words.h"

namespace {

enum class Script { Other, Kanji, Hiragana, Katakana, Alnum };

Script ScriptOf(QChar c)
{
    const char16_t u = c.unicode();
    // The two single codes are the repetition mark 々 and the sign 〆, which lie outside the
    // ideograph blocks but are written as part of kanji words.
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || u == 0x3005 || u == 0x3006)
        return Script::Kanji;
    if (u >= 0x3041 && u <= 0x309F)
        return Script::Hiragana;
    // This range includes the long vowel mark ー, so カロリー stays one word; the second range is
    // half-width katakana.
    if ((u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F))
        return Script::Katakana;
    // Has to come after the kana and kanji tests, because isLetterOrNumber is true for those
    // letters too. Letters and digits share one class, so "60kg" is not split.
    if (c.isLetterOrNumber())
        return Script::Alnum;
    return Script::Other;
}

// Copies text, putting mark between two letters of different scripts.
void AppendSplit(QString &out, QStringView text, QChar mark, Script &last)
{
    // The caller keeps last between calls. Blanks and punctuation are Other and get no mark on
    // either side, as they already separate words: "BMIの目安" gets two marks, "体重 60kg" none.
    for (QChar c : text) {
        const Script script = ScriptOf(c);
        if (script != Script::Other && last != Script::Other && script != last)
            out += mark;
        out += c;
        last = script;
    }
}

}  // namespace

QString MarkJapaneseWords(const QString &html)
{
    QString out;
    out.reserve(html.size() + html.size() / 4);
    Script last = Script::Other;
    bool inTitle = false;
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<') || c == QLatin1Char('&')) {
            const QChar end = c == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char(';');
            qsizetype j = html.indexOf(end, i);
            // Markup without its closing character runs to the end of the text and is copied
            // unchanged, so the loop still ends.
            if (j < 0)
                j = html.size() - 1;
            const QStringView markup = QStringView(html).mid(i, j - i + 1);
            if (markup.startsWith(u"<title", Qt::CaseInsensitive))
                inTitle = true;
            else if (markup.startsWith(u"</title", Qt::CaseInsensitive))
                inTitle = false;
            out += markup;
            // Forgetting the last script means that no mark is put between letters on the two
            // sides of a tag or entity.
            last = Script::Other;
            i = j + 1;
            continue;
        }
        qsizetype j = i;
        while (j < html.size() && html.at(j) != QLatin1Char('<') && html.at(j) != QLatin1Char('&'))
            ++j;
        const QStringView text = QStringView(html).mid(i, j - i);
        if (inTitle)
            out += text;
        else
            AppendSplit(out, text, QChar(kWordMark), last);
        i = j;
    }
    return out;
}

QString SplitQueryWords(const QString &query)
{
    QString out;
    Script last = Script::Other;
    AppendSplit(out, query, QLatin1Char(' '), last);
    return out;
}
