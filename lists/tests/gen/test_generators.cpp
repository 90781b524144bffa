// Random names and identity-card numbers, and the built-in region code table.
#include "data/program_state.h"
#include "lists/generators.h"
#include "runtime/random.h"
#include "support/fakes.h"

#include <QSet>
#include <QtTest>

#include <zlib.h>

#include <vector>

using namespace xl;
using xl::testing::gbk;

namespace {

// Multiplies each of the 17 digits by its weight and returns the plain sum, without taking it
// modulo 11, so a test can compare it with a figure worked out by hand. The body must hold at
// least 17 ASCII digits, as the length isn't checked.
int WeightedSum(const QByteArray& body)
{
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (body[i] - '0') * weights[i];
    return sum;
}

// ISO 7064 MOD 11-2 over all 18 characters ("X" = 10): valid when the sum is 1 mod 11.
bool PassesGb11643(const QByteArray& id)
{
    int sum = 0;
    for (int i = 0; i < 18; ++i) {
        // The weights are worked out as powers of two modulo 11 instead of being read from the
        // table in WeightedSum, so the two checks don't share a mistake. For i = 0, 2^17 mod 11 is
        // 7, the table's first weight; for i = 17 it is 1, the check character's own weight.
        const int weight = (1 << (17 - i)) % 11;
        // "X" counts as 10 only in the last place. Anywhere else it would go through the digit
        // arithmetic and give a wrong value.
        const int value = (i == 17 && id[i] == 'X') ? 10 : id[i] - '0';
        sum += value * weight;
    }
    return sum % 11 == 1;
}

// Splits generated text into lines without their "\r\n". Text that ends in a line break yields one
// empty piece after it, and just that piece is dropped, so "a\r\nb\r\n" gives two lines while
// empty lines further up still count.
QList<QByteArray> Lines(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    return lines;
}

std::vector<unsigned char> Block()
{
    // Pointers can't be elements of this vector, so the braces pick the constructor that copies a
    // range. Each caller gets its own copy to damage, and the built-in block stays as it is.
    return {kRegionCodeBlock, kRegionCodeBlock + kRegionCodeBlockSize};
}

// Builds a block with a valid header around any text: the magic, the recorded length, then the
// zlib stream. The length is passed in separately and isn't checked against the text.
std::vector<unsigned char> BlockOf(const QByteArray& text, quint32 recordedLength)
{
    // compressBound gives the largest size the stream can need. compress2 then lowers len to the
    // size really used, which is why only the first len bytes of packed are copied below.
    uLongf len = compressBound(uLong(text.size()));
    std::vector<unsigned char> packed(len);
    compress2(packed.data(), &len, reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size()), 9);
    std::vector<unsigned char> block;
    // Both header fields are written as four bytes, the lowest first: a length of 14 becomes 0E 00
    // 00 00. The stream therefore starts at byte 8.
    for (quint32 v : {quint32(kRegionBlockMagic), recordedLength})
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<unsigned char>(v >> (8 * i)));
    block.insert(block.end(), packed.begin(), packed.begin() + qsizetype(len));
    return block;
}

} // namespace

// Checks the generators from three sides: fixed facts about their tables, properties that must
// hold for any output, and an exact replay of the random draws. Qt Test runs each private slot as
// a test, and a slot ending in _data supplies the rows for the one it is named after.
class GeneratorTest : public QObject {
    Q_OBJECT
private slots:
    void checkCharacter()
    {
        const QByteArray body = "11010119000101001";
        // The sum 52 leaves 8 modulo 11, so the check digit has to add 4 to reach a remainder of
        // 1: 52 + 4 = 56 = 5 * 11 + 1.
        QCOMPARE(WeightedSum(body), 52);
        QCOMPARE(IdCheckCharacter(body), '4');
        QCOMPARE(IdCheckCharacter("11010519491231002"), 'X'); // a published sample number
        QVERIFY(PassesGb11643("11010519491231002X"));
    }

