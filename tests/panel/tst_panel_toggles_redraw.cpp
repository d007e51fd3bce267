// Clicks on cells and mute buttons against a real peer on 127.0.0.1, and the redraw from state
// frames fed through the link's receive path.
#include "tests/panel/panel_fixture.h"

#include <memory>

namespace {

enum class Shown { Off, On };

QByteArray CrosspointFrame(int row, int column, const char *levelBytes)
{
    return Hex("5C BE 08 11 01 00 00 00 09 00 02 00") + char(row) + '\0' + char(column) + '\0' +
           Hex(levelBytes) + '\0';
}

QByteArray MuteFrame(uint8_t code, int channel, int muted)
{
    return Hex("5C BE 08 11 01 00 00 00") + char(code) + Hex("00 02 00") + char(channel) + '\0' +
           char(muted) + Hex("00 00 00 00");
}

} // namespace

class TestPanelTogglesRedraw : public QObject
{
    Q_OBJECT

private slots:
    void init() { NewWindowOnPeer(m_Peer, m_Window); }
    void cleanup()
    {
        m_Window.reset();
        m_Peer.reset();
    }

    void firstClicksAfterStart();
    void toggleCrosspoint_data();
    void toggleCrosspoint();
    void toggleMute_data();
    void toggleMute();
    void clickBeforeTheConnection();
    void deviceClosesTheConnection();

    void zeroBlock();
    void redrawCrosspoint_data();
    void redrawCrosspoint();
    void redrawMute_data();
    void redrawMute();
    void redrawFader_data();
    void redrawFader();
    void redrawResetsTheKnobHighlight();
    void sameBlockTwice();

private:
    // The window, shown and linked: the peer has had the greeting, answered it and had the
    // state request, so that the next frame is the test's own.
    void StartLinked();
    void Feed(const StateBlockType &block)
    {
        m_Window->Link().ProcessReceivedBytes(StateFrame(block));
    }
    const StdPicture &Picture(Shown shown) const
    {
        return shown == Shown::On ? m_Window->ImgOn.Picture() : m_Window->ImgOff.Picture();
    }

    std::unique_ptr<PeerDevice> m_Peer;
    std::unique_ptr<FrmMatrix> m_Window;
};

void TestPanelTogglesRedraw::StartLinked()
{
    m_Window->Show();
    QCOMPARE(m_Peer->NextFrame().left(2), Hex("5C BF"));
    // Through the receive seam: a machine with no address but loopback would take the peer's
    // bytes on the socket for its own.
    m_Window->Link().ProcessReceivedBytes(BytesOf(HandshakeReply));
    QVERIFY(m_Window->ImgSolo.Visible());
    QCOMPARE(m_Peer->NextFrame().left(3), Hex("5C BF 04"));
}

// Before any state frame every cell shows off and every button not muted, while the model
// says 0 everywhere: the click goes by the picture.
void TestPanelTogglesRedraw::firstClicksAfterStart()
{
    StartLinked();
    for (int n = 0; n < 64; ++n)
        QCOMPARE(m_Window->ImgMix(n).Picture().Handle(), m_Window->ImgOff.Picture().Handle());
    for (int i = 0; i < 16; ++i)
        QCOMPARE(m_Window->ImgMuteIN(i).Picture().Handle(),
                 m_Window->ImgMuteOff.Picture().Handle());
    m_Window->ToggleCrosspoint(20);
    QCOMPARE(m_Window->ImgMix(20).Picture().Handle(), m_Window->ImgOn.Picture().Handle());
    m_Window->ToggleMute(12);
    QCOMPARE(m_Window->ImgMuteIN(12).Picture().Handle(), m_Window->ImgMuteOn.Picture().Handle());
    QCOMPARE(Module1::StateBlock.OutMutes[4], int16_t(1));
}

void TestPanelTogglesRedraw::toggleCrosspoint_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("7") << 7 << 0 << 7;
    QTest::newRow("8") << 8 << 1 << 0;
    QTest::newRow("10") << 10 << 1 << 2;
    QTest::newRow("63") << 63 << 7 << 7;
}

