// The moment of celebration on the winner card: the organiser's choice and
// its default by look, the confetti's bounded pieces, the reel's landing on
// the winners handed to it, and the card's confetti ending.
#include "data/program_settings.h"
#include "kit/confetti.h"
#include "kit/event_look.h"
#include "kit/name_reel.h"
#include "kit/winner_card.h"
#include "support/fakes.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace xl;
using xl::testing::TestEnvironment;

namespace {

int Coloured(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

} // namespace

class CelebrationTest : public QObject {
    Q_OBJECT
private slots:
    void theChoiceFollowsTheLookUntilMadeAndIsKept()
    {
        TestEnvironment env;
        // Never chosen: off in the classic look, on in an event's own.
        QVERIFY(!CelebrationOn());
        EventLook look;
        look.theme = LookTheme::Blue;
        QString error;
        QVERIFY(SaveLook(look, &error));
        QVERIFY(CelebrationOn());
        // Chosen off in a new look, it stays off, read again from the file.
        QVERIFY(SaveCelebration(false, &error));
        ProgramSettings fresh;
        QCOMPARE(fresh.Saved(Setting::LookCelebrate), std::optional<bool>(false));
        QVERIFY(!CelebrationOn());
        // Chosen on in the classic look, it stays on.
        QVERIFY(SaveLook(EventLook{}, &error));
        QVERIFY(SaveCelebration(true, &error));
        QVERIFY(CelebrationOn());
        QVERIFY(env.readRunFile("xinglan.ini").contains("1"));
        QCOMPARE(ProgramSettings().Saved(Setting::LookCelebrate), std::optional<bool>(true));
    }

    void confettiStaysBoundedAndSettles()
    {
        Confetti confetti;
        QImage frame(640, 360, QImage::Format_ARGB32_Premultiplied);
        int most = 0;
        // Burst after burst, in the middle of the last: never more pieces.
        for (int burst = 0; burst < 5; ++burst) {
            confetti.Burst(frame.size(), Confetti::ColoursOf(ColoursOf(LookTheme::Red)), quint32(burst + 1));
            for (int i = 0; i < 40; ++i) {
                confetti.Advance(1.0 / 60);
                most = std::max(most, confetti.alive());
            }
        }
        QCOMPARE(most, Confetti::kMaxPieces);
        QCOMPARE(Confetti::kMaxPieces, 360);
        // Pieces show on the frame, in the theme's colours only.
        frame.fill(Qt::transparent);
        {
            QPainter p(&frame);
            confetti.Paint(p);
        }
        QVERIFY(Coloured(frame) > 500);
        // Never white: the names are, and pieces fall behind them.
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb px = frame.pixel(x, y);
                QVERIFY2(qAlpha(px) < 250 || qRed(px) < 240 || qGreen(px) < 240 || qBlue(px) < 240,
                         qPrintable(QStringLiteral("white at %1,%2").arg(x).arg(y)));
            }
        // Every piece leaves within a few seconds, and nothing is painted then.
        double seconds = 0;
        while (!confetti.settled() && seconds < 10) {
            confetti.Advance(1.0 / 60);
            seconds += 1.0 / 60;
        }
        QVERIFY2(confetti.settled(), qPrintable(QString::number(confetti.alive())));
        QVERIFY2(seconds > 2 && seconds < 6, qPrintable(QString::number(seconds)));
        frame.fill(Qt::transparent);
        {
            QPainter p(&frame);
            confetti.Paint(p);
        }
        QCOMPARE(Coloured(frame), 0);
    }

    void theReelLandsOnTheWinnersItIsGiven()
    {
        QWidget stage;
        stage.resize(800, 450);
        NameReel reel(&stage);
        reel.SetPlaces(QRect(200, 150, 400, 80), QRect(50, 100, 700, 200));
        QStringList list;
        for (int i = 0; i < 30; ++i)
            list << QStringLiteral("人员%1").arg(i);
        const NameReel::Entry entry = [&list](qsizetype i) { return list.value(i); };
        reel.Roll(3, list.size(), entry);
        QVERIFY(!reel.isHidden()); // several at once
        reel.SetPosition(4);
        QCOMPARE(reel.shown(),
                 (QStringList{QStringLiteral("人员4"), QStringLiteral("人员14"), QStringLiteral("人员24")}));
        reel.Hold(4, list.size(), entry, 200);
        list.clear(); // the stop changes the list: the reel keeps what it read
        const QStringList winners{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
        const int ms = reel.Land(winners);
        QCOMPARE(ms, int(reel.ease().durationMs()));
        QVERIFY(ms >= 900 && ms <= 1100);
        QCOMPARE(reel.ShownAt(0),
                 (QStringList{QStringLiteral("人员4"), QStringLiteral("人员14"), QStringLiteral("人员24")}));
        // Short of the landing no slot shows a winner; at it, every slot its own.
        for (qint64 t = 0; t < ms; t += 7)
            for (const QString& name : reel.ShownAt(t))
                QVERIFY2(!winners.contains(name), qPrintable(QStringLiteral("%1 at %2 ms").arg(name).arg(t)));
        QCOMPARE(reel.ShownAt(ms), winners);
        QSignalSpy landed(&reel, &NameReel::landed);
        QVERIFY(landed.wait(3000));
        QCOMPARE(reel.state(), NameReel::State::Landed);
        QCOMPARE(reel.shown(), winners);
        // More winners than slots: the first slots land on the first winners.
        QStringList many;
        for (int i = 0; i < 45; ++i)
            many << QStringLiteral("中%1").arg(i);
        reel.Roll(45, 30, [](qsizetype i) { return QString::number(i); });
        reel.Hold(
            0, 30, [](qsizetype i) { return QString::number(i); }, 200);
        reel.Land(many);
        QCOMPARE(reel.ShownAt(5000), many.mid(0, NameReel::kMaxSlots));
        // Nothing held (the stop drew nobody): nothing lands.
        reel.Stop();
        QCOMPARE(reel.Land(winners), 0);
        QVERIFY(reel.isHidden());
    }

    void theCardsConfettiEndsAndAKeyEndsIt()
    {
        TestEnvironment env;
        QWidget window;
        window.resize(960, 540);
        WinnerCard card(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CardContent content;
        content.headline = QStringLiteral("恭喜中奖！");
        content.prize = QStringLiteral("电视");
        content.winners << CardWinner{QStringLiteral("张三"), {}, {}, false, false};
        card.Show(content);
        const QImage still = card.grab().toImage();
        card.Celebrate();
        QVERIFY(card.celebrating());
        QTest::qWait(300);
        QVERIFY(card.confetti().alive() > 0);
        QVERIFY(card.grab().toImage() != still); // pieces over the card
        QTRY_VERIFY_WITH_TIMEOUT(!card.celebrating(), 8000);
        QVERIFY(card.confetti().settled());
        QCOMPARE(card.grab().toImage(), still); // the card stands as it was
        card.Celebrate();
        card.Dismiss();
        QVERIFY(!card.celebrating());
        QVERIFY(card.confetti().settled());
    }
};

QTEST_MAIN(CelebrationTest)
#include "test_celebration.moc"
