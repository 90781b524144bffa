// The number and name draw window as a view: its controls, the layout rule,
// real timers driving a draw, and the closing save.
#include "kit/save_dialogs.h"
#include "data/program_state.h"
#include "data/winners.h"
#include "journal/journal.h"
#include "journal/results_save.h"
#include "data/program_settings.h"
#include "kit/winner_card.h"
#include "roster/roster_controls.h"
#include "data/program_settings.h"
#include "roster/roster_draw_window.h"
#include "roster/roster_lines.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "support/fakes.h"
#include "support/scripted_random.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <cmath>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

template <typename W>
W* Find(QWidget& window, const char* name)
{
    return xl::testing::FindControl<W>(window, name);
}

QString AccessibleName(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

class RosterWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsStartAsDesignedAndFollowTheWidth()
    {
        TestEnvironment env;
        RosterDrawWindow window(env.state);
        QCOMPARE(window.windowTitle(), QStringLiteral("姓名号码抽奖"));
        QPlainTextEdit* column = Find<QPlainTextEdit>(window, "编辑框_号码姓名抽奖品栏");
        QVERIFY(column->isReadOnly());
        QVERIFY(column->toPlainText().isEmpty());
        QCOMPARE(Find<QLineEdit>(window, "编辑框抽奖次数")->text(), QStringLiteral("1"));
        QVERIFY(Find<QComboBox>(window, "组合框1")->isHidden());
        QVERIFY(!Find<QCheckBox>(window, "选择框1")->isChecked());
        QCOMPARE(Find<QTimer>(window, "时钟优化")->interval(), 500);
        QVERIFY(Find<QTimer>(window, "时钟优化")->isActive());
        QVERIFY(!Find<QTimer>(window, "时钟13")->isActive());
        QVERIFY(!Find<QTimer>(window, "时钟14")->isActive());

        window.resize(1366, 768);
        window.RosterRelayout();
        QCOMPARE(Find<QLabel>(window, "图片框3")->x(), (1366 - 450) / 2);
        QCOMPARE(Find<QWidget>(window, "图片框奖品姓号")->x(), (1366 - 200) / 2);
        QCOMPARE(column->x(), (1366 - 456) / 2);
        const int left = column->x();
        QCOMPARE(Find<QLabel>(window, "透明标签2")->x(), left + 6);
        QCOMPARE(Find<QLabel>(window, "透明标签1")->x(), left + 6 + 80);
        QCOMPARE(Find<QLabel>(window, "透明标签4")->x(), left + 8);
        QCOMPARE(Find<QCheckBox>(window, "选择框1")->x(), left + 8 + 80 + 8);
        QCOMPARE(Find<QLabel>(window, "透明标签5")->pos(), QPoint(left + 8, 542 + 20));
        QCOMPARE(Find<QCheckBox>(window, "选择框2")->pos(), QPoint(left + 96, 553 + 20));
        QCOMPARE(Find<QComboBox>(window, "组合框1")->x(), left + 96 + 13 + 15);
        QCOMPARE(Find<QLabel>(window, "透明标签3")->x(), left + 96 + 13 + 25);
        const int box = left + 96 + 13 + 25 + 80 + 25;
        QCOMPARE(Find<QLineEdit>(window, "编辑框抽奖次数")->x(), box);
        QCOMPARE(Find<QPushButton>(window, "按钮号码抽奖")->x(), box + 40 + 18);
        QCOMPARE(Find<QPushButton>(window, "按钮姓名抽奖")->x(), box + 2 * (40 + 18));
        QCOMPARE(Find<QPushButton>(window, "按钮姓名抽停止")->x(), box + 3 * (40 + 18));
        QCOMPARE(Find<QPushButton>(window, "按钮姓名抽停止")->y(), 554);
    }

    void realTimersRunADrawAndTheColumnIsSaved()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n"));
        env.writeRunFile("奖品名单/固定抽奖名单.txt", gbk("笔记本\r\n"));
        env.state.prizeList = {gbk("电视"), gbk("手机")};
        RosterDrawWindow window(env.state);
        window.show();
        Find<QPushButton>(window, "按钮姓名抽奖")->click();
        QCOMPARE(Find<QLabel>(window, "透明标签2")->text(), QStringLiteral("姓名： "));
        QTimer* roll = Find<QTimer>(window, "时钟13");
        QTimer* prize = Find<QTimer>(window, "时钟14");
        QVERIFY(roll->isActive() && roll->interval() == 5);
        QVERIFY(prize->isActive() && prize->interval() == 100);
        QVERIFY(Find<QPushButton>(window, "按钮姓名抽停止")->isEnabled());
        QTRY_VERIFY(!env.state.currentPrize.isEmpty());
        QTRY_VERIFY(!Find<QLabel>(window, "透明标签1")->text().isEmpty());
        Find<QPushButton>(window, "按钮姓名抽停止")->click();
        QVERIFY(!roll->isActive() && !prize->isActive());
        QVERIFY(!Find<QPushButton>(window, "按钮姓名抽停止")->isEnabled());
        const QByteArray results = window.draw().results();
        QVERIFY(results.startsWith(RosterWinnerLine(ToGbk(Find<QLabel>(window, "透明标签1")->text()))));
        QVERIFY(results.contains(gbk("☆ 奖品为： ")));
        QPlainTextEdit* column = Find<QPlainTextEdit>(window, "编辑框_号码姓名抽奖品栏");
        QCOMPARE(ToGbk(column->toPlainText()).replace("\n", "\r\n"), RosterStageLines(results));

        // The fixed-prize box appears with its items, none chosen yet.
        Find<QCheckBox>(window, "选择框2")->click();
        QComboBox* combo = Find<QComboBox>(window, "组合框1");
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->currentIndex(), -1);
        Find<QCheckBox>(window, "选择框2")->click();
        QVERIFY(combo->isHidden());

        window.close();
        QCOMPARE(env.messages.shown[env.messages.shown.size() - 2].text, QStringLiteral("是否保存抽奖信息？"));
        QCOMPARE(env.readDesktopFile(QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt")), results);
    }

    // The keys take the count from the box, through the session to the
    // record; a close the organiser goes back from holds the roll while
    // the question is open and lets it run on after.
    void theKeysTakeTheBoxsCountAndAClosedBackRollsOn()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n钱七\r\n"));
        RosterDrawWindow window(env.state);
        window.show();
        QLineEdit* count = Find<QLineEdit>(window, "编辑框抽奖次数");
        QTimer* roll = Find<QTimer>(window, "时钟13");
        count->setText(QStringLiteral("2"));
        count->setFocus();
        QTest::keyClick(count, Qt::Key_Space);
        QVERIFY(roll->isActive() && roll->interval() == 5);
        QVERIFY(!count->hasFocus());
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(!roll->isActive());
        QCOMPARE(window.draw().results().count(gbk("中奖啦")), 2);
        const QJsonArray stops = window.record().Opening(false).value("stops").toArray();
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops[0].toObject().value("winners").toArray().size(), 2);
        QCOMPARE(env.state.roster.nameList.size(), 3);
        // Two winners: their card is up, and the next key only clears it.
        QVERIFY(window.winnerCard()->isVisible());
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(!window.winnerCard()->isVisible() && !roll->isActive());
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(roll->isActive());
        bool heldWhileAsked = false;
        env.messages.onShow = [&] { heldWhileAsked = !roll->isActive(); };
        env.messages.answers = {2}; // "返回"
        window.close();
        env.messages.onShow = nullptr;
        QVERIFY(heldWhileAsked);
        QVERIFY(window.isVisible());
        QVERIFY(roll->isActive());
        QVERIFY(Find<QTimer>(window, "时钟优化")->isActive());
        QTest::keyClick(&window, Qt::Key_Space);
        QCOMPARE(window.record().Opening(false).value("stops").toArray().size(), 2);
        QCOMPARE(window.draw().results().count(gbk("中奖啦")), 4);
        env.messages.answers = {1, 1};
    }

    // The drain-all question and the message after it are seen with the
    // stage held: nothing rolls on meanwhile. The question comes before the
    // stop draws anything, so that a Cancel leaves the record as it was;
    // the message after it is seen over the prize recorded.
    void aStopHoldsTheViewWhileItsMessagesAreOpen()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n"));
        env.state.prizeList = {gbk("电视"), gbk("手机"), gbk("音箱")};
        RosterDrawWindow window(env.state);
        window.show();
        Find<QLineEdit>(window, "编辑框抽奖次数")->setText(QStringLiteral("5"));
        QLabel* label = Find<QLabel>(window, "透明标签1");
        Find<QPushButton>(window, "按钮姓名抽奖")->click();
        QTRY_VERIFY(!label->text().isEmpty() && !env.state.currentPrize.isEmpty());
        QStringList labels;
        QByteArrayList pictures;
        env.messages.onShow = [&] {
            const QString shown = label->text();
            const quint64 serial = window.draw().pictureSerial();
            QTest::qWait(250); // a running roll would change both many times
            QCOMPARE(label->text(), shown);
            QCOMPARE(window.draw().pictureSerial(), serial);
            QVERIFY(!Find<QTimer>(window, "时钟13")->isActive() && !Find<QTimer>(window, "时钟14")->isActive());
            labels << shown;
            pictures << window.draw().pictureName();
        };
        Find<QPushButton>(window, "按钮姓名抽停止")->click();
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.shown[1].text, QStringLiteral("所有人员全部抽取完毕！恭喜中奖人员！"));
        // The picture shows the prize recorded for the three winners.
        QCOMPARE(window.draw().results().count(RosterPrizeLine(pictures[1])), 3);
        QCOMPARE(labels[1], QStringLiteral("本轮共抽出 3 人，恭喜中奖！"));
        env.messages.onShow = nullptr;
        env.messages.answers = {1};
    }

    void escapeNeverClosesTheWindow()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n"));
        RosterDrawWindow window(env.state);
        window.show();
        Find<QPushButton>(window, "按钮姓名抽奖")->click();
        Find<QPushButton>(window, "按钮姓名抽停止")->click();
        const QByteArray results = window.draw().results();
        QVERIFY(!results.isEmpty());
        for (QWidget* target :
             {static_cast<QWidget*>(&window), static_cast<QWidget*>(Find<QLineEdit>(window, "编辑框抽奖次数"))}) {
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(target, Qt::Key_Escape);
        }
        QVERIFY(window.isVisible());
        QVERIFY(env.messages.shown.isEmpty());
        QCOMPARE(window.draw().results(), results);
        env.messages.answers = {1};
    }

    // What a screen reader says is what the screen shows; entries are text,
    // never markup; the check boxes act on their state however it changed.
    void controlsExposeTheirTextAndEntriesStayPlain()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", "<b>x</b>\r\n<img src=\"/etc/x.png\">\r\n");
        RosterDrawWindow window(env.state);
        window.show();
        QCheckBox* noPicture = Find<QCheckBox>(window, "选择框1");
        noPicture->setChecked(true); // as the keyboard or assistive technology would
        QVERIFY(window.draw().noPicture());
        Find<QPushButton>(window, "按钮姓名抽奖")->click();
        QVERIFY(!window.draw().prizeRolling());
        Find<QPushButton>(window, "按钮姓名抽停止")->click();
        QLabel* label = Find<QLabel>(window, "透明标签1");
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QString winner = label->text();
        QVERIFY(winner == QStringLiteral("<b>x</b>") || winner == QStringLiteral("<img src=\"/etc/x.png\">"));
        const struct {
            const char* control;
            QString name;
        } table[] = {
            {"透明标签1", winner},
            {"透明标签2", QStringLiteral("姓名： ")},
            {"透明标签3", QStringLiteral("抽取人次：")},
            {"透明标签4", QStringLiteral("取消图片抽")},
            {"透明标签5", QStringLiteral("固定奖品抽")},
            {"按钮号码抽奖", QStringLiteral("号码抽奖")},
            {"按钮姓名抽奖", QStringLiteral("姓名抽奖")},
            {"按钮姓名抽停止", QStringLiteral("停止")},
            {"选择框1", QStringLiteral("选择框1")}, // bare boxes: captioned by a label beside them
            {"选择框2", QStringLiteral("选择框2")},
            {"编辑框抽奖次数", QStringLiteral("编辑框抽奖次数")},
            {"组合框1", QStringLiteral("组合框1")},
        };
        for (const auto& row : table)
            QCOMPARE(AccessibleName(Find<QWidget>(window, row.control)), row.name);
        noPicture->toggle();
        QVERIFY(!window.draw().noPicture());
        env.messages.answers = {1};
    }

    void scalesToTheScreen_data() { xl::testing::AddScreenRows(); }

    void scalesToTheScreen()
    {
        QFETCH(QSize, screen);
        TestEnvironment env;
        RosterDrawWindow window(env.state);
        window.resize(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const double f = screen.width() / 1366.0;
        QVERIFY(qAbs(window.designStage().factor() - f) < 1e-9);
        auto scaled = [f](int x, int y, int w, int h) {
            const auto r = [f](int v) { return int(std::lround(v * f)); };
            return QRect(r(x), r(y), r(x + w) - r(x), r(y + h) - r(y));
        };
        // The central column centred on the design width, then scaled.
        const int left = (1366 - 456) / 2;
        QCOMPARE(Find<QPlainTextEdit>(window, "编辑框_号码姓名抽奖品栏")->geometry(), scaled(left, 378, 456, 158));
        // The rolling entry is read from the back of the hall: 62 of 768
        // design pixels (8 %), smaller only for an entry too long to fit.
        QLabel* roll = Find<QLabel>(window, "透明标签1");
        QCOMPARE(roll->geometry(), scaled(left + 6 + 80, 292, 346, 84));
        QCOMPARE(roll->font().pixelSize(), int(std::lround(62 * f)));
        QVERIFY(roll->font().pixelSize() >= 0.08 * screen.height());
        QCOMPARE(FitLineFont(QStringLiteral("欧阳娜娜"), roll->font(), roll->width()).pixelSize(),
                 roll->font().pixelSize());
        const QString longNumber = QStringLiteral("110101199003071234");
        const QFont shrunk = FitLineFont(longNumber, roll->font(), roll->width());
        QVERIFY(shrunk.pixelSize() < roll->font().pixelSize());
        QVERIFY(QFontMetrics(shrunk).horizontalAdvance(longNumber) <= roll->width());
        const int box = left + 96 + 13 + 25 + 80 + 25;
        QCOMPARE(Find<QPushButton>(window, "按钮姓名抽停止")->geometry(), scaled(box + 3 * (40 + 18), 554, 40, 32));
        QCOMPARE(Find<QCheckBox>(window, "选择框1")->geometry(), scaled(left + 96, 553, 13, 13));
        // Every button's text has room inside a margin that grows with it,
        // split into even halves when it takes two lines.
        const QHash<QString, QString> lines{{QStringLiteral("号码抽奖"), QStringLiteral("号码\n抽奖")},
                                            {QStringLiteral("姓名抽奖"), QStringLiteral("姓名\n抽奖")},
                                            {QStringLiteral("弃奖重抽"), QStringLiteral("弃奖\n重抽")},
                                            {QStringLiteral("停止"), QStringLiteral("停止")}};
        for (const char* name : {"按钮号码抽奖", "按钮姓名抽奖", "按钮姓名抽停止", "按钮弃奖重抽"}) {
            auto* button = Find<QPushButton>(window, name);
            const ButtonText fitted = FitButtonText(button->text(), button->font(), button->size());
            QCOMPARE(fitted.text, lines.value(button->text()));
            const QRect needed = QFontMetrics(fitted.font).boundingRect(fitted.inner, Qt::AlignCenter, fitted.text);
            QVERIFY2(fitted.inner.contains(needed), name);
            QVERIFY(fitted.inner.left() >= 0.1 * button->height() - 1);
            QVERIFY(fitted.font.pixelSize() >= 0.7 * button->font().pixelSize());
        }
    }

    void keysRunTheDrawOnceEach()
    {
        TestEnvironment env;
        SaveSwitch(ProgramSwitch::WinnerCard, false); // every key press draws
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n"));
        env.writeRunFile("奖品名单/号码抽奖名单.txt", gbk("001\r\n002\r\n003\r\n"));
        RosterDrawWindow window(env.state);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Names first; a held key (auto-repeat) never acts twice; PageUp and
        // Left do nothing.
        QTest::keyClick(&window, Qt::Key_PageDown);
        QCOMPARE(Find<QLabel>(window, "透明标签2")->text(), QStringLiteral("姓名： "));
        QVERIFY(window.draw().rolling());
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&window, &repeat);
        QVERIFY(window.draw().rolling());
        for (Qt::Key harmless : {Qt::Key_PageUp, Qt::Key_Left})
            QTest::keyClick(&window, harmless);
        QVERIFY(window.draw().rolling());
        QTRY_VERIFY(!window.draw().label().isEmpty());
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(!window.draw().rolling());
        QCOMPARE(window.draw().results().count(gbk("中奖啦")), 1);
        // After a number draw, the keys draw numbers; Return from the count box too.
        Find<QPushButton>(window, "按钮号码抽奖")->click();
        QTest::keyClick(&window, Qt::Key_Right);
        QVERIFY(!window.draw().rolling());
        QLineEdit* count = Find<QLineEdit>(window, "编辑框抽奖次数");
        count->setFocus();
        QTest::keyClick(count, Qt::Key_Return);
        QCOMPARE(Find<QLabel>(window, "透明标签2")->text(), QStringLiteral("号码： "));
        QVERIFY(window.draw().rolling());
        QTest::keyClick(&window, Qt::Key_Enter);
        QVERIFY(!window.draw().rolling());
        QTest::keyClick(&window, Qt::Key_F11);
        QVERIFY(window.windowState() & Qt::WindowFullScreen);
        env.messages.answers = {1};
    }

    // The column reads downwards: each stop's prize line, then its winners.
    // The saved file keeps a prize line after every winner line.
    void theColumnShowsEachPrizeAboveItsWinners()
    {
        TestEnvironment env;
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        QByteArray list;
        for (int i = 1; i <= 10; ++i)
            list += gbk("人员") + QByteArray::number(i) + "\r\n";
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", list);
        env.writeRunFile("奖品名单/固定抽奖名单.txt", gbk("音箱\r\n"));
        RosterDrawWindow window(env.state);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Find<QCheckBox>(window, "选择框2")->click();
        Find<QComboBox>(window, "组合框1")->setCurrentIndex(0);
        emit Find<QComboBox>(window, "组合框1")->activated(0);
        Find<QLineEdit>(window, "编辑框抽奖次数")->setText(QStringLiteral("3"));
        QStringList winners;
        for (int stop = 0; stop < 2; ++stop) {
            QTest::keyClick(&window, Qt::Key_Return);
            QTRY_VERIFY(!window.draw().label().isEmpty());
            QTest::keyClick(&window, Qt::Key_Return);
            QVERIFY(!window.draw().rolling());
        }
        const QByteArray results = window.draw().results();
        const TextList lines = SplitText(results, "\r\n");
        QCOMPARE(lines.size(), 12);
        QString shown;
        for (int stop = 0; stop < 2; ++stop) {
            shown += QStringLiteral("☆ 奖品为： 音箱  ☆\n");
            for (int i = 0; i < 3; ++i) {
                // Stored: each winner line, then the prize line.
                QVERIFY(lines[stop * 6 + 2 * i].startsWith(gbk("□  恭喜， ")));
                QCOMPARE(lines[stop * 6 + 2 * i + 1], gbk("☆ 奖品为： 音箱  ☆"));
                shown += FromGbk(lines[stop * 6 + 2 * i]) + QLatin1Char('\n');
            }
        }
        QPlainTextEdit* column = Find<QPlainTextEdit>(window, "编辑框_号码姓名抽奖品栏");
        QCOMPARE(column->toPlainText(), shown);
        // Shown again (names masked, then not), the two stops stay apart.
        QCheckBox* mask = Find<QCheckBox>(window, "选择框_隐藏个人信息");
        mask->click();
        mask->click();
        QCOMPARE(column->toPlainText(), shown);
        env.messages.answers = {0};
        window.close();
        QCOMPARE(env.readDesktopFile(FromGbk(WinnersFileName(DrawKind::Roster))), results);
    }

    // Never switched, the card shows every stop, of one winner too: the key
    // after a stop only closes it, the one after that draws.
    void winnerCardByDefaultAfterEveryStop()
    {
        TestEnvironment env;
        QByteArray list;
        for (int i = 0; i < 20; ++i)
            list += ToGbk(QStringLiteral("张") + QChar(u'一' + i) + QStringLiteral("明")) + "\r\n";
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", list);
        RosterDrawWindow window(env.state);
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WinnerCard* card = window.winnerCard();
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_VERIFY(!window.draw().label().isEmpty());
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(card->isVisible());
        QCOMPARE(card->winners(), QStringList{FromGbk(window.draw().label())});
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(card->isHidden());
        QVERIFY(!window.draw().rolling());
        // With personal details hidden on the stage, the card hides them too.
        Find<QCheckBox>(window, "选择框_隐藏个人信息")->click();
        Find<QLineEdit>(window, "编辑框抽奖次数")->setText(QStringLiteral("10"));
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(window.draw().rolling());
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(card->isVisible());
        QCOMPARE(card->winners().size(), 10);
        for (const QString& name : card->winners())
            QVERIFY2(name.startsWith(QStringLiteral("张*")), qPrintable(name));
        QVERIFY(card->rowCounts().size() > 1);
        QVERIFY(card->rowCounts().first() - card->rowCounts().last() <= 1);
        // A draw started with a button (or its twin on the console) takes the card away.
        Find<QPushButton>(window, "按钮姓名抽奖")->click();
        QVERIFY(window.draw().rolling());
        QVERIFY(card->isHidden());
        env.messages.answers = {1};
    }

    void winnerCardShowsEveryWinnerOfAStop()
    {
        TestEnvironment env;
        QStringList names;
        QByteArray list;
        for (int i = 1; i <= 120; ++i)
            list += gbk("人员") + QByteArray::number(i) + "\r\n";
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", list);
        env.state.prizeList = {gbk("电视"), gbk("手机"), gbk("冰箱")};
        QVERIFY(WinnerCard::Enabled());
        RosterDrawWindow window(env.state);
        window.resize(1920, 1080);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WinnerCard* card = window.winnerCard();
        // One winner: the name at least 8 % of the window's height, with the prize.
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_VERIFY(!window.draw().label().isEmpty());
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(card->isVisible());
        QCOMPARE(card->winners(), QStringList{FromGbk(window.draw().label())});
        QVERIFY2(card->winnerPixels() >= 0.08 * 1080, qPrintable(QString::number(card->winnerPixels())));
        // The next key only clears the card.
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(card->isHidden());
        QVERIFY(!window.draw().rolling());
        // A hundred winners in one stop, in columns, still legible.
        Find<QLineEdit>(window, "编辑框抽奖次数")->setText(QStringLiteral("100"));
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(card->isVisible());
        QCOMPARE(card->winners().size(), 100);
        QVERIFY(card->columns() > 1);
        QVERIFY2(card->winnerPixels() >= 24, qPrintable(QString::number(card->winnerPixels())));
        // The choice is remembered; turned off, no card appears.
        QTest::keyClick(&window, Qt::Key_F9);
        QVERIFY(card->isHidden());
        QVERIFY(!WinnerCard::Enabled());
        env.messages.answers = {1};
    }

    // Today's winners of this draw leave the lists: the saved results file
    // and the draw's journals; neither another draw's journal nor lines of
    // another day count. A later start leaves out who won since, and the
    // caption keeps the count.
    void earlierWinnersOfTodayCanBeLeftOut()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n钱七\r\n孙八\r\n周九\r\n"));
        // 张三 won in a draw saved today, 李四 in one whose journal was not saved.
        const QString savedPath = env.desktopDir() + QLatin1Char('/') + FromGbk(WinnersFileName(DrawKind::Roster));
        QFile saved(savedPath);
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write(RosterWinnerLine(gbk("张三")) + RosterPrizeLine(gbk("电视")));
        saved.close();
        env.writeRunFile("journal-roster.log", JournalRecord(gbk("□  恭喜， 李四 中奖啦！ □ ")) + "\r\n");
        env.writeRunFile("journal-wheel.log", JournalRecord(gbk("□  恭喜， 王五 中奖啦！ □ ")));
        {
            env.clock.now = env.clock.now.addDays(-1);
            ResultsJournal yesterday(DrawKind::Roster);
            QVERIFY(yesterday.Append(RosterWinnerLine(gbk("赵六"))));
            env.clock.now = env.clock.now.addDays(1);
        }
        {
            // Off at opening: the full list rolls.
            RosterDrawWindow window(env.state);
            Find<QPushButton>(window, "按钮姓名抽奖")->click();
            QCOMPARE(env.state.roster.drawPool.size(), 7);
        }
        RosterDrawWindow window(env.state);
        xl::testing::ScriptedRandom first; // every stop draws the first entry
        window.draw().SetRandom(&first);
        QCheckBox* exclude = Find<QCheckBox>(window, "选择框_排除已中奖");
        QVERIFY(!exclude->isChecked());
        exclude->click();
        QPushButton* names = Find<QPushButton>(window, "按钮姓名抽奖");
        names->click();
        QCOMPARE(env.state.roster.drawPool,
                 (TextList{gbk("王五"), gbk("赵六"), gbk("钱七"), gbk("孙八"), gbk("周九")}));
        QCOMPARE(exclude->text(), QStringLiteral("排除已中奖（已排除 2 人）"));
        QCOMPARE(exclude->accessibleName(), exclude->text());
        // The caption with its count shows whole.
        QVERIFY2(exclude->sizeHint().width() <= exclude->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(exclude->sizeHint().width()).arg(exclude->width())));
        Find<QPushButton>(window, "按钮姓名抽停止")->click(); // 王五 wins
        // Another copy of the program saves 钱七 meanwhile.
        QVERIFY(saved.open(QIODevice::Append));
        saved.write(RosterWinnerLine(gbk("钱七")));
        saved.close();
        for (int start = 0; start < 2; ++start) {
            names->click();
            QCOMPARE(env.state.roster.drawPool, (TextList{gbk("赵六"), gbk("孙八"), gbk("周九")}));
            QCOMPARE(exclude->text(), QStringLiteral("排除已中奖（已排除 3 人）"));
        }
        env.messages.answers = {1};
    }

    // Winners whose results were saved elsewhere (the desktop refused them)
    // are left out as well.
    void winnersSavedElsewhereAreLeftOutToo()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n"));
        env.desktop.folder = env.unwritableFolder();
        env.messages.answers = {0, 1}; // save; the failure: save elsewhere
        env.fileDialogs.answers = {env.runDir() + QStringLiteral("/elsewhere.txt")};
        QCOMPARE(SaveDrawResults(RosterStopsFromLines(RosterWinnerLine(gbk("张三")), QDateTime::currentDateTime()),
                                 WinnersFileName(DrawKind::Roster), nullptr, nullptr),
                 SaveOutcome::Saved);
        env.desktop.folder = env.desktopDir();
        RosterDrawWindow window(env.state);
        QCheckBox* exclude = Find<QCheckBox>(window, "选择框_排除已中奖");
        exclude->click();
        Find<QPushButton>(window, "按钮姓名抽奖")->click();
        QCOMPARE(env.state.roster.drawPool, (TextList{gbk("李四"), gbk("王五")}));
        QCOMPARE(exclude->text(), QStringLiteral("排除已中奖（已排除 1 人）"));
        env.messages.answers = {1};
    }

    void redrawForAbsentWinners()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n钱七\r\n"));
        env.state.prizeList = {gbk("电视"), gbk("手机"), gbk("冰箱")};
        RosterDrawWindow window(env.state);
        window.show();
        QPushButton* redraw = Find<QPushButton>(window, "按钮弃奖重抽");
        QVERIFY(!redraw->isEnabled());
        Find<QLineEdit>(window, "编辑框抽奖次数")->setText(QStringLiteral("2"));
        Find<QPushButton>(window, "按钮姓名抽奖")->click();
        QTRY_VERIFY(!env.state.currentPrize.isEmpty());
        Find<QPushButton>(window, "按钮姓名抽停止")->click();
        const Text prize = env.state.currentPrize;
        const qsizetype place = TextList{gbk("电视"), gbk("手机"), gbk("冰箱")}.indexOf(prize);
        QCOMPARE(env.state.prizeList.size(), 2);
        const Text stop = window.draw().results();
        QVERIFY(redraw->isEnabled());
        // Asked first: Cancel changes nothing.
        env.messages.answers = {1};
        QTest::keyClick(&window, Qt::Key_Delete);
        QVERIFY(env.messages.lastText().contains(QStringLiteral(" 未到场，弃奖重抽？")));
        QCOMPARE(window.draw().results(), stop);
        // OK: the stop's lines stay, one line follows, the prize is back in
        // its place, the two stay out of the list, the journal has it all.
        env.messages.answers = {0};
        redraw->click();
        const Text note = window.draw().results().mid(stop.size());
        QVERIFY2(note.startsWith(gbk("△ 弃奖重抽： "))
                     && note.endsWith(gbk(" 未到场，奖品 ") + prize + gbk(" 重新抽取 △\r\n")),
                 qPrintable(FromGbk(note)));
        QCOMPARE(env.state.prizeList.size(), 3);
        QCOMPARE(env.state.prizeList.indexOf(prize), place);
        QCOMPARE(env.state.roster.nameList.size(), 3);
        QVERIFY(!redraw->isEnabled());
        QCOMPARE(ToGbk(Find<QPlainTextEdit>(window, "编辑框_号码姓名抽奖品栏")->toPlainText()).replace("\n", "\r\n"),
                 RosterStageLines(window.draw().results()));
        QCOMPARE(JournalFiles().size(), 1);
        QFile journal(JournalFiles().first());
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const TextList journaled = JournalLinesIn(journal.readAll());
        QCOMPARE(journaled.join("\r\n") + "\r\n", window.draw().results());
        // Saved at the close with the whole story.
        env.messages.answers = {0};
        window.close();
        QCOMPARE(env.readDesktopFile(QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt")),
                 window.draw().results());
    }

    // "排除已中奖" is the organiser's choice: remembered in xinglan.ini from
    // one opening to the next, and the box tells how many it leaves out as
    // soon as it is ticked, before any draw.
    void theExclusionChoiceSurvivesReopening()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n"));
        const QString savedPath = env.desktopDir() + QLatin1Char('/') + FromGbk(WinnersFileName(DrawKind::Roster));
        QFile saved(savedPath);
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write(RosterWinnerLine(gbk("张三")) + RosterWinnerLine(gbk("王五")));
        saved.close();
        {
            RosterDrawWindow window(env.state);
            QCheckBox* exclude = Find<QCheckBox>(window, "选择框_排除已中奖");
            QVERIFY(!exclude->isChecked());
            QCOMPARE(exclude->text(), QStringLiteral("排除已中奖"));
            exclude->click();
            QCOMPARE(exclude->text(), QStringLiteral("排除已中奖（已排除 2 人）"));
            QCOMPARE(exclude->accessibleName(), exclude->text());
            // Nothing drawn yet: the lists are whole until a draw starts.
            QCOMPARE(env.state.roster.nameList.size(), 4);
        }
        QCOMPARE(env.readRunFile(QStringLiteral("xinglan.ini")).contains(gbk("排除已中奖") + "=1"), true);
        {
            RosterDrawWindow window(env.state);
            QCheckBox* exclude = Find<QCheckBox>(window, "选择框_排除已中奖");
            QVERIFY(exclude->isChecked());
            QCOMPARE(exclude->text(), QStringLiteral("排除已中奖（已排除 2 人）"));
            Find<QPushButton>(window, "按钮姓名抽奖")->click();
            QCOMPARE(env.state.roster.drawPool, (TextList{gbk("李四"), gbk("赵六")}));
            QCOMPARE(exclude->text(), QStringLiteral("排除已中奖（已排除 2 人）"));
            // Its square sits right of its caption, as in the rows above.
            QCOMPARE(exclude->layoutDirection(), Qt::RightToLeft);
            exclude->click();
            QCOMPARE(exclude->text(), QStringLiteral("排除已中奖"));
        }
        RosterDrawWindow window(env.state);
        QVERIFY(!Find<QCheckBox>(window, "选择框_排除已中奖")->isChecked());
    }

    // "弃奖重抽" for one absent winner of three: the organiser marks that
    // winner (a click on the line, or the digit of the place), only that one
    // is drawn again, for the prize the others keep.
    void aPartialForfeitRedrawsOnlyTheChosen_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click on the winner line") << false;
        QTest::newRow("digit key") << true;
    }
    void aPartialForfeitRedrawsOnlyTheChosen()
    {
        QFETCH(bool, byKey);
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n钱七\r\n孙八\r\n"));
        env.state.prizeList = {gbk("电视"), gbk("手机"), gbk("冰箱")};
        RosterDrawWindow window(env.state);
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Find<QLineEdit>(window, "编辑框抽奖次数")->setText(QStringLiteral("3"));
        Find<QPushButton>(window, "按钮姓名抽奖")->click();
        QTRY_VERIFY(!env.state.currentPrize.isEmpty());
        Find<QPushButton>(window, "按钮姓名抽停止")->click();
        const Text prize = env.state.currentPrize;
        QCOMPARE(env.state.prizeList.size(), 2);
        auto* column = Find<QPlainTextEdit>(window, "编辑框_号码姓名抽奖品栏");
        // The second winner's line: lines 0..5 are winner, prize, winner, prize, ...
        const QString second = column->document()->findBlockByNumber(2).text();
        QVERIFY2(second.startsWith(QStringLiteral("□  恭喜， ")), qPrintable(second));
        const QString head = QStringLiteral("□  恭喜， ");
        const Text absent = ToGbk(second.mid(head.size(), second.indexOf(QStringLiteral(" 中奖啦")) - head.size()));
        if (byKey) {
            QTest::keyClick(&window, Qt::Key_2);
        } else {
            QTextCursor at(column->document()->findBlockByNumber(2));
            const QRect line = column->cursorRect(at);
            QTest::mouseClick(column->viewport(), Qt::LeftButton, {}, line.center() + QPoint(40, 0));
        }
        QCOMPARE(column->extraSelections().size(), 1);
        QCOMPARE(column->extraSelections()[0].cursor.blockNumber(), 2);
        env.messages.answers = {0};
        Find<QPushButton>(window, "按钮弃奖重抽")->click();
        QVERIFY2(
            env.messages.lastText().startsWith(QStringLiteral("确认 ") + FromGbk(absent) + QStringLiteral(" 未到场")),
            qPrintable(env.messages.lastText()));
        QVERIFY(env.messages.lastText().contains(QStringLiteral("其余 2 人保留奖品")));
        // A draw of one for the same prize is rolling; its stop gives one winner.
        QVERIFY(window.draw().rolling());
        QVERIFY(!window.draw().prizeRolling());
        const Text before = window.draw().results();
        QVERIFY(before.endsWith(gbk("△ 弃奖重抽： ") + absent + gbk(" 未到场，重新抽取 1 人 △\r\n")));
        Find<QPushButton>(window, "按钮姓名抽停止")->click();
        const Text added = window.draw().results().mid(before.size());
        QCOMPARE(SplitText(added, "\r\n").size(), 2); // a winner line and the prize line
        QVERIFY(added.endsWith(RosterPrizeLine(prize)));
        QVERIFY(!added.contains(absent));
        // The prize stayed with the two present; nobody came back to the list.
        QCOMPARE(env.state.prizeList.size(), 2);
        QVERIFY(!env.state.prizeList.contains(prize));
        QCOMPARE(env.state.roster.nameList.size(), 2);
        QVERIFY(!env.state.roster.nameList.contains(absent));
        QVERIFY(column->extraSelections().isEmpty());
        env.messages.answers = {0};
        window.close();
    }

    // Choosing who forfeits marks that winner at once, at the stop on show:
    // also after earlier stops filled the column.
    void choosingWhoForfeitsMarksThemAtOnce_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click on the winner line") << false;
        QTest::newRow("digit key") << true;
    }
    void choosingWhoForfeitsMarksThemAtOnce()
    {
        QFETCH(bool, byKey);
        TestEnvironment env;
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n钱七\r\n孙八\r\n周九\r\n"));
        env.state.prizeList = {gbk("电视"), gbk("手机"), gbk("冰箱")};
        RosterDrawWindow window(env.state);
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* column = Find<QPlainTextEdit>(window, "编辑框_号码姓名抽奖品栏");
        Find<QLineEdit>(window, "编辑框抽奖次数")->setText(QStringLiteral("2"));
        for (int stop = 0; stop < 2; ++stop) {
            Find<QPushButton>(window, "按钮姓名抽奖")->click();
            QTRY_VERIFY(!env.state.currentPrize.isEmpty());
            Find<QPushButton>(window, "按钮姓名抽停止")->click();
        }
        // Lines 0..2 are the first stop's (its prize line, then its
        // winners); 4 and 5 the second's winners.
        const QString second = column->document()->findBlockByNumber(5).text();
        QVERIFY2(second.startsWith(QStringLiteral("□  恭喜， ")), qPrintable(second));
        if (byKey) {
            QTest::keyClick(&window, Qt::Key_2);
        } else {
            const QRect line = column->cursorRect(QTextCursor(column->document()->findBlockByNumber(5)));
            QTest::mouseClick(column->viewport(), Qt::LeftButton, {}, line.center() + QPoint(40, 0));
        }
        QCOMPARE(column->extraSelections().size(), 1);
        QCOMPARE(column->extraSelections()[0].cursor.blockNumber(), 5);
        const QString head = QStringLiteral("□  恭喜， ");
        const QString name = second.mid(head.size(), second.indexOf(QStringLiteral(" 中奖啦")) - head.size());
        QCOMPARE(Find<QPushButton>(window, "按钮弃奖重抽")->accessibleDescription(), QStringLiteral("未到场：") + name);
        // The question opens beside the button, not over the stage.
        QObject* anchor = nullptr;
        env.messages.onShow = [&] { anchor = DialogAnchor(); };
        env.messages.answers = {1};
        Find<QPushButton>(window, "按钮弃奖重抽")->click();
        QCOMPARE(anchor, static_cast<QObject*>(Find<QPushButton>(window, "按钮弃奖重抽")));
        env.messages.onShow = {};
        env.messages.answers = {1, 0};
    }

    // The last prize closes the name draw; a redraw for its absent winner
    // opens it again, the prize still in the list.
    void redrawOfTheLastPrizeOpensTheDrawAgain()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n"));
        env.state.prizeList = {gbk("电视")};
        RosterDrawWindow window(env.state);
        window.show();
        QPushButton* name = Find<QPushButton>(window, "按钮姓名抽奖");
        name->click();
        QTRY_VERIFY(!env.state.currentPrize.isEmpty());
        Find<QPushButton>(window, "按钮姓名抽停止")->click();
        QVERIFY(!name->isEnabled());
        env.messages.answers = {0};
        Find<QPushButton>(window, "按钮弃奖重抽")->click();
        QVERIFY(name->isEnabled());
        QCOMPARE(env.state.prizeList, TextList{gbk("电视")});
        env.messages.answers = {1};
    }

    void aFailedSaveKeepsTheJournal()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n"));
        const auto journals = [&] { return QDir(env.runDir()).entryList({QStringLiteral("journal-roster*.log")}); };
        for (const bool desktopExists : {false, true}) {
            env.desktop.folder = desktopExists ? env.desktopDir() : env.unwritableFolder();
            const qsizetype before = journals().size();
            RosterDrawWindow window(env.state);
            window.show();
            Find<QPushButton>(window, "按钮姓名抽奖")->click();
            QTRY_VERIFY(!Find<QLabel>(window, "透明标签1")->text().isEmpty());
            Find<QPushButton>(window, "按钮姓名抽停止")->click();
            QCOMPARE(journals().size(), before + 1);
            env.messages.answers = {0, 1}; // save; on a failure: save elsewhere, dialog cancelled
            window.close();
            // Unsaved results stay in the window and in the journal for the
            // next start; saved ones end it.
            QCOMPARE(journals().size(), desktopExists ? before : before + 1);
            QCOMPARE(window.isVisible(), !desktopExists);
            if (desktopExists)
                continue;
            // Closed while a name rolls: the window stays, and the roll goes
            // on, so it can be stopped.
            Find<QPushButton>(window, "按钮姓名抽奖")->click();
            env.messages.answers = {0, 1};
            window.close();
            QVERIFY(window.isVisible());
            QVERIFY(window.draw().rolling());
            QVERIFY(Find<QTimer>(window, "时钟13")->isActive());
            Find<QPushButton>(window, "按钮姓名抽停止")->click();
            QCOMPARE(window.draw().results().count(gbk("中奖啦")), 2);
        }
    }
};

QTEST_MAIN(RosterWindowTest)
#include "test_roster_window.moc"
