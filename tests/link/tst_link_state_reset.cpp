// The link's module data after Module1::ResetLinkState is what the program starts with, byte
// for byte, whatever ran before.
#include "link/module1.h"
#include "tests/support/bytes_of.h"

#include <QTest>

#include <cstring>

class TestLinkStateReset : public QObject
{
    Q_OBJECT

private slots:
    // Nothing has touched the module data yet: these are its start-up values.
    void initTestCase()
    {
        m_StartBlock = BytesOf(Module1::StateBlock);
        m_StartRecord = BytesOf(Module1::CommandRecord);
    }

    void restoresTheStartUpValues()
    {
        std::memset(&Module1::StateBlock, 0x5A, sizeof Module1::StateBlock);
        std::memset(&Module1::CommandRecord, 0xA5, sizeof Module1::CommandRecord);
        Module1::ResetLinkState();
        QCOMPARE(BytesOf(Module1::StateBlock).toHex(' '), m_StartBlock.toHex(' '));
        QCOMPARE(BytesOf(Module1::CommandRecord).toHex(' '), m_StartRecord.toHex(' '));
    }

private:
    QByteArray m_StartBlock;
    QByteArray m_StartRecord;
};

QTEST_GUILESS_MAIN(TestLinkStateReset)
#include "tests/link/tst_link_state_reset.moc"
