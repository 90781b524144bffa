// The winner card as the hall reads it: every stop's winners laid out for
// the stage at any size and count (no name cut, no two overlapping, never
// smaller than the back of the hall reads), the prize with its picture, and
// the switch with its two states.
#include "data/program_settings.h"
#include "kit/fonts.h"
#include "kit/presenter_keys.h"
#include "kit/winner_card.h"
#include "support/fakes.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <numeric>

using namespace xl;
using xl::testing::TestEnvironment;

namespace {

// Names of two to four characters and departments up to five, as an HR
// sheet gives them; a few share a surname.
CardContent Winners(int count, bool portraits, bool groups)
{
    static const QStringList surnames{QStringLiteral("王"), QStringLiteral("欧阳"), QStringLiteral("李"),
                                      QStringLiteral("张"), QStringLiteral("司马")};
    static const QStringList departments{QStringLiteral("销售部"), QStringLiteral("研发中心"),
                                         QStringLiteral("华东区市场"), QStringLiteral("财务部")};
    CardContent content;
    content.headline = QStringLiteral("恭喜中奖！");
    content.level = QStringLiteral("三等奖");
    content.prize = QStringLiteral("蓝牙耳机");
    content.prizePicture = QImage(300, 200, QImage::Format_RGB32);
    content.prizePicture.fill(Qt::blue);
    for (int i = 0; i < count; ++i) {
        CardWinner winner;
        winner.name =
            surnames[i % surnames.size()] + QChar(u'一' + i % 20) + (i % 3 == 0 ? QStringLiteral("明") : QString());
        winner.group = groups ? departments[i % departments.size()] : QString();
        winner.portrait = portraits;
        content.winners << winner;
    }
    return content;
}

} // namespace

