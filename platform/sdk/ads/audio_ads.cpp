/*
 * Runs placements keyed by id, each with its own state and callbacks, on top of the shared ad
 * network. Creating a placement starts a load; a successful load makes it available, Show turns
 * available into playing, and a timer ends the play and starts the next load. Deferred steps carry
 * the id and look the placement up again instead of holding a reference to it. Calls are recorded
 * on the network even when they change nothing.
 */
#include "platform/sdk/ads/audio_ads.h"

namespace el {

void AudioAdsService::Initialize(const std::string& appKey) {
    network_.Record("initialize");
    network_.SetKey(appKey);
    // A repeated call still records and sets the key, but does not start the network again while a
    // start is pending or done.
    if (initialized_ || starting_)
        return;
    starting_ = true;
    network_.Initialize([this](std::optional<AdError> error) {
        // Cleared before either event, so a failure handler can call Initialize again at once.
        starting_ = false;
        if (error) {
            OnInitializationFailed.Invoke(error->code, error->message);
            return;
        }
        initialized_ = true;
        OnInitializationFinished.Invoke();
    });
}

void AudioAdsService::SetLogLevel(const std::string& level) {
    network_.Record("setLogLevel", {{"level", level}});
}

void AudioAdsService::SetConsent(bool consent) {
    network_.Record("setConsent", {{"consent", consent}});
    // Empty until the first call, which keeps "never told" distinct from a refusal.
    consent_ = consent;
}

void AudioAdsService::CreatePlacement(AudioPlacementType type, const std::string& id) {
    network_.Record("createPlacement", {{"type", static_cast<int>(type)}});
    // A second call with the same id keeps the first placement, its type and its subscribers.
    if (PlacementExists(id))
        return;
    AudioPlacement placement;
    placement.type = type;
    // Moved because the placement owns its callbacks through a unique_ptr. It goes into the map
    // before Fill, whose answer looks it up there.
    placements_.emplace(id, std::move(placement));
    Fill(id);
}

void AudioAdsService::Fill(const std::string& id) {
    network_.Load(AdFormat::Audio, id, [this, id](std::optional<AdError> error) {
        auto it = placements_.find(id);
        // A failed load raises no event and leaves the availability as it was.
        if (it == placements_.end() || error)
            return;
        it->second.available = true;
        it->second.callbacks->OnAvailabilityChanged.Invoke(true);
    });
}

// Null for an unknown id. The callbacks live on the heap and placements are not erased, so the
// pointer holds for the service's lifetime.
AudioPlacementCallbacks* AudioAdsService::Callbacks(const std::string& id) {
    auto it = placements_.find(id);
    return it == placements_.end() ? nullptr : it->second.callbacks.get();
}

const AudioPlacement* AudioAdsService::Placement(const std::string& id) const {
    auto it = placements_.find(id);
    return it == placements_.end() ? nullptr : &it->second;
}

void AudioAdsService::SetIconPosition(const std::string& id, AudioIconPosition position, int dx, int dy) {
    network_.Record("setIconPosition", {{"position", static_cast<int>(position)}, {"dx", dx}, {"dy", dy}});
    if (auto it = placements_.find(id); it != placements_.end()) {
        it->second.iconPosition = position;
        it->second.offsetX = dx;
        it->second.offsetY = dy;
    }
}

void AudioAdsService::SetIconSize(const std::string& id, int size) {
    network_.Record("setIconSize", {{"size", size}});
    if (auto it = placements_.find(id); it != placements_.end())
        it->second.iconSize = size;
}

bool AudioAdsService::IsAdAvailable(const std::string& id) const {
    const AudioPlacement* p = Placement(id);
    return p != nullptr && p->available && !p->playing;
}

void AudioAdsService::Show(const std::string& id) {
    network_.Record("show");
    auto it = placements_.find(id);
    if (it == placements_.end())
        return;
    AudioPlacement& p = it->second;
    if (!p.available) {
        // The failure is queued, so the caller returns from Show before OnShowFailed runs.
        network_.After(0, [this, id] {
            if (auto* cb = Callbacks(id))
                cb->OnShowFailed.Invoke(id, "NotAvailable", "no audio ad is loaded");
        });
        return;
    }
    // Uses up the loaded ad, so a second Show during play takes the not-available path above.
    network_.Take(AdFormat::Audio, id);
    p.available = false;
    p.playing = true;
    p.creative = nextCreative_++;
    network_.After(0, [this, id] {
        if (auto* cb = Callbacks(id)) {
            cb->OnShow.Invoke();
            if (playSound)
                playSound();
            const AdFormatBehaviour& format = network_.Format(AdFormat::Audio);
            cb->OnImpression.Invoke({"session", "AudioIcon", id, "--", format.revenue, "tx", ""});
        }
    });
    // RemoveAd leaves this timer running, and the playing check makes it harmless. With 10 ad
    // seconds and a removal at second 4, OnClose says "Removed" at 4 and the timer does nothing at
    // 10.
    network_.After(network_.Format(AdFormat::Audio).adSeconds, [this, id] {
        auto found = placements_.find(id);
        if (found == placements_.end() || !found->second.playing)
            return;
        // Cleared first, so an OnClose handler already sees the ad as ended.
        found->second.playing = false;
        found->second.callbacks->OnClose.Invoke("Completed");
        Fill(id);  // the next ad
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
    network_.Record("removeAd");
    if (auto it = placements_.find(id); it != placements_.end() && it->second.playing) {
        it->second.playing = false;
        it->second.callbacks->OnClose.Invoke("Removed");
    }
}

void AudioAdsService::Click(const std::string& id) {
    network_.Record("click");
    if (auto* cb = Callbacks(id))
        cb->OnClick.Invoke();
}

void AudioAdsService::OnApplicationPause(bool paused) {
    network_.Record("pause", {{"paused", paused}});
    lastPause_ = paused;
}

}  // namespace el
