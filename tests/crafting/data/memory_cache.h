#pragma once
// The recipe store's "is the data cached" record kept in memory, for tests and benches without a save
// store.
#include <string>

#include "crafting/data/recipe_store.h"

namespace el::test {

class MemoryCache : public CacheRecord {
public:
    bool IsCachedData() override { return cached; }
    std::string CachedStamp() override { return stamp; }
    void SaveCached(bool c, const std::string& s) override {
        cached = c;
        stamp = s;
    }
    bool cached = false;
    std::string stamp;
};

}  // namespace el::test
