// Reading text files: which encoding a file is read in, line ends, and
// characters beyond GBK surviving a save and a reload.
#include "data/paths.h"
#include "lists/generators.h"
#include "runtime/files.h"
#include "runtime/gb18030.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "support/fakes.h"

#include <QtTest>

#include <random>

using namespace xl;
using xl::testing::gbk;

namespace {

QByteArray utf8(const char* s)
{
    return QByteArray(s);
}

// Every two- and three-character name of the generator tables whose GBK bytes
// happen to be valid UTF-8 as well.
QList<QByteArray> CollidingNames()
{
    QList<QByteArray> names;
    for (const Text& surname : SurnameTable())
        for (const Text& given : GivenNameTable()) {
            const Text name = surname + given;
            if (LooksLikeUtf8(name) && !names.contains(name))
                names.append(name);
        }
    return names;
}

} // namespace

class EncodingTest : public QObject {
    Q_OBJECT
private slots:
    void detection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected"); // the text as read (GB18030 bytes)

        // GBK names that are valid UTF-8 too, alone, one per line, mixed with ASCII.
        for (const char* name : {"韦唯", "袁泉", "郑爽", "肖战", "谭咏"}) {
            QTest::addRow("gbk %s", name) << gbk(name) << gbk(name);
            QTest::addRow("gbk %s crlf", name) << gbk(name) + "\r\n" << gbk(name) + "\r\n";
            QTest::addRow("gbk %s ascii", name) << "7 " + gbk(name) + " A\r\n"
                                                << "7 " + gbk(name) + " A\r\n";
        }
        const QByteArray allGbk = gbk("韦唯\r\n袁泉\r\n郑爽\r\n肖战\r\n谭咏\r\n");
        QTest::newRow("gbk names per line") << allGbk << allGbk;
        QTest::newRow("gbk names with numbers") << gbk("1,韦唯\r\n2,袁泉\r\n") << gbk("1,韦唯\r\n2,袁泉\r\n");
        // 0x5C as second byte: never valid UTF-8.
        QTest::newRow("gbk 5c") << gbk("運動\r\n誠品禮券\r\n錦旗") << gbk("運動\r\n誠品禮券\r\n錦旗");

        // UTF-8 without a mark.
        QTest::newRow("utf8 list") << utf8("张伟\r\n王芳\r\n") << gbk("张伟\r\n王芳\r\n");
        for (const char* name : {"张伟", "王芳", "李娜", "韦唯", "袁泉", "郑爽", "肖战", "谭咏", "刘洋"})
            QTest::addRow("utf8 %s", name) << utf8(name) << gbk(name);
        QTest::newRow("utf8 with mark") << utf8("\xEF\xBB\xBF韦唯") << gbk("韦唯");
        QTest::newRow("utf8 beyond gbk") << utf8("王䶮\n𠮷野\n") << gbk("王䶮\n𠮷野\n");
        // Accented Latin names in UTF-8, which read as GB18030 too ("Jos茅").
        QTest::newRow("utf8 accented latin")
            << utf8("José\r\nZoë Renée\r\nŁukasz\r\n") << ToGbk(QStringLiteral("José\r\nZoë Renée\r\nŁukasz\r\n"));
        QTest::newRow("utf8 accented among chinese")
            << utf8("张伟\r\nJosé\r\n") << gbk("张伟\r\n") + ToGbk(QStringLiteral("José\r\n"));

        // UTF-8 names in other scripts, whose bytes read as GB18030 too, as
        // rare hanzi and symbols ("Дмитрий" as "袛屑懈褌褉懈泄").
        for (const char* name : {"Дмитрий", "Αλέξης", "Α", "Ольга Петрова", "Σοφία", "Иван", "דוד", "محمد", "김민준",
                                 "さくら", "Արամ", "สมชาย", "Müller", "Łukasz Żółć"})
            QTest::addRow("utf8 %s", name) << utf8(name) << ToGbk(QString::fromUtf8(name));
        QTest::newRow("utf8 scripts mixed, one per word")
            << utf8("Дмитрий\r\nΑλέξης\r\n张伟\r\nJosé 3号\r\n")
            << ToGbk(QStringLiteral("Дмитрий\r\nΑλέξης\r\n张伟\r\nJosé 3号\r\n"));
        const QString longCyrillic = QStringLiteral("Дмитрий Иванов\r\nОльга Петрова\r\n").repeated(40);
        QTest::newRow("utf8 long cyrillic list") << longCyrillic.toUtf8() << ToGbk(longCyrillic);
        // A tie stays GB18030: "мама" in UTF-8 is four common hanzi in GB18030.
        QTest::newRow("tie stays gb18030") << utf8("мама") << utf8("мама");

