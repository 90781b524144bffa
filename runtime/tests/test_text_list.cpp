// TextList, the list that keeps its entries as ranges of one buffer: it
// splits as the plain character walk does, behaves as a QList of texts under
// every change, hands out entries that never change afterwards, and takes
// winners out without moving the entries' bytes.
#include "runtime/text.h"

#include <QtTest>

#include <algorithm>
#include <random>

using namespace xl;

namespace {

// The splits as the rules state them, one character at a time.
QList<QByteArray> WalkSplit(const QByteArray& text, const QByteArray& sep, int max)
{
    QList<QByteArray> items;
    max = std::max(max, 0);
    if (text.isEmpty() || max == 0)
        return items;
    if (sep.isEmpty())
        return {text};
    const qsizetype n = text.size();
    qsizetype i = 0;
    qsizetype cut = 0;
    while (i < n) {
        if (i + sep.size() <= n && text.mid(i, sep.size()) == sep) {
            items.append(text.mid(cut, i - cut));
            i += sep.size();
            cut = i;
            if (items.size() >= max)
                return items;
            continue;
        }
        i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
    }
    if (cut < n)
        items.append(text.mid(cut));
    return items;
}

QList<QByteArray> WalkLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            ++i;
            continue;
        }
        lines.append(text.mid(start, i - start));
        i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        start = i;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// Random bytes from those that matter to the splits: separators, line ends,
// lead bytes, trail bytes of the values of "|" and "\", zero and blank.
QByteArray RandomText(std::mt19937& rng, int maxLength)
{
    static const char kBytes[] = {'a', 'b', ',', '|', '\r', '\n', '\x81', '\xB0', '\x7C', '\x5C', '\0', ' '};
    QByteArray text;
    const int length = int(rng() % unsigned(maxLength + 1));
    for (int i = 0; i < length; ++i)
        text += kBytes[rng() % sizeof kBytes];
    return text;
}

// Every entry is what the plain list holds, and zero-terminated.
bool SameAs(const TextList& list, const QList<QByteArray>& plain, QByteArray* why)
{
    if (list.size() != plain.size()) {
        *why = "size " + QByteArray::number(list.size()) + " against " + QByteArray::number(plain.size());
        return false;
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Text entry = list.at(i);
        if (entry != plain[i] || list.view(i) != plain[i]) {
            *why = "entry " + QByteArray::number(i) + " is \"" + entry.toHex() + "\", not \"" + plain[i].toHex() + '"';
            return false;
        }
        if (entry.constData()[entry.size()] != '\0') {
            *why = "entry " + QByteArray::number(i) + " is not zero-terminated";
            return false;
        }
    }
    return true;
}

} // namespace

class TextListTest : public QObject {
    Q_OBJECT
private slots:
    void splitsAsTheCharacterWalkDoes()
    {
        std::mt19937 rng(20270103);
        const QList<QByteArray> separators = {",", "|", "\r\n", "\n", "ab", "a\x81", "\x81\x7C", ""};
        for (int round = 0; round < 20000; ++round) {
            const QByteArray text = RandomText(rng, 40);
            const QByteArray sep = separators[rng() % separators.size()];
            const int max = round % 3 == 0 ? int(rng() % 5) - 1 : -1;
            const TextList got = max < 0 ? SplitText(text, sep) : SplitTextMax(text, sep, max);
            QByteArray why;
            QVERIFY2(SameAs(got, WalkSplit(text, sep, max < 0 ? std::numeric_limits<int>::max() : max), &why),
                     (text.toHex() + " split on " + sep.toHex() + ": " + why).constData());
            QVERIFY2(SameAs(SplitLines(text), WalkLines(text), &why), (text.toHex() + " in lines: " + why).constData());
        }
        // A text of its own is split in place; the caller's copy is left as it was.
        const QByteArray kept = "a,b";
        QCOMPARE(SplitText(kept), (TextList{"a", "b"}));
        QCOMPARE(kept, QByteArray("a,b"));
    }

