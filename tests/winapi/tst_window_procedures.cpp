/*
 * Checks window procedures that are reached through numeric ids: a window is created with an id,
 * GWL_WNDPROC reads or swaps it, and SendWindowMessage runs the procedure that is current. The
 * procedures record what they receive and return known results, so both the way down a chain and
 * the way back can be compared. No test unregisters a procedure; a test only destroys its windows.
 */
#include "winapi/window_procedures.h"

#include <QtTest>

namespace {

// One message as a procedure saw it. The zero defaults stand for "not called", which works because
// a real window handle is not 0.
struct Call
{
    HWND Window = 0;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    bool operator==(const Call &) const = default;
};

// A plain function cannot capture a local, so its last call is kept here.
Call LastPlainCall;

LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LastPlainCall = {window, message, wParam, lParam};
    return 7;
}

LRESULT OtherPlainProcedure(HWND, UINT, WPARAM, LPARAM)
{
    return 8;
}

} // namespace

class TestWindowProcedures : public QObject
{
    Q_OBJECT

private slots:
    void swappedProcedureChainsUnchanged_data();
    void swappedProcedureChainsUnchanged();
    void unknownWindowsAndProceduresGiveZero();
    void otherIndexesAreNotKept();
    void addressOfIsStable();
    void wordPacking_data();
    void wordPacking();
};

void TestWindowProcedures::swappedProcedureChainsUnchanged_data()
{
    QTest::addColumn<UINT>("message");
    QTest::addColumn<WPARAM>("wParam");
    QTest::addColumn<LPARAM>("lParam");
    QTest::addColumn<LRESULT>("result");

    QTest::newRow("mouse move") << WM_MOUSEMOVE << WPARAM(MK_LBUTTON | MK_SHIFT)
                                << LPARAM(MakeLong(10, 20)) << LRESULT(0);
    // The high word 0xFF88 is -120 as a signed word, so WPARAM is 0xFF880008; a conversion that
    // loses the top bit on the way would show.
    QTest::newRow("wheel, negative delta") << WM_MOUSEWHEEL << WPARAM(MakeLong(MK_CONTROL, 0xFF88))
                                           << LPARAM(MakeLong(1000, 700)) << LRESULT(-1);
    QTest::newRow("all bits set") << UINT(0xFFFFFFFF) << WPARAM(0xFFFFFFFF) << LPARAM(-1)
                                  << LRESULT(0x7FFFFFFF);
    // -5 becomes 0xFFFB and -300 becomes 0xFED4, packed as 0xFED4FFFB. The cast to 16 bits keeps
    // the sign bits of the low word out of the high word.
    QTest::newRow("negative coordinates")
        << WM_LBUTTONUP << WPARAM(0) << LPARAM(MakeLong(uint16_t(-5), uint16_t(-300)))
        << LRESULT(INT32_MIN);
}

void TestWindowProcedures::swappedProcedureChainsUnchanged()
{
    QFETCH(UINT, message);
    QFETCH(WPARAM, wParam);
    QFETCH(LPARAM, lParam);
    QFETCH(LRESULT, result);

    Call seenByFirst;
    Call seenBySecond;
    // Both lambdas hold references to locals of this function, so no message may reach them after
    // it returns.
    const int32_t first = RegisterWindowProcedure([&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        seenByFirst = {w, m, wp, lp};
        return result;
    });
    const HWND window = CreateWindowHandle(first);
    QVERIFY(window != 0);
    QCOMPARE(GetWindowLongA(window, GWL_WNDPROC), first);

    // Known only once the swap below has returned it. The second procedure captures it by
    // reference and so reads the value at the time of the message, not the 0 set here.
    int32_t previous = 0;
    const int32_t second = RegisterWindowProcedure([&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        seenBySecond = {w, m, wp, lp};
        return CallWindowProcA(previous, w, m, wp, lp);
    });
    QVERIFY(second != first);
    previous = SetWindowLongA(window, GWL_WNDPROC, second);
    QCOMPARE(previous, first);
    QCOMPARE(GetWindowLongA(window, GWL_WNDPROC), second);

    // The message goes to the second procedure, then through CallWindowProcA to the first, whose
    // result comes back by the same way.
    QCOMPARE(SendWindowMessage(window, message, wParam, lParam), result);
    const Call expected{window, message, wParam, lParam};
    QVERIFY(seenBySecond == expected);
    QVERIFY(seenByFirst == expected);

    // Restoring the first procedure takes the second out of the path.
    QCOMPARE(SetWindowLongA(window, GWL_WNDPROC, first), second);
    // Cleared so that a record from the earlier message cannot be mistaken for a new call.
    seenBySecond = {};
    QCOMPARE(SendWindowMessage(window, message, wParam, lParam), result);
    QVERIFY(seenBySecond == Call{});
    DestroyWindowHandle(window);
}

