/*
 * Drives the ad formats with one manual timer, so every delay passes only as the tests step
 * frames. A test normally calls App, which spawns the app-wide objects, then Formats, which puts
 * AdsManager and the formats in the active scene, and then StartNetworks or a trigger of its own.
 * Services hands out pointers into the current networks_, which Fresh replaces. After Fresh, App
 * and Formats have to run again and references taken earlier are no longer valid.
 */
#pragma once
// The banner, native and audio ads on the headless engine with the stand-in networks on the engine's
// clock (a manual timer moved on by each frame's time), analytics ready, and remote values a test
// sets before the formats wake or changes later through the save store's cache.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ads/ad_format_set.h"
#include "ads/ad_formats.h"
#include "ads/admob_manager.h"
#include "ads/ads_manager.h"
#include "ads/banner_ads.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/audio_ads.h"
#include "platform/sdk/ads/big_native_ads.h"
#include "platform/sdk/ads/mediation_views.h"
#include "platform/sdk/ads/mobile_ads.h"
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/attribution_service.h"
#include "platform/sdk/network_reachability.h"
#include "platform/sdk/sdk_timer.h"
#include "services/analytics/adjust_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/event_tracking.h"
#include "shell/popups/popup_manager.h"
#include "shell/remote/remote_config_control.h"
#include "shell/startup/firebase_manager.h"
#include "shell/state/game_manager.h"
#include "tests/shell/shell_test_support.h"

namespace el::test {

// Feeds the frame's unscaled time to the timer, so a time scale of zero in the game does not hold
// up network delays. It keeps only a reference, so no frame may run once the timer is gone.
class StandInClock : public EngineSystem {
public:
    explicit StandInClock(SdkTimer& timer) : timer_(timer) {}
    void PollInput(Engine& engine) override { timer_.Advance(engine.time().unscaledDeltaTime); }
    int Priority() const override { return SystemPriority::kClock; }

private:
    SdkTimer& timer_;
};

using RemoteValue = std::variant<bool, double, std::int64_t>;

class AdsFormatTest : public ShellTest {
protected:
    // The initialiser list follows the order of the members, because the networks and analytics
    // are built on timer_ and settings_.
    AdsFormatTest()
        : timer_(engine().mainQueue(), SdkTimer::Mode::Manual),
          settings_(QuickSettings()),
          networks_(std::make_unique<AdNetworks>(timer_, settings_)),
          analytics_(timer_, settings_, folder_.Path()),
          attribution_(folder_.Path()),
          reachability_(settings_),
          attributionLink_(attribution_, AdjustManager::Tokens{"k3v8q1m5z0t7", "", ""}) {
        engine().AddSystem(std::make_shared<StandInClock>(timer_));
        // The token is the one given to attributionLink_, so the service and the link speak for
        // the same app.
        attribution_.Start("k3v8q1m5z0t7", AttributionEnvironment::Production);
        // A scene with nothing in it, for Fresh to load in place of the one under test.
        engine().RegisterScene("Empty", [](Scene&) {});
    }

    // The scene's objects go while the networks they talk to still exist.
    ~AdsFormatTest() override { Fresh(); }

    // A new scene for the next case of a table: the app's objects go, the networks forget their views.
    void Fresh() {
        // Loading a scene leaves the persistent objects in place, which is why the loop below
        // destroys those itself. It walks a copy of the roots, so destruction can't change the
        // list under it.
        engine().LoadScene("Empty");
        for (const auto& root : std::vector<std::shared_ptr<GameObject>>(engine().persistentScene().roots()))
            engine().Destroy(*root);
        // The frame runs before the networks are replaced, so objects that go during it can still
        // call the old ones.
        engine().StepFrames(1);
        // The settings, timer and analytics stay. Events of an earlier case therefore still count,
        // while behaviour a test set on the old networks has to be set again.
        networks_ = std::make_unique<AdNetworks>(timer_, settings_);
    }

