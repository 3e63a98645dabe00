#pragma once
// Stand-in for one ad network's SDK (the mediation network, the mobile-ads network, the audio-ads
// network...): its start-up, its ad loads and the ads it holds ready, its revenue reports. The
// formats themselves (full-screen, banner, native, audio) live in their own files on top of this
// core and use its loads, its shelf of ready ads, its revenue reports and its call record.
//
// Everything answers on the main thread, through the SDK timer, never inside the call that asked.
// Every call is recorded (Calls()); ad unit ids, keys and tokens are recorded for tests but never
// logged.
//
// Settings, per network under ads.networks.<name>:
//   start ("success", "fail", "never"), start_delay_seconds, online (false: starts and loads fail),
//   and per format under formats.<key> (interstitial, rewarded, app_open, banner, mrec, native,
//   audio): load ("loaded", "failed", "never"), load_outcomes (a list taken first, one per load),
//   load_delay_seconds, ready_seconds (> 0: a loaded ad stops being ready after this long),
//   show ("displayed", "display_failed", "never"), show_outcomes (a list taken first), ad_seconds
//   (how long a full-screen ad runs before it may close), pays (rewarded ads grant their reward),
//   revenue, currency, served_by (the network name an impression reports).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/event.h"
#include "platform/sdk/call_record.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"

namespace el {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, Mrec, Native, Audio };

// The format name an impression reports ("INTER", "REWARDED", "APPOPEN", "BANNER", "MREC"...).
std::string_view AdFormatName(AdFormat format);
// The format's key in the settings ("interstitial", "rewarded", "app_open", "banner"...).
std::string_view AdFormatKey(AdFormat format);

struct AdError {
    int code = 0;
    std::string message;
};

enum class AdStartOutcome { Success, Fail, Never };
enum class AdLoadOutcome { Loaded, Failed, Never };
enum class AdShowOutcome { Displayed, DisplayFailed, Never };

// One paid impression as the network reports it.
struct AdImpression {
    AdFormat format = AdFormat::Interstitial;
    double revenue = 0;  // in currency units
    std::string currency = "USD";
    std::string network;  // the network that served the impression
    std::string unitId;
    std::string formatName;  // AdFormatName(format)
    std::string placement;
};

// How one format of a network behaves. Read from the settings; tests change it directly.
struct AdFormatBehaviour {
    AdLoadOutcome load = AdLoadOutcome::Loaded;
    std::deque<AdLoadOutcome> loadOutcomes;  // taken first, one per load
    double loadDelaySeconds = 0.5;
    double readySeconds = 0;  // > 0: a loaded ad stops being ready after this long
    AdShowOutcome show = AdShowOutcome::Displayed;
    std::deque<AdShowOutcome> showOutcomes;  // taken first, one per show
    double adSeconds = 5;
    bool pays = true;
    double revenue = 0.0015;
    std::string currency = "USD";
    std::string servedBy = "DesktopTestNetwork";
};

struct AdNetworkBehaviour {
    AdStartOutcome start = AdStartOutcome::Success;
    double startDelaySeconds = 0.2;
    bool online = true;
    std::map<AdFormat, AdFormatBehaviour> formats;

    AdFormatBehaviour& Format(AdFormat format) { return formats[format]; }
};

class AdNetwork {
public:
    using StartCallback = std::function<void(std::optional<AdError>)>;
    using LoadCallback = std::function<void(std::optional<AdError>)>;

    AdNetwork(std::string name, SdkTimer& timer, const Settings& settings);
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    static AdNetworkBehaviour BehaviourFrom(std::string_view name, const Settings& settings);

    const std::string& Name() const { return name_; }
    AdNetworkBehaviour& Behaviour() { return behaviour_; }
    AdFormatBehaviour& Format(AdFormat format) { return behaviour_.Format(format); }

    // --- start-up
    void SetKey(const std::string& key);
    bool HasKey() const { return !key_.empty(); }
    // Answers after the start delay: no error (started), an error, or never.
    void Initialize(StartCallback done);
    bool IsInitialized() const { return initialized_; }
    // Raised on the main thread when a start succeeds (the SDK-initialised event).
    Event<> OnInitialized;

    // --- loads and the shelf of ready ads (one ad per format and unit)
    // Answers after the format's load delay with the next scripted outcome. A load for a unit that
    // already has one in flight is answered on its own. Fails at once (next drain) before start-up.
    void Load(AdFormat format, const std::string& unitId, LoadCallback done);
    bool IsReady(AdFormat format, const std::string& unitId) const;
    bool IsLoading(AdFormat format, const std::string& unitId) const;
    // Takes the ready ad off the shelf to show it; false when none is ready.
    bool Take(AdFormat format, const std::string& unitId);
    // A ready ad stops being ready without any callback (revoked, as a real network may).
    void Expire(AdFormat format, const std::string& unitId);
    // The next show outcome of the format (scripted first).
    AdShowOutcome NextShowOutcome(AdFormat format);

    // --- revenue
    // Reports a paid impression at the next drain (OnRevenuePaid); the impression is also kept.
    void ReportRevenue(AdFormat format, const std::string& unitId, std::string placement = {});
    Event<const AdImpression&> OnRevenuePaid;
    const std::vector<AdImpression>& Impressions() const { return impressions_; }

    // --- the formats, each in its own file: one object per network and format class, made on
    // first use (constructed from this network), living as long as the network.
    template <class FormatAds>
    FormatAds& Use() {
        auto it = formatAds_.find(std::type_index(typeid(FormatAds)));
        if (it == formatAds_.end())
            it = formatAds_
                     .emplace(std::type_index(typeid(FormatAds)),
                              std::shared_ptr<void>(std::make_shared<FormatAds>(*this)))
                     .first;
        return *static_cast<FormatAds*>(it->second.get());
    }

    // --- for the format files
    // Runs `call` on the main thread after `seconds` on the SDK clock, unless this network is gone.
    SdkTimer::Id After(double seconds, std::function<void()> call);
    void Cancel(SdkTimer::Id id) { timer_.Cancel(id); }
    double Now() const { return timer_.Now(); }
    void Record(std::string op, nlohmann::json args = nlohmann::json::object()) {
        calls_.Add(std::move(op), std::move(args));
    }
    const CallRecord& Calls() const { return calls_; }
    CallRecord& MutableCalls() { return calls_; }

private:
    struct Slot {
        bool ready = false;
        double readyAt = 0;
        int inFlight = 0;
    };
    using Key = std::pair<AdFormat, std::string>;

    Slot& SlotOf(AdFormat format, const std::string& unitId) { return slots_[{format, unitId}]; }
    const Slot* FindSlot(AdFormat format, const std::string& unitId) const;

    std::string name_;
    SdkTimer& timer_;
    AdNetworkBehaviour behaviour_;
    std::string key_;
    bool initialized_ = false;
    bool starting_ = false;
    std::map<Key, Slot> slots_;
    std::vector<AdImpression> impressions_;
    CallRecord calls_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);       // delayed answers check it first
    std::map<std::type_index, std::shared_ptr<void>> formatAds_;  // last: they go first
};

// The ad networks of a run, made on first use by name with their settings.
class AdNetworks {
public:
    AdNetworks(SdkTimer& timer, Settings settings) : timer_(timer), settings_(std::move(settings)) {}

    AdNetwork& Get(const std::string& name);
    const Settings& settings() const { return settings_; }

private:
    SdkTimer& timer_;
    Settings settings_;
    std::map<std::string, std::unique_ptr<AdNetwork>, std::less<>> networks_;
};

}  // namespace el
