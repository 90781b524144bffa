// `cmake --install` of the build into a scratch prefix lays out the
// conventional tree: the program in bin/, the starter data, the desktop
// entry, the AppStream metadata and the icon under share/; and the installed
// program takes its data from the user's folder, filled from share/.
#include "data/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class InstallTreeTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir prefix_;
    QString build_;

    QString installed(const QString& relative) const { return prefix_.path() + QLatin1Char('/') + relative; }

private slots:
    void initTestCase()
    {
        build_ = qEnvironmentVariable("XINGLAN_TEST_BINARY_DIR");
        QVERIFY2(!build_.isEmpty(), "XINGLAN_TEST_BINARY_DIR is not set (CTest sets it to the build folder)");
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(XL_CMAKE_COMMAND),
                      {QStringLiteral("--install"), build_, QStringLiteral("--prefix"), prefix_.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
    }

    void everyPartIsInItsPlace()
    {
        const QStringList files{
            QStringLiteral("bin/xinglan-draw"),
            QStringLiteral("share/applications/org.xinglan.Draw.desktop"),
            QStringLiteral("share/metainfo/org.xinglan.Draw.metainfo.xml"),
            QStringLiteral("share/icons/hicolor/48x48/apps/xinglan-draw.png"),
            QStringLiteral("share/icons/hicolor/128x128/apps/xinglan-draw.png"),
            QStringLiteral("share/icons/hicolor/256x256/apps/xinglan-draw.png"),
            QStringLiteral("share/icons/hicolor/scalable/apps/xinglan-draw.svg"),
            QStringLiteral("share/man/man1/xinglan-draw.1.gz"),
            QStringLiteral("share/doc/xinglan-draw/copyright"),
        };
        for (const QString& file : files)
            QVERIFY2(QFileInfo(installed(file)).isFile() && QFileInfo(installed(file)).size() > 0, qPrintable(file));
        QVERIFY(QFileInfo(installed(QStringLiteral("bin/xinglan-draw"))).isExecutable());
        for (int size : {48, 128, 256}) {
            const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/xinglan-draw.png").arg(size)));
            QCOMPARE(icon.size(), QSize(size, size));
        }
        // Nothing lies at the root of the prefix any more.
        QCOMPARE(QDir(prefix_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("bin"), QStringLiteral("share")}));
    }

    void desktopEntryNamesTheInstalledProgramAndIcon()
    {
        QSettings entry(installed(QStringLiteral("share/applications/org.xinglan.Draw.desktop")), QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("xinglan-draw"));
        QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("xinglan-draw"));
        QCOMPARE(entry.value(QStringLiteral("Name[zh_CN]")).toString(), QStringLiteral("星澜转盘抽奖软件"));
        QFile metainfo(installed(QStringLiteral("share/metainfo/org.xinglan.Draw.metainfo.xml")));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        const QByteArray xml = metainfo.readAll();
        QVERIFY(xml.contains("<launchable type=\"desktop-id\">org.xinglan.Draw.desktop</launchable>"));
        QVERIFY(!xml.contains('@')); // every configured value filled in
    }

    // The installed starter data is the build's, file for file.
    void starterDataIsInstalledWhole()
    {
        const QString starter = build_ + QStringLiteral("/generated/starter");
        const QString share = installed(QStringLiteral("share/xinglan-draw"));
        int count = 0;
        QDirIterator files(starter, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString relative = QDir(starter).relativeFilePath(source);
            QFile a(source), b(share + QLatin1Char('/') + relative);
            QVERIFY2(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), qPrintable(relative));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(relative));
            ++count;
        }
        QVERIFY(count >= 30);
    }

    // The installed program finds no data folders beside it, so it keeps its
    // data in the user's folder and fills it from the installed starter data.
    void installedProgramUsesTheUserFolder()
    {
        xl::RunDirectoryPlaces places;
        places.programFolder = installed(QStringLiteral("bin"));
        places.programFolderWritable = true;
        places.userDataFolder = prefix_.path() + QStringLiteral("/home/.local/share/xinglan-draw");
        const xl::RunDirectoryChoice choice = xl::ChooseRunDirectory(places);
        QCOMPARE(int(choice.source), int(xl::RunDirectorySource::UserData));
        QCOMPARE(choice.folder, places.userDataFolder);
        QCOMPARE(choice.starterFolder, installed(QStringLiteral("share/xinglan-draw")));
    }
};

QTEST_MAIN(InstallTreeTest)
#include "test_install_tree.moc"
