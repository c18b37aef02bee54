#pragma once
// Small value types shared by the window layer and its users: rectangles in
// pixels (right and bottom exclusive), points and packed colour values 0x00BBGGRR
// (the geometry library's, under their window-layer names), message parameters
// of pointer width, the message numbers the program uses and the keyboard
// modifiers held during input.
#include <cstdint>

#include "geometry/Colour.h"
#include "geometry/Rect.h"

namespace ui {

using geo::BlueOf;
using geo::Colour;
using geo::GreenOf;
using geo::kInvalidColour;
using geo::Point;
using geo::Rect;
using geo::RedOf;
using geo::Rgb;
using geo::Size;
using WindowHandle = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Window styles the program passes to Create.
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
// A top-level window with a small caption that the task bar does not list.
constexpr uint32_t WS_TOOLWINDOW = 0x00000080;
// A top-level window that stays above the other windows.
constexpr uint32_t WS_TOPMOST = 0x00000008;

// Messages. Private messages start at WM_USER.
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_USER = 0x0400;

constexpr WPARAM MakeWParam(uint16_t low, uint16_t high) { return WPARAM(low) | (WPARAM(high) << 16); }

// Key codes handed to OnKeyDown.
enum Key : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_DELETE = 0x2E,
    VK_HOME = 0x24,
    VK_END = 0x23,
    VK_F1 = 0x70,  // F1..F12 follow in order
    VK_F2 = 0x71,
    VK_F12 = 0x7B
};

enum class MouseButton { Left, Right, Middle };

// The keyboard modifiers held during a mouse or key event.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};
constexpr Modifiers kShift{true, false, false};
constexpr Modifiers kCtrl{false, true, false};
constexpr Modifiers kAlt{false, false, true};

}  // namespace ui
