// The sign-in wall laid out for the hall: every card on the screen, none
// over another or over the title, the count or the code, the names at least
// a fortieth of the height, and past what fits the oldest leave the wall.
#include "kit/event_look.h"
#include "kit/stage_look.h"
#include "lists/sign_in_wall.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QtTest>

#include <cmath>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

class TestSignInWall : public QObject {
    Q_OBJECT

private slots:
    void layoutFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("names");
        QTest::addColumn<bool>("code");
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)})
            for (const int names : {1, 20, 200, 1000})
                for (const bool code : {true, false})
                    QTest::addRow("%dx%d %d %s", size.width(), size.height(), names, code ? "code" : "no code")
                        << size << names << code;
    }
    void layoutFitsTheScreen()
    {
        QFETCH(QSize, size);
        QFETCH(int, names);
        QFETCH(bool, code);
        const WallLayout layout = LayOutWall(size, names, code);
        const QRect screen(QPoint(0, 0), size);
        const int floor = int(std::ceil(size.height() * 0.025));
        QVERIFY(layout.textPixels >= floor);
        // 200 guests all show, on every screen; 1000 fill the wall at the
        // floor and the oldest leave it.
        if (names <= 200)
            QCOMPARE(layout.card.size(), names);
        else {
            QVERIFY(layout.card.size() >= 200);
            QVERIFY(layout.card.size() < names);
            QCOMPARE(layout.textPixels, floor);
        }
        QCOMPARE(layout.code.isEmpty(), !code);
        for (const QRect& box : {layout.title, layout.count, layout.code}) {
            if (box.isEmpty())
                continue;
            QVERIFY(screen.contains(box));
            QVERIFY(!box.intersects(layout.cards));
        }
        QVERIFY(!layout.title.intersects(layout.count));
        QVERIFY(screen.contains(layout.cards));
        // The widest name a card was made for, at its size, in the wall's
        // bold font.
        QFont font;
        font.setBold(true);
        font.setPixelSize(layout.textPixels);
        const double widest = QFontMetricsF(font).horizontalAdvance(QStringLiteral("欧阳*华"));
        for (qsizetype i = 0; i < layout.card.size(); ++i) {
            const QRect& card = layout.card[i];
            QVERIFY2(layout.cards.contains(card), qPrintable(QString::number(i)));
            QVERIFY(card.height() >= layout.textPixels);
            QVERIFY2(widest <= card.width() - card.height() * 0.3,
                     qPrintable(QStringLiteral("%1 > %2").arg(widest).arg(card.width())));
            if (i + 1 < layout.card.size()) // cards go in reading order
                QVERIFY(!card.intersects(layout.card[i + 1]));
        }
        for (qsizetype i = 0; i < layout.card.size(); ++i)
            for (qsizetype j = i + 1; j < layout.card.size(); ++j)
                if (layout.card[i].intersects(layout.card[j]))
                    QFAIL(qPrintable(QStringLiteral("cards %1 and %2 overlap").arg(i).arg(j)));
    }

    void namesArriveNewestFirstAndLitAMoment()
    {
        TestEnvironment env;
        QList<Person> people;
        for (int i = 0; i < 1000; ++i)
            people.append({gbk("张三") + Text::number(i), Text::number(1000 + i), Text()});
        CheckInStore store(people);
        QVERIFY(store.Open(env.runDir() + "/checkin.csv").isEmpty());
        SignInWall wall(store);
        wall.resize(1920, 1080);
        wall.show();
        QVERIFY(!wall.highlighting());
        QVERIFY(wall.layout().card.isEmpty());
        for (qsizetype i = 0; i < people.size(); ++i) {
            QCOMPARE(store.Mark(i).answer, CheckInStore::Answer::CheckedIn);
            wall.Arrived(i);
        }
        QVERIFY(wall.highlighting());
        QCOMPARE(wall.names().size(), 1000);
        QCOMPARE(wall.names().first(), FromGbk(MaskShownName(store.Shown()[999])));
        QCOMPARE(wall.count()->text(), QStringLiteral("已签到 1000 / 1000"));
        // The screen holds fewer: the newest stay.
        QVERIFY(wall.layout().card.size() >= 200);
        QVERIFY(wall.layout().card.size() < 1000);
        QCOMPARE(wall.layout().textPixels, 27);
        wall.Arrived(-1); // nobody
        QCOMPARE(wall.names().size(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!wall.highlighting(), SignInWall::kHighlightMs + 2000);
    }

    // The wall wears the event's theme as the draw stages do.
    void theWallWearsTheEventsLook()
    {
        TestEnvironment env;
        CheckInStore store({});
        QImage seen[kLookThemeCount];
        for (const LookTheme theme : {LookTheme::Red, LookTheme::Blue, LookTheme::Gold}) {
            EventLook look;
            look.title = QStringLiteral("星澜科技 2027 年会");
            look.theme = theme;
            QString error;
            QVERIFY2(SaveLook(look, &error), qPrintable(error));
            SignInWall wall(store);
            wall.resize(800, 450);
            const QImage shown = wall.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Red is the classic red the wall paints itself; the others are
            // the stages' own backdrops.
            const QImage backdrop = StageBackdrop(DrawKind::Roster, wall.size()).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(backdrop.isNull(), theme == LookTheme::Red);
            // A corner outside every card, the title and the count.
            const QPoint corner(2, wall.height() - 3);
            if (!backdrop.isNull())
                QCOMPARE(shown.pixel(corner), backdrop.pixel(corner));
            seen[int(theme)] = shown;
        }
        QVERIFY(seen[0].pixel(2, 447) != seen[1].pixel(2, 447));
        QVERIFY(seen[1].pixel(2, 447) != seen[2].pixel(2, 447));
        QVERIFY(seen[0].pixel(2, 447) != seen[2].pixel(2, 447));
    }
};

QTEST_MAIN(TestSignInWall)
#include "test_sign_in_wall.moc"
