#pragma once
// The loader's hand-over structures between the main thread and its worker threads.
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace el {

// Last in, first out: a number pushed by a merge is read before those queued earlier.
template <class T>
class ConcurrentStack {
public:
    void Push(T value) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }
    std::optional<T> TryPop() {
        std::lock_guard lock(mutex_);
        if (items_.empty())
            return std::nullopt;
        T value = std::move(items_.back());
        items_.pop_back();
        return value;
    }
    bool Empty() const {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        items_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<T> items_;
};

template <class T>
class ConcurrentQueue {
public:
    void Enqueue(T value) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }
    std::optional<T> TryDequeue() {
        std::lock_guard lock(mutex_);
        if (items_.empty())
            return std::nullopt;
        T value = std::move(items_.front());
        items_.pop_front();
        return value;
    }
    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace el
