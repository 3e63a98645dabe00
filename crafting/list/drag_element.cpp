/*
 * Drives a board tile's look and feel: its labels, its scale, its shine and the sounds of picking
 * it up and dropping it. Create fills the tile. The drag, merge and pop-in methods all work on the
 * one scale of its rect, so each kills the tweens still running there before it sets its own. The
 * shine runs apart from them as a coroutine, which lives no longer than the tile stays enabled.
 */
#include "crafting/list/drag_element.h"

#include "crafting/list/element_label.h"
#include "platform/kit/tween_system.h"
#include "platform/kit/ui_tweens.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/widgets/element_language.h"

namespace el {
namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get())
        o->SetActive(active);
}

}  // namespace

void DragElement::Create(std::string key, std::string name, std::string icon) {
    Key = std::move(key);
    Name = std::move(name);
    ShowElementLabels(ElementLanguage::Find(engine()), _nameText.get(), _emojiField.get(), Name,
                      std::move(icon));
}

void DragElement::UpdateLocalization() {
    // Name keeps the English word, so a second language switch translates from that and not from
    // the last translation shown.
    RelabelElement(ElementLanguage::Find(engine()), _nameText.get(), Name);
}

const std::string& DragElement::emoji() const {
    return LabelText(_emojiField.get());
}

bool DragElement::isShining() const {
    GameObject* shine = _shineFX.get();
    return shine && shine->activeSelf();
}

void DragElement::Start() {
    languageChanged_ =
        ElementLanguage::Of(engine()).languageChanged.Subscribe([this] { UpdateLocalization(); });
}

void DragElement::OnEnable() {
    // Disabling a tile mid-shine stops ShineSequence before it can hide the effect, so the effect
    // is cleared here when the tile comes back.
    SetActive(_shineFX, false);
}

void DragElement::OnDisable() {
    StopAllCoroutines();
}

void DragElement::OnStartDrag() {
    SetActive(_interactiveArea, false);
    gameObject().SetAsLastSibling();
    ui::RectTransform& rect = rectTransform();
    KillTweens(rect);
    DOScale(rect, kLiftScale, _duration);
    if (SoundFXManager* sound = SoundFXManager::Instance()) {
        sound->PlayTap();
        sound->Vibrate(VibrateMode::Light);
    }
}

void DragElement::OnEndDrag() {
    SetActive(_interactiveArea, true);
    ui::RectTransform& rect = rectTransform();
    KillTweens(rect);
    DOScale(rect, 1.0f, _duration);
    if (SoundFXManager* sound = SoundFXManager::Instance()) {
        sound->PlayRelease();
        sound->Vibrate(VibrateMode::Light);
    }
}

void DragElement::OnMerge(std::function<void()> onDone) {
    ui::RectTransform& rect = rectTransform();
    KillTweens(rect);
    Tween shrink = DOScale(rect, 0.0f, _duration);
    shrink.SetEase(_zoomOutEase);
    if (onDone)
        shrink.OnComplete(std::move(onDone));
}

void DragElement::OnInstantiate() {
    ui::RectTransform& rect = rectTransform();
    KillTweens(rect);
    // Starts from nothing in x and y. With an effect the pop-in is left to it; otherwise the tween
    // waits half of _duration, so at the default 0.25 s it starts after 0.125 s and ends at 0.375
    // s.
    rect.SetLocalScale({0, 0, 1});
    if (GameObject* effect = _scaleFX.get()) {
        effect->SetActive(true);
        return;
    }
    DOScale(rect, 1.0f, _duration).SetEase(_zoomOutEase).SetDelay(_duration * 0.5);
}

void DragElement::OnNew(bool enableSound) {
    StartCoroutine(ShineSequence(enableSound));
}

Co<> DragElement::ShineSequence(bool enableSound) {
    co_await EndOfFrame{};
    SetActive(_shineFX, true);
    if (enableSound)
        if (SoundFXManager* sound = SoundFXManager::Instance())
            sound->PlayMergeNew();
    co_await WaitSeconds{kShineSeconds};
    SetActive(_shineFX, false);
}

void DragElement::DarkMode(bool enable) {
    ApplyDarkMode(enable, gameObject().activeInHierarchy());
}

void DragElement::ApplyDarkMode(bool enable, bool tween) {
    PaintElementColours(_nameText.get(), frame.get(), border.get(), enable, darkColor, lightColor, tween);
}

}  // namespace el
