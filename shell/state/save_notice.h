#pragma once
// A small line at the top of every screen while progress can't be saved (a data folder without
// write access, a full disk, no save file at all): the record shows and play goes on, and the
// player knows why nothing will stick. It goes away by itself once a save lands again.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace el {

class SaveStore;
class Scene;

class SaveNotice : public Component {
public:
    static constexpr const char* kText = "Progress can't be saved: the data folder is not writable";

    // `canSave` is asked once a frame.
    explicit SaveNotice(std::function<bool()> canSave) : canSave_(std::move(canSave)) {}

    // Scene data: the banner shown while saving does not work.
    Ref<GameObject> banner;

    bool IsShowing() const { return showing_; }

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();

    std::function<bool()> canSave_;
    bool showing_ = false;
};

// The notice on a canvas of its own above every screen and popup, kept across scene loads; it lets
// taps through.
SaveNotice& BuildSaveNotice(Scene& scene, SaveStore& store);

}  // namespace el
