// The real message box's answers, and saving results to the desktop.
#include "kit/save_dialogs.h"
#include "data/paths.h"
#include "data/winners.h"
#include "journal/results_save.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "runtime/sound_thread.h"
#include "support/fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::LinesStop;
using xl::testing::TestEnvironment;

namespace {
// Answers the next modal message box with a key or a button.
void AnswerNextBox(std::function<void(QMessageBox*)> answer)
{
    // Call this before the blocking call that opens the box: the timer then fires inside the box's
    // own event loop. With no box there yet it queues itself again, until one appears. One call
    // answers one box.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            AnswerNextBox(answer);
            return;
        }
        answer(box);
    });
}
} // namespace

// Cases with a TestEnvironment read messages, sounds and desktop files through it and give their
// answers ahead as numbers. The message box cases open a real QMessageBox and press its keys or
// buttons.
class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    // Slow players never hold up the caller: every call returns at once and
    // the players run them in order, on their own thread, made there.
    void soundRunsOnItsOwnThread()
    {
        // Points into players that the sound thread owns, so it is read only inside the block
        // below, while `sound` lives.
        xl::testing::SlowSound* slow = nullptr;
        const QThread* madeOn = nullptr;
        QElapsedTimer clock;
        {
            SoundThread sound([&slow, &madeOn] {
                madeOn = QThread::currentThread();
                auto players = std::make_unique<xl::testing::SlowSound>(150);
                slow = players.get();
                return players;
            });
            clock.start();
            sound.StopSound(); // nothing plays yet: no players are made for it
            sound.PlayMp3(2, QStringLiteral("/m/音效3.mp3"), 100);
            sound.PlayWave(QStringLiteral("/m/dong.wav"));
            sound.StopSound();
            // The players take 150 ms a call, so three calls run by the caller would need 450 ms;
            // staying under 100 shows they were only queued.
            QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
            // Three events, not four: the StopSound made before anything played leaves no trace.
            QTRY_VERIFY(slow && slow->events().size() == 3);
            QCOMPARE(slow->events(),
                     (QStringList{QStringLiteral("mp3:2:音效3.mp3"), QStringLiteral("wave:dong.wav"),
                                  QStringLiteral("stop")}));
            QVERIFY(madeOn != QThread::currentThread());
            QVERIFY(slow->ranOnlyOn(madeOn));
            // With this wave and the stop at the block's end the players have run five calls: mp3,
            // wave, stop, wave, stop. That is 750 ms from the clock's start, which the check after
            // the block asks for.
            sound.PlayWave(QStringLiteral("/m/dong.wav"));
        }
        // Ending waits for the calls made before, and stops what plays.
        QVERIFY(clock.elapsed() >= 150 * 5);
    }

    // The system's own players, through their thread: a file they cannot
    // open is told on the thread that asked (the draw then plays its
    // built-in sound in its place).
    void theSystemsPlayersTellWhatTheyCannotPlay()
    {
        QTemporaryDir folder;
        const QString song = folder.path() + QStringLiteral("/歌.mp3");
        QFile text(song);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Plain text under an mp3 name: the file exists and is not empty, so it is its content
        // that the players must refuse.
        text.write(QByteArray("抽奖名单\r\n张三\r\n").repeated(200));
        text.close();
        QStringList told;
        const QThread* toldOn = nullptr;
        // The program's own sound service: the system's players on their thread.
        SetMusicFailed([&](const QString& path) {
            told << QFileInfo(path).fileName();
            toldOn = QThread::currentThread();
        });
        PlayMp3(1, song, 40);
        // The waiting runs this thread's event loop, through which the notice from the sound
        // thread can arrive.
        QTRY_VERIFY_WITH_TIMEOUT(told.contains(QStringLiteral("歌.mp3")), 5000);
        StopSound();
        // The handler holds references to this function's locals, so it is taken off before they
        // go.
        SetMusicFailed({});
        QCOMPARE(toldOn, QThread::currentThread());
    }

    // Where a message has a second button, Escape and the close box both answer 1 and Return
    // answers 0; a message with one button answers 0. The title is read while the box is open, to
    // check the one used when the caller gives none.
    void realMessageBoxAnswers()
    {
        QString title;
        AnswerNextBox([&](QMessageBox* box) {
            title = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(ShowMessage(gbk("问题？"), 1), 1);
        QCOMPARE(title, QStringLiteral("信息："));

        AnswerNextBox([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(ShowMessage(gbk("问题？"), 1, gbk("温馨提示：")), 0);

        AnswerNextBox([](QMessageBox* box) { box->buttons().first()->click(); });
        QCOMPARE(ShowMessage(gbk("好"), 0), 0);

        AnswerNextBox([](QMessageBox* box) { box->close(); });
        QCOMPARE(ShowMessage(gbk("关闭？"), 1), 1);
    }

    // Over a draw window scaled for a big screen the message grows with it.
    void messagesGrowWithTheStageBelow()
    {
        QWidget stage;
        stage.show();
        // The message takes its size from the window that is active when it opens, so the stage
        // must really be active first, and is made active again after the first box has closed.
        QApplication::setActiveWindow(&stage);
        QVERIFY(QTest::qWaitForWindowActive(&stage));
        int plain = 0, scaled = 0;
        AnswerNextBox([&](QMessageBox* box) {
            // QFontInfo tells the pixel size in use, where QFont::pixelSize gives -1 for a font
            // set in points. The label is found by the name Qt gives a message box's text.
            plain = QFontInfo(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font()).pixelSize();
            box->buttons().first()->click();
        });
        ShowMessage(gbk("好"), 0);
        stage.setProperty(kDesignFactorProperty, 2.5);
        QApplication::setActiveWindow(&stage);
        AnswerNextBox([&](QMessageBox* box) {
            scaled = QFontInfo(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font()).pixelSize();
            box->buttons().first()->click();
        });
        ShowMessage(gbk("好"), 0);
        // Were both sizes 0, the next check would pass without having measured anything.
        QVERIFY(plain > 0);
        // The two pixels leave room for rounding: a plain 13 asks for 32.5, so 31 to 34 pass.
        QVERIFY2(qAbs(scaled - 2.5 * plain) <= 2, qPrintable(QStringLiteral("%1 -> %2").arg(plain).arg(scaled)));
    }

    // A question about a control opens beside it, not in the middle of the
    // screen over the stage; a console, when set, still takes it.
    void aQuestionAboutAControlOpensBesideIt()
    {
        QWidget stage;
        stage.setGeometry(0, 0, 1000, 700);
        auto* button = new QPushButton(QStringLiteral("弃奖重抽"), &stage);
        button->setGeometry(600, 600, 80, 30);
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        // In screen coordinates, as the box's frameGeometry is, so the two can be compared.
        const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
        QRect shown;
        AnswerNextBox([&](QMessageBox* box) {
            shown = box->frameGeometry();
            box->buttons().first()->click();
        });
        {
            // The anchor holds only within this block; the last check of the case shows that it is
            // gone afterwards.
            const ScopedDialogAnchor near(button);
            ShowMessage(gbk("确认 张三 未到场，弃奖重抽？"), 1);
        }
        // The box must end above the button with a gap of less than 40 pixels: for a button top at
        // 600 its bottom lies from 561 to 599.
        QVERIFY2(shown.bottom() < at.top() && shown.bottom() > at.top() - 40,
                 qPrintable(QStringLiteral("box %1,%2 %3x%4, button top %5")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(at.top())));
        // Sideways the box need not be centred, but it must span the button's middle.
        QVERIFY(shown.left() <= at.center().x() && shown.right() >= at.center().x());
        QCOMPARE(DialogAnchor(), nullptr);
    }

    void savingKeepsTheEarlierResultsOfTheDay()
    {
        TestEnvironment env;
        const QByteArray name = gbk("2013年3月24日转盘抽奖中奖人员名单.txt");
        // One yes for each save. The second save appends to the file of the same name and does not
        // replace it.
        env.messages.answers = {0, 0};
        QCOMPARE(SaveDrawResults(LinesStop("first\r\n"), name, nullptr, nullptr), SaveOutcome::Saved);
        QCOMPARE(SaveDrawResults(LinesStop("second\r\n"), name, nullptr, nullptr), SaveOutcome::Saved);
        QCOMPARE(env.readDesktopFile(FromGbk(name)), QByteArray("first\r\nsecond\r\n"));
        // The question and where the results went, twice.
        QCOMPARE(env.messages.shown.size(), 4);
        QCOMPARE(env.messages.shown[0].text, QStringLiteral("是否保存抽奖信息？"));
        QCOMPARE(env.messages.shown[0].title, QStringLiteral("温馨提示："));
        QCOMPARE(env.messages.shown[2].text, QStringLiteral("是否保存抽奖信息？"));
        // Each save stops the sound once, whatever its outcome; the next case finds the same for a
        // declined and an empty one.
        QCOMPARE(env.sound.events, (QStringList{"stop", "stop"}));
    }

    void cancelAndEmptyLogWriteNothing()
    {
        TestEnvironment env;
        env.messages.answers = {1, 1}; // "不保存", and sure
        QCOMPARE(SaveDrawResults(LinesStop("x\r\n"), "a.txt", nullptr, nullptr), SaveOutcome::Declined);
        // An empty log is settled without a question: both messages counted below belong to the
        // declined save.
        QCOMPARE(SaveDrawResults(LinesStop(QByteArray()), "a.txt", nullptr, nullptr), SaveOutcome::NothingToSave);
        QCOMPARE(env.messages.shown.size(), 2);
        QVERIFY(env.desktopFiles().isEmpty());
        QCOMPARE(env.sound.events, (QStringList{"stop", "stop"}));
    }

    void aFailedSaveIsTold()
    {
        TestEnvironment env;
        // The save is agreed to and then fails on writing, which gives three messages: the
        // question, the failure with file name and reason, and the word that nothing was saved.
        env.desktop.folder = env.unwritableFolder();
        // Save; then "save elsewhere" and cancel the dialog.
        env.messages.answers = {0, 1};
        QCOMPARE(SaveDrawResults(LinesStop("x\r\n"), "a.txt", nullptr, nullptr), SaveOutcome::Failed);
        QCOMPARE(env.messages.shown.size(), 3);
        QVERIFY(env.messages.shown[1].text.contains(QStringLiteral("保存失败")));
        QVERIFY(env.messages.shown[1].text.contains(QStringLiteral("a.txt")));
        QVERIFY(env.messages.shown[1].text.contains(QStringLiteral("原因：")));
        QVERIFY(env.messages.shown[2].text.contains(QStringLiteral("没有保存")));
        env.desktop.folder.clear();
        // With no desktop folder at all this call just returns false. The count staying at three
        // shows that telling the user is left to its caller.
        QVERIFY(!SaveResultsToDesktop("x", "b.txt"));
        QCOMPARE(env.messages.shown.size(), 3);
    }

    void unconfiguredDesktopIsTheHomeFoldersDesktop()
    {
        // The real desktop service, with no desktop configured anywhere.
#ifdef Q_OS_WIN
        QSKIP("Windows names the desktop folder itself; HOME does not move it");
#endif
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME"),
                         savedOverride = qgetenv(kDesktopDirEnv);
        qputenv("HOME", home.path().toLocal8Bit());
        // The settings folder moves into the empty temporary home too, so a desktop set in the
        // user's own user-dirs file is not found. The program's own override is unset for the same
        // reason.
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
        qunsetenv(kDesktopDirEnv);
        const QString folder = CurrentServices().desktop->DesktopFolder();
        const QString results = DesktopResultsPath("r.txt");
        // The environment is restored before the first comparison, because a failing QCOMPARE
        // returns at once and would leave the later cases with the temporary home.
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfig);
        // qgetenv gives an empty array for an unset variable, so an override that was not there is
        // not created.
        if (!savedOverride.isEmpty())
            qputenv(kDesktopDirEnv, savedOverride);
        QCOMPARE(folder, home.path() + "/Desktop");
        QCOMPARE(results, home.path() + "/Desktop/r.txt");
        // The temporary home began empty and this case saves nothing, so asking for the paths has
        // already made the folder.
        QVERIFY(QFileInfo(home.path() + "/Desktop").isDir()); // made on the first save
    }

    void earlierFileWithoutFinalBreakStaysSeparate()
    {
        TestEnvironment env;
        QFile file(env.desktopDir() + "/r.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // No line break at the end, unlike the first save of the case that appends. The save must
        // add one, or the file would read "oldnew"; where the break is already there, none is
        // added.
        file.write("old");
        file.close();
        QVERIFY(SaveResultsToDesktop("r.txt", "new\r\n"));
        QCOMPARE(env.readDesktopFile("r.txt"), QByteArray("old\r\nnew\r\n"));
    }
};

// Makes the QApplication that the real boxes need and runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in this source, not in a header.
QTEST_MAIN(PlatformTest)
#include "test_platform.moc"
