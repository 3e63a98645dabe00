#pragma once
// A package folder of its own for picture tests: the recipe fixture archive, asset folders copied
// from the source tree (and the themes the build wrote, when asked), the headless backend at
// 1080x1920 keeping its last frame (a real window under scripts/window-check), the console log off and a save
// store holding `record`.
#include <filesystem>
#include <initializer_list>
#include <memory>

#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "shell/state/game_tool.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/platform/backend/backend_fixture.h"
#include "tests/support/files.h"

namespace el::test {

class RenderPackage {
public:
    // `assets` are copied from the source tree's assets; `themes` adds "explore" and
    // "ExploreData" from the build's. backend() is null (and there is no store) when no
    // headless backend could be made.
    RenderPackage(const std::filesystem::path& root, const UserData& record,
                  std::initializer_list<const char*> assets, bool themes) {
        namespace fs = std::filesystem;
        package_ = root / "package";
        fs::create_directories(package_ / "data");
        WriteFixtureArchive(package_ / "data/data.7z");
        for (const char* folder : assets)
            fs::copy(SourceDir() / "assets" / folder, package_ / folder, fs::copy_options::recursive);
        if (themes)
            for (const char* folder : {"explore", "ExploreData"})
                fs::copy(BinaryDir() / "assets" / folder, package_ / folder, fs::copy_options::recursive);
        backend_ = backend::testing::MakeHeadless(1080, 1920, false, package_);
        Log::SetConsoleEnabled(false);  // after the backend has said which window it opened
        if (!backend_)
            return;
        backend_->renderer().SetKeepLastFrame(true);
        SaveStoreOptions storeOptions;
        storeOptions.backgroundCheckpoint = false;
        store_ = std::make_unique<SaveStore>(root / "save.db", storeOptions);
        GameTool::SaveUserData(*store_, record);
    }

    const std::filesystem::path& package() const { return package_; }
    backend::Backend* backend() { return backend_.get(); }
    SaveStore& store() { return *store_; }

private:
    std::filesystem::path package_;
    std::unique_ptr<backend::Backend> backend_;
    std::unique_ptr<SaveStore> store_;
};

}  // namespace el::test
