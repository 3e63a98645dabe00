/*
 * Steps an index through the sheet in a coroutine, writing one picture and then waiting
 * frameDelay; Restart stops the previous routine first, so two never compete for the image, and
 * begins again at the first picture.
 */
#include "shell/widgets/ui_sprite_anim_sheet.h"

#include "platform/core/engine.h"

namespace el {

void UISpriteAnimSheet::Start() {
    if (auto* own = GetComponent<ui::Image>())
        image = own->SelfRef<ui::Image>();
    Restart();
}

void UISpriteAnimSheet::OnEnable() {
    // Routines stop with the object; a flip-book shown again carries on instead of freezing.
    if (started())
        Restart();
}

void UISpriteAnimSheet::Restart() {
    StopCoroutine(animRoutine);
    animRoutine = {};
    animRoutine = StartCoroutine(AnimLoading());
}

void UISpriteAnimSheet::OnDisable() {
    running_ = false;
}

Co<> UISpriteAnimSheet::AnimLoading() {
    running_ = true;
    std::size_t i = 0;
    while (!spriteSheet.empty()) {
        // The sheet is public and may have shrunk during the wait.
        if (i >= spriteSheet.size())
            i = 0;
        if (ui::Image* target = image.get())
            target->SetSprite(spriteSheet[i]);
        i = i + 1 < spriteSheet.size() ? i + 1 : 0;
        co_await WaitSeconds{frameDelay};
    }
    running_ = false;
}

}  // namespace el