void TestWindowProcedures::unknownWindowsAndProceduresGiveZero()
{
    // Counts real deliveries. Only the first send may raise it, so it shows that the zeros below
    // come from no procedure being run and not from one that returned 0.
    int calls = 0;
    const int32_t procedure = RegisterWindowProcedure([&](HWND, UINT, WPARAM, LPARAM) {
        ++calls;
        return 5;
    });
    const HWND window = CreateWindowHandle(procedure);
    QCOMPARE(SendWindowMessage(window, WM_MOUSEMOVE, 0, 0), 5);
    DestroyWindowHandle(window);

    QCOMPARE(SendWindowMessage(window, WM_MOUSEMOVE, 0, 0), 0);
    QCOMPARE(GetWindowLongA(window, GWL_WNDPROC), 0);
    QCOMPARE(SetWindowLongA(window, GWL_WNDPROC, procedure), 0);
    // Setting on a destroyed window must not bring it back.
    QCOMPARE(GetWindowLongA(window, GWL_WNDPROC), 0);
    QCOMPARE(SendWindowMessage(0, WM_MOUSEMOVE, 0, 0), 0);
    QCOMPARE(calls, 1);

    QCOMPARE(CallWindowProcA(0, window, WM_MOUSEMOVE, 0, 0), 0);
    // The id after the latest one must still be unused here, so no other procedure may be
    // registered in between.
    QCOMPARE(CallWindowProcA(procedure + 1, window, WM_MOUSEMOVE, 0, 0), 0);
    // A window whose procedure is unknown swallows its messages.
    const HWND orphan = CreateWindowHandle(procedure + 1);
    QCOMPARE(SendWindowMessage(orphan, WM_MOUSEMOVE, 0, 0), 0);
    DestroyWindowHandle(orphan);
    QCOMPARE(calls, 1);
}

void TestWindowProcedures::otherIndexesAreNotKept()
{
    const int32_t procedure = RegisterWindowProcedure([](HWND, UINT, WPARAM, LPARAM) { return 1; });
    const HWND window = CreateWindowHandle(procedure);
    constexpr int UserData = -21;
    // The zero returned is the previous value, and the read that follows shows that 1234 was
    // dropped. The procedure must survive the attempt, as an index mixed up with GWL_WNDPROC would
    // overwrite it.
    QCOMPARE(SetWindowLongA(window, UserData, 1234), 0);
    QCOMPARE(GetWindowLongA(window, UserData), 0);
    QCOMPARE(GetWindowLongA(window, GWL_WNDPROC), procedure);
    DestroyWindowHandle(window);
}

void TestWindowProcedures::addressOfIsStable()
{
    const int32_t plain = AddressOf(&PlainProcedure);
    QVERIFY(plain != 0);
    // Asking again gives the same id instead of registering the function anew, so ids can be
    // compared to tell which procedure a window has.
    QCOMPARE(AddressOf(&PlainProcedure), plain);
    const int32_t other = AddressOf(&OtherPlainProcedure);
    QVERIFY(other != plain);
    QCOMPARE(AddressOf(&OtherPlainProcedure), other);

    const HWND window = CreateWindowHandle(other);
    QCOMPARE(SetWindowLongA(window, GWL_WNDPROC, AddressOf(&PlainProcedure)), other);
    // 7 can only come from PlainProcedure and 8 from OtherPlainProcedure, so the results tell
    // which one ran.
    QCOMPARE(SendWindowMessage(window, WM_RBUTTONDOWN, MK_RBUTTON, -2), 7);
    QVERIFY(LastPlainCall == (Call{window, WM_RBUTTONDOWN, MK_RBUTTON, -2}));
    QCOMPARE(CallWindowProcA(other, window, 0, 0, 0), 8);
    DestroyWindowHandle(window);
}

void TestWindowProcedures::wordPacking_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("positive") << 1025 << 633;
    QTest::newRow("negative") << -1 << -32768;
    QTest::newRow("extremes") << 32767 << -32768;
    // Packs to 0x0078FF88: the negative low word must not spill into the positive high word.
    QTest::newRow("mixed") << -120 << 120;
}

void TestWindowProcedures::wordPacking()
{
    QFETCH(int, low);
    QFETCH(int, high);
    const uint32_t packed = MakeLong(uint16_t(low), uint16_t(high));
    QCOMPARE(int(LowWordSigned(packed)), low);
    QCOMPARE(int(HighWordSigned(packed)), high);
    // The two checks above would also pass if packing and unpacking swapped the words alike; this
    // one fixes the low word in the low 16 bits.
    QCOMPARE(packed & 0xFFFF, uint32_t(uint16_t(low)));
}

QTEST_GUILESS_MAIN(TestWindowProcedures)
#include "tests/winapi/tst_window_procedures.moc"
