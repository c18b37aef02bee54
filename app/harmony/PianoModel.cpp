/*
 * Holds the state of the piano's 24 keys apart from any window. numbers_ records each key's press
 * number, while keyNote_ and keyOctave_ list the keys in pressing order, and SetKey keeps the two
 * in step. Press, Release and ChooseChord change the keys. Press and Release then call Recognise,
 * which matches the ordered keys against the chords with the same note count, the first key being
 * the root. ChooseRoot and ChooseChord work the other way round, building keys from a chosen
 * chord. MarkRestart makes the next Press clear everything instead.
 */
#include "PianoModel.h"

PianoModel::PianoModel(ChordSet chords) : chords_(std::move(chords)) { }

void PianoModel::Clear()
{
    for (auto& row : numbers_) row.fill(0);
    keyCount_ = 0;
    restartPending_ = false;
}

void PianoModel::SetKey(int k, int note, int octave)
{
    keyOctave_[std::size_t(k)] = octave ? 6 : 5;
    keyNote_[std::size_t(k)] = note;
}

bool PianoModel::Press(int note, int octave)
{
    if (note < 0 || note > 11 || octave < 0 || octave > 1)
        return false;
    // Clear leaves the root and chord untouched, so Recognise(0) resets them to none.
    if (keyCount_ >= kMaxKeys || restartPending_) {
        Clear();
        Recognise(0);
        return false;
    }
    // A key already down keeps its number, and true still reports it as accepted.
    if (numbers_[std::size_t(note)][std::size_t(octave)])
        return true;
    const int k = keyCount_;
    SetKey(k, note, octave);
    numbers_[std::size_t(note)][std::size_t(octave)] = k + 1;
    // Slot k is already filled, so the chord is recognised over k + 1 keys before the count is
    // raised.
    Recognise(k + 1);
    keyCount_ += 1;
    return true;
}

void PianoModel::Release(int note, int octave)
{
    if (note < 0 || note > 11 || octave < 0 || octave > 1)
        return;
    const int m = numbers_[std::size_t(note)][std::size_t(octave)];
    // A key without a number was never counted: nothing to take back.
    if (m <= 0)
        return;
    numbers_[std::size_t(note)][std::size_t(octave)] = 0;
    for (int j = 0; j < 12; ++j) {
        for (int o = 0; o < 2; ++o) {
            int& n = numbers_[std::size_t(j)][std::size_t(o)];
            if (n > m) {
                n -= 1;
                // Keys numbered after the released one move down a slot. For example, with keys 1,
                // 2 and 3, releasing 2 turns key 3 into 2, stored in slot 1.
                SetKey(n - 1, j, o);
            }
        }
    }
    Recognise(keyCount_ - 1);
    keyCount_ -= 1;
}

void PianoModel::Recognise(int n)
{
    rootItem_ = kNoRoot;
    chordIndex_ = kNoChord;
    // Fewer than three keys are never a chord.
    if (n < 3)
        return;
    const int r = keyNote_[0];
    int index = 0;
    auto [first, last] = chords_.equal_range(n);
    // index counts position among the chords with n notes, the same index FindChord gives.
    for (auto it = first; it != last; ++it, ++index) {
        const ChordDef& c = it->second;
        bool match = true;
        for (int b = 0; b < n && match; ++b) {
            const PlacedNote p = PlaceNote(c, b, 30 * r);
            // Each chord note placed at the root's hue must be the key pressed in the same
            // position and octave.
            match = p.hue == 30 * keyNote_[std::size_t(b)] && p.octave == keyOctave_[std::size_t(b)];
        }
        if (match) {
            chordIndex_ = index;
            chordName_ = c.name;
            rootHue_ = 30 * r;
            rootItem_ = r;
            return;
        }
    }
}

std::vector<std::string> PianoModel::AllChordNames() const
{
    std::vector<std::string> names;
    for (const auto& [count, c] : chords_) {
        if (count >= 3)
            names.push_back(c.name);
    }
    return names;
}

std::vector<std::string> PianoModel::ChooseRoot(int item)
{
    std::vector<std::string> names;
    if (item < 0 || item > 11)
        return names;
    rootItem_ = item;
    rootHue_ = 30 * item;
    for (const auto& [count, c] : chords_) {
        if (count < 3 || count > 7)
            continue;
        const int last = count - 1;
        // For example, root Bb gives hue 300. A chord whose last hue is 90 reaches 390, so it is
        // listed only if its last note's octave field is 5.
        if (c.hue[last] + rootHue_ <= 359 || c.octave[last] == 5)
            names.push_back(c.name);
    }
    return names;
}

const ChordDef* PianoModel::FindChord(const std::string& name, int* index) const
{
    for (int n = 3; n <= 7; ++n) {
        int i = 0;
        auto [first, last] = chords_.equal_range(n);
        for (auto it = first; it != last; ++it, ++i) {
            if (name == it->second.name) {
                *index = i;
                return &it->second;
            }
        }
    }
    return nullptr;
}

bool PianoModel::ChooseChord(const std::string& name)
{
    int index = 0;
    const ChordDef* c = name.empty() ? nullptr : FindChord(name, &index);
    if (!c) {
        chordIndex_ = kNoChord;
        return true;
    }
    // Choosing a chord with no root builds it on C.
    if (rootItem_ == kNoRoot) {
        rootItem_ = 0;
        rootHue_ = 0;
    }
    // Every note must land on one of the two octaves of keys.
    for (int b = 0; b < c->noteCount; ++b) {
        const PlacedNote p = PlaceNote(*c, b, rootHue_);
        if (p.octave < 5 || p.octave > 6)
            return false;
    }
    Clear();
    chordIndex_ = index;
    chordName_ = c->name;
    keyCount_ = c->noteCount;
    // Keys are numbered in the chord's note order, which makes the chord's first note key 1, the
    // root.
    for (int b = 0; b < c->noteCount; ++b) {
        const PlacedNote p = PlaceNote(*c, b, rootHue_);
        const int octave = p.octave - 5;
        SetKey(b, p.hue / 30, octave);
        numbers_[std::size_t(p.hue / 30)][std::size_t(octave)] = b + 1;
    }
    return true;
}

std::array<int, PianoModel::kMaxKeys> PianoModel::OkValues() const
{
    std::array<int, kMaxKeys> values{};
    for (int k = 0; k < keyCount_; ++k)
        values[std::size_t(k)] = 30 * keyNote_[std::size_t(k)] + (keyOctave_[std::size_t(k)] != 5 ? 1 : 0);
    return values;
}
