/*
 * Stands in for the window system with two lookups: window handle to procedure value, then
 * procedure value to callable. Sending a message runs both in turn, so changing the value stored
 * for a window redirects its later messages at once. A replacement procedure can keep the previous
 * value and pass on what it does not handle. Unknown windows and values yield 0 at either step.
 */
#include "winapi/window_procedures.h"

#include <map>
#include <unordered_map>

namespace {

// All windows live on the one user-interface thread, so the tables need no lock.
struct WindowTables
{
    std::unordered_map<int32_t, WindowProcedure> Procedures;
    std::map<WNDPROC, int32_t> Addresses;
    std::unordered_map<HWND, int32_t> WindowProcedures;
    // Registered procedures get 0x10000, 0x10010, 0x10020 and so on; windows get 0x100, 0x104 and
    // so on. Neither counter goes back when a window is destroyed.
    int32_t NextProcedure = 0x10000;
    HWND NextWindow = 0x100;
};

WindowTables &Tables()
{
    static WindowTables tables;
    return tables;
}

} // namespace

int32_t RegisterWindowProcedure(WindowProcedure procedure)
{
    WindowTables &t = Tables();
    const int32_t value = t.NextProcedure;
    t.NextProcedure += 0x10;
    t.Procedures.emplace(value, std::move(procedure));
    return value;
}

int32_t AddressOf(WNDPROC procedure)
{
    // Without this reverse table, a second request for the same function would register it again
    // under a new value.
    WindowTables &t = Tables();
    if (auto it = t.Addresses.find(procedure); it != t.Addresses.end())
        return it->second;
    const int32_t value = RegisterWindowProcedure(procedure);
    t.Addresses.emplace(procedure, value);
    return value;
}

HWND CreateWindowHandle(int32_t windowProcedure)
{
    WindowTables &t = Tables();
    const HWND window = t.NextWindow;
    t.NextWindow += 4;
    t.WindowProcedures.emplace(window, windowProcedure);
    return window;
}

void DestroyWindowHandle(HWND window)
{
    // Only the window's entry goes; its procedure stays registered and can still be called by
    // value.
    Tables().WindowProcedures.erase(window);
}

LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int32_t procedure = GetWindowLongA(window, GWL_WNDPROC);
    if (procedure == 0)
        return 0;
    return CallWindowProcA(procedure, window, message, wParam, lParam);
}

int32_t GetWindowLongA(HWND window, int index)
{
    if (index != GWL_WNDPROC)
        return 0;
    const WindowTables &t = Tables();
    const auto it = t.WindowProcedures.find(window);
    return it == t.WindowProcedures.end() ? 0 : it->second;
}

int32_t SetWindowLongA(HWND window, int index, int32_t newLong)
{
    if (index != GWL_WNDPROC)
        return 0;
    WindowTables &t = Tables();
    const auto it = t.WindowProcedures.find(window);
    if (it == t.WindowProcedures.end())
        return 0;
    // Read before the overwrite, since the caller needs the old value to chain to it through
    // CallWindowProcA.
    const int32_t previous = it->second;
    it->second = newLong;
    return previous;
}

LRESULT CallWindowProcA(int32_t previousProcedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    const WindowTables &t = Tables();
    const auto it = t.Procedures.find(previousProcedure);
    if (it == t.Procedures.end())
        return 0;
    // A copy, so that a procedure may register others while it runs.
    const WindowProcedure procedure = it->second;
    return procedure(window, message, wParam, lParam);
}
