#pragma once
// The page dialog of the app package ("UIs/UICanvas"), built by code: over a dimming backdrop that
// takes every tap, one panel with a close button and the pages the game shows (the five stars, the
// feedback form, the update message, the connection-required message).
namespace el {

class DeviceServices;
class GameObject;
class Localization;
class PopupController;
class UiArt;

struct QuorDialogLinks {
    UiArt* art = nullptr;
    Localization* texts = nullptr;     // may be null: the English texts stay
    DeviceServices* device = nullptr;  // store page, quitting
};

// Builds one copy of the dialog on `root` (a new top-level object).
PopupController& BuildQuorDialog(GameObject& root, const QuorDialogLinks& links);

}  // namespace el
