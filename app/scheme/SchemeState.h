#pragma once
// SchemeState: the scheme every window of the program works on, as a value:
// its colours (with the per-mode copies, the octave references, the varied
// and named forms), how many are in use and which one is selected. Colours
// are packed 0x00BBGGRR values; every array holds kMaxSchemeColors of them,
// of which the first colorCount are in use.
//
// SchemeModel: the one scheme of the program, owned by the main window, which
// tells its listeners when it changes.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "SchemeSize.h"

enum Mode : int { ModeChord = 0, ModeMusic = 1, ModeEdit = 2 };

using SchemeColors = std::array<uint32_t, kMaxSchemeColors>;

struct SchemeState {
    int colorCount = 2;
    SchemeColors schemeColors{};
    SchemeColors variedColors{};
    SchemeColors namedColors{};
    SchemeColors chordColors{};
    SchemeColors musicColors{};
    SchemeColors editColors{};
    SchemeColors chordOctaveColors{};
    SchemeColors musicOctaveColors{};
    SchemeColors referenceColors{};
    int selectedIndex = 0;

    // The count within 0..kMaxSchemeColors and the selection within the count.
    void Clamp();
};

class SchemeModel {
public:
    using Listener = std::function<void(const SchemeState&)>;

    SchemeModel() = default;
    SchemeModel(const SchemeModel&) = delete;
    SchemeModel& operator=(const SchemeModel&) = delete;

    const SchemeState& Get() const { return state_; }

    // Changes the scheme through `edit` and then tells every listener once.
    // A change made by a listener while it is told is told after it, once.
    void Change(const std::function<void(SchemeState&)>& edit);
    void Set(const SchemeState& state);
    // Tells the listeners of writes made through Draft().
    void Changed();

    // The state to write in place, for the code that keeps pointers into its
    // arrays (the contrast engine) or writes in several steps before a
    // Change(): nobody is told until then.
    SchemeState& Draft() { return state_; }

    // Listeners are told in the order they came; the id forgets one.
    int Listen(Listener listener);
    void Forget(int id);

private:
    void Tell();

    SchemeState state_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
    bool telling_ = false;
    bool again_ = false;
};

// A listener of one model for as long as the follower lives: it is forgotten
// when the follower goes or follows another model.
class SchemeFollower {
public:
    SchemeFollower() = default;
    SchemeFollower(const SchemeFollower&) = delete;
    SchemeFollower& operator=(const SchemeFollower&) = delete;
    ~SchemeFollower() { Stop(); }

    void Follow(SchemeModel& model, SchemeModel::Listener listener);
    void Stop();

private:
    SchemeModel* model_ = nullptr;
    int id_ = 0;
};
