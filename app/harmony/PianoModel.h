#pragma once
// PianoModel: what the piano window's 24 keys, its root and chord lists stand
// for, without windows. Keys are [note 0..11][octave 0 lower, 1 upper]; a
// pressed key carries its number 1..7 in the order it was pressed. The model
// recognises the pressed keys as a chord of the piano's chord set (same notes
// in the same order, the first key the root), builds a chord from a root and
// a chord name, and gives the values OK hands over (30 x note, plus 1 for the
// upper octave).
#include <array>
#include <string>
#include <vector>

#include "ChordDef.h"

class PianoModel {
public:
    static constexpr int kMaxKeys = kMaxChordNotes;
    static constexpr int kNoChord = 100;
    static constexpr int kNoRoot = 12;  // the root list's "------"

    explicit PianoModel(ChordSet chords);

    // A key pressed down. Returns false when it cleared the keyboard instead
    // (an eighth key, or the first key after the chord play button).
    bool Press(int note, int octave);
    // A key released: the keys numbered after it move down one.
    void Release(int note, int octave);
    void Clear();
    void MarkRestart() { restartPending_ = true; }

    // Root list item chosen (0..11): the chord names that fit at this root.
    std::vector<std::string> ChooseRoot(int item);
    // Chord chosen by name ("" or the dash item: none). False when the chord
    // does not fit on the two octaves at the root (nothing changes then).
    bool ChooseChord(const std::string& name);

    int KeyCount() const { return keyCount_; }
    int KeyNote(int k) const { return keyNote_[std::size_t(k)]; }
    int KeyOctave(int k) const { return keyOctave_[std::size_t(k)]; }  // 5 or 6
    // Number shown on key [note][octave]: 0 when up.
    int KeyNumber(int note, int octave) const { return numbers_[std::size_t(note)][std::size_t(octave)]; }
    int ChordIndex() const { return chordIndex_; }
    const std::string& ChordName() const { return chordName_; }
    int RootItem() const { return rootItem_; }
    int RootHue() const { return rootHue_; }
    // Every chord name of 3 or more notes, by note count then file order.
    std::vector<std::string> AllChordNames() const;
    // OK's values; OK needs at least two keys.
    std::array<int, kMaxKeys> OkValues() const;
    bool CanAccept() const { return keyCount_ >= 2; }

private:
    void Recognise(int n);
    void SetKey(int k, int note, int octave);
    const ChordDef* FindChord(const std::string& name, int* index) const;

    ChordSet chords_;
    std::array<std::array<int, 2>, 12> numbers_{};
    int keyCount_ = 0;
    std::array<int, kMaxKeys> keyOctave_{};
    std::array<int, kMaxKeys> keyNote_{};
    int rootHue_ = 0;
    int rootItem_ = kNoRoot;
    int chordIndex_ = kNoChord;
    std::string chordName_;
    bool restartPending_ = false;
};