        QTest::newRow("ascii") << QByteArray("A1\r\nB2\r\n") << QByteArray("A1\r\nB2\r\n");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("zero byte cuts") << QByteArray("ab\0cd", 5) << QByteArray("ab");
    }

    void detection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QCOMPARE(DecodeTextFile(bytes), expected);
    }

    void generatedNamesReadAsWritten()
    {
        // Every colliding name, written by the program (GB18030) or by an
        // editor in UTF-8, reads back as the same name.
        const QList<QByteArray> names = CollidingNames();
        QVERIFY2(names.size() > 20, "the tables should hold colliding names");
        QStringList wrong;
        for (const QByteArray& name : names) {
            if (DecodeTextFile(name + "\r\n") != name + "\r\n")
                wrong << FromGbk(name) + "(gbk)";
            if (DecodeTextFile(FromGbk(name).toUtf8() + "\r\n") != name + "\r\n")
                wrong << FromGbk(name) + "(utf8)";
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(' ')));
    }

    void longFilesDetectOnASample()
    {
        // A long UTF-8 list goes by the detector; a long GBK one is not UTF-8.
        QByteArray gbkList, utf8List;
        for (int i = 0; i < 20000; ++i) {
            const Text name = At(SurnameTable(), 1 + i % 400) + At(GivenNameTable(), 1 + i % 120);
            gbkList += name + "\r\n";
            utf8List += FromGbk(name).toUtf8() + "\r\n";
        }
        QVERIFY(gbkList.size() > kDetectionSample);
        QCOMPARE(DecodeTextFile(gbkList), gbkList);
        QCOMPARE(DecodeTextFile(utf8List), gbkList);
        // An ASCII start longer than the sample: the first Chinese line decides.
        const QByteArray head = QByteArray("12345678\r\n").repeated(10000);
        QCOMPARE(DecodeTextFile(head + utf8("张伟\r\n")), head + gbk("张伟\r\n"));
        QCOMPARE(DecodeTextFile(head + gbk("韦唯\r\n")), head + gbk("韦唯\r\n"));
        // UTF-8 in the sample but not after it: the file is GB18030.
        const QByteArray mixed = utf8List + QByteArray("\xB0\x0D\x0A");
        QCOMPARE(DecodeTextFile(mixed), mixed);
    }

    void otherBytesFarApartAreAllSampled()
    {
        // A long number list with a few names in UTF-8, far apart: the first
        // ("мама", which reads as four common hanzi in GB18030 too) cannot
        // tell on its own, the ones after it can. The sample holds them all,
        // however far apart they are.
        const QByteArray numbers = QByteArray("12345678\r\n").repeated(20000);
        QByteArray file = numbers + utf8("мама\r\n");
        QByteArray expected = numbers + ToGbk(QStringLiteral("мама\r\n"));
        for (const char* name : {"张伟", "王芳", "李娜", "刘洋", "陈静"}) {
            file += numbers + utf8(name) + "\r\n";
            expected += numbers + gbk(name) + "\r\n";
        }
        QCOMPARE(DecodeTextFile(file), expected);
        // The same in GB18030 stays as it is.
        const QByteArray gb = numbers + gbk("韦唯\r\n") + numbers + gbk("袁泉\r\n");
        QCOMPARE(DecodeTextFile(gb), gb);
    }

    void utf8ConvertsAsQtsDecoderThenTheEncoderDo()
    {
        // The direct conversion against Qt's decoder followed by the GB18030
        // encoder, on valid text of every plane and on broken sequences.
        std::mt19937 rng(18030);
        const auto put = [](QByteArray& out, char32_t cp) { out += QString::fromUcs4(&cp, 1).toUtf8(); };
        const QList<QByteArray> broken = {"\x80",
                                          "\xC0\xAF",
                                          "\xC1\xBF",
                                          "\xE0\x9F\xBF",
                                          "\xED\xA0\x80",
                                          "\xF0\x8F\xBF\xBF",
                                          "\xF4\x90\x80\x80",
                                          "\xF5\x80\x80\x80",
                                          "\xFF",
                                          "\xE4\xB8",
                                          "\xC3",
                                          "\xF0\x9F\x98"};
        for (int round = 0; round < 3000; ++round) {
            QByteArray utf8 = "a"; // a mark first would be dropped by the decoder alone
            const int count = int(rng() % 24);
            for (int i = 0; i < count; ++i) {
                switch (rng() % 6) {
                case 0: utf8 += char('0' + rng() % 10); break;
                case 1: put(utf8, char32_t(0x80 + rng() % 0x780)); break;
                case 2: put(utf8, char32_t(0x4E00 + rng() % 0x5200)); break;
                case 3: put(utf8, char32_t(0x800 + rng() % (0xD800 - 0x800))); break;
                case 4: put(utf8, char32_t(0xE000 + rng() % 0x2000)); break;
                default: put(utf8, char32_t(0x10000 + rng() % 0x100000)); break;
                }
            }
            if (round % 4 == 0)
                utf8.insert(qsizetype(rng() % utf8.size()), broken[rng() % broken.size()]);
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = decoder.decode(utf8);
            Text direct = "untouched";
            const bool converted = gb18030::FromUtf8(utf8, direct);
            QCOMPARE(converted, !decoder.hasError());
            QCOMPARE(direct, converted ? gb18030::Encode(decoded) : Text("untouched"));
        }
        // Marks: one at the start goes, one after it too (as the decoder
        // drops it), one inside stays.
        QCOMPARE(DecodeTextFile("\xEF\xBB\xBF\xEF\xBB\xBF" + utf8("张伟")), gbk("张伟"));
        QCOMPARE(DecodeTextFile(utf8("张\uFEFF伟")), ToGbk(QStringLiteral("张\uFEFF伟")));
    }

    void charactersBeyondGbkSurvive()
    {
        testing::TestEnvironment env;
        const QString typed = QStringLiteral("王䶮\r\n𠮷野家\r\n阿依古丽·艾𫄨\r\n🎉抽奖\r\n韦唯\r\n");
        const Text text = ToGbk(typed);
        QCOMPARE(FromGbk(text), typed);
        QVERIFY(!text.contains('?'));
        // GBK characters keep their GBK bytes.
        QVERIFY(text.endsWith(gbk("韦唯\r\n")));
        const QString path = RunPathU8(datafile::kNameList);
        QVERIFY(WriteFileText(path, text));
        QCOMPARE(ReadFileText(path), text);
        QCOMPARE(ReadListFile(path).size(), 5);
        QCOMPARE(FromGbk(ReadListFile(path).at(1)), QStringLiteral("𠮷野家"));
    }

    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb\n") << L{"a", "b"};
        QTest::newRow("cr") << QByteArray("a\rb\r") << L{"a", "b"};
        QTest::newRow("no final break") << QByteArray("a\nb") << L{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << L{"a", "b", "c", "d"};
        QTest::newRow("blank inside") << QByteArray("a\n\nb\r\n\r\nc") << L{"a", "", "b", "", "c"};
        QTest::newRow("single break") << QByteArray("\r\n") << L{""};
        QTest::newRow("empty") << QByteArray() << L{};
        QTest::newRow("gbk") << gbk("甲\n乙\r丙") << L{gbk("甲"), gbk("乙"), gbk("丙")};
    }

    void lineEnds()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(SplitLines(text), lines);
    }

    void iniAcceptsEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("crlf") << gbk("[奖品]\r\n100=电视\r\n200=冰箱\r\n");
        QTest::newRow("lf") << gbk("[奖品]\n100=电视\n200=冰箱\n");
        QTest::newRow("cr") << gbk("[奖品]\r100=电视\r200=冰箱\r");
        QTest::newRow("no final break") << gbk("[奖品]\n100=电视\n200=冰箱");
        QTest::newRow("utf8 lf") << utf8("[奖品]\n100=电视\n200=冰箱");
    }

    void iniAcceptsEveryLineEnd()
    {
        QFETCH(QByteArray, content);
        testing::TestEnvironment env;
        env.writeRunFile("奖品/jiangpi.ini", content);
        const QString path = RunPathU8(datafile::kWheelPrizeFile);
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "100"), gbk("电视"));
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "200"), gbk("冰箱"));
        // A written key joins its section and keeps the others.
        QVERIFY(WriteIniValue(path, gbk("奖品"), "300", gbk("𠮷祥物")));
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "200"), gbk("冰箱"));
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "300"), ToGbk(QStringLiteral("𠮷祥物")));
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "100"), gbk("电视"));
    }
};

QTEST_GUILESS_MAIN(EncodingTest)
#include "test_encoding.moc"
