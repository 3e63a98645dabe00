#include "shell/state/game_tool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>

#include "platform/core/headroom.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"

namespace el::GameTool {
namespace {

constexpr std::uint64_t kPrintFactor = 0x9e3779b97f4a7c15ull;

std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * kPrintFactor;
    return h ^ (h >> 29);
}

std::uint64_t Load64(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

std::uint64_t Load32(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

// One key's bytes and length in one word, with fixed-size loads only (overlapping for short keys):
// the print runs over every key on each save, so it has to cost a few nanoseconds a key.
std::uint64_t KeyWord(const std::string& key) {
    const char* p = key.data();
    const std::size_t n = key.size();
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (n >= 8) {
        a = Load64(p);
        b = Load64(p + n - 8);
        for (std::size_t i = 8; i + 8 < n; i += 8)
            a = Mix(a, Load64(p + i));
    } else if (n >= 4) {
        a = Load32(p);
        b = Load32(p + n - 4);
    } else if (n > 0) {
        a = static_cast<unsigned char>(p[0]) | (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
            (std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
    }
    return Mix(Mix(a, n), b);
}

std::uint64_t PartPrint(const std::vector<std::string>& keys, std::size_t first, std::size_t last) {
    std::uint64_t h = 0x84222325cbf29ce4ull ^ (last - first);
    // The chain is one multiply a key; each key's own word is independent of it.
    for (std::size_t i = first; i < last; ++i)
        h = (h ^ KeyWord(keys[i])) * kPrintFactor;
    return h ^ (h >> 31);
}

std::string ListPrint(const std::vector<std::uint64_t>& parts) {
    std::uint64_t h = parts.size();
    for (std::uint64_t part : parts)
        h = Mix(h, part);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::vector<std::uint64_t> PartPrints(const std::vector<std::string>& keys) {
    std::vector<std::uint64_t> prints((keys.size() + kListPartSize - 1) / kListPartSize);
    for (std::size_t i = 0; i < prints.size(); ++i)
        prints[i] = PartPrint(keys, i * kListPartSize, std::min(keys.size(), (i + 1) * kListPartSize));
    return prints;
}

// Keeps a part that cannot be read under its own key; false when even that failed.
bool KeepPartAside(SaveStore& store, const std::string& key) {
    if (auto aside = store.KeepAside(key)) {
        Log::Error("Part of the player's element list could not be read, kept aside: " + *aside);
        return true;
    }
    Log::Error("Part of the player's element list could not be read nor kept aside: " + key);
    return false;
}

struct DecodedPart {
    LoadResult<std::string> text;
    std::vector<std::string> keys;
    bool read = false;
    std::uint64_t print = 0;
};

// The parts decode on a few threads: a large collection's list is most of the record's reading
// time, and its parts stand on their own. Meanwhile this thread lays out the whole list's memory
// (first touches of fresh pages cost about as much as the copies), so the keys are then moved
// into place. The store is read on this thread only.
std::vector<std::string> DecodeParts(std::vector<DecodedPart>& parts) {
    auto decode = [&parts](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            DecodedPart& part = parts[i];
            part.read = part.text.status == LoadStatus::Loaded && ReadKeysText(*part.text.value, part.keys);
            if (part.read)
                part.print = PartPrint(part.keys, 0, part.keys.size());
        }
    };
    constexpr std::size_t kPartsPerThread = 16;
    constexpr std::size_t kMaxThreads = 4;
    const std::size_t threads = std::min({parts.size() / kPartsPerThread, kMaxThreads,
                                          static_cast<std::size_t>(std::thread::hardware_concurrency())});
    std::vector<std::string> keys;
    keys.reserve(WithHeadroom(parts.size() * kListPartSize));
    if (threads < 2) {
        // A short list is decoded here: threads would cost more than they save.
        decode(0, parts.size());
        return keys;
    }
    const std::size_t share = (parts.size() + threads - 1) / threads;
    std::vector<std::future<void>> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        const std::size_t first = std::min(parts.size(), t * share);
        const std::size_t last = std::min(parts.size(), (t + 1) * share);
        try {
            workers.push_back(std::async(std::launch::async, decode, first, last));
        } catch (const std::system_error&) {
            decode(first, last);  // no thread to be had: this one does it
        }
    }
    keys.resize(parts.size() * kListPartSize);
    for (auto& worker : workers)
        worker.get();
    return keys;
}

// Fills the main list from its parts. False when the record must not be saved over.
bool ReadListParts(SaveStore& store, UserDataLoad& load) {
    UserData& data = load.data;
    std::vector<DecodedPart> parts(static_cast<std::size_t>(data.StoredListParts()));
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i].text = store.TryLoad<std::string>(ListPartKey(i));
    std::vector<std::string> keys = DecodeParts(parts);
    std::size_t count = 0;
    std::vector<std::uint64_t> prints;
    bool whole = true;
    bool safe = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        DecodedPart& part = parts[i];
        if (part.read) {
            // A part longer than the writer makes still reads whole.
            if (count + part.keys.size() > keys.size())
                keys.resize(count + part.keys.size());
            std::move(part.keys.begin(), part.keys.end(), keys.begin() + static_cast<std::ptrdiff_t>(count));
            count += part.keys.size();
            prints.push_back(part.print);
            continue;
        }
        whole = false;
        const std::string key = ListPartKey(i);
        if (part.text.status == LoadStatus::Absent)
            Log::Error("Part of the player's element list is missing: " + key);
        else
            safe = KeepPartAside(store, key) && safe;
    }
    keys.resize(count);
    if (whole && ListPrint(prints) != data.StoredListPrint()) {
        Log::Error("Player's element list does not match its record, it is saved again whole");
        whole = false;
    }
    data.unlockedElements = std::move(keys);
    load.listInParts = whole;
    return safe;
}

}  // namespace

std::string ListPartKey(std::size_t index) {
    return std::string(kUserDataKey) + ".unlockedElements." + std::to_string(index);
}

bool UserDataWriter::Save(SaveStore& store, const UserData& data) {
    const auto& keys = data.unlockedElements;
    std::vector<std::uint64_t> prints = PartPrints(keys);
    if (known_) {
        // Parts are only skipped while the record is the one this writer left there.
        auto head = store.TryLoad<RecordText>(kUserDataKey);
        if (head.status != LoadStatus::Loaded || head.value->text != head_)
            Forget();
    }
    if (!store.Begin())
        return false;
    auto failed = [&] {
        store.Rollback();
        Forget();
        return false;
    };
    for (std::size_t i = 0; i < prints.size(); ++i) {
        if (known_ && i < parts_.size() && parts_[i] == prints[i])
            continue;
        const std::size_t first = i * kListPartSize;
        WriteKeysText(keys, first, std::min(kListPartSize, keys.size() - first), text_);
        if (!store.Save(ListPartKey(i), text_))
            return failed();
    }
    // Parts past the end of a shorter list.
    for (std::size_t i = prints.size(); known_ ? i < parts_.size() : store.Exists(ListPartKey(i)); ++i)
        if (!store.Delete(ListPartKey(i)))
            return failed();
    RecordText head;
    WriteRecordText(data, static_cast<std::int32_t>(prints.size()), ListPrint(prints), head.text);
    if (!store.Save(kUserDataKey, head) || !store.Commit())
        return failed();
    parts_ = std::move(prints);
    head_ = std::move(head.text);
    known_ = true;
    return true;
}

bool UserDataWriter::Holds(SaveStore& store, const UserData& data) {
    if (!known_ || PartPrints(data.unlockedElements) != parts_)
        return false;
    WriteRecordText(data, static_cast<std::int32_t>(parts_.size()), ListPrint(parts_), text_);
    if (text_ != head_)
        return false;
    auto head = store.TryLoad<RecordText>(kUserDataKey);
    return head.status == LoadStatus::Loaded && head.value->text == head_;
}

void UserDataWriter::Assume(const UserData& data) {
    parts_ = PartPrints(data.unlockedElements);
    WriteRecordText(data, static_cast<std::int32_t>(parts_.size()), ListPrint(parts_), head_);
    known_ = true;
}

UserDataLoad LoadUserDataWithOrigin(SaveStore& store) {
    UserDataLoad load;
    auto result = store.TryLoad<UserData>(kUserDataKey);
    switch (result.status) {
        case LoadStatus::Loaded:
            load.data = std::move(*result.value);
            load.origin = UserDataOrigin::Loaded;
            break;
        case LoadStatus::Absent:
            load.origin = UserDataOrigin::New;
            break;
        case LoadStatus::WrongType:
        case LoadStatus::Damaged:
            // Start from a new record, but only once the damaged one is safe under its own key.
            if (auto aside = store.KeepAside(kUserDataKey)) {
                Log::Error("Player record could not be read, kept aside and started afresh: " + *aside);
                load.origin = UserDataOrigin::KeptAside;
                load.keptAsideKey = *aside;
            } else {
                Log::Error(
                    std::string("Player record could not be read nor kept aside, it is not saved over: ") +
                    kUserDataKey);
                load.origin = UserDataOrigin::Unsafe;
            }
            break;
    }
    if (load.origin == UserDataOrigin::Loaded && load.data.StoredListParts() >= 0 &&
        !ReadListParts(store, load))
        load.origin = UserDataOrigin::Unsafe;
    load.data.CheckNullableObject();
    return load;
}

UserData LoadUserData(SaveStore& store) {
    return LoadUserDataWithOrigin(store).data;
}

bool SaveUserData(SaveStore& store, const UserData& data) {
    UserDataWriter writer;
    return SaveUserData(store, data, writer);
}

bool SaveUserData(SaveStore& store, const UserData& data, UserDataWriter& writer) {
    // Once saving has stopped working (read-only folder, full disk) the store and the window say
    // so; a line for every change would bury the rest of the log.
    const bool couldSave = store.CanSave();
    if (writer.Save(store, data))
        return true;
    if (couldSave)
        Log::Error(std::string("Player record could not be saved: ") + kUserDataKey);
    return false;
}

void ResetUserData(SaveStore& store) {
    store.Delete(kUserDataKey);
    for (std::size_t i = 0; store.Exists(ListPartKey(i)); ++i)
        store.Delete(ListPartKey(i));
}

}  // namespace el::GameTool
