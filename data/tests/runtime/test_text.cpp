// Text operations on GBK byte strings: byte lengths, 1-based positions,
// double-byte characters never cut, and the number conversions.
#include "runtime/gbk.h"
#include "runtime/text.h"
#include "support/fakes.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstdio>

using namespace xl;
using xl::testing::gbk;

// Pins down what the GBK text functions return at their edges: empty input, positions out of
// range, lone lead bytes and numbers too large to hold. QtTest runs the private slots one after
// another; split and numbers run once for each row their _data slot adds and fetch the columns by
// name. TextList is declared as a metatype so that it can serve as a column type. The slots share
// only the process itself, which matters for numbersIgnoreTheUsersLocale, as it switches the
// numeric locale.
Q_DECLARE_METATYPE(xl::TextList)

class TextTest : public QObject {
    Q_OBJECT
private slots:
    void positionsCountBytes()
    {
        QCOMPARE(TextLength(gbk("奖品")), 4);
        QCOMPARE(gbk("奖品"), QByteArray("\xBD\xB1\xC6\xB7"));
        // 奖 takes bytes 1 and 2, so 品 starts at 3 and is 2 long; both arguments count bytes, not
        // characters.
        QCOMPARE(MidText(gbk("奖品名单"), 3, 2), gbk("品"));
        QCOMPARE(FindText(gbk("奖品名单"), gbk("名单")), 5);
        QCOMPARE(FindText(gbk("奖品名单"), gbk("抽奖")), -1);
        QCOMPARE(FindText(QByteArray(), QByteArray("a")), -1);
        // An empty needle is found at 1, but only in a text that has bytes: the next line expects
        // -1 for an empty text.
        QCOMPARE(FindText("abc", QByteArray()), 1);
        QCOMPARE(FindText(QByteArray(), QByteArray()), -1);
        // The third argument is where the search starts: from 2 the match at 1 is passed over and
        // the one at 4 is found. A start below 1 counts as 1.
        QCOMPARE(FindText("abcabc", "abc", 2), 4);
        QCOMPARE(FindText("abc", "abc", -5), 1);
        // Unlike FindText, MidText does not move a start of 0 up to 1; it returns nothing, as for
        // a start past the end. A length that is too long is cut to what is left.
        QCOMPARE(MidText("abc", 0, 2), QByteArray());
        QCOMPARE(MidText("abc", 4, 2), QByteArray());
        QCOMPARE(MidText("abc", 2, 10), QByteArray("bc"));
    }

    void findStepsOverDoubleByteCharacters()
    {
        // "|" is 0x7C; a GBK character whose trail byte is 0x7C must not match.
        const QByteArray text = QByteArray("\x81\x7C") + "|x";
        // The bytes are 81 7C 7C 78. A plain byte search would stop at 2, inside the first
        // character.
        QCOMPARE(FindText(text, "|"), 3);
        // A text ending in a lone lead byte is read safely.
        QCOMPARE(FindText(QByteArray("ab\x81"), "b"), 2);
        // The needle is the two bytes 81 61. The literal is split because "a" is a hex digit and
        // would otherwise join the \x81 escape.
        QCOMPARE(FindText(QByteArray("ab\x81"),
                          "\x81"
                          "a"),
                 -1);
    }

