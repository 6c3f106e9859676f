/*
 * Converts text between Unicode and CP932, moves it in and out of fixed-width byte fields, and
 * maps ASCII and kana between single-byte and double-byte forms. QString is the hub of the
 * conversions: UTF-8 to CP932 and back both pass through it. The field writers encode first and
 * cut with Cp932FitLength afterwards, so widths count CP932 bytes, not characters. The width
 * conversions work directly on CP932 bytes through constant tables and give an empty result for
 * input they cannot map, not a partial one. Resource texts are handed out through one static
 * buffer.
 */
#include "platform/text.h"

#include <array>
#include <cstring>

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char *kCodePage = "windows-31j";

} // namespace

std::string ToCp932(const QString &text)
{
    QStringEncoder encoder(kCodePage);
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QString FromCp932(std::string_view cp932)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(QByteArrayView(cp932.data(), qsizetype(cp932.size())));
}

std::string Utf8ToCp932(std::string_view utf8)
{
    return ToCp932(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::string Cp932ToUtf8(std::string_view cp932)
{
    const QByteArray bytes = FromCp932(cp932).toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The scan for NUL is bounded by width, so a field filled to its last byte needs no terminator.
// Spaces are cut only after the NUL is found: "AB  " followed by NUL in an 8-byte field gives
// "AB".
QString FromCp932Field(const char *field, std::size_t width)
{
    std::size_t length = 0;
    while (length < width && field[length] != '\0')
        ++length;
    while (length > 0 && field[length - 1] == ' ')
        --length;
    return FromCp932(std::string_view(field, length));
}

bool IsCp932LeadByte(std::uint8_t byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Walks whole characters from the start, because a byte alone does not tell whether it is a lead
// or a trail byte. The bytes 41 82 A0 with maxBytes 2 give 1: the double-byte character would end
// at 3. A lead byte with nothing after it counts as one byte.
std::size_t Cp932FitLength(std::string_view text, std::size_t maxBytes)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step = IsCp932LeadByte(std::uint8_t(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + step > maxBytes)
            break;
        i += step;
    }
    return i;
}

void ToCp932Field(const QString &text, char *field, std::size_t width)
{
    // Without this return, width - 1 would wrap round to a huge limit.
    if (width == 0)
        return;
    const std::string bytes = ToCp932(text);
    const std::size_t length = Cp932FitLength(bytes, width - 1);
    std::memset(field, 0, width);
    std::memcpy(field, bytes.data(), length);
}

// Unlike ToCp932Field, the text may use all of width and no NUL is written, so readers must know
// the width.
void ToCp932PaddedField(const QString &text, char *field, std::size_t width)
{
    const std::string bytes = ToCp932(text);
    const std::size_t length = Cp932FitLength(bytes, width);
    std::memset(field, ' ', width);
    std::memcpy(field, bytes.data(), length);
}

// Trail bytes can have lead byte values, so the byte at index cannot be judged alone. For 83 83,
// index 0 gives 1; index 1 gives 0 because the scan steps from 0 to 2 past it. A negative index or
// one beyond the text gives 0.
int CheckKanjiStr(std::string_view text, int index)
{
    if (index < 0)
        return 0;
    std::size_t i = 0;
    while (i < text.size() && i <= std::size_t(index)) {
        if (IsCp932LeadByte(std::uint8_t(text[i]))) {
            if (i == std::size_t(index))
                return 1;
            i += 2;
        } else {
            ++i;
        }
    }
    return 0;
}

// Going backwards by bytes cannot split a character, since CP932 trail bytes start at 0x40 and are
// never 0x20. A double-byte space (81 40) is therefore kept. Null is ignored.
void CutStringSpace(char *text)
{
    if (!text)
        return;
    std::size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ')
        text[--length] = '\0';
}

void CutStringSpace(std::string &text)
{
    // A text of nothing but spaces has no such position and is erased from 0, which leaves it
    // empty.
    const auto end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
}

// ---------------------------------------------------------------------------------------
// Width conversions of the table search, on explicit code-page 932 tables.

namespace {

// Double-byte equivalents of printable ASCII 0x20..0x7E.
constexpr std::array<std::uint16_t, 95> kAsciiToWide = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, // sp ! " # $ % & '
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E, // ( ) * + , - . /
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, // 0..7
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, // 8 9 : ; < = > ?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, // @ A..G
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, // H..O
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, // P..W
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, // X Y Z [ \ ] ^ _
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, // ` a..g
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, // h..o
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297, // p..w
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,         // x y z { | } ~
};

// Double-byte equivalents of half-width katakana 0xA1..0xDF.
constexpr std::array<std::uint16_t, 63> kKanaToWide = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340,         // ｡ ｢ ｣ ､ ･ ｦ ｧ
    0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, // ｨ ｩ ｪ ｫ ｬ ｭ ｮ ｯ
    0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, // ｰ ｱ ｲ ｳ ｴ ｵ ｶ ｷ
    0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, // ｸ ｹ ｺ ｻ ｼ ｽ ｾ ｿ
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, // ﾀ ﾁ ﾂ ﾃ ﾄ ﾅ ﾆ ﾇ
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, // ﾈ ﾉ ﾊ ﾋ ﾌ ﾍ ﾎ ﾏ
    0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, // ﾐ ﾑ ﾒ ﾓ ﾔ ﾕ ﾖ ﾗ
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B, // ﾘ ﾙ ﾚ ﾛ ﾜ ﾝ ﾞ ﾟ
};

// Both marks also lie in the range of kKanaToWide, so a mark that cannot be merged still converts,
// as a character of its own.
constexpr std::uint8_t kVoicedMark = 0xDE;
constexpr std::uint8_t kSemiVoicedMark = 0xDF;

// ｳ (0xB3) is left out although it takes the mark: ヴ does not follow ウ in code order, so
// ToFullWidthCp932 handles it separately.
bool TakesVoicedMark(std::uint8_t kana)
{
    return (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE); // ｶ..ﾄ, ﾊ..ﾎ
}

bool TakesSemiVoicedMark(std::uint8_t kana)
{
    return kana >= 0xCA && kana <= 0xCE; // ﾊ..ﾎ
}

// The high byte goes first, as CP932 stores it, whatever the byte order of the machine.
void AppendWide(std::string &out, std::uint16_t code)
{
    out.push_back(char(code >> 8));
    out.push_back(char(code & 0xFF));
}

// Half-width forms of the katakana 0x8340..0x8396 in code order (0x837F is unassigned).
// Each entry is one or two single bytes; voiced kana carry ﾞ, semi-voiced ﾟ.
struct HalfKana
{
    std::uint8_t first;
    std::uint8_t mark;
};

// Kana without a half-width form of their own share a near one: ヮ and ワ both give 0xDC, and ヵ
// gives the same byte as カ. Such characters do not survive a round trip.
constexpr HalfKana kKatakanaToHalf[] = {
    {0xA7, 0}, {0xB1, 0}, {0xA8, 0}, {0xB2, 0}, {0xA9, 0}, {0xB3, 0}, {0xAA, 0}, {0xB4, 0}, // ァアィイゥウェエ
    {0xAB, 0}, {0xB5, 0}, {0xB6, 0}, {0xB6, 0xDE}, {0xB7, 0}, {0xB7, 0xDE}, {0xB8, 0}, {0xB8, 0xDE}, // ォオカガキギクグ
    {0xB9, 0}, {0xB9, 0xDE}, {0xBA, 0}, {0xBA, 0xDE}, {0xBB, 0}, {0xBB, 0xDE}, {0xBC, 0}, {0xBC, 0xDE}, // ケゲコゴサザシジ
    {0xBD, 0}, {0xBD, 0xDE}, {0xBE, 0}, {0xBE, 0xDE}, {0xBF, 0}, {0xBF, 0xDE}, {0xC0, 0}, {0xC0, 0xDE}, // スズセゼソゾタダ
    {0xC1, 0}, {0xC1, 0xDE}, {0xAF, 0}, {0xC2, 0}, {0xC2, 0xDE}, {0xC3, 0}, {0xC3, 0xDE}, {0xC4, 0}, // チヂッツヅテデト
    {0xC4, 0xDE}, {0xC5, 0}, {0xC6, 0}, {0xC7, 0}, {0xC8, 0}, {0xC9, 0}, {0xCA, 0}, {0xCA, 0xDE}, // ドナニヌネノハバ
    {0xCA, 0xDF}, {0xCB, 0}, {0xCB, 0xDE}, {0xCB, 0xDF}, {0xCC, 0}, {0xCC, 0xDE}, {0xCC, 0xDF}, {0xCD, 0}, // パヒビピフブプヘ
    {0xCD, 0xDE}, {0xCD, 0xDF}, {0xCE, 0}, {0xCE, 0xDE}, {0xCE, 0xDF}, {0xCF, 0}, {0xD0, 0}, {0, 0}, // ベペホボポマミ(7F)
    {0xD1, 0}, {0xD2, 0}, {0xD3, 0}, {0xAC, 0}, {0xD4, 0}, {0xAD, 0}, {0xD5, 0}, {0xAE, 0}, // ムメモャヤュユョ
    {0xD6, 0}, {0xD7, 0}, {0xD8, 0}, {0xD9, 0}, {0xDA, 0}, {0xDB, 0}, {0xDC, 0}, {0xDC, 0}, // ヨラリルレロヮワ
    {0xB2, 0}, {0xB4, 0}, {0xA6, 0}, {0xDD, 0}, {0xB3, 0xDE}, {0xB6, 0}, {0xB9, 0},           // ヰヱヲンヴヵヶ
};

} // namespace

// The value must not be a view of out, which is cleared before the first byte is read. Input that
// already holds double-byte characters fails, since lead bytes lie outside both accepted ranges.
bool ToFullWidthCp932(std::string_view value, std::string &out)
{
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::uint8_t byte = std::uint8_t(value[i]);
        if (byte >= 0x20 && byte <= 0x7E) {
            AppendWide(out, kAsciiToWide[byte - 0x20]);
        } else if (byte >= 0xA1 && byte <= 0xDF) {
            // The check looks at the input byte, not at the output, so a mark merges only once: in
            // ｶﾞﾞ the second mark follows 0xDE and is appended separately.
            const std::uint8_t previous = i > 0 ? std::uint8_t(value[i - 1]) : 0;
            if (byte == kVoicedMark && i > 0 && previous == 0xB3) {
                out.back() = char(0x94); // ｳﾞ is ヴ
            } else if (byte == kVoicedMark && i > 0 && TakesVoicedMark(previous)) {
                // Voiced kana directly follow their plain form: ｶ was written as 83 4A, and adding
                // 1 to the trail byte gives 83 4B, ガ. Semi-voiced ones come one later, hence the 2
                // below: ﾊ, 83 6E, becomes 83 70, パ.
                out.back() = char(std::uint8_t(out.back()) + 1);
            } else if (byte == kSemiVoicedMark && i > 0 && TakesSemiVoicedMark(previous)) {
                out.back() = char(std::uint8_t(out.back()) + 2);
            } else {
                AppendWide(out, kKanaToWide[byte - 0xA1]);
            }
        } else {
            out.clear();
            return false;
        }
    }
    return true;
}

