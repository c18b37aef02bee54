#pragma once
// Notifications the skinned controls (and a few windows) give their parent.
// The numbering starts at WM_USER + 2000.
//
// The one rule every control follows (and ui::ListControl with its
// CSN_LIST_CHANGED, 0x0BD8):
// - wParam is always the control that speaks. The parent compares it with its
//   members' AsWParam(); it never turns it back into a pointer.
// - lParam is the value the notification names below (0 when none).
// - Sent (NotifyParent), so the parent has acted before the control goes on:
//   values the user is choosing: CSN_EDIT_CHANGED, CSN_PIANO_KEY,
//   CSN_SCROLL_MOVED, CSN_SCROLL_CLICKED, CSN_SLIDER_MOVED, CSN_SPACE_CHANGED,
//   CSN_CHORD_PICKED, CSN_ADJUST_CHANGED, CSN_LIST_CHANGED.
// - Posted (PostParent), so they arrive after the control has finished with the
//   mouse and the parent may disable, hide or destroy it: button and check box
//   actions: CSN_BUTTON_PRESSED, CSN_BUTTON_CLICKED, CSN_BUTTON_RELEASED,
//   CSN_CHECK_CHANGED, CSN_CHECK_DBLCLK, CSN_CHECK_ALT (the piano window's
//   CSN_CHECK_ALT, carrying its notes, is sent).
// - A notification reports a user's action once: changes made by the program
//   (SetPosition, SetState, SetText, SetCurSel) notify nobody, and a slider
//   pressed and then dragged within the same index speaks once.
#include <cstdint>

constexpr uint32_t CSN_BUTTON_CLICKED = 0x0BD0;
constexpr uint32_t CSN_CHECK_CHANGED = 0x0BD1;
constexpr uint32_t CSN_EDIT_CHANGED = 0x0BD2;
constexpr uint32_t CSN_PIANO_KEY = 0x0BD3;
constexpr uint32_t CSN_SCROLL_MOVED = 0x0BD4;
constexpr uint32_t CSN_SCROLL_CLICKED = 0x0BD5;
constexpr uint32_t CSN_SLIDER_MOVED = 0x0BD6;
// A push button's press ended (released anywhere, or dropped by disabling);
// lParam 1 when the release was a click. Owners stop repeats they started.
constexpr uint32_t CSN_BUTTON_RELEASED = 0x0BD7;
constexpr uint32_t CSN_CHECK_DBLCLK = 0x0BD9;
constexpr uint32_t CSN_SPACE_CHANGED = 0x0BDA;
constexpr uint32_t CSN_CHORD_PICKED = 0x0BDB;
constexpr uint32_t CSN_CHECK_ALT = 0x0BDC;
constexpr uint32_t CSN_ADJUST_CHANGED = 0x0BDD;
constexpr uint32_t CSN_BUTTON_PRESSED = 0x0FB7;
