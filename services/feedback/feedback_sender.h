#pragma once
// Posts the player's feedback to the maker's web form (endpoint and field name are settings): one
// URL-encoded field holding the star count, the local time and the text. Only a reply that accepts
// it (2xx) counts as sent; on any failure the text is kept so the player can send it again.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/net/http_transfer.h"
#include "platform/sdk/settings.h"
#include "shell/state/singleton.h"

namespace el {

class HttpClient;

// "4 - 2024-05-01 14:03:09 - text", the time in local time.
std::string FeedbackFormValue(int star, std::chrono::system_clock::time_point when, const std::string& text);

class FeedbackSender : public Singleton<FeedbackSender> {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    FeedbackSender(HttpClient* http, const Settings& settings, Clock clock = nullptr);

    // done(true) once the form accepted it; done(false) after a failure, the text kept.
    void SendFeedback(const std::string& text, int star, std::function<void(bool accepted)> done);
    bool Sending() const { return sending_; }
    // The text of the last upload that failed, until one is accepted.
    const std::optional<std::string>& KeptText() const { return keptText_; }

private:
    void Finish(bool accepted, const std::string& text, const std::function<void(bool)>& done);

    HttpClient* http_;
    std::string formUrl_;
    std::string formEntry_;
    Clock clock_;
    HttpTransfer transfer_;
    bool sending_ = false;
    std::optional<std::string> keptText_;
};

}  // namespace el
