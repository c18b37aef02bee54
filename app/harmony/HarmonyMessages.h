#pragma once
// Messages between the harmony chord window and its two popups, after the
// controls' notifications (ControlMessages.h). The close requests are posted,
// so a popup is never destroyed inside one of its own handlers.
#include <cstdint>

constexpr uint32_t WM_HARMONY_CLOSE_LIST = 0x0BE0;   // the chord list asks to be closed
constexpr uint32_t WM_HARMONY_CLOSE_PIANO = 0x0BE1;  // the piano window asks to be closed
constexpr uint32_t WM_HARMONY_MIDI_IN = 0x0BE2;      // lParam: a short message from the MIDI input

constexpr const char* kNoMidiText =
    "Midi program is not initialized.\nIn case of playing midi file at By Music, press pause or stop button and then "
    "try again.\nIf you are using other midi program, after you shut down it and try again.";
