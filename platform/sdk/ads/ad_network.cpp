/*
 * Simulates an ad network: settings become a behaviour table, and starts, loads and revenue
 * reports are answered from it through the SDK timer. A start must succeed before a load can fill
 * the slot of its format and unit; IsReady then tests that slot and Take empties it. Start and
 * load outcomes are decided when the call is made and delivered later through After, which drops
 * them if the network is gone. AdNetworks makes each network on first request and keeps it.
 */
#include "platform/sdk/ads/ad_network.h"

#include "platform/core/log.h"

namespace el {
namespace {

constexpr int kErrorNotStarted = -1;
constexpr int kErrorNoFill = 204;
constexpr int kErrorOffline = -1009;
constexpr int kErrorStartFailed = -5;

// BehaviourFrom walks this list, so a format left out of it would keep its built-in defaults
// whatever the settings say.
constexpr AdFormat kFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen,
                                 AdFormat::Banner,       AdFormat::Mrec,     AdFormat::Native,
                                 AdFormat::Audio};

// The key serves only the log line; unknown text is logged by its key and replaced by the caller's
// fallback.
AdLoadOutcome ParseLoad(const std::string& text, AdLoadOutcome fallback, std::string_view key) {
    if (text == "loaded")
        return AdLoadOutcome::Loaded;
    if (text == "failed")
        return AdLoadOutcome::Failed;
    if (text == "never")
        return AdLoadOutcome::Never;
    Log::Error("Unknown ad load outcome in the setting " + std::string(key));
    return fallback;
}

AdShowOutcome ParseShow(const std::string& text, AdShowOutcome fallback, std::string_view key) {
    if (text == "displayed")
        return AdShowOutcome::Displayed;
    if (text == "display_failed")
        return AdShowOutcome::DisplayFailed;
    if (text == "never")
        return AdShowOutcome::Never;
    Log::Error("Unknown ad show outcome in the setting " + std::string(key));
    return fallback;
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Mrec:
            return "MREC";
        case AdFormat::Native:
            return "NATIVE";
        case AdFormat::Audio:
            return "AUDIO";
    }
    // Reached only by a value outside the enum, as the switch has a case for each format.
    return "INTER";
}

// These strings are parts of settings paths, so changing one makes existing settings for that
// format go unread.
std::string_view AdFormatKey(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app_open";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Mrec:
            return "mrec";
        case AdFormat::Native:
            return "native";
        case AdFormat::Audio:
            return "audio";
    }
    return "interstitial";
}

// Paths are built by joining: name "x" and the banner format give
// "ads.networks.x.formats.banner.load". An unknown start text is logged and leaves the start at
// Success.
AdNetworkBehaviour AdNetwork::BehaviourFrom(std::string_view name, const Settings& settings) {
    AdNetworkBehaviour behaviour;
    const std::string base = "ads.networks." + std::string(name) + ".";
    std::string start = settings.GetString(base + "start", "success");
    if (start == "fail")
        behaviour.start = AdStartOutcome::Fail;
    else if (start == "never")
        behaviour.start = AdStartOutcome::Never;
    else if (start != "success")
        Log::Error("Unknown ad network start outcome in the setting " + base + "start");
    behaviour.startDelaySeconds = settings.GetDouble(base + "start_delay_seconds", 0.2);
    behaviour.online = settings.GetBool(base + "online", true);
    for (AdFormat format : kFormats) {
        const std::string key = base + "formats." + std::string(AdFormatKey(format)) + ".";
        AdFormatBehaviour& f = behaviour.Format(format);
        f.load = ParseLoad(settings.GetString(key + "load", "loaded"), AdLoadOutcome::Loaded, key + "load");
        // An unknown entry becomes Failed rather than being skipped, so the entries after it still
        // match the loads they were written for. The single load setting falls back to Loaded
        // instead.
        for (const std::string& outcome : settings.GetStrings(key + "load_outcomes"))
            f.loadOutcomes.push_back(ParseLoad(outcome, AdLoadOutcome::Failed, key + "load_outcomes"));
        // Passing the field's current value as the default keeps the built-in number in one place,
        // the struct.
        f.loadDelaySeconds = settings.GetDouble(key + "load_delay_seconds", f.loadDelaySeconds);
        f.readySeconds = settings.GetDouble(key + "ready_seconds", 0);
        f.show =
            ParseShow(settings.GetString(key + "show", "displayed"), AdShowOutcome::Displayed, key + "show");
        for (const std::string& outcome : settings.GetStrings(key + "show_outcomes"))
            f.showOutcomes.push_back(ParseShow(outcome, AdShowOutcome::DisplayFailed, key + "show_outcomes"));
        f.adSeconds = settings.GetDouble(key + "ad_seconds", f.adSeconds);
        f.pays = settings.GetBool(key + "pays", true);
        f.revenue = settings.GetDouble(key + "revenue", f.revenue);
        f.currency = settings.GetString(key + "currency", f.currency);
        f.servedBy = settings.GetString(key + "served_by", f.servedBy);
    }
    return behaviour;
}

