#include "SchemeState.h"

#include <algorithm>

void SchemeState::Clamp()
{
    colorCount = std::clamp(colorCount, 0, kMaxSchemeColors);
    if (selectedIndex < 0 || selectedIndex >= colorCount)
        selectedIndex = 0;
}

void SchemeModel::Change(const std::function<void(SchemeState&)>& edit)
{
    if (edit)
        edit(state_);
    Tell();
}

void SchemeModel::Set(const SchemeState& state)
{
    state_ = state;
    Tell();
}

void SchemeModel::Changed() { Tell(); }

int SchemeModel::Listen(Listener listener)
{
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SchemeModel::Forget(int id)
{
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SchemeFollower::Follow(SchemeModel& model, SchemeModel::Listener listener)
{
    Stop();
    model_ = &model;
    id_ = model.Listen(std::move(listener));
}

void SchemeFollower::Stop()
{
    if (model_)
        model_->Forget(id_);
    model_ = nullptr;
}

void SchemeModel::Tell()
{
    state_.Clamp();
    if (telling_) {
        again_ = true;
        return;
    }
    telling_ = true;
    // A listener that changes the scheme again has every listener told of
    // that once more, after this round; a bounded number of rounds keeps two
    // listeners that answer each other from going on for ever.
    for (int round = 0; round < 4; ++round) {
        again_ = false;
        const auto listeners = listeners_;
        for (const auto& entry : listeners) entry.second(state_);
        if (!again_)
            break;
    }
    telling_ = false;
}