    void behavesAsAPlainList()
    {
        std::mt19937 rng(7);
        const TextList source = SplitLines("x\r\nyy\r\n\r\n  \r\n" + QByteArray(300, 'z') + "\nw\rv");
        for (int run = 0; run < 300; ++run) {
            TextList list;
            QList<QByteArray> plain;
            // Entries read out along the way, with what they were.
            QList<std::pair<Text, QByteArray>> held;
            const auto someText = [&]() -> Text {
                switch (rng() % 5) {
                case 0: return source.at(rng() % source.size());
                case 1: return list.isEmpty() ? Text() : list.at(rng() % list.size());
                case 2: return QByteArrayLiteral("literal");
                case 3: return Text();
                default: return RandomText(rng, 6);
                }
            };
            for (int step = 0; step < 60; ++step) {
                const qsizetype n = list.size();
                const qsizetype at = n ? qsizetype(rng() % n) : 0;
                switch (rng() % 13) {
                case 0:
                case 1: {
                    const Text text = someText();
                    list.append(text);
                    plain.append(text);
                    break;
                }
                case 2: {
                    const Text text = someText();
                    const qsizetype where = qsizetype(rng() % (n + 1));
                    list.insert(where, text);
                    plain.insert(where, text);
                    break;
                }
                case 3:
                    if (n) {
                        QCOMPARE(list.takeAt(at), plain.takeAt(at));
                    }
                    break;
                case 4: {
                    const qsizetype length = qsizetype(rng() % 4);
                    QCOMPARE(list.removeIf([length](const Text& t) { return t.size() == length; }),
                             plain.removeIf([length](const QByteArray& t) { return t.size() == length; }));
                    break;
                }
                case 5: {
                    const qsizetype from = qsizetype(rng() % (n + 2)) - 1;
                    const qsizetype length = qsizetype(rng() % (n + 2)) - 1;
                    list = list.mid(from, length);
                    plain = plain.mid(from, length);
                    break;
                }
                case 6:
                    if (rng() % 2) {
                        list.append(source);
                        plain.append(source.toList());
                    } else {
                        const TextList again = list;
                        const QList<QByteArray> plainAgain = plain;
                        list.append(again);
                        plain.append(plainAgain);
                    }
                    break;
                case 7: {
                    // A copy that changes leaves the list as it was.
                    TextList copy = list;
                    copy.append("copy");
                    if (n)
                        copy.removeAt(at);
                    break;
                }
                case 8:
                    if (n) {
                        list[at].append('+');
                        plain[at].append('+');
                    }
                    break;
                case 9:
                    if (n)
                        held.append({list.at(at), plain.at(at)});
                    break;
                case 10:
                    RemoveBlankEntries(list);
                    plain.removeIf([](const QByteArray& t) {
                        return std::all_of(t.begin(), t.end(), [](char c) { return uchar(c) <= 32; });
                    });
                    break;
                case 11: {
                    const Text text = someText();
                    QCOMPARE(list.indexOf(text), plain.indexOf(text));
                    QCOMPARE(list.removeOne(text), plain.removeOne(text));
                    break;
                }
                default:
                    if (rng() % 8 == 0) {
                        list.clear();
                        plain.clear();
                    }
                    break;
                }
                QByteArray why;
                QVERIFY2(SameAs(list, plain, &why), why.constData());
                QCOMPARE(list.join(","), plain.join(","));
            }
            for (const auto& [entry, was] : held)
                QCOMPARE(entry, was);
        }
        // Sorting and editing in place, as on a QList.
        TextList lines = SplitLines("b\r\nc\r\na\r\n");
        std::sort(lines.begin(), lines.end());
        for (Text& line : lines)
            line += '!';
        QCOMPARE(lines, (TextList{"a!", "b!", "c!"}));
    }

    void takingWinnersOutMovesNoBytes()
    {
        QByteArray text;
        for (int i = 0; i < 10000; ++i)
            text += "name" + QByteArray::number(i) + "\r\n";
        TextList names = SplitLines(std::move(text));
        // The table was counted, not grown into: it holds no slack.
        QVERIFY2(names.capacity() <= names.size() + 1, qPrintable(QString::number(names.capacity())));
        const char* last = names.view(names.size() - 1).data();
        // The pool of a draw shares the list; the list loses the winners.
        TextList pool = names;
        names.removeAt(5000);
        names.removeIf([](const Text& t) { return t.endsWith('7'); });
        pool = TextList();
        names.removeAt(0);
        QCOMPARE(names.size(), 10000 - 1000 - 2);
        QCOMPARE(names.at(names.size() - 1), QByteArray("name9999"));
        QCOMPARE(names.view(names.size() - 1).data(), last);
        // An entry taken out shares the bytes too, and keeps them after the list is gone.
        const Text winner = names.takeAt(100);
        QCOMPARE(winner, QByteArray("name112"));
        names = TextList();
        QCOMPARE(winner, QByteArray("name112"));
    }

    // A stop takes its winners out by their places: the removal asks about
    // each entry once, in order, so a running count is the entry's place,
    // in the compact form (shared with a pool or not) and the plain one.
    void removalAsksEachEntryOnceInOrder()
    {
        const TextList letters = SplitLines("a\nb\nc\nd\ne\nf\ng\nh\n");
        for (const char* form : {"compact", "shared", "plain"}) {
            TextList list = letters; // shares the letters' table
            if (qstrcmp(form, "compact") == 0)
                list.detach();
            if (qstrcmp(form, "plain") == 0)
                list[0] = "a"; // a Text& turns it into a plain list
            QList<QByteArray> asked;
            qsizetype place = 0;
            const qsizetype removed = list.removeIfBytes([&](QByteArrayView entry) {
                asked.append(entry.toByteArray());
                return place++ % 3 == 1;
            });
            QCOMPARE(asked, letters.toList());
            QCOMPARE(removed, 3);
            QCOMPARE(list, (TextList{"a", "c", "d", "f", "g"}));
            QCOMPARE(letters.size(), 8);
        }
    }
};

QTEST_GUILESS_MAIN(TextListTest)
#include "test_text_list.moc"
