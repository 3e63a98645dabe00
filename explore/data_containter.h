#pragma once
// The app-wide carrier of the chosen theme between "Main" and "Explore", and the switch between the
// two scenes behind the loading screen. Kept across scene loads from the first scene on.
#include <string>

#include "shell/state/singleton.h"

namespace el {

class DataContainter : public Singleton<DataContainter> {
public:
    static constexpr const char* kDefaultTheme = "1";

    bool isPlayedExplore = false;  // "Main" opens on its explore page when it next wakes
    bool isModeCompleted = false;  // the theme just played was completed
    std::string _exploreScene = "Explore";
    std::string _mainScene = "Main";
    std::string currentThemeID = kDefaultTheme;
    std::string _mainSceneName = "Home_Screen";
    std::string _exploreSceneName = "Explore_Mode";

    // Both are dropped while a scene load runs.
    void PlayExplore(const std::string& themeID);
    void ReturnMain();

private:
    bool Loading() const;
    void Load(const std::string& scene);
};

}  // namespace el
