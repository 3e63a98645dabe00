/*
 * Moves the download indicator through its states: a start resets the widgets and opens the popup,
 * progress updates bar and text together, and both endings share one path that shows the result
 * and schedules the close. Each widget is fetched through its ref at every step and skipped when
 * absent. The success flag is cleared by a start and set only by a success.
 */
#include "home/language/download_handle.h"

#include <cstdio>

#include "home/language/translator.h"
#include "platform/sdk/localization.h"

namespace el {

// Takes a fraction, not a percentage: 0.375 gives "37.50%". Nothing is clamped, so 1.2 would read
// "120.00%".
std::string DownloadHandle::Percent(float progress) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(progress) * 100.0);
    return text;
}

void DownloadHandle::OnDownloadStart() {
    if (PopupDownload* popup = _popup.get(); popup && !popup->isOpening)
        popup->OpenPopup();
    if (ui::Text* status = _statusText.get())
        status->gameObject().SetActive(false);
    if (ui::Slider* bar = _downloadProgress.get())
        bar->SetValue(0);
    if (ui::Text* text = _progressText.get())
        text->SetText(Percent(0));
    isSuccess = false;
}

void DownloadHandle::OnDownloading(float progress) {
    if (ui::Slider* bar = _downloadProgress.get())
        bar->SetValue(progress);
    if (ui::Text* text = _progressText.get())
        text->SetText(Percent(progress));
}

void DownloadHandle::ShowResult(const std::string& status, ui::Color color, bool succeeded) {
    if (ui::Text* line = _statusText.get()) {
        line->SetText(status);
        line->SetColor(color);
        line->gameObject().SetActive(true);
    }
    if (ui::Text* text = _progressText.get())
        text->SetText(succeeded ? "100%" : "0%");
    if (ui::Slider* bar = _downloadProgress.get())
        bar->SetValue(succeeded ? 1.0f : 0.0f);
    StartCoroutine(CloseLater(SelfRef<DownloadHandle>(), succeeded));
}

void DownloadHandle::OnDownloadSuccess() {
    isSuccess = true;
    ShowResult("Success", {0, 1, 0, 1}, true);
}

void DownloadHandle::OnDownloadFailed(const std::string& error) {
    ShowResult(error, {1, 0, 0, 1}, false);
}

// Static, with a ref in place of `this`, because the handle may be destroyed during the wait.
Co<> DownloadHandle::CloseLater(Ref<DownloadHandle> self, bool succeeded) {
    // The language the texts show now is read again (it may be the file just fetched); the caller's
    // own choice follows right after and supersedes this read.
    if (succeeded)
        if (Translator* translator = Translator::Instance())
            if (Localization* texts = translator->texts())
                translator->ChangeLanguage(texts->CurrentLanguage());
    co_await WaitSeconds{1.0};
    // Handle and popup are looked up again after the wait: either may be gone by then, or the
    // popup may already be closed.
    if (DownloadHandle* handle = self.get())
        if (PopupDownload* popup = handle->_popup.get(); popup && popup->isOpening)
            popup->ClosePopup();
}

}  // namespace el