void TestPanelTogglesRedraw::toggleCrosspoint()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, column);
    StartLinked();
    FrmMatrix &w = *m_Window;
    StateBlockType expected{};

    w.ToggleCrosspoint(int16_t(index));
    QCOMPARE(w.ImgMix(index).Picture().Handle(), w.ImgOn.Picture().Handle());
    expected.CrosspointLevels[index] = 0;
    QCOMPARE(Module1::StateBlock, expected);
    QCOMPARE(m_Peer->NextFrame(), CrosspointFrame(row, column, "00 00"));

    w.ToggleCrosspoint(int16_t(index));
    QCOMPARE(w.ImgMix(index).Picture().Handle(), w.ImgOff.Picture().Handle());
    expected.CrosspointLevels[index] = OffLevel;
    QCOMPARE(Module1::StateBlock, expected);
    QCOMPARE(m_Peer->NextFrame(), CrosspointFrame(row, column, "C0 E0"));
}

void TestPanelTogglesRedraw::toggleMute_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("channel");
    QTest::newRow("IN1") << 0 << true << 0;
    QTest::newRow("IN4") << 3 << true << 3;
    QTest::newRow("IN8, the last input") << 7 << true << 7;
    QTest::newRow("OUT1") << 8 << false << 0;
    QTest::newRow("OUT8") << 15 << false << 7;
}

void TestPanelTogglesRedraw::toggleMute()
{
    QFETCH(int, index);
    QFETCH(bool, input);
    QFETCH(int, channel);
    StartLinked();
    FrmMatrix &w = *m_Window;
    const uint8_t code = input ? CodeInMute : CodeOutput;
    StateBlockType expected{};
    int16_t &entry = input ? expected.InMutes[channel] : expected.OutMutes[channel];

    w.ToggleMute(int16_t(index));
    QCOMPARE(w.ImgMuteIN(index).Picture().Handle(), w.ImgMuteOn.Picture().Handle());
    entry = 1;
    QCOMPARE(Module1::StateBlock, expected);
    QCOMPARE(m_Peer->NextFrame(), MuteFrame(code, channel, 1));

    w.ToggleMute(int16_t(index));
    QCOMPARE(w.ImgMuteIN(index).Picture().Handle(), w.ImgMuteOff.Picture().Handle());
    entry = 0;
    QCOMPARE(Module1::StateBlock, expected);
    QCOMPARE(m_Peer->NextFrame(), MuteFrame(code, channel, 0));
}

// A click before the connection is made changes the panel and the model; its frame is dropped
// but the send path stays open, so the greeting and later clicks still go out.
void TestPanelTogglesRedraw::clickBeforeTheConnection()
{
    FrmMatrix &w = *m_Window;
    w.Show();
    // Connecting: no event has run since the link was opened.
    w.ToggleCrosspoint(5);
    w.ToggleMute(2);
    QCOMPARE(w.ImgMix(5).Picture().Handle(), w.ImgOn.Picture().Handle());
    QCOMPARE(Module1::StateBlock.CrosspointLevels[5], int16_t(0));
    QCOMPARE(w.ImgMuteIN(2).Picture().Handle(), w.ImgMuteOn.Picture().Handle());
    QCOMPARE(Module1::StateBlock.InMutes[2], int16_t(1));
    QVERIFY(!w.Link().SendFailed());

    // The greeting carries the crosspoint's level bytes the record kept (00 00 for on).
    QCOMPARE(m_Peer->NextFrame(), Hex("5C BF 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00"));
    w.ToggleCrosspoint(5);
    QCOMPARE(m_Peer->NextFrame(), CrosspointFrame(0, 5, "C0 E0"));
    QVERIFY(!w.Link().SendFailed());
}

// The device goes away once linked: with no click, the badge goes and "Link Error" is shown
// from the link timer's tick, once; a click after it still swaps the cell's picture, and its
// frame is built and dropped.
void TestPanelTogglesRedraw::deviceClosesTheConnection()
{
    StartLinked();
    FrmMatrix &w = *m_Window;
    m_Peer->CloseConnection();
    QTRY_COMPARE_WITH_TIMEOUT(RecordedMessages(), QStringList{"Link Error"}, 20000);
    QVERIFY(!w.ImgSolo.Visible());
    QVERIFY(w.Link().SendFailed());

    w.ToggleCrosspoint(10);
    QCOMPARE(w.ImgMix(10).Picture().Handle(), w.ImgOn.Picture().Handle());
    QCOMPARE(Module1::StateBlock.CrosspointLevels[10], int16_t(0));
    QCOMPARE(BytesOf(w.Link().TxFrame()), CrosspointFrame(1, 2, "00 00"));
    QVERIFY(!w.TimerLink.Enabled());
    QCOMPARE(RecordedMessages(), QStringList{"Link Error"});
}

