#pragma once
// CFavSchemeInput: the "Favourite Scheme Input" dialog that names a scheme for
// the favourites: "Please type a name for the scheme." over a one-line field pre-filled
// with a proposed name, and OK and Cancel. Enter is OK, Escape or closing the
// window is Cancel. The field takes at most what a favourites file can hold.
// Tests answer through the hook instead of the window, as with file dialogs.
#include <functional>
#include <optional>
#include <string>

namespace ui {
class Window;
}

namespace CFavSchemeInput {

// The name entered, or nothing on Cancel.
std::optional<std::string> Run(ui::Window* owner, const std::string& proposed);

using Hook = std::function<std::optional<std::string>(const std::string& proposed)>;
void SetHook(Hook hook);

}  // namespace CFavSchemeInput
