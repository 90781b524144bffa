// A name list of a million lines, opened, drawn and saved with a fixed key
// chain, gives the winners it gave before lists were kept as one buffer: the
// winners, the saved file and the list's digest are pinned below as the
// program gave them then.
#include "data/winners.h"
#include "journal/journal.h"
#include "roster/roster_draw.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/key_chain.h"
#include "runtime/seeded_random.h"
#include "support/asking_roster_view.h"
#include "support/fakes.h"

#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// A million names with what real files hold: mostly CR LF, some LF and a
// lone CR, blank lines and lines of blanks, four-byte characters, trail
// bytes of the values of "|" and "\", and one line too long to be a name.
QByteArray MillionNames()
{
    const QByteArray surnames = gbk("赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨");
    const QByteArray given = gbk("梅阳林妮博宝冰波贝才超初成程晨德");
    const QByteArray rare = gbk("𠮷");
    const QByteArray trails = "\x81\x7C\x81\x5C"; // trail bytes 0x7C and 0x5C
    QByteArray text;
    text.reserve(12 * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i) {
        if (i % 1000 == 999)
            text += "\r\n";
        if (i % 5000 == 4999)
            text += "  \t\r\n";
        if (i == 500000)
            text += QByteArray(401, 'x') + "\r\n";
        text += surnames.mid((i % 16) * 2, 2);
        text += given.mid(((i / 16) % 16) * 2, 2);
        text += given.mid(((i / 256) % 16) * 2, 2);
        if (i % 777 == 0)
            text += rare;
        if (i % 1777 == 0)
            text += trails;
        text += QByteArray::number(i / 4096);
        text += i % 97 == 0 ? "\n" : i % 1013 == 0 ? "\r" : "\r\n";
    }
    return text;
}

QByteArray Root()
{
    return QByteArray(kKeyBytes, 'm');
}


} // namespace

class MillionListTest : public QObject {
    Q_OBJECT
private slots:
    void openedDrawnAndSavedAsBefore()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), MillionNames());
        StopKeyedRandom random(Root());
        testing::AskingRosterView view;
        RosterDraw draw(env.state, &view);
        QStringList winners;
        QObject::connect(&draw, &DrawModel::stopped, [&](const DrawStop& stop) {
            if (stop.outcome)
                for (const Text& winner : stop.outcome->winners)
                    winners.append(FromGbk(winner));
        });
        draw.SetRandom(&random);
        draw.Open();
        QCOMPARE(env.state.roster.nameList.size(), 1000000);
        const Text first = env.state.roster.nameList.at(0);
        QCOMPARE(first, gbk("赵梅梅𠮷") + "\x81\x7C\x81\x5C" + "0");
        QCOMPARE(qsizetype(qstrlen(first.constData())), first.size());
        QCOMPARE(env.state.roster.nameListSha256,
                 QStringLiteral("d68bfe9bd80092143db08dc1bdf4aa36c94e30470ad67fbe099e27719b7ae818"));
        // The long line was left out, and the user told so.
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.shown[0].text.contains(QStringLiteral("第 500601 行太长")));
        // A single stop, a stop of ten and another single stop, each from
        // the next key of the chain.
        for (const char* count : {"1", "10", "1"}) {
            draw.StartDraw(RosterMode::Name);
            draw.RollTick();
            draw.StopDraw(count);
            random.EndStop();
        }
        QCOMPARE(winners,
                 (QStringList{QStringLiteral("郑梅初223"), QStringLiteral("孙成波133"), QStringLiteral("陈贝才126"),
                              QStringLiteral("郑梅妮21"), QStringLiteral("冯德冰93"), QStringLiteral("郑梅超179"),
                              QStringLiteral("蒋程冰42"), QStringLiteral("陈阳阳182"), QStringLiteral("周贝初36"),
                              QStringLiteral("卫妮梅240"), QStringLiteral("赵超程178"), QStringLiteral("郑宝波84")}));
        QCOMPARE(env.state.roster.nameList.size(), 1000000 - 12);
        const Text fileName = WinnersFileName(DrawKind::Roster);
        QVERIFY(SaveResultsToDesktop(fileName, draw.results()));
        const QByteArray saved = env.readDesktopFile(FromGbk(fileName));
        QCOMPARE(saved, draw.results());
        QCOMPARE(Sha256Hex(saved), QStringLiteral("54bbb8421ce7444d324f23ab1bbd4df21371d0d4c29275891b9ee7ba7cab1215"));
    }
};

QTEST_GUILESS_MAIN(MillionListTest)
#include "test_million_list.moc"
