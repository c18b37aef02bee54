#pragma once
// Messages between the preview window and its coloration-area popup.
// wParam is always the window that speaks (compared, never dereferenced).
#include <cstdint>

// Popup -> preview: the popup's places are ready (Places()); lParam 1 when
// the connected mode was on. Posted, so the preview may close the popup.
constexpr uint32_t WM_PREVIEW_APPLY = 0x047D;
// Row list -> popup: lParam is the row that became current.
constexpr uint32_t WM_SLOT_SELECTED = 0x047E;
// Selection view -> popup: the selection changed; lParam the clicked colour.
constexpr uint32_t WM_AREA_PICKED = 0x047F;
// Popup -> preview: the user closed the popup without applying.
constexpr uint32_t WM_PREVIEW_POPUP_CLOSED = 0x0480;
