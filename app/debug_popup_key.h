#pragma once
// Debug builds of the game carry the tester's popup of remote values: F12 places it the first
// time (it opens itself on its first frame and stops the game clock), then opens or closes it.
// Release builds leave both the key and the popup out.
#include "platform/core/component.h"

namespace el {

class UiArt;

class DebugPopupKey : public Component {
public:
    explicit DebugPopupKey(UiArt& art) : art_(art) {}

protected:
    void Update() override;

private:
    UiArt& art_;
};

}  // namespace el
