#include "runtime/gbk.h"

#include "runtime/gb18030.h"

#include <QStringDecoder>

#include <uchardet/uchardet.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace xl {

QString FromGbk(const Text& text)
{
    return gb18030::Decode(text);
}

Text ToGbk(const QString& text)
{
    return gb18030::Encode(text);
}

Text G(const char* utf8)
{
    return ToGbk(QString::fromUtf8(utf8));
}

namespace {

struct Utf8Check {
    bool valid = true;
    qsizetype nonAsciiBytes = 0;
};

// Checks UTF-8 sequences with Qt's decoder; with `cutShort` a sequence that
// runs past the end (the sample stopped inside it) still counts as valid.
Utf8Check CheckUtf8(QByteArrayView bytes, bool cutShort)
{
    Utf8Check check;
    check.nonAsciiBytes =
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (check.nonAsciiBytes == 0)
        return check;
    // Stateful, an unfinished last sequence waits for more bytes; stateless,
    // it is an error.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           cutShort ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    check.valid = !decoder.hasError();
    return check;
}

// How much a GB18030 text looks like Chinese, per non-ASCII character: the
// 3,755 common hanzi of GB2312 score highest, the rarer ones and Chinese
// punctuation less, Greek, Cyrillic, kana, box drawing, the rare characters
// of the GBK extension and characters beyond GBK score below zero. Sums into
// `score` and `count`, and counts the characters scoring below zero in
// `unlikely`. With `cut`, a character cut off by the end of the bytes (a
// sample that stops inside it) is left out.
void ScoreChinese(const unsigned char* p, qsizetype n, bool cut, double& score, qsizetype& count, qsizetype& unlikely)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const unsigned char t = i + 1 < n ? p[i + 1] : 0;
        const qsizetype width = t >= 0x30 && t <= 0x39 ? 4 : 2;
        if (cut && i + width > n)
            break;
        ++count;
        double one = -1; // symbols, foreign letters, the GBK extension
        if (c == 0x80 || c == 0xFF || i + 1 >= n)
            one = -3;
        else if (width == 4)
            one = -2; // a four-byte character, beyond GBK
        else if (t >= 0xA1 && t <= 0xFE && c >= 0xB0 && c <= 0xD7)
            one = 2; // GB2312 level 1: the common hanzi
        else if (t >= 0xA1 && t <= 0xFE && c >= 0xD8 && c <= 0xF7)
            one = 0.5; // GB2312 level 2
        else if (t >= 0xA1 && t <= 0xFE && (c == 0xA1 || c == 0xA3))
            one = 1; // Chinese punctuation, full-width forms
        score += one;
        unlikely += one < 0;
        i += one == -3 ? 1 : width;
    }
}

double ChineseLikeness(const QByteArray& gb)
{
    double score = 0;
    qsizetype count = 0;
    qsizetype unlikely = 0;
    ScoreChinese(reinterpret_cast<const unsigned char*>(gb.constData()), gb.size(), false, score, count, unlikely);
    return count ? score / double(count) : 0.0;
}

// Whether every other-than-ASCII character of a GB18030 reading is one that
// Chinese text uses: a hanzi of GB2312 or Chinese punctuation.
bool ChineseCharactersOnly(const QByteArray& gb, bool cut)
{
    double score = 0;
    qsizetype count = 0;
    qsizetype unlikely = 0;
    ScoreChinese(reinterpret_cast<const unsigned char*>(gb.constData()), gb.size(), cut, score, count, unlikely);
    return unlikely == 0;
}

// Whether `text` reads as text in some script: no control, private or
// unassigned character, and the letters of each word in one script, where
// Latin letters and digits may join hanzi and kana ("A组", "3号").
bool PlausibleText(const QString& text)
{
    enum Group { None, Latin, Han, Other };
    Group word = None; // a script of the word so far other than Latin
    QChar::Script wordScript = QChar::Script_Unknown; // that script, for Other
    bool wordHasLatin = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse
            || category == QChar::Other_Surrogate || (category == QChar::Other_Control && c >= 0x80))
            return false;
        if (!QChar::isLetterOrNumber(c) && !QChar::isMark(c)) { // a word ends
            word = None;
            wordHasLatin = false;
            continue;
        }
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Common || script == QChar::Script_Inherited)
            continue;
        if (script == QChar::Script_Latin) {
            if (word == Other)
                return false;
            wordHasLatin = true;
            continue;
        }
        const bool han = script == QChar::Script_Han || script == QChar::Script_Hiragana
            || script == QChar::Script_Katakana || script == QChar::Script_Bopomofo;
        if (han) {
            if (word == Other)
                return false;
            word = Han;
            continue;
        }
        if (wordHasLatin || word == Han || (word == Other && script != wordScript))
            return false;
        word = Other;
        wordScript = script;
    }
    return true;
}

// Whether every other-than-ASCII character of `text` is a Latin letter with
// accents (José, Zoë, Łukasz) beside a plain letter of the same word. Such a
// UTF-8 text also reads as GB18030, as Chinese characters glued to Latin
// letters ("Jos茅"), which Chinese text does not do.
bool AccentedLatinWordsOnly(const QString& text)
{
    const auto plainLetter = [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); };
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80)
            continue;
        const bool latin = c.unicode() >= 0xC0 && c.unicode() <= 0x24F && c.unicode() != 0xD7 && c.unicode() != 0xF7;
        const bool inWord =
            (i > 0 && plainLetter(text.at(i - 1))) || (i + 1 < text.size() && plainLetter(text.at(i + 1)));
        if (!latin || !inWord)
            return false;
        any = true;
    }
    return any;
}

