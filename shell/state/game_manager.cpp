#include "shell/state/game_manager.h"

#include <limits>

#include "platform/core/engine.h"
#include "platform/core/headroom.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "shell/remote/remote_config_control.h"
#include "shell/state/game_tool.h"

namespace el {

GameManager::GameManager(SaveStore& store) : store_(store) {}

void GameManager::OnAwake() {
    engine().SetTargetFrameRate(60);
    LoadData();
}

void GameManager::LoadData() {
    // Loaded again (the splash does) while memory and store agree: reading a long list back would
    // only stall a frame for the same record.
    if (canSave_ && !savePending_ && writer_.Holds(store_, userData))
        return;
    auto load = GameTool::LoadUserDataWithOrigin(store_);
    userData = std::move(load.data);
    userData.unlockedElements.reserve(WithHeadroom(userData.unlockedElements.size()));
    canSave_ = load.origin != GameTool::UserDataOrigin::Unsafe;
    writer_.Forget();
    if (load.listInParts) {
        writer_.Assume(userData);
    } else if (load.origin == GameTool::UserDataOrigin::Loaded && canSave_) {
        // A record of the earlier form moves to the list in parts now, not in the first frame
        // that changes it.
        GameTool::SaveUserData(store_, userData, writer_);
    }
}

void GameManager::QuickSave() {
    if (!canSave_) {
        Log::Error(std::string("Player record kept in memory, the damaged one is not saved over: ") +
                   GameTool::kUserDataKey);
        return;
    }
    if (savePending_)
        return;
    savePending_ = true;
    // One write for every change of the frame: a new element alone changes the record three times.
    engine().CallAtFrameEnd([self = weak_from_this()] {
        if (auto alive = self.lock())
            static_cast<GameManager&>(*alive).FlushSave();
    });
}

bool GameManager::FlushSave() {
    if (!savePending_)
        return true;
    savePending_ = false;
    if (!canSave_)
        return false;
    return GameTool::SaveUserData(store_, userData, writer_);
}

void GameManager::OnDestroy() {
    // Destroyed mid-frame (a scene unload, a duplicate): its pending change is written now.
    FlushSave();
}

bool GameManager::ChangeBalance(std::int32_t& balance, int value, bool invokeAction, Event<>& onChange,
                                Event<>& onNotEnough, const char* what) {
    // In 64 bits: a 32-bit sum could wrap and turn a large credit into a refused spend.
    std::int64_t sum = static_cast<std::int64_t>(balance) + value;
    if (sum < 0) {
        onNotEnough.Invoke();
        return false;
    }
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        Log::Error(std::string(what) +
                   " change refused, the balance would pass its limit: " + std::to_string(sum));
        return false;
    }
    balance = static_cast<std::int32_t>(sum);
    if (value == 0)
        return true;
    if (invokeAction)
        onChange.Invoke();
    QuickSave();
    return true;
}

bool GameManager::AddCoin(int value, bool invokeAction) {
    return ChangeBalance(userData.currentCoin, value, invokeAction, OnCoinChange, OnNotEnoughCoin, "Coin");
}

bool GameManager::AddTicket(int value, bool invokeAction) {
    return ChangeBalance(userData.currentTicket, value, invokeAction, OnTicketChange, OnNotEnoughTicket,
                         "Ticket");
}

void GameManager::AddElement(std::string_view elementID) {
    if (userData.HasElement(elementID))
        return;
    userData.unlockedElements.emplace_back(elementID);
    QuickSave();
}

void GameManager::AddExploreTheme(std::string_view themeID) {
    if (userData.HasExploreTheme(themeID))
        return;
    userData.unlockedExploreDatas.emplace_back(std::string(themeID));
    OnExploreChange.Invoke();
    QuickSave();
}

void GameManager::AddExploreElement(std::string_view themeID, std::string_view elementID) {
    if (!userData.HasExploreTheme(themeID))
        userData.unlockedExploreDatas.emplace_back(std::string(themeID));
    userData.AddExploreElement(themeID, elementID);
    QuickSave();
}

void GameManager::AddMergeCount(int count) {
    // Kept in 64 bits for the same reason as the balances; the count cannot pass its range.
    std::int64_t sum = static_cast<std::int64_t>(userData.mergeCount) + count;
    if (sum < 0 || sum > std::numeric_limits<std::int32_t>::max()) {
        Log::Error("Merge count change refused, the count would leave its range: " + std::to_string(sum));
        return;
    }
    userData.mergeCount = static_cast<std::int32_t>(sum);
    QuickSave();

    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    if (remote == nullptr) {
        Log::Error("Remote config is missing, merge milestones skipped: " +
                   std::to_string(userData.mergeCount));
        return;
    }
    if (userData.mergeCount == kRatingMergeCount && !userData.isRated &&
        remote->GetBool(EnumRemoteVarible::rating_soon))
        Invoke("CallRate", kCallRateDelay, [this] { CallRate(); });
    std::int64_t levelShowRate = remote->GetLong(EnumRemoteVarible::level_show_rate);
    if (userData.mergeCount >= levelShowRate && !ReachFirstTrigger())
        FirstTrigger();
}

void GameManager::OnRated() {
    userData.isRated = true;
    OnUserRate.Invoke();
    QuickSave();
}

void GameManager::ChangeLanguage(std::string_view languageID) {
    userData.languageID = std::string(languageID);
    QuickSave();
}

bool GameManager::ReachFirstTrigger() {
    return store_.Load(kFirstTriggerKey, false);
}

void GameManager::FirstTrigger() {
    if (!store_.Save(kFirstTriggerKey, true))
        Log::Error(std::string("Save flag could not be written: ") + kFirstTriggerKey);
}

}  // namespace el
