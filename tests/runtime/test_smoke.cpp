/*
 * Links the text code with the test support and checks one GBK length.
 */
#include "runtime/text.h"
#include "support/fakes.h"

#include <QtTest>

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    void builds() { QCOMPARE(xl::TextLength(xl::testing::gbk("奖品")), 4); }
};

QTEST_MAIN(SmokeTest)
#include "test_smoke.moc"
