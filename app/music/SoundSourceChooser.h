#pragma once
// CSoundSourceChooser: the small modal list the music panel's open button shows
// when the sources offer more than a sound file: a sound file or one of their
// entries (a disc's track, a live input). A click on a selectable row chooses it;
// Escape or closing the window chooses nothing. Tests answer through the hook
// instead of the window, as with the file dialogs.
#include <functional>
#include <vector>

#include "SoundSourceChoice.h"
#include "ui/Window.h"

namespace CSoundSourceChooser {

// The row chosen, or -1.
int Run(ui::Window* owner, const std::vector<SoundSourceChoice>& choices);

using Hook = std::function<int(const std::vector<SoundSourceChoice>&)>;
void SetHook(Hook hook);

}  // namespace CSoundSourceChooser
