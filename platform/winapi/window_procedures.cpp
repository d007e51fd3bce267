#include "winapi/window_procedures.h"

#include <map>
#include <unordered_map>

namespace {

// All windows live on the one user-interface thread, so the tables need no lock.
struct WindowTables
{
    std::unordered_map<int32_t, WindowProcedure> procedures;
    std::map<WNDPROC, int32_t> addresses;
    std::unordered_map<HWND, int32_t> windowProcedures;
    int32_t nextProcedure = 0x10000;
    HWND nextWindow = 0x100;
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
    const int32_t value = t.nextProcedure;
    t.nextProcedure += 0x10;
    t.procedures.emplace(value, std::move(procedure));
    return value;
}

int32_t AddressOf(WNDPROC procedure)
{
    WindowTables &t = Tables();
    if (auto it = t.addresses.find(procedure); it != t.addresses.end())
        return it->second;
    const int32_t value = RegisterWindowProcedure(procedure);
    t.addresses.emplace(procedure, value);
    return value;
}

HWND CreateWindowHandle(int32_t windowProcedure)
{
    WindowTables &t = Tables();
    const HWND window = t.nextWindow;
    t.nextWindow += 4;
    t.windowProcedures.emplace(window, windowProcedure);
    return window;
}

void DestroyWindowHandle(HWND window)
{
    Tables().windowProcedures.erase(window);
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
    const auto it = t.windowProcedures.find(window);
    return it == t.windowProcedures.end() ? 0 : it->second;
}

int32_t SetWindowLongA(HWND window, int index, int32_t newLong)
{
    if (index != GWL_WNDPROC)
        return 0;
    WindowTables &t = Tables();
    const auto it = t.windowProcedures.find(window);
    if (it == t.windowProcedures.end())
        return 0;
    const int32_t previous = it->second;
    it->second = newLong;
    return previous;
}

LRESULT CallWindowProcA(int32_t previousProcedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    const WindowTables &t = Tables();
    const auto it = t.procedures.find(previousProcedure);
    if (it == t.procedures.end())
        return 0;
    // A copy, so that a procedure may register others while it runs.
    const WindowProcedure procedure = it->second;
    return procedure(window, message, wParam, lParam);
}
