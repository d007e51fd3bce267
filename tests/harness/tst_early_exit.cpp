// Leaves with status 0 in the middle of its run, before QtTest prints its totals. CTest must
// count that as a failure; this test is registered as one that has to fail.
#include <QtTest>

#include <cstdlib>

class TestEarlyExit : public QObject
{
    Q_OBJECT

private slots:
    void passes() { QVERIFY(true); }
    void leavesHalfWay() { std::exit(0); }
    void neverRuns() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(TestEarlyExit)
#include "tests/harness/tst_early_exit.moc"
