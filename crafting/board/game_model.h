#pragma once
// The owned element keys of one board, in unlock order. A key is only ever appended.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace el {

class GameModel {
public:
    GameModel();  // "B", "C", "D", "E"
    explicit GameModel(std::vector<std::string> unlockItems);
    GameModel(const GameModel& other) = default;
    GameModel& operator=(const GameModel& other) = default;
    // Moved, the lists keep the room they were given to grow; a copy would have none.
    GameModel(GameModel&& other) noexcept = default;
    GameModel& operator=(GameModel&& other) noexcept = default;

    const std::vector<std::string>& unlockItems() const { return unlockItems_; }
    std::size_t Count() const { return unlockItems_.size(); }
    bool Contains(std::string_view key) const { return set_.contains(std::string(key)); }
    // False (and nothing appended) for a key the model holds.
    bool Append(std::string key);

private:
    std::vector<std::string> unlockItems_;
    std::unordered_set<std::string> set_;
};

}  // namespace el