    void tables()
    {
        const TextList& surnames = SurnameTable();
        QCOMPARE(surnames.size(), 437);
        QCOMPARE(surnames.first(), gbk("赵"));
        QCOMPARE(surnames.last(), gbk("司空"));
        // Some entries stand in the tables twice. Removing the repeats would change the sizes
        // checked here and the position of every entry after them.
        QCOMPARE(surnames.count(gbk("于")), 2);
        QCOMPARE(surnames.count(gbk("柯")), 2);
        QCOMPARE(surnames.count(gbk("郁")), 2);
        int compound = 0;
        // GBK takes two bytes for a Chinese character, so a surname of four bytes has two
        // characters.
        for (const Text& s : surnames)
            compound += s.size() == 4;
        QCOMPARE(compound, 30);
        const TextList& given = GivenNameTable();
        QCOMPARE(given.size(), 128);
        QCOMPARE(given.first(), gbk("梅"));
        QCOMPARE(given.last(), gbk("白"));
        for (const char* twice : {"阳", "德", "枫", "辉", "俊", "明"})
            QCOMPARE(given.count(gbk(twice)), 2);
    }

    void regionTable()
    {
        xl::testing::TestEnvironment env;
        QString error;
        QVERIFY2(LoadRegionCodes(&error), qPrintable(error));
        const TextList& table = RegionCodeTable();
        QCOMPARE(table.size(), 3520);
        QCOMPARE(table.first(), QByteArray("110000"));
        QCOMPARE(table.last(), QByteArray("820000"));
        for (const char* code : {"110101", "110228", "110229", "654326", "659004", "710000", "810000"})
            QVERIFY2(table.contains(code), code);
        int hebei = 0;
        for (const Text& code : table)
            hebei += code.startsWith("13");
        // The total alone would miss one code swapped for another; counting the codes of one
        // prefix narrows that gap.
        QCOMPARE(hebei, 195);
    }

