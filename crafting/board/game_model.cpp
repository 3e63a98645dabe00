#include "crafting/board/game_model.h"

#include "platform/core/headroom.h"

namespace el {

GameModel::GameModel() : GameModel(std::vector<std::string>{"B", "C", "D", "E"}) {}

GameModel::GameModel(std::vector<std::string> unlockItems) {
    // A record that lists a key twice keeps its first place only.
    unlockItems_.reserve(WithHeadroom(unlockItems.size()));
    set_.reserve(WithHeadroom(unlockItems.size()));
    for (std::string& key : unlockItems)
        Append(std::move(key));
}

bool GameModel::Append(std::string key) {
    if (!set_.insert(key).second)
        return false;
    unlockItems_.push_back(std::move(key));
    return true;
}

}  // namespace el