// behaviour_ is read from name_, not from the moved-from parameter, which relies on name_ being
// declared before it in the class.
AdNetwork::AdNetwork(std::string name, SdkTimer& timer, const Settings& settings)
    : name_(std::move(name)), timer_(timer), behaviour_(BehaviourFrom(name_, settings)) {}

// The lambda holds only a weak reference to alive_, which dies with the network. Callers may
// therefore capture this: once the network is destroyed, the timer still fires but the call is
// skipped.
SdkTimer::Id AdNetwork::After(double seconds, std::function<void()> call) {
    std::weak_ptr<int> alive = alive_;
    return timer_.After(seconds, [alive, call = std::move(call)] {
        if (!alive.expired())
            call();
    });
}

// Only the key's length is recorded, which keeps the key itself out of the call record.
void AdNetwork::SetKey(const std::string& key) {
    key_ = key;
    Record("SetKey", {{"length", key.size()}});
}

void AdNetwork::Initialize(StartCallback done) {
    Record("Initialize");
    // A network that is already started answers with no error through the timer and does not raise
    // OnInitialized again.
    if (initialized_) {
        After(0, [done = std::move(done)] {
            if (done)
                done(std::nullopt);
        });
        return;
    }
    starting_ = true;
    // Being offline overrides the scripted start, even Never, so an offline network does answer,
    // with an error. The outcome is fixed here; changing the behaviour during the delay does not
    // alter it.
    AdStartOutcome outcome = behaviour_.online ? behaviour_.start : AdStartOutcome::Fail;
    if (outcome == AdStartOutcome::Never)
        return;
    After(behaviour_.startDelaySeconds, [this, outcome, done = std::move(done)] {
        starting_ = false;
        if (outcome == AdStartOutcome::Success) {
            // Set before the callback and the event run, so either may call Load straight away.
            // The caller's callback comes first, then the event.
            initialized_ = true;
            Record("Initialized");
            if (done)
                done(std::nullopt);
            OnInitialized.Invoke();
            return;
        }
        AdError error{kErrorStartFailed, name_ + " could not start"};
        Record("InitializeFailed", {{"code", error.code}});
        if (done)
            done(error);
    });
}

// Looks up without creating a slot, unlike SlotOf, so queries about unknown units leave the map
// unchanged.
const AdNetwork::Slot* AdNetwork::FindSlot(AdFormat format, const std::string& unitId) const {
    auto it = slots_.find({format, unitId});
    return it == slots_.end() ? nullptr : &it->second;
}

