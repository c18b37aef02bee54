#pragma once
// CSoundSourceChooser: the menu the music panel's open button drops below
// itself when the sources offer more than a sound file: a sound file or one of
// their entries (a disc's track, a live input). An entry that cannot be chosen
// is greyed out; Escape or a click elsewhere chooses nothing. Tests answer
// through the hook instead of the menu, as with the file dialogs.
#include <functional>
#include <vector>

#include "SoundSourceChoice.h"
#include "ui/Window.h"

namespace CSoundSourceChooser {

// The row chosen, or -1. `at` is the menu's top-left corner in screen pixels.
int Run(ui::Window* owner, const std::vector<SoundSourceChoice>& choices, ui::Point at);

using Hook = std::function<int(const std::vector<SoundSourceChoice>&)>;
void SetHook(Hook hook);

}  // namespace CSoundSourceChooser
