#include "shell/state/game_tool.h"

#include "platform/core/log.h"
#include "platform/store/save_store.h"

namespace el::GameTool {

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
    load.data.CheckNullableObject();
    return load;
}

UserData LoadUserData(SaveStore& store) {
    return LoadUserDataWithOrigin(store).data;
}

bool SaveUserData(SaveStore& store, const UserData& data) {
    // Once saving has stopped working (read-only folder, full disk) the store and the window say
    // so; a line for every change would bury the rest of the log.
    const bool couldSave = store.CanSave();
    if (store.Save(kUserDataKey, data))
        return true;
    if (couldSave)
        Log::Error(std::string("Player record could not be saved: ") + kUserDataKey);
    return false;
}

void ResetUserData(SaveStore& store) {
    store.Delete(kUserDataKey);
}

}  // namespace el::GameTool
