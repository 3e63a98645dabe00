#pragma once
// GameTool: the game's small shared helpers. It is a namespace so that each group of helpers can
// live in a header of its own; this one holds the player-record store.
#include <string>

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
};

// The record under "UserData" (a new one when absent), after CheckNullableObject. Does not save.
UserData LoadUserData(SaveStore& store);
UserDataLoad LoadUserDataWithOrigin(SaveStore& store);
// Stores the record whole; false (with an error line) when the store refused.
bool SaveUserData(SaveStore& store, const UserData& data);
// Deletes "UserData". Nothing in the game calls it.
void ResetUserData(SaveStore& store);

}  // namespace GameTool
}  // namespace el