    void damagedBlock_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("bad magic") << 0;
        QTest::newRow("truncated stream") << 1;
        QTest::newRow("recorded length too long") << 2;
        QTest::newRow("recorded length too short") << 3;
        QTest::newRow("junk in the stream") << 4;
        QTest::newRow("header only") << 5;
        QTest::newRow("intact stream of another text") << 6;
    }
    void damagedBlock()
    {
        QFETCH(int, damage);
        std::vector<unsigned char> block = Block();
        // The damage is aimed by position: bytes 0 to 3 are the magic, 4 to 7 the recorded length,
        // and the stream follows. Six bytes, as in case 5, end in the middle of the length.
        switch (damage) {
        case 0: block[0] ^= 0xFF; break;
        case 1: block.resize(block.size() - 200); break;
        case 2: block[4] += 1; break;
        case 3: block[4] -= 1; break;
        case 4:
            for (std::size_t i = 200; i < 260; ++i)
                block[i] = 0xA5;
            break;
        case 5: block.resize(6); break;
        // Here the magic, the length (the text has 14 characters) and the stream all agree, so the
        // refusal has to come from a check on the content itself.
        case 6: block = BlockOf("110000|120000|", 14); break;
        }
        // The table starts with an entry of its own to show that a failed parse leaves the
        // caller's list untouched, neither emptied nor partly filled.
        TextList table{"kept"};
        QString error;
        QVERIFY(!ParseRegionBlock(block.data(), block.size(), &table, &error));
        QVERIFY2(error.contains(QStringLiteral("地区代码表已损坏")), qPrintable(error));
        QCOMPARE(table, TextList{"kept"});
    }

    void idNumbersAreValid()
    {
        xl::testing::TestEnvironment env;
        QVERIFY(LoadRegionCodes());
        const QSet<QByteArray> regions(RegionCodeTable().begin(), RegionCodeTable().end());
        // A fixed seed makes the 3000 numbers the same on every run, so the checks below that
        // whole ranges come out can't fail by chance now and then.
        SeedRandom(20130324);
        const QList<QByteArray> ids = Lines(GenerateIdNumbersText(3000));
        QCOMPARE(ids.size(), 3000);
        QSet<int> years, months, days;
        for (const QByteArray& id : ids) {
            QCOMPARE(id.size(), 18);
            QVERIFY2(regions.contains(id.left(6)), id.constData());
            // The fields stand at fixed places: region 0 to 5, year 6 to 9, month 10 and 11, day
            // 12 and 13, sequence 14 to 16, check character 17. Days stop at 28, so the date
            // exists in every month.
            const int year = id.mid(6, 4).toInt(), month = id.mid(10, 2).toInt(), day = id.mid(12, 2).toInt();
            const int sequence = id.mid(14, 3).toInt();
            QVERIFY2(year >= 1900 && year <= 2000 && month >= 1 && month <= 12 && day >= 1 && day <= 28 && sequence >= 1
                         && sequence <= 999,
                     id.constData());
            QCOMPARE(id[17], IdCheckCharacter(id.left(17)));
            QVERIFY2(PassesGb11643(id), id.constData());
            years.insert(year);
            months.insert(month);
            days.insert(day);
        }
        // The whole ranges come out, ends included.
        QVERIFY(years.contains(1900) && years.contains(2000));
        QCOMPARE(months.size(), 12);
        QCOMPARE(days.size(), 28);
    }

    // Replays the draws by hand from the same seed. An extra draw, a missing one or a changed
    // order in MakeIdNumber gives another number and fails here.
    void drawOrder()
    {
        xl::testing::TestEnvironment env;
        QVERIFY(LoadRegionCodes());
        SeedRandom(99);
        const Text made = MakeIdNumber();
        SeedRandom(99);
        // The order of drawing is month, day, region, year, sequence, which differs from the order
        // in the number. Declarators are evaluated from left to right, so m is drawn before d; as
        // arguments of one call their order wouldn't be fixed.
        const int m = RandomInt(1, 12), d = RandomInt(1, 28);
        const Text region = At(RegionCodeTable(), RandomInt(1, 3520));
        const int y = RandomInt(1900, 2000), s = RandomInt(1, 999);
        // Padding keeps the body at 17 characters: month 3 becomes "03" and sequence 7 becomes
        // "007".
        const QByteArray body = region + QByteArray::number(y) + QByteArray::number(m).rightJustified(2, '0')
            + QByteArray::number(d).rightJustified(2, '0') + QByteArray::number(s).rightJustified(3, '0');
        QCOMPARE(made, body + IdCheckCharacter(body));
    }

    void idLineBreaks_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lines");
        QTest::newRow("-3") << -3 << 1;
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
    }
    void idLineBreaks()
    {
        QFETCH(int, count);
        QFETCH(int, lines);
        xl::testing::TestEnvironment env;
        const Text text = GenerateIdNumbersText(count);
        // Counts below 1 still give one number, and a single number has no line break. From two
        // on, each line ends in "\r\n", the last included: 2 * (18 + 2) = 40 bytes.
        if (lines == 1) {
            QCOMPARE(text.size(), 18);
            QVERIFY(!text.contains('\r') && !text.contains('\n'));
        } else {
            QCOMPARE(text.size(), 40);
            QCOMPARE(text.mid(18, 2), QByteArray("\r\n"));
            QVERIFY(text.endsWith("\r\n"));
        }
    }

    void names()
    {
        const QSet<QByteArray> surnames(SurnameTable().begin(), SurnameTable().end());
        const QSet<QByteArray> given(GivenNameTable().begin(), GivenNameTable().end());
        auto isName = [&](const QByteArray& name, int* givenChars) {
            // Tries a surname of one character, then one of two. When the first fits but the rest
            // isn't one or two known given characters, the loop goes on to the longer surname.
            for (int surnameBytes : {2, 4}) {
                if (!surnames.contains(name.left(surnameBytes)))
                    continue;
                const QByteArray rest = name.mid(surnameBytes);
                if ((rest.size() == 2 || rest.size() == 4) && given.contains(rest.left(2))
                    && (rest.size() == 2 || given.contains(rest.mid(2)))) {
                    *givenChars = int(rest.size() / 2);
                    return true;
                }
            }
            return false;
        };
        const Text five = GenerateNamesText(5);
        QVERIFY(five.endsWith("\r\n"));
        QCOMPARE(five.count("\r\n"), 5);
        int chars = 0;
        for (const QByteArray& name : Lines(five))
            QVERIFY2(isName(name, &chars), name.toHex().constData());
        // Over many names both forms (one and two given characters) occur.
        int one = 0, two = 0;
        for (const QByteArray& name : Lines(GenerateNamesText(400))) {
            QVERIFY(isName(name, &chars));
            (chars == 1 ? one : two)++;
        }
        // No seed is set in this test, so the bound of 100 in 400 leaves wide room for chance.
        QVERIFY(one > 100 && two > 100);
        // Unlike the ID numbers, a count of zero or less gives no names at all.
        QVERIFY(GenerateNamesText(0).isEmpty());
        QVERIFY(GenerateNamesText(-2).isEmpty());
    }
};

// Q_OBJECT stands in a .cpp file here, so the moc output has to be included after the class for
// the test to link.
QTEST_MAIN(GeneratorTest)
#include "test_generators.moc"