void TestPanelTogglesRedraw::zeroBlock()
{
    FrmMatrix &w = *m_Window;
    w.Show();
    Feed(StateBlockType{});
    for (int n = 0; n < 64; ++n)
        QCOMPARE(w.ImgMix(n).Picture().Handle(), w.ImgOn.Picture().Handle());
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(w.LblMeter(i).Caption(), QStringLiteral("0"));
        QCOMPARE(w.PicFSlider(i).Top(), i < 8 ? 1803.0f : 5979.0f);
        QCOMPARE(w.Imgsh(i).Height(), i < 8 ? 648.0f : 744.0f);
        QCOMPARE(w.ImgMuteIN(i).Picture().Handle(), w.ImgMuteOff.Picture().Handle());
        QCOMPARE(w.PicFSlider(i).Picture().Handle(), w.PicEQSliderN.Picture().Handle());
    }
}

void TestPanelTogglesRedraw::redrawCrosspoint_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<Shown>("before");
    QTest::addColumn<Shown>("after");
    QTest::newRow("OffLevel over on") << -8000 << Shown::On << Shown::Off;
    QTest::newRow("0 over off") << 0 << Shown::Off << Shown::On;
    QTest::newRow("1") << 1 << Shown::Off << Shown::On;
    QTest::newRow("largest") << 32767 << Shown::Off << Shown::On;
    QTest::newRow("-1 keeps off") << -1 << Shown::Off << Shown::Off;
    QTest::newRow("-1 keeps on") << -1 << Shown::On << Shown::On;
    QTest::newRow("OffLevel+1 keeps on") << -7999 << Shown::On << Shown::On;
    QTest::newRow("OffLevel-1 keeps on") << -8001 << Shown::On << Shown::On;
    QTest::newRow("smallest keeps on") << -32768 << Shown::On << Shown::On;
    QTest::newRow("smallest keeps off") << -32768 << Shown::Off << Shown::Off;
}

// The next click toggles from what the redraw left, whatever the model says.
void TestPanelTogglesRedraw::redrawCrosspoint()
{
    QFETCH(int, value);
    QFETCH(Shown, before);
    QFETCH(Shown, after);
    StartLinked();
    FrmMatrix &w = *m_Window;
    constexpr int Cell = 42; // row 5, column 2
    if (before == Shown::On) {
        w.ToggleCrosspoint(Cell);
        m_Peer->NextFrame();
    }
    StateBlockType block{};
    block.CrosspointLevels[Cell] = int16_t(value);
    Feed(block);
    QCOMPARE(w.ImgMix(Cell).Picture().Handle(), Picture(after).Handle());
    QCOMPARE(Module1::StateBlock.CrosspointLevels[Cell], int16_t(value));
    QCOMPARE(w.ImgMix(Cell - 1).Picture().Handle(), w.ImgOn.Picture().Handle());

    w.ToggleCrosspoint(Cell);
    const Shown toggled = after == Shown::On ? Shown::Off : Shown::On;
    QCOMPARE(w.ImgMix(Cell).Picture().Handle(), Picture(toggled).Handle());
    QCOMPARE(m_Peer->NextFrame(), CrosspointFrame(5, 2, toggled == Shown::On ? "00 00" : "C0 E0"));
}

void TestPanelTogglesRedraw::redrawMute_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("muted");
    for (int index : {3, 12}) {
        QTest::addRow("%d: 1 mutes", index) << index << 1 << true;
        QTest::addRow("%d: 0", index) << index << 0 << false;
        QTest::addRow("%d: 2", index) << index << 2 << false;
        QTest::addRow("%d: -1", index) << index << -1 << false;
        QTest::addRow("%d: 257", index) << index << 257 << false;
    }
}

// Every value but 1 shows not muted, also over a button the operator had muted.
void TestPanelTogglesRedraw::redrawMute()
{
    QFETCH(int, index);
    QFETCH(int, value);
    QFETCH(bool, muted);
    StartLinked();
    FrmMatrix &w = *m_Window;
    const bool input = index < 8;
    const int channel = index % 8;
    if (!muted) {
        w.ToggleMute(int16_t(index));
        m_Peer->NextFrame();
    }
    StateBlockType block{};
    int16_t *mutes = input ? block.InMutes : block.OutMutes;
    mutes[channel] = int16_t(value);
    Feed(block);
    const StdPicture &shown = muted ? w.ImgMuteOn.Picture() : w.ImgMuteOff.Picture();
    QCOMPARE(w.ImgMuteIN(index).Picture().Handle(), shown.Handle());
    // The same Channel of the other bank is not the one set.
    QCOMPARE(w.ImgMuteIN((index + 8) % 16).Picture().Handle(), w.ImgMuteOff.Picture().Handle());

    w.ToggleMute(int16_t(index));
    QCOMPARE(m_Peer->NextFrame(),
             MuteFrame(input ? CodeInMute : CodeOutput, channel, muted ? 0 : 1));
}