class WinnerCardTest : public QObject {
    Q_OBJECT
private slots:
    void everyCountFitsTheStage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("stage");
        QTest::addColumn<bool>("portraits");
        const QList<QSize> stages{{1920, 1080}, {1366, 768}, {3840, 2160}, {1440, 1080}, {1024, 768}};
        for (int count : {1, 2, 5, 10, 45, 100})
            for (const QSize& stage : stages)
                for (bool portraits : {true, false})
                    QTest::addRow("%d at %dx%d%s", count, stage.width(), stage.height(),
                                  portraits ? " with photos" : "")
                        << count << stage << portraits;
    }

    void everyCountFitsTheStage()
    {
        QFETCH(int, count);
        QFETCH(QSize, stage);
        QFETCH(bool, portraits);
        TestEnvironment env;
        QWidget window;
        window.resize(stage);
        WinnerCard card(&window);
        card.Show(Winners(count, portraits, true));
        QCOMPARE(card.size(), stage);
        QCOMPARE(card.winners().size(), count);

        // At least a 40th of the stage's height (27 pixels at 1080 lines), a
        // lone winner more than a tenth; a department at least 60 % of it.
        QVERIFY2(card.winnerPixels() * 40 >= stage.height(), qPrintable(QString::number(card.winnerPixels())));
        if (count == 1)
            QVERIFY2(card.winnerPixels() >= stage.height() / 10, qPrintable(QString::number(card.winnerPixels())));
        QVERIFY(card.groupPixels() >= card.winnerPixels() * 0.6 - 1);
        // With photos as long as they leave the names large.
        if (!portraits)
            QVERIFY(!card.showsPortraits());
        if (portraits && count <= 10)
            QVERIFY(card.showsPortraits());

        const QFont nameFont = UiFont(card.winnerPixels(), QFont::Bold);
        const QFont groupFont = UiFont(card.groupPixels());
        const QRect names = card.cardRect();
        for (int i = 0; i < count; ++i) {
            const CardWinner& winner = card.content().winners[i];
            const QRectF cell = card.nameCell(i);
            const QString where = QStringLiteral("winner %1").arg(i);
            // Nothing is cut: the whole text within its line, the line
            // within its cell, the cell within the card.
            QVERIFY2(QFontMetrics(nameFont).horizontalAdvance(winner.name) <= card.nameRect(i).width(),
                     qPrintable(where));
            QVERIFY2(QFontMetrics(groupFont).horizontalAdvance(winner.group) <= card.groupRect(i).width(),
                     qPrintable(where));
            QVERIFY2(cell.contains(card.nameRect(i)) && cell.contains(card.groupRect(i)), qPrintable(where));
            QVERIFY2(QRectF(names).contains(cell), qPrintable(where));
            QVERIFY(card.nameRect(i).height() >= card.winnerPixels());
            if (card.showsPortraits()) {
                const QRectF photo = card.photoRect(i);
                QVERIFY2(cell.contains(photo) && !photo.intersects(card.nameRect(i)), qPrintable(where));
                QVERIFY(photo.width() >= card.winnerPixels());
            }
            // No two cells overlap, and the prize's band stays above them.
            // (Cells that touch do not overlap.)
            const QRectF inside = cell.adjusted(0.01, 0.01, -0.01, -0.01);
            for (int j = 0; j < i; ++j)
                QVERIFY2(!inside.intersects(card.nameCell(j)), qPrintable(where));
            QVERIFY2(!cell.intersects(card.prizeBand()), qPrintable(where));
        }
        // The prize: its picture and name within the band, the name whole.
        QVERIFY(card.prizeBand().contains(card.prizePictureRect()));
        QVERIFY(!card.prizePictureRect().isEmpty());
        QVERIFY(QFontMetrics(UiFont(card.prizePixels(), QFont::Bold)).horizontalAdvance(card.content().prize)
                <= card.prizeBand().width());
    }

    // Names fill rows left to right in the order drawn, the rows as even as
    // they go, the longer ones first, each centred: never one name alone at
    // the top.
    void namesFillBalancedRowsInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("one") << 1 << QList<int>{1};
        QTest::newRow("five") << 5 << QList<int>{3, 2};
        QTest::newRow("thirteen") << 13 << QList<int>();
        QTest::newRow("hundred") << 100 << QList<int>();
    }

    void namesFillBalancedRowsInOrder()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rows);
        TestEnvironment env;
        QWidget window;
        window.resize(1920, 1080);
        WinnerCard card(&window);
        card.Show(Winners(count, false, false));
        if (!rows.isEmpty())
            QCOMPARE(card.rowCounts(), rows);
        const QList<int> counts = card.rowCounts();
        QCOMPARE(std::accumulate(counts.begin(), counts.end(), 0), count);
        QVERIFY(*std::max_element(counts.begin(), counts.end()) - *std::min_element(counts.begin(), counts.end()) <= 1);
        QVERIFY(std::is_sorted(counts.rbegin(), counts.rend())); // longer rows first
        for (int i = 1; i < count; ++i) {
            const QRectF before = card.nameCell(i - 1);
            const QRectF cell = card.nameCell(i);
            QVERIFY2(cell.top() > before.top() || (cell.top() == before.top() && cell.left() > before.left()),
                     qPrintable(QString::number(i)));
        }
        int first = 0;
        const double middle = card.nameCell(0).center().x() + (counts.first() - 1) * card.nameCell(0).width() / 2;
        for (int inRow : counts) {
            const double centre = (card.nameCell(first).left() + card.nameCell(first + inRow - 1).right()) / 2;
            QVERIFY(qAbs(centre - middle) < 1.0);
            first += inRow;
        }
    }

    // A draw that wins a prize alone (the wheel, the grid): the 奖项 and the
    // prize large, beside the prize's picture.
    void aPrizeAloneFillsTheCard()
    {
        TestEnvironment env;
        QWidget window;
        window.resize(1366, 768);
        WinnerCard card(&window);
        CardContent content = Winners(0, false, false);
        content.level = QStringLiteral("一等奖");
        content.prize = QStringLiteral("55 英寸智能电视机（含壁挂支架与安装服务）");
        card.Show(content);
        QVERIFY(card.prizePictureRect().height() >= 768 * 0.4);
        QVERIFY(card.prizePixels() >= 20);
        QVERIFY(card.cardRect().contains(card.prizeBand()));
        QVERIFY(QFontMetrics(UiFont(card.prizePixels(), QFont::Bold)).horizontalAdvance(content.prize)
                <= card.prizeBand().width() - card.prizePictureRect().width());
        // It paints without winners.
        window.show();
        QVERIFY(!card.grab().isNull());
    }

    // The switch has two states, on by default, and each one shows: the
    // menu entry is checked or not. F9 and the entry turn the same switch,
    // the choice is saved, and off dismisses the card.
    void theSwitchHasTwoVisibleStates()
    {
        TestEnvironment env;
        QWidget window;
        window.resize(400, 300);
        WinnerCard card(&window);
        QMenu menu;
        QAction* entry = card.AddMenuEntry(&menu);
        QCOMPARE(entry->text(), QStringLiteral("大屏显示中奖者"));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F9));
        QVERIFY(card.isOn() && entry->isCheckable() && entry->isChecked()); // on unless saved off
        QCOMPARE(SavedSwitch(ProgramSwitch::WinnerCard), std::nullopt);

        card.Show(Winners(1, false, false));
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QVERIFY(HandleSwitchKey(&f9, ClassifyStageKey(&f9), &window, &card));
        QVERIFY(!card.isOn() && !entry->isChecked() && !card.isVisibleTo(&window));
        QVERIFY(env.readRunFile(QStringLiteral("xinglan.ini")).contains("=0"));
        QVERIFY(!WinnerCard(&window).isOn()); // the next window too
        QKeyEvent held(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier, QString(), true);
        QVERIFY(HandleSwitchKey(&held, ClassifyStageKey(&held), &window, &card));
        QVERIFY(!card.isOn()); // a held key does not turn it again
        entry->trigger();
        QVERIFY(card.isOn() && entry->isChecked() && WinnerCard(&window).isOn());
        QVERIFY(env.readRunFile(QStringLiteral("xinglan.ini")).contains("=1"));

        // Escape closes the card on show, or else ends full screen.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        card.Show(Winners(2, false, false));
        window.setWindowState(Qt::WindowFullScreen);
        QVERIFY(HandleSwitchKey(&escape, ClassifyStageKey(&escape), &window, &card));
        QVERIFY(!card.isVisibleTo(&window));
        QVERIFY(window.windowState() & Qt::WindowFullScreen);
        QVERIFY(HandleSwitchKey(&escape, ClassifyStageKey(&escape), &window, &card));
        QCOMPARE(window.windowState(), Qt::WindowMaximized);
        QVERIFY(env.messages.shown.isEmpty());
    }

    // Marked absent, a winner stays in place: struck through, "未到场"
    // under the name.
    void anAbsentWinnerKeepsThePlace()
    {
        TestEnvironment env;
        QWidget window;
        window.resize(1366, 768);
        WinnerCard card(&window);
        card.Show(Winners(3, false, false));
        const QList<int> rows = card.rowCounts();
        card.SetAbsent({false, true});
        QCOMPARE(card.content().winners[1].absent, true);
        QCOMPARE(card.content().winners[2].absent, false);
        QCOMPARE(card.rowCounts(), rows);
        QVERIFY(card.nameCell(1).left() > card.nameCell(0).left());
        // Said as shown.
        QVERIFY(card.accessibleName().startsWith(QStringLiteral("恭喜中奖！ 三等奖 蓝牙耳机 ")));
        QVERIFY(card.accessibleName().contains(card.content().winners[1].name + QStringLiteral("（未到场）")));
        QVERIFY(card.groupRect(1).height() > 0);
    }
};

QTEST_MAIN(WinnerCardTest)
#include "test_winner_card.moc"
