#include "explore/data_containter.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/popups/popup_manager.h"
#include "shell/startup/scene_loading.h"

namespace el {

bool DataContainter::Loading() const {
    SceneLoading* loading = engine().FindObjectOfType<SceneLoading>();
    return loading && loading->IsLoadingScene();
}

void DataContainter::Load(const std::string& scene) {
    // Behind the loading screen when the game has one, straight otherwise (tests).
    if (SceneLoading* loading = engine().FindObjectOfType<SceneLoading>())
        loading->LoadScene(scene);
    else
        engine().LoadScene(scene);
}

void DataContainter::PlayExplore(const std::string& themeID) {
    if (Loading())
        return;
    currentThemeID = themeID;
    // A new game starts without the last one's completion.
    isModeCompleted = false;
    Load(_exploreScene);
    if (PopupManager* popups = PopupManager::Instance())
        popups->ChangeScene(_exploreSceneName + "_" + themeID);
    isPlayedExplore = true;
}

void DataContainter::ReturnMain() {
    if (Loading())
        return;
    Load(_mainScene);
    if (PopupManager* popups = PopupManager::Instance())
        popups->ChangeScene(_mainSceneName);
}

}  // namespace el