// Reads the value in pairs of bytes, so a single-byte character anywhere makes the result empty.
// As an example, が is 82 AA, index 11 in the table, and gives B6 DE.
std::string ToHalfWidthCp932(std::string_view value)
{
    std::string out;
    if (value.size() < 2)
        return out;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        const std::uint16_t code = std::uint16_t(std::uint8_t(value[i]) << 8 | std::uint8_t(value[i + 1]));
        HalfKana half{0, 0};
        if (code == 0x815B) {
            half = {0xB0, 0};
        } else if (code >= 0x829F && code <= 0x82F1) {
            // Hiragana run in the same order as katakana from ァ, without the gap at 0x7F.
            unsigned index = code - 0x829F;
            // む (82 DE) has index 0x3F, which is the unassigned entry, so it and all later
            // hiragana move up by one: む uses 0x40, ム.
            if (index >= 0x3F)
                ++index;
            half = kKatakanaToHalf[index];
        } else if ((code >= 0x8340 && code <= 0x837E) || (code >= 0x8380 && code <= 0x8396)) {
            // 0x837F is kept out by the condition because its table entry is zero and would put a
            // NUL byte into the result.
            half = kKatakanaToHalf[code - 0x8340];
        } else {
            return {};
        }
        out.push_back(char(half.first));
        if (half.mark)
            out.push_back(char(half.mark));
    }
    // The loop stops before an unpaired last byte; the result built so far is then dropped as a
    // whole.
    if (value.size() % 2 != 0)
        return {};
    return out;
}

// ---------------------------------------------------------------------------------------

StringTable::~StringTable() = default;

const char *GetRS(const StringTable *instance, unsigned id)
{
    // One buffer serves all callers and threads, so a text that is needed longer must be copied
    // before the next call.
    static char buffer[256];
    buffer[0] = '\0';
    if (!instance)
        return buffer;
    const std::string_view text = instance->Lookup(id);
    // If byte 255 of a longer text continues a sequence, the cut moves back to where that sequence
    // starts. With one ASCII byte followed by three-byte characters, 255 falls inside the
    // character starting at 253, so 253 bytes are kept.
    std::size_t length = std::min<std::size_t>(text.size(), 255);
    // Do not cut a UTF-8 sequence in half.
    while (length > 0 && length < text.size() && (std::uint8_t(text[length]) & 0xC0) == 0x80)
        --length;
    if (length > 0)
        std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return buffer;
}
