#pragma once
// What a board other than the main one plays by: its own elements and recipes, looked up at once,
// and its own record of what is owned. With rules linked, the board takes its start, its look-ups
// and the fate of each new element from them, and pays no coins, merge count or offers of the main
// game; tiles, pooling, drag handling and the drop stay the board's own.
#include <optional>
#include <string>
#include <vector>

namespace el {

class GameController;

struct BoardElement {
    std::string name;
    std::string icon;
};

class IBoardRules {
public:
    virtual ~IBoardRules() = default;
    // The owned keys the board starts with, in unlock order.
    virtual std::vector<std::string> StartKeys() = 0;
    virtual std::optional<BoardElement> Element(const std::string& key) const = 0;
    // The result of the pair, or none.
    virtual std::optional<std::string> Merge(const std::string& key1, const std::string& key2) const = 0;
    // A key new to the board was appended to its model and its list (saving is the rules' own).
    virtual void OnNewElement(GameController& board, const std::string& key) = 0;
    // A drop made something: new to the board or already owned.
    virtual void OnMergeOutcome(bool madeNew) = 0;
};

}  // namespace el