    AdNetwork& Network(const char* name) { return networks_->Get(name); }
    MediationViews& mediation() { return Network("mediation").Use<MediationViews>(); }
    MobileAdsService& mobile() {
        MobileAdsService& m = Network("mobile_ads").Use<MobileAdsService>();
        // Applied at every call, Services included, so a test changes expandOnShow_ and not the
        // service's own flag, which the next call would overwrite.
        m.expandOnShow = expandOnShow_;
        return m;
    }
    BigNativeAdsService& bigNative() { return Network("big_native").Use<BigNativeAdsService>(); }
    AudioAdsService& audio() { return Network("audio_ads").Use<AudioAdsService>(); }

    // Every network answers at once unless a test says otherwise.
    static Settings QuickSettings() {
        Settings s;
        for (const char* network : {"mediation", "mobile_ads", "big_native", "audio_ads"}) {
            std::string base = std::string("ads.networks.") + network;
            // Four start delays and 4 x 7 = 28 load delays are set, with keys such as
            // "ads.networks.mediation.formats.banner.load_delay_seconds".
            s.Set(base + ".start_delay_seconds", 0.0);
            for (const char* format :
                 {"interstitial", "rewarded", "app_open", "banner", "mrec", "native", "audio"})
                s.Set(base + ".formats." + format + ".load_delay_seconds", 0.0);
        }
        s.Set("device.reachability", "local");
        s.Set("analytics.check_delay_seconds", 0.0);
        return s;
    }

    AdFormatServices Services() {
        // Filled by position, so the order has to match the fields of AdFormatServices. consent_
        // is copied here, so a test sets it before the call.
        AdFormatServices s{&mediation(), &mobile(),      &bigNative(), &audio(),
                           consent_,     &reachability_, nullptr,      nullptr};
        s.bannerUnit = "unit-banner";
        s.mrecUnit = "unit-mrec";
        s.collapsibleUnit = "unit-collapsible";
        s.nativeUnit = "unit-native";
        s.nativeReportUnit = "unit-native-report";
        s.audioAppKey = "audio-key";
        s.audioIconPlacement = "123456789";
        return s;
    }

    // The app-wide objects: remote values (the shipped table with `remote` applied), GameManager,
    // PopupManager and analytics, ready.
    void App(const std::map<EnumRemoteVarible, RemoteValue>& remote, bool adsEnabled = true) {
        // The table is altered before RemoteConfigControl takes it over, so the values are in
        // place from its first read.
        auto table = ShippedTable();
        for (auto& [member, value] : remote) {
            RemoteVariableInfo& r = Record(table, member);
            // The type held by the variant picks the field: true goes to DefaultValueBoolean, 0.5
            // to DefaultValueDouble and std::int64_t{3} to DefaultValueLong. The other two fields
            // keep their shipped values, so the type has to be the one the variable is read as.
            if (auto* b = std::get_if<bool>(&value))
                r.DefaultValueBoolean = *b;
            else if (auto* d = std::get_if<double>(&value))
                r.DefaultValueDouble = *d;
            else
                r.DefaultValueLong = std::get<std::int64_t>(value);
        }
        remote_ =
            &Spawn<RemoteConfigControl>("RemoteConfig", nullptr, store(), std::move(table), nullptr, nullptr);
        manager_ = &Spawn<GameManager>(
            "GameManager", [adsEnabled](GameManager& gm) { gm.isAdsEnable = adsEnabled; }, store());
        popups_ = &Spawn<PopupManager>("PopupManager", nullptr);
        firebase_ = &Spawn<FirebaseManager>("FirebaseManager", nullptr, &analytics_);
        // The catalogue's operations the formats report through.
        Spawn<EventTracking>("EventTracking", nullptr, &reachability_);
        Spawn<AnalyticsManager>("AnalyticsManager", nullptr, &analytics_, store(), nullptr);
        // Waits at most 240 frames. A failed ASSERT returns from App only, not from the test that
        // called it.
        ASSERT_TRUE(StepUntil([this] { return firebase_->IsInitialized(); }, 240));
    }

    // A remote value changed after the formats woke, as a later fetch would.
    void SetRemote(EnumRemoteVarible member, bool value) {
        // Needs App to have run and the member to be in the table, since the save key is built
        // from the record's Name.
        std::string name;
        for (auto& r : remote_->Table().RemoteVariableInfos())
            if (r.Type == member)
                name = r.Name;
        ASSERT_TRUE(store().Save("RemoteVariable_" + name, value));
        // The dictionary is built again after the save, because the new value is only in the store
        // until then.
        remote_->InitDictionary();
    }