void AdNetwork::Load(AdFormat format, const std::string& unitId, LoadCallback done) {
    Slot& slot = SlotOf(format, unitId);
    Record("Load", {{"format", AdFormatName(format)}, {"unit", unitId}, {"in_flight", slot.inFlight > 0}});
    if (!initialized_) {
        After(0, [done = std::move(done)] {
            if (done)
                done(AdError{kErrorNotStarted, "the network has not started"});
        });
        return;
    }
    AdFormatBehaviour& f = Format(format);
    AdLoadOutcome outcome = f.load;
    // A scripted outcome is used up when the load is asked for, not when it answers. With a queue
    // of Failed and a standing Loaded, the first load fails and the second succeeds. Loads before
    // start-up return earlier and use up nothing, while offline loads use up an entry and fail
    // anyway.
    if (!f.loadOutcomes.empty()) {
        outcome = f.loadOutcomes.front();
        f.loadOutcomes.pop_front();
    }
    if (!behaviour_.online)
        outcome = AdLoadOutcome::Failed;
    if (outcome == AdLoadOutcome::Never)
        return;  // a load that never answers also never finishes
    // A count rather than a flag, because loads of one unit may overlap: with two in flight,
    // IsLoading stays true until both have answered. Loads that never answer are not counted.
    ++slot.inFlight;
    After(f.loadDelaySeconds, [this, format, unitId, outcome, done = std::move(done)] {
        Slot& s = SlotOf(format, unitId);
        --s.inFlight;
        if (outcome == AdLoadOutcome::Loaded) {
            s.ready = true;
            s.readyAt = Now();
            Record("Loaded", {{"format", AdFormatName(format)}, {"unit", unitId}});
            if (done)
                done(std::nullopt);
            return;
        }
        // A failed load also clears an ad that an earlier load had left ready in this slot.
        s.ready = false;
        // The error follows the online state at the time of the answer, whereas the failure itself
        // was settled when Load was called.
        AdError error = behaviour_.online ? AdError{kErrorNoFill, "No fill"}
                                          : AdError{kErrorOffline, "The network is unreachable"};
        Record("LoadFailed", {{"format", AdFormatName(format)}, {"unit", unitId}, {"code", error.code}});
        if (done)
            done(error);
    });
}

// Expiry is worked out on each query, with no timer involved. With readySeconds 30 and a load at
// 100, the ad is ready at 129 and no longer at 130; a lifetime of zero or less means it does not
// age.
bool AdNetwork::IsReady(AdFormat format, const std::string& unitId) const {
    const Slot* slot = FindSlot(format, unitId);
    if (slot == nullptr || !slot->ready)
        return false;
    auto it = behaviour_.formats.find(format);
    double lifetime = it == behaviour_.formats.end() ? 0 : it->second.readySeconds;
    return lifetime <= 0 || Now() - slot->readyAt < lifetime;
}

bool AdNetwork::IsLoading(AdFormat format, const std::string& unitId) const {
    const Slot* slot = FindSlot(format, unitId);
    return slot != nullptr && slot->inFlight > 0;
}

// Goes through IsReady, so an aged ad cannot be taken. After a success the slot stays empty until
// another load succeeds.
bool AdNetwork::Take(AdFormat format, const std::string& unitId) {
    if (!IsReady(format, unitId))
        return false;
    SlotOf(format, unitId).ready = false;
    return true;
}

// Loads in flight are not touched, so one that succeeds later makes the slot ready again.
void AdNetwork::Expire(AdFormat format, const std::string& unitId) {
    SlotOf(format, unitId).ready = false;
    Record("Expired", {{"format", AdFormatName(format)}, {"unit", unitId}});
}

// Each call uses up one scripted entry while there are any, so ask once per show and keep the
// answer.
AdShowOutcome AdNetwork::NextShowOutcome(AdFormat format) {
    AdFormatBehaviour& f = Format(format);
    if (!f.showOutcomes.empty()) {
        AdShowOutcome outcome = f.showOutcomes.front();
        f.showOutcomes.pop_front();
        return outcome;
    }
    return f.show;
}

void AdNetwork::ReportRevenue(AdFormat format, const std::string& unitId, std::string placement) {
    const AdFormatBehaviour& f = Format(format);
    AdImpression impression;
    impression.format = format;
    impression.revenue = f.revenue;
    impression.currency = f.currency;
    impression.network = f.servedBy;
    impression.unitId = unitId;
    impression.formatName = std::string(AdFormatName(format));
    impression.placement = std::move(placement);
    // The impression is kept at once, while listeners hear of it later. The lambda below carries
    // its own copy, so it does not depend on this vector, which may reallocate as it grows.
    impressions_.push_back(impression);
    Record("RevenuePaid", {{"format", impression.formatName},
                           {"unit", unitId},
                           {"revenue", impression.revenue},
                           {"currency", impression.currency}});
    After(0, [this, impression] { OnRevenuePaid.Invoke(impression); });
}

// Settings are read when a name is first asked for; later calls return the same object. Entries
// are not erased, so the reference stays valid as long as this AdNetworks does.
AdNetwork& AdNetworks::Get(const std::string& name) {
    auto it = networks_.find(name);
    if (it == networks_.end())
        it = networks_.emplace(name, std::make_unique<AdNetwork>(name, timer_, settings_)).first;
    return *it->second;
}

}  // namespace el
