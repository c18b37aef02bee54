/*
 * Switches the shared scheme state between the three modes. ChooseModeTab stores the shown scheme
 * into the arrays of the mode being left, and refuses music mode when there is no sound.
 * TakeModeColors then loads the chosen mode's arrays. ModeColors gives the per-mode array by
 * reference.
 */
#include "ModeTabs.h"

TabChoice ChooseModeTab(SchemeState& state, Mode current, Mode chosen, bool soundAvailable)
{
    TabChoice choice;
    switch (chosen) {
    case ModeChord:
        if (current == ModeMusic)
            state.musicColors = state.schemeColors;
        break;
    case ModeMusic:
        // A refused music tab keeps the current mode and asks for a warning. The current tab needs
        // rechecking only when it is chord or edit.
        if (!soundAvailable) {
            choice.accepted = false;
            choice.warnNoSound = true;
            choice.recheckCurrent = current == ModeChord || current == ModeEdit;
            choice.mode = current;
            return choice;
        }
        if (current == ModeChord)
            state.chordColors = state.schemeColors;
        break;
    case ModeEdit:
        if (current == ModeChord)
            state.chordColors = state.schemeColors;
        if (current == ModeMusic)
            state.musicColors = state.schemeColors;
        break;
    }
    choice.mode = chosen;
    // Every accepted switch, including one to the same mode, selects the first colour.
    state.selectedIndex = 0;
    return choice;
}

void TakeModeColors(SchemeState& state, Mode mode)
{
    switch (mode) {
    case ModeChord:
        state.schemeColors = state.chordColors;
        state.referenceColors = state.chordOctaveColors;
        break;
    case ModeMusic:
        state.schemeColors = state.musicColors;
        state.referenceColors = state.musicOctaveColors;
        break;
    // Edit mode copies the other way: the shown scheme becomes the edit colours.
    case ModeEdit: state.editColors = state.schemeColors; break;
    }
}

SchemeColors& ModeColors(SchemeState& state, Mode mode)
{
    switch (mode) {
    case ModeMusic: return state.musicColors;
    case ModeEdit: return state.editColors;
    case ModeChord: break;
    }
    return state.chordColors;
}