    // The ads manager with the formats on its object.
    AdFormatSet Formats() {
        GameObject& object = engine().activeScene().CreateObject("AdsManager");
        AdsManager::Setup setup;
        setup.network = &Network("mediation");
        setup.units.banner = "unit-banner";
        setup.units.mrec = "unit-mrec";
        // Adds MREC to the default ad types instead of replacing them.
        setup.typeAds |= AdsManager::Mrec;
        // Asks at every call, so a connection change in the middle of a test is seen.
        setup.online = [this] { return reachability_.Current() != Reachability::NotReachable; };
        ads_ = &object.AddComponent<AdsManager>(std::move(setup));
        // Installed before the formats are built, so a format that goes through AdService while
        // waking reaches this manager and not an earlier one.
        AdService::Install(ads_->SelfRef<AdsManager>());
        set_ = BuildAdFormats(object, *ads_, Services());
        return set_;
    }

    // The formats' networks started, as after the consent step.
    void StartNetworks() {
        // Needs Formats first, which sets ads_. The frames after it let the zero-delay starts come
        // through the timer.
        ads_->TryToReInit();
        engine().StepFrames(3);
    }
    // Returns a reference, so a test writes to it directly to change how later loads go.
    AdFormatBehaviour& Behaviour(const char* network, AdFormat format) {
        return Network(network).Format(format);
    }

    // Counts 60 frames to the second and rounds to the nearest: 0.05 s gives 3.5, cut to 3 frames.
    // Without the 0.5, a product just under 3 would lose a frame.
    void Seconds(double seconds) { engine().StepFrames(static_cast<int>(seconds * 60 + 0.5)); }

    // The pointers lead into the service's own list, so use them before stepping further, as new
    // events may move it.
    std::vector<const AnalyticsEvent*> EventsNamed(const std::string& name) const {
        std::vector<const AnalyticsEvent*> out;
        for (auto& e : analytics_.Events())
            if (e.name == name)
                out.push_back(&e);
        return out;
    }
    // A parameter that is missing and one that holds a number both give an empty string.
    static std::string Param(const AnalyticsEvent& e, const std::string& name) {
        for (auto& p : e.parameters)
            if (p.name == name)
                if (auto* s = std::get_if<std::string>(&p.value))
                    return *s;
        return "";
    }

    // "ad_impression" events of the mobile-ads network's formats.
    std::vector<const AnalyticsEvent*> MobileAdsImpressions() const {
        std::vector<const AnalyticsEvent*> out;
        for (const AnalyticsEvent* e : EventsNamed("ad_impression"))
            if (Param(*e, "ad_platform") == "Admob")
                out.push_back(e);
        return out;
    }

    // The attribution records of the mobile-ads network's formats.
    std::vector<AdRevenueRecord> MobileAdsRevenue() const {
        // Copies, unlike the event pointers, so they stay valid over later frames.
        std::vector<AdRevenueRecord> out;
        for (auto& r : attribution_.AdRevenue())
            if (r.source == "admob_sdk")
                out.push_back(r);
        return out;
    }

    // False both with no banner at all and with one that is hidden.
    bool MediationBannerShown() { return mediation().Banner() && mediation().Banner()->shown; }

    // Declared first so that it goes last, after the analytics and attribution services that were
    // given its path.
    TempFolder folder_;
    SdkTimer timer_;
    Settings settings_;
    std::unique_ptr<AdNetworks> networks_;
    bool expandOnShow_ = false;
    ConsentService* consent_ = nullptr;  // the consent step's outcome for the audio ads
    AnalyticsService analytics_;
    AttributionService attribution_;
    NetworkReachability reachability_;
    AdjustManager::Installation attributionLink_;
    // These pointers are null until App and Formats fill them. Fresh destroys the objects but does
    // not reset the pointers, so don't use them until both have run again.
    RemoteConfigControl* remote_ = nullptr;
    GameManager* manager_ = nullptr;
    PopupManager* popups_ = nullptr;
    FirebaseManager* firebase_ = nullptr;
    AdsManager* ads_ = nullptr;
    AdFormatSet set_;
};

}  // namespace el::test
