/*
 * Gives analytics tests a running event pipeline and a readable record of what it sent. Sent turns
 * the service's events into plain strings that can be compared with literals. TrackedRun attaches
 * the pipeline to an engine the caller owns, while AnalyticsTest builds it on the shell fixture
 * and leaves the sink out until a test calls ReadySink or spawns its own. In both, components
 * inside the engine receive pointers to services held outside it, so the engine must be destroyed
 * first.
 */
#pragma once
// The analytics operations on the headless engine: the analytics stand-in behind a ready
// FirebaseManager, the popup registry, EventTracking with a fixed reachability and AnalyticsManager.
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/app_host.h"
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/network_reachability.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/event_tracking.h"
#include "shell/popups/popup_manager.h"
#include "shell/startup/firebase_manager.h"
#include "tests/shell/shell_test_support.h"

namespace el::test {

using Params = std::vector<std::pair<std::string, std::string>>;

struct SentEvent {
    std::string name;
    Params parameters;
    // Parameters are a vector, so their order counts as well as their names and values.
    bool operator==(const SentEvent&) const = default;
};

// Failures show the event, not its bytes.
inline void PrintTo(const SentEvent& event, std::ostream* out) {
    *out << event.name << " {";
    for (const auto& [name, value] : event.parameters)
        *out << " " << name << "=\"" << value << "\"";
    *out << " }";
}

// Strings pass through, doubles are printed with %g, so 0.5 gives "0.5" and 3.0 gives "3", and
// other types go through std::to_string.
inline std::string ValueText(const AnalyticsParameter& parameter) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, double>) {
                // %g prints at most six significant digits, so 32 bytes are ample for sign, point
                // and exponent.
                char text[32];
                std::snprintf(text, sizeof text, "%g", v);
                return text;
            } else
                return std::to_string(v);
        },
        parameter.value);
}

// Pass the event count taken before an action as `from` to get only what the action sent: with 4
// earlier events, from = 4 starts at the fifth. A value at or past the end gives an empty list.
inline std::vector<SentEvent> Sent(const AnalyticsService& service, std::size_t from = 0) {
    std::vector<SentEvent> out;
    const auto& events = service.Events();
    for (std::size_t i = from; i < events.size(); ++i) {
        SentEvent event{events[i].name, {}};
        for (const auto& p : events[i].parameters)
            event.parameters.emplace_back(p.name, ValueText(p));
        out.push_back(std::move(event));
    }
    return out;
}

// The analytics stand-in behind a ready FirebaseManager, and EventTracking, added to an engine's
// active scene and kept across loads; it must go after the engine.
class TrackedRun {
public:
    void Attach(Engine& engine, const std::filesystem::path& folder) {
        timer_ = std::make_unique<SdkTimer>(engine.mainQueue(), SdkTimer::Mode::Manual);
        engine.AddSystem(std::make_shared<SdkClockSystem>(*timer_));
        analytics_ = std::make_unique<AnalyticsService>(*timer_, Settings{}, folder);
        GameObject& tracking = engine.activeScene().CreateObject("EventTracking");
        tracking.AddComponent<EventTracking>();
        GameObject& sinkObject = engine.activeScene().CreateObject("FirebaseManager");
        FirebaseManager& sink = sinkObject.AddComponent<FirebaseManager>(analytics_.get());
        engine.DontDestroyOnLoad(sinkObject);
        // Stops as soon as the sink is ready and gives up after 120 frames, so a sink that never
        // initialises fails the test instead of hanging it.
        for (int i = 0; i < 120 && !sink.IsInitialized(); ++i)
            engine.StepFrames(1);
        // A failed ASSERT returns from Attach only; the calling test carries on unless it checks
        // for a fatal failure itself.
        ASSERT_TRUE(sink.IsInitialized());
    }
    AnalyticsService& analytics() { return *analytics_; }

private:
    std::unique_ptr<SdkTimer> timer_;
    std::unique_ptr<AnalyticsService> analytics_;
};

class AnalyticsTest : public ShellTest {
protected:
    AnalyticsTest() : timer_(engine().mainQueue(), SdkTimer::Mode::Manual) {
        engine().AddSystem(std::make_shared<SdkClockSystem>(timer_));
        // The settings are filled in before the two services that receive them are built, so the
        // values are in place even if a constructor reads them.
        settings_.Set("analytics.check_delay_seconds", 0.0);
        settings_.Set("device.reachability", "local");
        analytics_ = std::make_unique<AnalyticsService>(timer_, settings_, dir_.Path() / "data");
        reachability_ = std::make_unique<NetworkReachability>(settings_);
        popups_ = &Spawn<PopupManager>("PopupManager", nullptr);
        tracking_ = &Spawn<EventTracking>("EventTracking", nullptr, reachability_.get());
        manager_ = &Spawn<AnalyticsManager>("AnalyticsManager", nullptr, analytics_.get(), store(), &ready_);
    }
    // Members of this class are destroyed before the base class's engine_. Resetting the engine
    // here removes its components while the timer, services and event they point to still exist.
    ~AnalyticsTest() override { engine_.reset(); }

    // The sink, reporting ready after its first check.
    FirebaseManager& ReadySink() {
        FirebaseManager& sink = Spawn<FirebaseManager>("FirebaseManager", nullptr, analytics_.get());
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(StepUntil([&] { return sink.IsInitialized(); }, 10));
        return sink;
    }

    // Declared before analytics_, which is built from it, and so destroyed after it.
    SdkTimer timer_;
    Settings settings_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<NetworkReachability> reachability_;
    Event<> ready_;
    // These three point to components that live in the engine, so they are valid only until
    // engine_ is reset.
    PopupManager* popups_ = nullptr;
    EventTracking* tracking_ = nullptr;
    AnalyticsManager* manager_ = nullptr;
};

}  // namespace el::test