// Samples with fewer non-ASCII bytes than this are too short for the
// statistical detector; the likeness score decides them.
constexpr qsizetype kShortSample = 256;

// The detector's verdict on a sample: Utf8, Gb18030, or Ascii for "cannot tell".
TextEncoding AskDetector(const QByteArray& sample)
{
    std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), sample.constData(), size_t(sample.size())) != 0)
        return TextEncoding::Ascii;
    uchardet_data_end(detector.get());
    const QByteArray name = QByteArray(uchardet_get_charset(detector.get())).toUpper();
    if (name == "UTF-8")
        return TextEncoding::Utf8;
    if (name == "GB18030" || name == "GB2312" || name == "GBK" || name == "EUC-CN")
        return TextEncoding::Gb18030;
    return TextEncoding::Ascii;
}

} // namespace

bool LooksLikeUtf8(const QByteArray& bytes)
{
    const Utf8Check check = CheckUtf8(bytes, false);
    return check.valid && check.nonAsciiBytes > 0;
}

Text Utf8ToGbk(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    return ToGbk(QString::fromUtf8(body));
}

namespace {

// The first byte of 0x80 or more in [p, end), eight bytes at a time.
const char* FirstNonAscii(const char* p, const char* end)
{
    constexpr quint64 kHigh = 0x8080808080808080ull;
    for (; end - p >= 8; p += 8) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        if (w & kHigh)
            break;
    }
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return p;
    return end;
}

// What the detection looks at: the lines that hold other than ASCII bytes,
// wherever they are in the file, up to kDetectionSample bytes of them. Lines
// of ASCII alone read the same in both encodings and tell nothing, so a file
// whose first other bytes come late, or are few and far apart, still gives
// a full sample of them. Whole lines are taken, so that no character is cut
// but at the very end (`cut`).
struct Sample {
    QByteArray bytes;
    bool cut = false;
};

Sample TakeSample(const QByteArray& text)
{
    Sample sample;
    const char* const data = text.constData();
    const char* const end = data + text.size();
    const char* pos = data;
    while (sample.bytes.size() < kDetectionSample) {
        const char* first = FirstNonAscii(pos, end);
        if (first == end)
            break;
        // From the start of its line, unless that is far back (a long ASCII
        // run before the first other byte): every byte from `pos` to `first`
        // is a character of its own, so any of them starts one.
        const char* start = first;
        while (start > pos && first - start < 256 && start[-1] != '\n')
            --start;
        const void* newline = std::memchr(first, '\n', size_t(end - first));
        const char* stop = newline ? static_cast<const char*>(newline) + 1 : end;
        const qsizetype room = kDetectionSample - sample.bytes.size();
        if (stop - start > room) {
            stop = start + room;
            sample.cut = true;
        }
        sample.bytes.append(start, stop - start);
        pos = stop;
    }
    return sample;
}

} // namespace

TextEncoding DetectTextEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8;
    const Sample taken = TakeSample(bytes);
    if (taken.bytes.isEmpty())
        return TextEncoding::Ascii;
    const QByteArray& sample = taken.bytes;
    const bool cut = taken.cut;
    const Utf8Check check = CheckUtf8(sample, cut);
    if (!check.valid)
        return TextEncoding::Gb18030;
    // Valid both ways. Text that reads well as UTF-8 in any script is UTF-8
    // when the GB18030 reading has characters Chinese text does not use
    // (UTF-8 "Дмитрий" or "Αλέξης" reads as rare hanzi and symbols).
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8.decode(sample);
    if (PlausibleText(asUtf8) && !ChineseCharactersOnly(sample, cut))
        return TextEncoding::Utf8;
    if (check.nonAsciiBytes >= kShortSample) {
        const TextEncoding verdict = AskDetector(sample);
        if (verdict != TextEncoding::Ascii)
            return verdict;
    }
    // Otherwise the reading whose characters are more common in Chinese text
    // wins; a tie stays GB18030, the program's own encoding.
    if (AccentedLatinWordsOnly(asUtf8))
        return TextEncoding::Utf8;
    const double utf8Score = ChineseLikeness(ToGbk(asUtf8));
    const double gbScore = ChineseLikeness(sample);
    return utf8Score > gbScore ? TextEncoding::Utf8 : TextEncoding::Gb18030;
}

Text DecodeTextFile(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    if (text.isEmpty())
        return {};
    const TextEncoding encoding = DetectTextEncoding(text);
    if (encoding != TextEncoding::Utf8)
        return text;
    const bool marked = text.startsWith("\xEF\xBB\xBF");
    const QByteArrayView afterMark = marked ? QByteArrayView(text).sliced(3) : QByteArrayView(text);
    // Qt's UTF-8 decoder drops a mark at the start of what it reads: so does
    // the direct conversion.
    const QByteArrayView body = afterMark.startsWith("\xEF\xBB\xBF") ? afterMark.sliced(3) : afterMark;
    if (Text converted; gb18030::FromUtf8(body, converted))
        return converted;
    // Not UTF-8 throughout: a marked file keeps what reads, with U+FFFD for the rest.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(afterMark);
    // Past the sample the bytes turned out not to be UTF-8: the file is GB18030.
    if (decoder.hasError() && !marked)
        return text;
    return ToGbk(decoded);
}

} // namespace xl
