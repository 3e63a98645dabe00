/*
 * Turns star taps into a rating and decides where it leads: a count below the minimum opens the
 * feedback page, a higher one starts the store's review. Start numbers the stars and listens to
 * their click events, and the lit stars are the count that Rate works from. Rating, putting it
 * off, refusing and a completed feedback all end in CloseDialog, which lets only the first call
 * through. After a low rating OnRated is left to the feedback step.
 */
#include "services/rating/rate_controller.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/sdk/device_services.h"
#include "platform/ui/animator.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "services/analytics/event_tracking.h"
#include "services/client/game_utils.h"
#include "services/client/popup_controller.h"
#include "services/feedback/feedback_sender.h"
#include "services/rating/in_app_review.h"
#include "shell/popups/popup_manager.h"
#include "shell/state/game_manager.h"

namespace el {

// Either picture may be unset; the flag changes regardless, and RateStar relies on the flag alone.
void RateItemHandler::SetEnable(bool isEnable) {
    m_IsEnable = isEnable;
    if (GameObject* lit = m_EnableSprite.get())
        lit->SetActive(isEnable);
    if (GameObject* unlit = m_DisableSprite.get())
        unlit->SetActive(!isEnable);
}

void RateController::Start() {
    for (std::size_t i = 0; i < m_RateItems.size(); ++i) {
        RateItemHandler* star = m_RateItems[i].get();
        if (star == nullptr)
            continue;
        star->m_Index = static_cast<int>(i);
        // The handler captures a plain this, so OnDestroy has to remove it or a star that lives
        // longer would call into a dead controller.
        auto id = star->OnRateClick.Add([this](int index) { OnRateItemClick(index); });
        subscriptions_.emplace_back(m_RateItems[i], id);
    }
    // A feedback page opened after a failed upload offers the text again.
    ui::InputField* input = _feedbackInput.get();
    FeedbackSender* sender = FeedbackSender::Instance();
    // Restores the kept text only into an empty field, so words already there are not overwritten.
    if (input != nullptr && sender != nullptr && sender->KeptText() && input->text().empty())
        input->SetTextWithoutNotify(*sender->KeptText());
}

// Stars already destroyed are skipped. ReturnLastPopup is called here and not in CloseDialog, so
// it also runs when the dialog goes away by another route.
void RateController::OnDestroy() {
    for (auto& [star, id] : subscriptions_)
        if (RateItemHandler* s = star.get())
            s->OnRateClick.Remove(id);
    subscriptions_.clear();
    if (PopupManager* popups = PopupManager::Instance())
        popups->ReturnLastPopup();
}

// Lit stars form an unbroken run from the left, so only a press on a lit star can leave others to
// switch off. With four lit, index 1 clears the third and fourth, keeps the first two and gives a
// count of 2.
void RateController::OnRateItemClick(int index) {
    Log::Info("Click on: " + std::to_string(index));
    if (index < 0 || index >= static_cast<int>(m_RateItems.size()))
        return;
    try {
        RateItemHandler* pressed = m_RateItems[index].get();
        if (pressed != nullptr && pressed->m_IsEnable)
            for (std::size_t i = index + 1; i < m_RateItems.size(); ++i)
                if (RateItemHandler* star = m_RateItems[i].get())
                    star->SetEnable(false);
        for (int i = 0; i <= index; ++i)
            if (RateItemHandler* star = m_RateItems[i].get())
                star->SetEnable(true);
        int count = index + 1;
        // SendFeedback reads the star count from here, not from the lit stars.
        if (GameManager* game = GameManager::Instance())
            game->currentRate = count;
        // The stars must be lit before this call, because Rate counts them again through RateStar.
        if (count >= PrefsConfig::MINIMUM_RATE_SUBMIT)
            Rate();
    } catch (const std::exception& e) {
        Log::Error(std::string("error: ") + e.what());
    }
}

int RateController::RateStar() const {
    int lit = 0;
    for (auto& star : m_RateItems)
        if (RateItemHandler* s = star.get(); s != nullptr && s->m_IsEnable)
            ++lit;
    return lit;
}

void RateController::Rate() {
    // Stops a further tap on a closing dialog from starting a second review or tracking the rating
    // twice.
    if (closing_)
        return;
    int count = RateStar();
    // With no star lit the panel shakes and the dialog stays open, with nothing tracked.
    if (count == 0) {
        if (ui::Animator* warning = _warning.get())
            warning->SetTrigger("warning");
        return;
    }
    if (count < PrefsConfig::MINIMUM_RATE_SUBMIT) {
        GameUtils::ShowDialog(engine(), PopupController::PopupType::SIMPLE);
        if (PopupManager* popups = PopupManager::Instance())
            popups->ChangeCurrentPopup(PopupManager::kPopupFeedback, 0.1f);
    } else {
        if (InAppReview* review = InAppReview::Instance())
            review->StartRequestReview();
        else if (device != nullptr)
            GameUtils::OpenAppStoreGame(*device, device->PackageId());  // no review service this run
        else
            Log::Error("No review service and no store link: " + std::string("Rate"));
        // Runs as soon as the review is requested or the store page opened, without waiting for an
        // outcome.
        if (GameManager* game = GameManager::Instance())
            game->OnRated();
    }
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnUserRate(count);
    CloseDialog();
}

void RateController::Later() {
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnRatingClickLate();
    CloseDialog();
}

// Refusing calls the same OnRated as a finished rating; Later leaves it out, and that is what
// separates the two.
void RateController::Never() {
    if (GameManager* game = GameManager::Instance())
        game->OnRated();
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnRatingClickNever();
    CloseDialog();
}

void RateController::SendFeedback() {
    ui::InputField* input = _feedbackInput.get();
    std::string text = input != nullptr ? input->text() : std::string();
    FeedbackSender* sender = FeedbackSender::Instance();
    // An empty text, or no sender to take it, still counts as finished: OnRated runs and the page
    // closes without an upload.
    if (text.empty() || sender == nullptr) {
        if (GameManager* game = GameManager::Instance())
            game->OnRated();
        CloseDialog();
        return;
    }
    // Returns before the button or the failure label is touched, so the upload under way keeps its
    // state.
    if (sender->Sending())
        return;
    if (ui::Button* send = _sendButton.get())
        send->SetInteractable(false);
    if (GameObject* status = _sendStatus.get())
        status->SetActive(false);
    int star = GameManager::Instance() != nullptr ? GameManager::Instance()->currentRate : 0;
    // The upload can outlast the page. An accepted text still reaches OnRated then, and only the
    // steps that need the page are skipped.
    Ref<RateController> self = SelfRef<RateController>();
    sender->SendFeedback(text, star, [self](bool accepted) {
        RateController* page = self.get();
        if (accepted) {
            if (GameManager* game = GameManager::Instance())
                game->OnRated();
            if (page != nullptr)
                page->CloseDialog();
            return;
        }
        if (page == nullptr)
            return;
        // The text stays in the field; the player may send again or close the page.
        if (ui::Button* send = page->_sendButton.get())
            send->SetInteractable(true);
        if (GameObject* status = page->_sendStatus.get())
            status->SetActive(true);
        if (ui::Animator* warning = page->_warning.get())
            warning->SetTrigger("warning");
    });
}

// closing_ is set before OnClose, so a call that comes back here during closing returns at once.
// Without a PopupController on the same object, the whole object is destroyed instead.
void RateController::CloseDialog() {
    if (closing_)
        return;
    closing_ = true;
    if (auto* controller = gameObject().GetComponent<PopupController>())
        controller->OnClose();
    else
        engine().Destroy(gameObject());
}

}  // namespace el
