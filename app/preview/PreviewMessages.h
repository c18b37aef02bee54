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
// Selection view -> popup, sent before a Replace click: lParam the picture
// point (x in the low 16 bits, y in the high). When another row's area holds
// it, the popup makes that row current, so the click regrows that row.
constexpr uint32_t WM_AREA_ROW_AT = 0x0481;
// Popup -> preview: the user closed the popup without applying.
constexpr uint32_t WM_PREVIEW_POPUP_CLOSED = 0x0480;
