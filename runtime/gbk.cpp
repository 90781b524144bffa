#include "runtime/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <uchardet/uchardet.h>

#include <algorithm>
#include <algorithm>
#include <memory>

namespace xl {

QString FromGbk(const Text& text)
{
    if (text.isEmpty())
        return {};
    QStringDecoder decoder("GB18030");
    if (!decoder.isValid())
        decoder = QStringDecoder("GBK");
    if (!decoder.isValid())
        return QString::fromLatin1(text);
    return decoder.decode(text);
}

Text ToGbk(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        encoder = QStringEncoder("GBK");
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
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
// `score` and `count`.
void ScoreChinese(const unsigned char* p, qsizetype n, double& score, qsizetype& count)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        ++count;
        if (c == 0x80 || c == 0xFF || i + 1 >= n) {
            score -= 3;
            ++i;
            continue;
        }
        const unsigned char t = p[i + 1];
        if (t >= 0x30 && t <= 0x39) { // a four-byte character, beyond GBK
            score -= 2;
            i += 4;
            continue;
        }
        if (t >= 0xA1 && t <= 0xFE && c >= 0xB0 && c <= 0xD7)
            score += 2; // GB2312 level 1: the common hanzi
        else if (t >= 0xA1 && t <= 0xFE && c >= 0xD8 && c <= 0xF7)
            score += 0.5; // GB2312 level 2
        else if (t >= 0xA1 && t <= 0xFE && (c == 0xA1 || c == 0xA3))
            score += 1; // Chinese punctuation, full-width forms
        else
            score -= 1; // symbols, foreign letters, the GBK extension
        i += 2;
    }
}

double ChineseLikeness(const QByteArray& gb)
{
    double score = 0;
    qsizetype count = 0;
    ScoreChinese(reinterpret_cast<const unsigned char*>(gb.constData()), gb.size(), score, count);
    return count ? score / double(count) : 0.0;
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

TextEncoding DetectTextEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8;
    const bool cut = bytes.size() > kDetectionSample;
    const QByteArray sample = cut ? bytes.left(kDetectionSample) : bytes;
    const Utf8Check check = CheckUtf8(sample, cut);
    if (!check.valid)
        return TextEncoding::Gb18030;
    if (check.nonAsciiBytes == 0) {
        // An ASCII start: the sample that matters begins at the line of the
        // first other byte.
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        const auto* end = data + bytes.size();
        const auto* first = std::find_if(data + sample.size(), end, [](unsigned char c) { return c >= 0x80; });
        if (first == end)
            return TextEncoding::Ascii;
        qsizetype from = first - data;
        const qsizetype lineStart = bytes.lastIndexOf('\n', from);
        from = lineStart >= 0 && from - lineStart < kDetectionSample / 2 ? lineStart + 1 : from;
        const TextEncoding rest = DetectTextEncoding(bytes.mid(from, kDetectionSample + 1));
        return rest == TextEncoding::Ascii ? TextEncoding::Gb18030 : rest;
    }
    if (check.nonAsciiBytes >= kShortSample) {
        const TextEncoding verdict = AskDetector(sample);
        if (verdict != TextEncoding::Ascii)
            return verdict;
    }
    // Valid both ways: the reading whose characters are more common in
    // Chinese text wins; a tie stays GB18030, the program's own encoding.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8.decode(sample);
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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(marked ? QByteArrayView(text).sliced(3) : QByteArrayView(text));
    // Past the sample the bytes turned out not to be UTF-8: the file is GB18030.
    if (decoder.hasError() && !marked)
        return text;
    return ToGbk(decoded);
}

} // namespace xl