void TestPanelTogglesRedraw::redrawFader_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("level");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("height");
    QTest::addColumn<QString>("caption");
    QTest::newRow("in MaxLevel+1") << 2 << 2001 << 1395.0f << 240.0f << "20.01";
    QTest::newRow("in largest") << 2 << 32767 << 1395.0f << 240.0f << "327.67";
    QTest::newRow("in OffLevel") << 2 << -8000 << 3435.0f << 2280.0f << "-80";
    QTest::newRow("in OffLevel-1") << 2 << -8001 << 3435.204f << 2280.204f << "-80.01";
    QTest::newRow("in 1") << 2 << 1 << 1802.796f << 647.796f << "0.01";
    QTest::newRow("in -273") << 2 << -273 << 1858.692f << 703.692f << "-2.73";
    QTest::newRow("out MaxLevel+1") << 13 << 2001 << 5595.0f << 360.0f << "20.01";
    QTest::newRow("out OffLevel") << 13 << -8000 << 7515.0f << 2280.0f << "-80";
    QTest::newRow("out smallest, off the window")
        << 13 << -32768 << 12270.456f << 7035.456f << "-327.68";
}

void TestPanelTogglesRedraw::redrawFader()
{
    QFETCH(int, index);
    QFETCH(int, level);
    QFETCH(float, top);
    QFETCH(float, height);
    QFETCH(QString, caption);
    FrmMatrix &w = *m_Window;
    w.Show();
    StateBlockType block{};
    int16_t *levels = index < 8 ? block.InLevels : block.OutLevels;
    levels[index % 8] = int16_t(level);
    Feed(block);
    QCOMPARE(w.PicFSlider(index).Top(), top);
    QCOMPARE(w.Imgsh(index).Height(), height);
    QCOMPARE(w.LblMeter(index).Caption(), caption);
    // The strip of the same Channel in the other bank reads its own Level, 0 dB.
    const int other = (index + 8) % 16;
    QCOMPARE(w.LblMeter(other).Caption(), QStringLiteral("0"));
    QCOMPARE(w.PicFSlider(other).Top(), other < 8 ? 1803.0f : 5979.0f);
}

// The highlight goes, the selection stays, and nothing is sent.
void TestPanelTogglesRedraw::redrawResetsTheKnobHighlight()
{
    StartLinked();
    FrmMatrix &w = *m_Window;
    Module1::SelectedFader = 11;
    w.PicFSlider(11).SetPicture(w.PicEQSliderS.Picture());
    Feed(StateBlockType{});
    QCOMPARE(w.PicFSlider(11).Picture().Handle(), w.PicEQSliderN.Picture().Handle());
    QCOMPARE(Module1::SelectedFader, int16_t(11));
    QVERIFY(!w.Dragging);
    QVERIFY(m_Peer->NothingMoreArrives());
}

// A cell with a negative value other than OffLevel keeps, after both, what it showed before.
void TestPanelTogglesRedraw::sameBlockTwice()
{
    FrmMatrix &w = *m_Window;
    w.Show();
    StateBlockType block{};
    for (int n = 0; n < 64; ++n)
        block.CrosspointLevels[n] = n % 2 ? int16_t(-100) : OffLevel;
    block.InLevels[4] = -1234;
    w.ToggleCrosspoint(3);
    Feed(block);
    Feed(block);
    QCOMPARE(w.ImgMix(3).Picture().Handle(), w.ImgOn.Picture().Handle());
    QCOMPARE(w.ImgMix(5).Picture().Handle(), w.ImgOff.Picture().Handle());
    QCOMPARE(w.ImgMix(4).Picture().Handle(), w.ImgOff.Picture().Handle());
    QCOMPARE(w.LblMeter(4).Caption(), QStringLiteral("-12.34"));
}

QTEST_MAIN(TestPanelTogglesRedraw)
#include "tests/panel/tst_panel_toggles_redraw.moc"
