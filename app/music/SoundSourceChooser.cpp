#include "SoundSourceChooser.h"

#include "ui/PopupMenu.h"

namespace {

// Entries answer with kRowBase + their row, as 0 is a dismissed menu.
constexpr int kRowBase = 100;

CSoundSourceChooser::Hook& TheHook()
{
    static CSoundSourceChooser::Hook hook;
    return hook;
}

// A menu entry's text shows an ampersand as such, not as a mnemonic.
std::string MenuText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

}  // namespace

namespace CSoundSourceChooser {

void SetHook(Hook hook) { TheHook() = std::move(hook); }

int Run(ui::Window* owner, const std::vector<SoundSourceChoice>& choices, ui::Point at)
{
    if (TheHook())
        return TheHook()(choices);
    if (choices.empty())
        return -1;
    std::vector<ui::MenuEntry> entries;
    for (size_t i = 0; i < choices.size(); ++i)
        entries.push_back(ui::MenuEntry::Command(kRowBase + int(i), MenuText(choices[i].text)));
    const int chosen = ui::TrackPopupMenu(owner, at, entries, [&choices](int id) {
        const int row = id - kRowBase;
        return ui::MenuState{row >= 0 && row < int(choices.size()) && choices[size_t(row)].selectable, false};
    });
    const int row = chosen - kRowBase;
    return row >= 0 && row < int(choices.size()) && choices[size_t(row)].selectable ? row : -1;
}

}  // namespace CSoundSourceChooser
