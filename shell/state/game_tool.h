#pragma once
// GameTool: the game's small shared helpers. It is a namespace so that each group of helpers can
// live in a header of its own; this one holds the player-record store.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/state/user_data.h"

namespace el {

class SaveStore;

namespace GameTool {

inline constexpr const char* kUserDataKey = "UserData";

// How a load came out; a damaged record is never saved over without a copy of it kept aside.
enum class UserDataOrigin {
    New,        // nothing stored yet: a new record
    Loaded,     // the stored record (repaired where lists were missing)
    KeptAside,  // the stored record was damaged: kept aside under its own key, a new record instead
    Unsafe,     // damaged and could not be kept aside: saving over it would lose it
};

struct UserDataLoad {
    UserData data;
    UserDataOrigin origin = UserDataOrigin::New;
    std::string keptAsideKey;  // set for KeptAside
    // The main list came from its parts beside the record, each read whole: data is what is stored.
    bool listInParts = false;
};

// The main element list is stored beside the record, in parts of this many keys under
// "UserData.unlockedElements.<n>", so a new element rewrites one part instead of the whole list.
inline constexpr std::size_t kListPartSize = 1024;
std::string ListPartKey(std::size_t index);

// Saves the record, rewriting only the list parts that changed since its last save; the record
// and its parts land in one transaction. A writer that has not saved yet writes every part.
class UserDataWriter {
public:
    bool Save(SaveStore& store, const UserData& data);
    // `data` was just loaded with listInParts: the store holds it, so later saves write changes only.
    void Assume(const UserData& data);
    void Forget() { parts_.clear(), known_ = false; }
    // The store holds exactly `data`, as this writer last saved or assumed it: loading it again
    // would give the same record.
    bool Holds(SaveStore& store, const UserData& data);

private:
    std::vector<std::uint64_t> parts_;  // print of each part the store holds
    bool known_ = false;
    std::string head_;  // the record's text as last saved: another writer in between is seen
    std::string text_;
};

// The record under "UserData" (a new one when absent), after CheckNullableObject. Does not save.
UserData LoadUserData(SaveStore& store);
UserDataLoad LoadUserDataWithOrigin(SaveStore& store);
// Stores the record whole (its list in parts); false (with an error line) when the store refused.
bool SaveUserData(SaveStore& store, const UserData& data);
// The same through a writer that remembers what it saved: only the changes are written.
bool SaveUserData(SaveStore& store, const UserData& data, UserDataWriter& writer);
// Deletes "UserData" and its list parts. Nothing in the game calls it.
void ResetUserData(SaveStore& store);

}  // namespace GameTool
}  // namespace el
