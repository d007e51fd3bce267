// The panel's module data after Module1::ResetPanelState is what the program starts with, and
// so is the link's, whatever ran before.
#include "link/module1.h"
#include "panel/module1_panel.h"
#include "tests/support/bytes_of.h"

#include <QTest>

#include <cstring>

class TestPanelStateReset : public QObject
{
    Q_OBJECT

private slots:
    // Nothing has touched the module data yet: these are its start-up values.
    void initTestCase()
    {
        m_StartBlock = BytesOf(Module1::StateBlock);
        m_StartRecord = BytesOf(Module1::CommandRecord);
        m_StartSelectedFader = Module1::SelectedFader;
        m_StartPrevPanelProc = Module1::PrevPanelProc;
    }

    void restoresTheStartUpValues()
    {
        std::memset(&Module1::StateBlock, 0x5A, sizeof Module1::StateBlock);
        std::memset(&Module1::CommandRecord, 0xA5, sizeof Module1::CommandRecord);
        Module1::SelectedFader = 11;
        Module1::PrevPanelProc = 0x1230;
        Module1::ResetPanelState();
        QCOMPARE(BytesOf(Module1::StateBlock).toHex(' '), m_StartBlock.toHex(' '));
        QCOMPARE(BytesOf(Module1::CommandRecord).toHex(' '), m_StartRecord.toHex(' '));
        QCOMPARE(Module1::SelectedFader, m_StartSelectedFader);
        QCOMPARE(Module1::PrevPanelProc, m_StartPrevPanelProc);
    }

private:
    QByteArray m_StartBlock;
    QByteArray m_StartRecord;
    int16_t m_StartSelectedFader = -1;
    int32_t m_StartPrevPanelProc = -1;
};

QTEST_GUILESS_MAIN(TestPanelStateReset)
#include "tests/panel/tst_panel_state_reset.moc"
