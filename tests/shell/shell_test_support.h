#pragma once
#include "tests/support/temp_folder.h"
// Shared pieces of the shell tests: a scratch save store, a headless engine, objects built with
// their scene data set before they wake, and raw records for the save store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "shell/interfaces/ad_service.h"

namespace el::test {

// A component that is the installed ad service while it lives, as the app installs the real one.
class TestAdService : public Component, public AdService {
protected:
    void Awake() override { AdService::Install(SelfRef<TestAdService>()); }
};

// Any JSON value stored as a record, to put what an old or damaged save holds under a key.
struct RawRecord {
    nlohmann::json value;
};
inline void to_json(nlohmann::json& out, const RawRecord& record) {
    out = record.value;
}
inline void from_json(const nlohmann::json& in, RawRecord& record) {
    record.value = in;
}

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        SaveStoreOptions options;
        options.backgroundCheckpoint = false;  // no thread behind the tests' backs
        store_ = std::make_unique<SaveStore>(dir_.Path() / "save.db", options);
        engine_ = std::make_unique<Engine>(EngineOptions{1, 60});
    }
    ~ShellTest() override {
        engine_.reset();
        store_.reset();
    }

    SaveStore& store() { return *store_; }
    Engine& engine() { return *engine_; }

    // Builds T on a new object of the active scene; configure runs before the object wakes, as
    // scene data would.
    template <class T, class... A>
    T& Spawn(const std::string& name, std::function<void(T&)> configure, A&&... args) {
        GameObject& object = engine_->activeScene().CreateObject(name);
        object.SetActive(false);
        T& component = object.AddComponent<T>(std::forward<A>(args)...);
        if (configure)
            configure(component);
        object.SetActive(true);
        return component;
    }

    // Steps frames until done() or the limit (in frames); real time passes between frames so that
    // worker threads (HTTP) can answer.
    bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            engine_->StepFrames(1);
            if (!done())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    TempFolder dir_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace el::test

#include "shell/remote/remote_config_control.h"
#include "shell/remote/remote_variable_table.h"
#include "tests/support/files.h"

namespace el::test {

// The table the game ships in its package.
inline RemoteVariableInfoSO ShippedTable() {
    return RemoteVariableInfoSO::Load(SourceDir() / "assets" / RemoteVariableInfoSO::kPackagePath);
}

inline RemoteVariableInfo& Record(RemoteVariableInfoSO& table, EnumRemoteVarible member) {
    for (auto& record : table.RemoteVariableInfos())
        if (record.Type == member)
            return record;
    throw std::runtime_error("no such record");
}

}  // namespace el::test
