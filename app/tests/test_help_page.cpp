// The help page's data folder block: it names the folder in use and its
// button opens that folder through the shell.
#include "app/help_page.h"
#include "runtime/platform_system.h"
#include "support/fakes.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using xl::HelpPage;
using xl::testing::TestEnvironment;

class HelpPageTest : public QObject {
    Q_OBJECT
private slots:
    void namesTheDataFolderAndOpensIt()
    {
        TestEnvironment env;
        HelpPage page;
        page.resize(730, 285);
        page.show();

        QLabel* label = page.findChild<QLabel*>(QStringLiteral("标签_数据文件夹"));
        QVERIFY(label);
        QVERIFY(label->text().startsWith(QStringLiteral("数据文件夹：")));
        QCOMPARE(label->toolTip(), QDir::toNativeSeparators(env.runDir()));
        QCOMPARE(label->accessibleName(), label->text());
        // The path whole, or shortened in the middle with its ends kept.
        const QString shown = label->text().mid(QStringLiteral("数据文件夹：").size());
        const QString path = xl::ShownFolder(env.runDir());
        const qsizetype cut = shown.indexOf(QChar(0x2026));
        QVERIFY2(shown == path || (cut > 0 && path.startsWith(shown.left(cut)) && path.endsWith(shown.mid(cut + 1))),
                 qPrintable(shown));

        QPushButton* open = page.findChild<QPushButton*>(QStringLiteral("按钮_打开数据文件夹"));
        QVERIFY(open);
        QCOMPARE(open->text(), QStringLiteral("打开数据文件夹"));
        QCOMPARE(open->accessibleName(), open->text());
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(env.shell.opened, QStringList{env.runDir()});

        // Neither covers the help text.
        QVERIFY(!label->geometry().intersects(page.helpBox()->geometry()));
        QVERIFY(!open->geometry().intersects(page.helpBox()->geometry()));
    }

    // The help text points into the data folder named below it, with this
    // system's separators, and is dated with this version, not 2013.
    void helpTextNamesPathsInTheDataFolder()
    {
        const QString text = HelpPage::HelpText();
        QVERIFY(text.contains(QStringLiteral("“") + QDir::toNativeSeparators(QStringLiteral("奖品/jiangpi.ini"))
                              + QStringLiteral("”")));
        QVERIFY(text.contains(QStringLiteral("“") + QDir::toNativeSeparators(QStringLiteral("宫格抽/奖品"))
                              + QStringLiteral("”")));
        QVERIFY(!text.contains(QStringLiteral("%1")) && !text.contains(QStringLiteral("%2")));
        QVERIFY(!text.contains(QStringLiteral("2013")));
        QVERIFY(text.trimmed().endsWith(QStringLiteral("2026年12月16日")));
    }
};

QTEST_MAIN(HelpPageTest)
#include "test_help_page.moc"
