#pragma once
// The download indicator over the language popup: a bar with the percentage while a language file
// comes in, then "Success" in green or the error in red, and the popup closes a second later.
#include <string>

#include "platform/core/coroutine.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/popups/popup_base.h"
#include "shell/state/singleton.h"

namespace el {

class PopupDownload : public PopupBase {};

class DownloadHandle : public Singleton<DownloadHandle> {
public:
    // --- scene data
    Ref<ui::Slider> _downloadProgress;
    Ref<ui::Text> _progressText;
    Ref<PopupDownload> _popup;
    Ref<ui::Text> _statusText;

    bool isSuccess = false;

    void OnDownloadStart();
    void OnDownloading(float progress);
    void OnDownloadSuccess();
    void OnDownloadFailed(const std::string& error);

    // "37.50%".
    static std::string Percent(float progress);

private:
    void ShowResult(const std::string& status, ui::Color color, bool succeeded);
    static Co<> CloseLater(Ref<DownloadHandle> self, bool succeeded);
};

}  // namespace el
