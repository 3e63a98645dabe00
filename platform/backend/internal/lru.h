#pragma once
// A map that forgets its least recently used entries beyond a count and a total cost.
#include <cstddef>
#include <limits>
#include <list>
#include <unordered_map>
#include <utility>

namespace el::backend::internal {

template <class K, class V>
class Lru {
public:
    explicit Lru(std::size_t maxEntries, std::size_t maxCost = std::numeric_limits<std::size_t>::max())
        : maxEntries_(maxEntries), maxCost_(maxCost) {}

    // The entry, marked as just used; null when absent.
    V* Find(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }

    V& Put(K key, V value, std::size_t cost = 0) {
        if (auto it = index_.find(key); it != index_.end()) {
            cost_ -= it->second->cost;
            order_.erase(it->second);
            index_.erase(it);
        }
        order_.push_front(Entry{key, std::move(value), cost});
        index_.emplace(std::move(key), order_.begin());
        cost_ += cost;
        // The newest entry always stays, even when it alone is over the cost bound.
        while (order_.size() > 1 && (order_.size() > maxEntries_ || cost_ > maxCost_)) {
            cost_ -= order_.back().cost;
            index_.erase(order_.back().key);
            order_.pop_back();
        }
        return order_.front().value;
    }

    void Clear() {
        index_.clear();
        order_.clear();
        cost_ = 0;
    }
    std::size_t size() const { return order_.size(); }
    std::size_t cost() const { return cost_; }

private:
    struct Entry {
        K key;
        V value;
        std::size_t cost;
    };
    std::size_t maxEntries_;
    std::size_t maxCost_;
    std::size_t cost_ = 0;
    std::list<Entry> order_;
    std::unordered_map<K, typename std::list<Entry>::iterator> index_;
};

}  // namespace el::backend::internal