    void split_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("sep");
        QTest::addColumn<int>("max");
        QTest::addColumn<TextList>("expected");
        // A separator ends a piece rather than opening the next, so the final break adds no empty
        // entry.
        QTest::newRow("two lines, final break")
            << QByteArray("a\r\nb\r\n") << QByteArray("\r\n") << -1 << TextList{"a", "b"};
        QTest::newRow("blank line inside")
            << QByteArray("a\r\n\r\nb") << QByteArray("\r\n") << -1 << TextList{"a", "", "b"};
        QTest::newRow("leading break") << QByteArray("\r\na") << QByteArray("\r\n") << -1 << TextList{"", "a"};
        // One break ends one empty piece, while an empty text, in the next row, has no pieces at
        // all.
        QTest::newRow("single break") << QByteArray("\r\n") << QByteArray("\r\n") << -1 << TextList{""};
        QTest::newRow("empty text") << QByteArray() << QByteArray("\r\n") << -1 << TextList{};
        QTest::newRow("empty separator") << QByteArray("abc") << QByteArray() << -1 << TextList{"abc"};
        QTest::newRow("max 0") << QByteArray("a,b") << QByteArray(",") << 0 << TextList{};
        QTest::newRow("max 2 drops rest") << QByteArray("a,b,c,d") << QByteArray(",") << 2 << TextList{"a", "b"};
        QTest::newRow("chinese by comma") << gbk("甲,乙") << QByteArray(",") << -1 << TextList{gbk("甲"), gbk("乙")};
        QTest::newRow("trail byte 0x7C stays whole")
            << QByteArray("\x81\x7C|a|") << QByteArray("|") << -1 << TextList{QByteArray("\x81\x7C"), "a"};
        QTest::newRow("lone lead byte at end")
            << QByteArray("a,\x81") << QByteArray(",") << -1 << TextList{"a", QByteArray("\x81")};
        // The full-width comma is the two bytes A3 AC, and 0x2C is below the range of GBK trail
        // bytes, so it cannot turn up inside a character.
        QTest::newRow("full-width comma is no separator") << gbk("等离子电视，谢谢参与，Iphone 5") << QByteArray(",")
                                                          << -1 << TextList{gbk("等离子电视，谢谢参与，Iphone 5")};
        // The sizes 5 and 3 are given because a QByteArray made from a bare literal ends at its
        // first zero byte.
        QTest::newRow("zero bytes inside")
            << QByteArray("a\0b,c", 5) << QByteArray(",") << -1 << TextList{QByteArray("a\0b", 3), "c"};
    }
    void split()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, sep);
        QFETCH(int, max);
        QFETCH(TextList, expected);
        // A negative max stands for the call without a limit; 0 is a real limit and goes to
        // SplitTextMax.
        const TextList got = max < 0 ? SplitText(text, sep) : SplitTextMax(text, sep, max);
        QCOMPARE(got, expected);
    }

    void removeBlankEntries()
    {
        TextList list{"a", "", "  ", "\t", "b", gbk("　")};
        RemoveBlankEntries(list);
        // The ideographic space is a character, not a blank byte.
        QCOMPARE(list, (TextList{"a", "b", gbk("　")}));
    }

    void numbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<double>("number");
        QTest::newRow("plain") << QByteArray("12") << 12 << 12.0;
        QTest::newRow("full-width digits") << gbk("１２") << 12 << 12.0;
        QTest::newRow("empty") << QByteArray() << 0 << 0.0;
        QTest::newRow("digits then letters") << QByteArray("12ab") << 12 << 12.0;
        QTest::newRow("letters") << QByteArray("abc") << 0 << 0.0;
        QTest::newRow("blanks and sign") << QByteArray("  -3") << -3 << -3.0;
        // Here the ideographic space is skipped like a blank, although RemoveBlankEntries keeps
        // it.
        QTest::newRow("ideographic space") << gbk("　７") << 7 << 7.0;
        QTest::newRow("fraction") << QByteArray("2.7") << 2 << 2.7;
        // The two readers part ways here: the integer stops at the "e" and gives 1, the number
        // takes the exponent and gives 1000.
        QTest::newRow("exponent") << QByteArray("1e3x") << 1 << 1000.0;
        QTest::newRow("bare exponent letter") << QByteArray("5e") << 5 << 5.0;
        QTest::newRow("dot only") << QByteArray(".") << 0 << 0.0;
        QTest::newRow("leading dot") << QByteArray(".5") << 0 << 0.5;
        QTest::newRow("huge clamps") << QByteArray("99999999999") << 2147483647 << 99999999999.0;
        // Written as a subtraction because 2147483648 does not fit an int, so its negative cannot
        // be written directly as one.
        QTest::newRow("huge negative clamps") << QByteArray("-99999999999") << int(-2147483647 - 1) << -99999999999.0;
        // The integer is cut towards zero, not rounded down: -2.5 gives -2, not -3.
        QTest::newRow("full-width minus and point") << gbk("－２．５") << -2 << -2.5;
    }
    void numbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, integer);
        QFETCH(double, number);
        QCOMPARE(TextToInteger(text), integer);
        // QCOMPARE allows doubles a small relative difference, which shrinks to nothing at zero,
        // so the rows expecting 0.0 need exactly zero.
        QCOMPARE(TextToNumber(text), number);
    }

    // Stricter than TextToInteger, which reads "2.7" as 2 and "abc" as 0. A minus sign is
    // accepted, so a caller that needs a positive count has to check the range, and the value is
    // wider than 32 bits.
    void parseCount()
    {
        QVERIFY(ParseCount("12").valid);
        QCOMPARE(ParseCount(gbk("１２")).value, 12);
        QVERIFY(!ParseCount("2.7").valid);
        QVERIFY(!ParseCount("abc").valid);
        QVERIFY(!ParseCount("").valid);
        QVERIFY(!ParseCount("-").valid);
        QCOMPARE(ParseCount("-3").value, -3);
        QCOMPARE(ParseCount("99999999999").value, 99999999999LL);
    }

    void numberTexts()
    {
        QCOMPARE(NumberToText(12.0), QByteArray("12"));
        QCOMPARE(NumberToText(2.5), QByteArray("2.5"));
        QCOMPARE(NumberToText(11.0), QByteArray("11"));
        QCOMPARE(NumberToText(1e20), QByteArray("1e+20"));
        QCOMPARE(IntegerToText(-42), QByteArray("-42"));
        // Numbers beyond the range of a double become infinity with their sign, and those too
        // small become 0.
        QCOMPARE(TextToNumber("1e400"), HUGE_VAL);
        QCOMPARE(TextToNumber("-1e400"), -HUGE_VAL);
        QCOMPARE(TextToNumber("1e-400"), 0.0);
        QCOMPARE(TextToNumber(QByteArray(400, '9')), HUGE_VAL);
        QCOMPARE(TextToNumber("+.5x"), 0.5);
    }

    void numbersIgnoreTheUsersLocale()
    {
        // A German numeric locale, made for this test (decimal comma).
        QTemporaryDir dir;
        // localedef exits with 1 when it gave warnings but still wrote the locale, so only a
        // higher status counts as failure below.
        const int made =
            QProcess::execute(QStringLiteral("localedef"), {"-i", "de_DE", "-f", "UTF-8", dir.path() + "/de_DE.UTF-8"});
        qputenv("LOCPATH", dir.path().toLocal8Bit());
        const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        if (made > 1 || !set)
            QSKIP("no German locale can be made here (localedef and the locales package are needed)");
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 2.5);
        const QByteArray shown(probe);
        // The results are gathered first and compared once the "C" locale is back: a failing
        // QCOMPARE returns at once and would leave the decimal comma to the slots that follow.
        const double read = TextToNumber("2.5");
        const QByteArray written = NumberToText(2.5);
        const QByteArray small = NumberToText(0.125);
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        QCOMPARE(shown, QByteArray("2,5")); // the locale is in force
        QCOMPARE(read, 2.5);
        QCOMPARE(written, QByteArray("2.5"));
        QCOMPARE(small, QByteArray("0.125"));
    }

    void gbkConversions()
    {
        QCOMPARE(FromGbk(gbk("奖品名单")), QStringLiteral("奖品名单"));
        QVERIFY(LooksLikeUtf8(QStringLiteral("奖品").toUtf8()));
        QVERIFY(!LooksLikeUtf8("plain ascii"));
        // The first byte, BD, can only continue a UTF-8 character, not start one.
        QVERIFY(!LooksLikeUtf8(gbk("奖品")));
        QVERIFY(!LooksLikeUtf8(QByteArray("\xE5\xA5"))); // cut character
        // The leading byte order mark is dropped, not converted.
        QCOMPARE(Utf8ToGbk(QByteArray("\xEF\xBB\xBF") + QStringLiteral("奖品").toUtf8()), gbk("奖品"));
        // Characters GBK lacks do not break the conversion.
        QVERIFY(!ToGbk(QStringLiteral("奖😀品")).isEmpty());
        // Invalid GBK decodes to something without crashing.
        QVERIFY(!FromGbk(QByteArray("\xFF\xFF\x81")).isNull());
    }
};

QTEST_MAIN(TextTest)
#include "test_text.moc"
