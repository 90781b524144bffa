// The organiser's settings: "xinglan.ini" and "update.ini" read once, kept as
// typed values, saved line by line in the files' own format, and a change
// told once.
#include "data/program_settings.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QDir>
#include <QtTest>

#include <optional>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// A settings file as the program has always written it, in the order the
// choices were first made.
const char* const kWrittenBefore = "[大屏]\r\n"
                                   "显示中奖者=0\r\n"
                                   "放映屏幕=HDMI-1\r\n"
                                   "[姓名号码抽奖]\r\n"
                                   "排除已中奖=1\r\n"
                                   "按计划抽奖=0\r\n"
                                   "按人员名单抽=1\r\n"
                                   "[大屏]\r\n" // a second section of the same name is never read
                                   "隐藏个人信息=1\r\n";

bool AllDefault(ProgramSettings& settings)
{
    for (const SettingDeclaration& declared : SettingDeclarations()) {
        if (declared.type == SettingType::Switch ? settings.Saved(declared.setting).has_value()
                                                 : !settings.TextOf(declared.setting).isEmpty())
            return false;
    }
    return true;
}

} // namespace

class ProgramSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // A file written by earlier versions reads as it always did, each key
    // from its own section; saving every key changes only its own line, in
    // the same format, and the next start reads each value back.
    void everyKeyRoundTrips()
    {
        TestEnvironment env;
        env.writeRunFile("xinglan.ini", gbk(kWrittenBefore));
        env.writeRunFile("update.ini", gbk("[更新]\r\n地址 = \"http://intranet.example/v.html\"\r\n"));
        ProgramSettings& settings = ProgramSettings::Current();
        QCOMPARE(settings.Saved(Setting::WinnerCard), std::optional<bool>(false));
        QCOMPARE(settings.Saved(Setting::LeaveOutEarlierWinners), std::optional<bool>(true));
        QCOMPARE(settings.Saved(Setting::DrawByPlan), std::optional<bool>(false));
        QCOMPARE(settings.Saved(Setting::DrawFromPeople), std::optional<bool>(true));
        QCOMPARE(settings.Saved(Setting::HideDetails), std::nullopt); // only in the second [大屏]
        QCOMPARE(SavedStageScreen(), QStringLiteral("HDMI-1"));
        QCOMPARE(settings.TextOf(Setting::UpdatePage), Text("http://intranet.example/v.html"));

        QVERIFY(SaveSwitch(Setting::WinnerCard, true));
        QVERIFY(SaveSwitch(Setting::LeaveOutEarlierWinners, false));
        QVERIFY(SaveSwitch(Setting::DrawByPlan, true));
        QVERIFY(SaveSwitch(Setting::DrawFromPeople, false));
        QVERIFY(SaveSwitch(Setting::HideDetails, false));
        QVERIFY(SaveStageScreen(QStringLiteral("屏幕 2")));
        QCOMPARE(env.readRunFile("xinglan.ini"),
                 gbk("[大屏]\r\n"
                     "显示中奖者=1\r\n"
                     "放映屏幕=屏幕 2\r\n"
                     "隐藏个人信息=0\r\n"
                     "[姓名号码抽奖]\r\n"
                     "排除已中奖=0\r\n"
                     "按计划抽奖=1\r\n"
                     "按人员名单抽=0\r\n"
                     "[大屏]\r\n"
                     "隐藏个人信息=1\r\n"));
        // The update page's file is the organiser's own: never written.
        QCOMPARE(env.readRunFile("update.ini"), gbk("[更新]\r\n地址 = \"http://intranet.example/v.html\"\r\n"));

        ProgramSettings nextStart;
        for (const SettingDeclaration& declared : SettingDeclarations()) {
            if (declared.type == SettingType::Switch)
                QCOMPARE(nextStart.Saved(declared.setting), settings.Saved(declared.setting));
            else
                QCOMPARE(nextStart.TextOf(declared.setting), settings.TextOf(declared.setting));
        }
        QCOMPARE(nextStart.Saved(Setting::HideDetails), std::optional<bool>(false));
        QCOMPARE(FromGbk(nextStart.TextOf(Setting::StageScreen)), QStringLiteral("屏幕 2"));

        // A first choice in an empty folder makes the file's first section.
        TestEnvironment fresh;
        QVERIFY(SaveSwitch(Setting::HideDetails, true));
        QCOMPARE(fresh.readRunFile("xinglan.ini"), gbk("[大屏]\r\n隐藏个人信息=1\r\n"));
    }

    // Whatever the file holds, a key it does not hold as the program wrote
    // it reads as its default: never saved, off, no screen, the built-in page.
    void defaultsApplyToAMissingOrGarbledFile_data()
    {
        QTest::addColumn<QByteArray>("xinglan");
        QTest::addColumn<QByteArray>("update");
        QTest::newRow("no files") << QByteArray() << QByteArray();
        QTest::newRow("empty files") << QByteArray("") << QByteArray("");
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01[\x80\x80]\r\n=\r\n\x00\xff", 14)
                                << QByteArray("\x89PNG\r\n\x1a\n", 8);
        QTest::newRow("not as written") << gbk("[大屏\r\n显示中奖者=1\r\n[姓名号码抽奖]\r\n排除已中奖=yes\r\n"
                                               "按计划抽奖=true\r\n按人员名单抽=on\r\n隐藏个人信息=1\r\n"
                                               "[大屏 ]x\r\n放映屏幕=\r\n")
                                        << gbk("[更新\r\n地址=http://x/\r\n[地址]\r\n更新=http://y/\r\n");
        QTest::newRow("keys elsewhere") << gbk("[其他]\r\n显示中奖者=1\r\n排除已中奖=1\r\n放映屏幕=HDMI-1\r\n")
                                        << gbk("[大屏]\r\n地址=http://x/\r\n");
    }
    void defaultsApplyToAMissingOrGarbledFile()
    {
        QFETCH(QByteArray, xinglan);
        QFETCH(QByteArray, update);
        TestEnvironment env;
        if (!xinglan.isNull())
            env.writeRunFile("xinglan.ini", xinglan);
        if (!update.isNull())
            env.writeRunFile("update.ini", update);
        ProgramSettings settings;
        QVERIFY(AllDefault(settings));
        QVERIFY(SwitchOn(Setting::WinnerCard)); // on until saved off
        QVERIFY(!SwitchOn(Setting::LeaveOutEarlierWinners));
        QCOMPARE(SavedStageScreen(), QString());
    }

    // A saved change is told once, with its setting; saving the value it
    // already has, or a save that fails, tells nothing and keeps the value.
    void aChangeIsToldOnce()
    {
        TestEnvironment env;
        ProgramSettings& settings = ProgramSettings::Current();
        QList<Setting> told;
        const QMetaObject::Connection connection =
            connect(&settings, &ProgramSettings::changed, this, [&](Setting which) { told << which; });
        QVERIFY(settings.SaveSwitch(Setting::HideDetails, true));
        QCOMPARE(told, QList<Setting>({Setting::HideDetails}));
        QVERIFY(settings.SaveSwitch(Setting::HideDetails, true));
        QVERIFY(SaveStageScreen(QStringLiteral("HDMI-1")));
        QVERIFY(SaveStageScreen(QStringLiteral("HDMI-1")));
        QCOMPARE(told, QList<Setting>({Setting::HideDetails, Setting::StageScreen}));

        // The file cannot be replaced (a folder stands in its place).
        QVERIFY(QFile::remove(env.runDir() + QStringLiteral("/xinglan.ini")));
        QVERIFY(QDir().mkpath(env.runDir() + QStringLiteral("/xinglan.ini")));
        const WriteResult failed = settings.SaveSwitch(Setting::HideDetails, false);
        QVERIFY(!failed);
        QVERIFY(!failed.reason.isEmpty());
        QCOMPARE(told.size(), 2);
        QCOMPARE(settings.Saved(Setting::HideDetails), std::optional<bool>(true));
        // The window that saved it tells the organiser; the settings ask nothing.
        QVERIFY(env.messages.shown.isEmpty());
        disconnect(connection);
    }

    // Read over and over, a setting comes from the one read of its file: a
    // later change on disk shows only at the next start (or in another data
    // folder).
    void aSettingReadManyTimesReadsTheFileOnce()
    {
        TestEnvironment env;
        env.writeRunFile("xinglan.ini", gbk("[大屏]\r\n显示中奖者=1\r\n放映屏幕=HDMI-1\r\n"));
        env.writeRunFile("update.ini", gbk("[更新]\r\n地址=http://a.example/\r\n"));
        QVERIFY(SwitchOn(Setting::WinnerCard));
        env.writeRunFile("xinglan.ini", gbk("[大屏]\r\n显示中奖者=0\r\n放映屏幕=DP-2\r\n"));
        env.writeRunFile("update.ini", gbk("[更新]\r\n地址=http://b.example/\r\n"));
        for (int read = 0; read < 1000; ++read) {
            QVERIFY(SwitchOn(Setting::WinnerCard));
            QCOMPARE(SavedStageScreen(), QStringLiteral("HDMI-1"));
            QCOMPARE(ProgramSettings::Current().TextOf(Setting::UpdatePage), Text("http://a.example/"));
        }
        ProgramSettings nextStart;
        QCOMPARE(nextStart.Saved(Setting::WinnerCard), std::optional<bool>(false));
        QCOMPARE(nextStart.TextOf(Setting::UpdatePage), Text("http://b.example/"));

        // Another data folder has settings of its own.
        TestEnvironment other;
        QCOMPARE(SavedSwitch(Setting::WinnerCard), std::nullopt);
        QCOMPARE(ProgramSettings::Current().folder(), other.runDir());
    }
};

QTEST_MAIN(ProgramSettingsTest)
#include "test_program_settings.moc"
