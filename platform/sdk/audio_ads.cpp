#include "platform/sdk/audio_ads.h"

namespace el {

AudioAdsService::AudioAdsService(SdkTimer& timer, const Settings& settings)
    : timer_(timer),
      initScript_(AdScript::From(settings, "ads.audio.init")),
      fillScript_(AdScript::From(settings, "ads.audio.fill")) {
    playSeconds = settings.GetDouble("ads.audio.play_seconds", 8);
}

void AudioAdsService::Post(double delay, std::function<void()> call) {
    std::weak_ptr<int> alive = alive_;
    timer_.After(delay, [alive, call = std::move(call)] {
        if (!alive.expired())
            call();
    });
}

void AudioAdsService::Initialize(const std::string& appKey) {
    calls_.Add("initialize", {{"keyLength", appKey.size()}});
    if (initialized_)
        return;
    AdOutcome outcome = initScript_.Next();
    if (outcome == AdOutcome::Never)
        return;
    std::string error = initScript_.failMessage;
    Post(initScript_.latencySeconds, [this, outcome, error] {
        if (initialized_)
            return;
        if (outcome == AdOutcome::Fail) {
            OnInitializationFailed.Invoke(1, error);
            return;
        }
        initialized_ = true;
        OnInitializationFinished.Invoke();
    });
}

void AudioAdsService::SetLogLevel(const std::string& level) {
    calls_.Add("setLogLevel", {{"level", level}});
}

void AudioAdsService::SetConsent(bool consent) {
    calls_.Add("setConsent", {{"consent", consent}});
    consent_ = consent;
}

void AudioAdsService::CreatePlacement(AudioPlacementType type, const std::string& id) {
    calls_.Add("createPlacement", {{"type", static_cast<int>(type)}, {"id", id}});
    if (PlacementExists(id))
        return;
    AudioPlacement placement;
    placement.type = type;
    placements_.emplace(id, std::move(placement));
    AdOutcome outcome = fillScript_.Next();
    if (outcome != AdOutcome::Ok)
        return;
    Post(fillScript_.latencySeconds, [this, id] {
        auto it = placements_.find(id);
        if (it == placements_.end())
            return;
        it->second.available = true;
        it->second.callbacks->OnAvailabilityChanged.Invoke(true);
    });
}

AudioPlacementCallbacks* AudioAdsService::Callbacks(const std::string& id) {
    auto it = placements_.find(id);
    return it == placements_.end() ? nullptr : it->second.callbacks.get();
}

const AudioPlacement* AudioAdsService::Placement(const std::string& id) const {
    auto it = placements_.find(id);
    return it == placements_.end() ? nullptr : &it->second;
}

void AudioAdsService::SetIconPosition(const std::string& id, AudioIconPosition position, int dx, int dy) {
    calls_.Add("setIconPosition",
               {{"id", id}, {"position", static_cast<int>(position)}, {"dx", dx}, {"dy", dy}});
    if (auto it = placements_.find(id); it != placements_.end()) {
        it->second.iconPosition = position;
        it->second.offsetX = dx;
        it->second.offsetY = dy;
    }
}

void AudioAdsService::SetIconSize(const std::string& id, int size) {
    calls_.Add("setIconSize", {{"id", id}, {"size", size}});
    if (auto it = placements_.find(id); it != placements_.end())
        it->second.iconSize = size;
}

bool AudioAdsService::IsAdAvailable(const std::string& id) const {
    const AudioPlacement* p = Placement(id);
    return p != nullptr && p->available && !p->playing;
}

void AudioAdsService::Show(const std::string& id) {
    calls_.Add("show", {{"id", id}});
    auto it = placements_.find(id);
    if (it == placements_.end())
        return;
    AudioPlacement& p = it->second;
    if (!p.available) {
        Post(0, [this, id] {
            if (auto* cb = Callbacks(id))
                cb->OnShowFailed.Invoke(id, "NotAvailable", "no audio ad is loaded");
        });
        return;
    }
    p.available = false;
    p.playing = true;
    p.creative = nextCreative_++;
    Post(0, [this, id] {
        if (auto* cb = Callbacks(id)) {
            cb->OnShow.Invoke();
            if (playSound)
                playSound();
            cb->OnImpression.Invoke({"session", "AudioIcon", id, "--", 0.001, "tx", ""});
        }
    });
    Post(playSeconds, [this, id] {
        auto found = placements_.find(id);
        if (found == placements_.end() || !found->second.playing)
            return;
        found->second.playing = false;
        found->second.callbacks->OnClose.Invoke("Completed");
        // The next ad is ready a little later.
        Post(fillScript_.latencySeconds, [this, id] {
            auto again = placements_.find(id);
            if (again == placements_.end() || fillScript_.Next() != AdOutcome::Ok)
                return;
            again->second.available = true;
            again->second.callbacks->OnAvailabilityChanged.Invoke(true);
        });
    });
}

bool AudioAdsService::IsAdPlaying(const std::string& id) const {
    const AudioPlacement* p = Placement(id);
    return p != nullptr && p->playing;
}

bool AudioAdsService::IsAnyAdPlaying() const {
    for (auto& [id, p] : placements_)
        if (p.playing)
            return true;
    return false;
}

void AudioAdsService::RemoveAd(const std::string& id) {
    calls_.Add("removeAd", {{"id", id}});
    if (auto it = placements_.find(id); it != placements_.end() && it->second.playing) {
        it->second.playing = false;
        it->second.callbacks->OnClose.Invoke("Removed");
    }
}

void AudioAdsService::Click(const std::string& id) {
    calls_.Add("click", {{"id", id}});
    if (auto* cb = Callbacks(id))
        cb->OnClick.Invoke();
}

void AudioAdsService::OnApplicationPause(bool paused) {
    calls_.Add("pause", {{"paused", paused}});
    lastPause_ = paused;
}

}  // namespace el
