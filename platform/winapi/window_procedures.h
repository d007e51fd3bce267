#pragma once

#include <cstdint>
#include <functional>

// Window handles, messages and window procedures as the Windows API passes them: 32-bit values.
// A window procedure is held in a table and known by a 32-bit value, as GetWindowLongA hands
// it out; SetWindowLongA swaps a window's procedure and CallWindowProcA calls one by its value.
using HWND = int32_t;
using UINT = uint32_t;
using WPARAM = uint32_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

inline constexpr int GWL_WNDPROC = -4;

inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;

// Key and button flags in the low word of a mouse message's wParam.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// Registers a procedure and returns the 32-bit value by which it is known (never 0).
int32_t RegisterWindowProcedure(WindowProcedure procedure);
// The 32-bit value of a plain function, registered on first use; the same value every time.
int32_t AddressOf(WNDPROC procedure);

// A new window handle (never 0) whose window procedure is the given value.
HWND CreateWindowHandle(int32_t windowProcedure);
void DestroyWindowHandle(HWND window);

// Delivers a message to the window's current procedure; 0 for an unknown window.
LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Only GWL_WNDPROC is kept; other indexes read 0 and set nothing.
int32_t GetWindowLongA(HWND window, int index);
int32_t SetWindowLongA(HWND window, int index, int32_t newLong);
LRESULT CallWindowProcA(int32_t previousProcedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam);

// Packing of mouse message parameters: the low word and the high word, each 16 bits.
constexpr uint32_t MakeLong(uint16_t low, uint16_t high)
{
    return uint32_t(low) | (uint32_t(high) << 16);
}
constexpr int16_t LowWordSigned(uint32_t value)
{
    return int16_t(uint16_t(value & 0xFFFF));
}
constexpr int16_t HighWordSigned(uint32_t value)
{
    return int16_t(uint16_t(value >> 16));
}
