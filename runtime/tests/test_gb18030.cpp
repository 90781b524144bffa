// The program's own GB18030 conversion (FromGbk / ToGbk): the cases of bad
// input pinned by value, so that every system converts them alike, and the
// whole of Unicode and of the byte codes against the system's converter
// where there is one (not under Wine, whose Qt has none).
#include "runtime/gbk.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

using namespace xl;

namespace {

// Takes single UTF-16 units, so a case can hold a lone surrogate or U+FFFD, which a string literal
// cannot state as plainly.
QString Units(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t u : units)
        s += QChar(u);
    return s;
}

// Both directions are needed: a Qt with only one of them counts as having no reference, and the
// comparing tests skip instead of failing.
bool HasReference()
{
    return QStringDecoder("GB18030").isValid() && QStringEncoder("GB18030").isValid();
}

// The reference conversion, as the program made it with the system's codec.
QString ReferenceDecode(QByteArrayView bytes)
{
    // A decoder keeps state between calls. With a new one each time, a sequence cut off at the end
    // of one input cannot join the start of the next.
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

QByteArray ReferenceEncode(QStringView text)
{
    // New for each call for the same reason: a high surrogate ending one text must not pair with a
    // low one that starts the next.
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// The four-byte code at position `linear`, counted from 81 30 81 30. The bytes are digits of a
// mixed-base number, last one first, in bases 10, 126, 10 and 126. Position 39419 gives 9, then
// 35, 1 and 3, so 84 31 A4 39, the code of U+FFFF. `linear` must stay below 1,587,600, or the
// first byte passes 0xFE.
QByteArray FourBytes(uint linear)
{
    QByteArray b(4, '\0');
    b[3] = char(0x30 + linear % 10);
    linear /= 10;
    b[2] = char(0x81 + linear % 126);
    linear /= 126;
    b[1] = char(0x30 + linear % 10);
    b[0] = char(0x81 + linear / 10);
    return b;
}

// Writes each unit as four hex digits and a blank, so a failed comparison shows surrogates and
// control characters readably. The blank after the last unit is why the messages below add "not"
// and "encodes" without one.
QString Hex(QStringView s)
{
    QString out;
    for (QChar c : s)
        out += QString::number(c.unicode(), 16).rightJustified(4, '0') + ' ';
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. The two pinned tables run everywhere; the other tests need the system's
// converter.
class Gb18030Test : public QObject {
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("a\r\n") << QString("a\r\n");
        QTest::newRow("two-byte hanzi") << QByteArray("\xD5\xC5\xC8\xFD") << QStringLiteral("张三");
        QTest::newRow("euro") << QByteArray("\xA2\xE3") << QStringLiteral("€");
        QTest::newRow("user-defined area") << QByteArray("\xAA\xA1\xFE\xFE") << Units({0xE000, 0xE4C5});
        QTest::newRow("four-byte first") << QByteArray("\x81\x30\x81\x30") << Units({0x0080});
        // Position 7457, yet a code point near the end of the BMP: a decoder that only counts
        // upwards through the four-byte codes gets this one wrong.
        QTest::newRow("four-byte out of order") << QByteArray("\x81\x35\xF4\x37") << Units({0xE7C7});
        QTest::newRow("four-byte last of the BMP") << QByteArray("\x84\x31\xA4\x39") << Units({0xFFFF});
        QTest::newRow("four-byte past the BMP") << QByteArray("\x84\x31\xA5\x30z") << Units({0xFFFD, 'z'});
        // Position 188999, the last before the supplementary planes. They start at 189000 (90 30
        // 81 30), from where position minus 189000 plus 0x10000 is the code point: the emoji below
        // is at 251976, so 62976 + 0x10000 = U+1F600.
        QTest::newRow("gap before the planes") << QByteArray("\x8F\x39\xFE\x39") << Units({0xFFFD});
        QTest::newRow("first supplementary") << QByteArray("\x90\x30\x81\x30") << Units({0xD800, 0xDC00});
        QTest::newRow("emoji") << QByteArray("\x94\x39\xFC\x36") << QString::fromUcs4(U"\U0001F600");
        QTest::newRow("last code point") << QByteArray("\xE3\x32\x9A\x35") << Units({0xDBFF, 0xDFFF});
        QTest::newRow("past the last code point") << QByteArray("\xE3\x32\x9A\x36") << Units({0xFFFD});
        QTest::newRow("highest four-byte") << QByteArray("\xFE\x39\xFE\x39") << Units({0xFFFD});
        // Windows code page 936 has the euro sign at this byte; here it is invalid and takes no
        // neighbour with it.
        QTest::newRow("0x80 alone") << QByteArray("a\x80z") << Units({'a', 0xFFFD, 'z'});
        QTest::newRow("0xFF alone") << QByteArray("a\xFFz") << Units({'a', 0xFFFD, 'z'});
        // A sequence the input ends inside of vanishes without a replacement character, however
        // many of its bytes are there.
        QTest::newRow("lead cut off at the end") << QByteArray("a\x81") << QString("a");
        QTest::newRow("four-byte cut after two") << QByteArray("a\x81\x30") << QString("a");
        QTest::newRow("four-byte cut after three") << QByteArray("a\x81\x30\x81") << QString("a");
        // A second byte that cannot continue the sequence is read again as itself, so only the
        // lead is lost. 0xFF, three rows down, is the exception and is swallowed with the lead.
        QTest::newRow("lead then DEL") << QByteArray("\x81\x7Fz") << Units({0xFFFD, 0x7F, 'z'});
        QTest::newRow("lead then line feed") << QByteArray("\x81\n") << Units({0xFFFD, '\n'});
        QTest::newRow("lead then colon") << QByteArray("\x81:") << Units({0xFFFD, ':'});
        QTest::newRow("lead then 0xFF takes both") << QByteArray("\x81\xFFz") << Units({0xFFFD, 'z'});
        QTest::newRow("bad third byte") << QByteArray("\x81\x30z") << Units({0xFFFD, '0', 'z'});
        QTest::newRow("bad third byte 0xFF") << QByteArray("\x81\x30\xFF\x30") << Units({0xFFFD, '0', 0xFFFD, '0'});
        // Only the lead is replaced; reading resumes at the digit. The third byte then becomes a
        // lead itself, and 81 7A is the two-byte code of U+4E83.
        QTest::newRow("bad fourth byte") << QByteArray("\x81\x30\x81z") << Units({0xFFFD, '0', 0x4E83});
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Hex(FromGbk(bytes)), Hex(text));
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii and hanzi") << QStringLiteral("A组张三") << QByteArray("A\xD7\xE9\xD5\xC5\xC8\xFD");
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\xA2\xE3");
        QTest::newRow("U+0080") << Units({0x80}) << QByteArray("\x81\x30\x81\x30");
        QTest::newRow("replacement character") << Units({0xFFFD}) << QByteArray("\x84\x31\xA4\x37");
        QTest::newRow("U+FFFF") << Units({0xFFFF}) << QByteArray("\x84\x31\xA4\x39");
        QTest::newRow("U+E7C7") << Units({0xE7C7}) << QByteArray("\x81\x35\xF4\x37");
        QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600") << QByteArray("\x94\x39\xFC\x36");
        QTest::newRow("U+10FFFF") << Units({0xDBFF, 0xDFFF}) << QByteArray("\xE3\x32\x9A\x35");
        // A surrogate without its partner becomes the one byte 0x1A, and the unit after it is
        // still encoded. The literal is in two parts because "\x1Aa" would be read as a single hex
        // escape.
        QTest::newRow("lone low surrogate") << Units({0xDC00, 'a'})
                                            << QByteArray("\x1A"
                                                          "a");
        QTest::newRow("high surrogate before a letter") << Units({0xD800, 'a'})
                                                        << QByteArray("\x1A"
                                                                      "a");
        // The first high surrogate is given up alone; the second must stay available to pair with
        // the low one.
        QTest::newRow("two high surrogates then a low")
            << Units({0xD800, 0xD83D, 0xDE00}) << QByteArray("\x1A\x94\x39\xFC\x36");
        QTest::newRow("high surrogate at the end is dropped") << Units({'a', 0xD800}) << QByteArray("a");
        QTest::newRow("only a high surrogate") << Units({0xD800}) << QByteArray();
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ToGbk(text).toHex(' '), bytes.toHex(' '));
    }

    // Every code point but the surrogates, one block at a time, so that a
    // difference names its block.
    void encodesEveryCodePointAsTheSystem()
    {
        if (!HasReference())
            QSKIP("this Qt has no GB18030 codec to compare with");
        for (char32_t block = 0; block < 0x110000; block += 0x1000) {
            QString text;
            for (char32_t cp = block; cp < block + 0x1000; ++cp) {
                // Left in, the surrogates would form pairs with each other in the text and no
                // longer stand for single code points.
                if (cp < 0xD800 || cp > 0xDFFF)
                    text += QString::fromUcs4(&cp, 1);
            }
            if (ToGbk(text) != ReferenceEncode(text))
                QFAIL(qPrintable(QString("block U+%1 encodes differently").arg(uint(block), 0, 16)));
        }
    }

    // Every pair of bytes with a high first byte (valid or not), every lead,
    // digit and third byte, and every four-byte code, each set followed by a
    // line feed so that a bad sequence ends there.
    void decodesEveryCodeAsTheSystem()
    {
        if (!HasReference())
            QSKIP("this Qt has no GB18030 codec to compare with");
        QByteArray pairs;
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            for (int second = 0; second <= 0xFF; ++second) {
                pairs += char(lead);
                pairs += char(second);
                pairs += '\n';
            }
        }
        // Compared as a bool, so that a failure does not print a text of about a hundred thousand
        // bytes.
        QCOMPARE(Hex(FromGbk(pairs)) == Hex(ReferenceDecode(pairs)), true);
        QByteArray triples;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int digit = 0x30; digit <= 0x39; ++digit) {
                for (int third = 0; third <= 0xFF; ++third) {
                    // With a valid third byte the line feed is a bad fourth one: 81 30 81 0A falls
                    // back to the digit, and then 81 0A fails as a pair.
                    triples += char(lead);
                    triples += char(digit);
                    triples += char(third);
                    triples += '\n';
                }
            }
        }
        QCOMPARE(FromGbk(triples) == ReferenceDecode(triples), true);
        QByteArray fourths;
        // Leads from each region: the BMP (81, 84), the gap after it (8F), the supplementary
        // planes (90, E3) and beyond the last code point (FE).
        for (int lead : {0x81, 0x84, 0x8F, 0x90, 0xE3, 0xFE}) {
            for (int fourth = 0; fourth <= 0xFF; ++fourth) {
                fourths += char(lead);
                fourths += "\x31\x81";
                fourths += char(fourth);
                fourths += '\n';
            }
        }
        QCOMPARE(FromGbk(fourths) == ReferenceDecode(fourths), true);
        QByteArray all;
        // All values of the four bytes, 1,587,600 codes. They need no line feeds between them:
        // each is complete, so even one without a character uses up exactly four bytes.
        const uint count = 126u * 10 * 126 * 10;
        all.reserve(qsizetype(count) * 4);
        for (uint linear = 0; linear < count; ++linear)
            all += FourBytes(linear);
        const QString ours = FromGbk(all);
        const QString theirs = ReferenceDecode(all);
        if (ours != theirs) {
            // Counts UTF-16 units, not codes. Below 189000 the two agree; after that a
            // supplementary character takes two units.
            qsizetype at = 0;
            while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at])
                ++at;
            QFAIL(qPrintable(QString("four-byte codes differ at character %1").arg(at)));
        }
    }

    // Short runs of bytes that stress the sequence rules, each decoded alone,
    // so that a sequence cut off by the end is among them.
    void decodesRandomBytesAsTheSystem()
    {
        if (!HasReference())
            QSKIP("this Qt has no GB18030 codec to compare with");
        // Bytes at the edges of the ranges the rules test, such as '/' and ':' on either side of
        // the digits. Three picks in four come from here, as evenly random bytes would seldom form
        // a long sequence.
        const char pool[] = {'\0',   '\n',   '0',    '5',    '9',    ':',    'z',    '\x7F', '\x80', '\x81', '\x84',
                             '\x90', '\xA1', '\xE3', '\xFE', '\xFF', '\x30', '\x31', '\x40', '\xA4', '\x2F', '\x3A'};
        // A fixed seed, so that a failure comes back on the next run.
        QRandomGenerator random(18030);
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes;
            const int length = 1 + random.bounded(9);
            for (int i = 0; i < length; ++i)
                bytes += random.bounded(4) ? pool[random.bounded(int(sizeof pool))] : char(random.bounded(256));
            const QString ours = FromGbk(bytes);
            const QString theirs = ReferenceDecode(bytes);
            if (ours != theirs)
                QFAIL(qPrintable("bytes " + bytes.toHex(' ') + " decode as " + Hex(ours) + "not " + Hex(theirs)));
        }
    }

    // Texts with lone and paired surrogates in every order.
    void encodesRandomUnitsAsTheSystem()
    {
        if (!HasReference())
            QSKIP("this Qt has no GB18030 codec to compare with");
        // Holds both ends of the high and of the low surrogates, the emoji's pair, and characters
        // of one, two and four bytes. Its elements are two bytes wide, hence std::size below where
        // the byte pool could use sizeof.
        const char16_t pool[] = {'a', 0x80, 0x5F20, 0xE7C7, 0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83D, 0xDE00};
        QRandomGenerator random(54936);
        for (int round = 0; round < 20000; ++round) {
            QString text;
            const int length = 1 + random.bounded(6);
            for (int i = 0; i < length; ++i)
                text += QChar(pool[random.bounded(int(std::size(pool)))]);
            const QByteArray ours = ToGbk(text);
            const QByteArray theirs = ReferenceEncode(text);
            if (ours != theirs)
                QFAIL(qPrintable(Hex(text) + "encodes as " + ours.toHex(' ') + " not " + theirs.toHex(' ')));
        }
    }
};

QTEST_GUILESS_MAIN(Gb18030Test)
#include "test_gb18030.moc"
