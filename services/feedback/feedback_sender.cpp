/*
 * Sends one feedback entry as a form post and reports the outcome through a callback. SendFeedback
 * checks the setup, formats the value and starts the transfer; both an early refusal and the
 * server's reply end in Finish, which updates the sending flag and the kept text before it calls
 * back.
 */
#include "services/feedback/feedback_sender.h"

#include <ctime>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "services/client/game_utils.h"

namespace el {

std::string FeedbackFormValue(int star, std::chrono::system_clock::time_point when, const std::string& text) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    // The stamp takes 19 characters plus the terminator, so 32 bytes hold it.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return std::to_string(star) + " - " + stamp + " - " + text;
}

FeedbackSender::FeedbackSender(HttpClient* http, const Settings& settings, Clock clock)
    : http_(http),
      formUrl_(settings.GetString("feedback.form_url")),
      formEntry_(settings.GetString("feedback.form_entry")),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {
    isDontDestroyOnLoad = true;
}

void FeedbackSender::SendFeedback(const std::string& text, int star, std::function<void(bool)> done) {
    // A refusal here calls done before SendFeedback returns, so the caller must be ready for the
    // callback at once.
    if (http_ == nullptr || formEntry_.empty() || !IsTrustedEndpoint(formUrl_)) {
        Log::Error("Send feedback failed: the form is not set or not https (feedback.form_url)");
        Finish(false, text, done);
        return;
    }
    std::string value = FeedbackFormValue(star, clock_(), text);
    HttpOptions options;
    options.timeout = std::chrono::seconds(30);
    options.maxBodyBytes = 256 * 1024;
    options.tag = "Feedback upload";
    // Set before the post starts, so that a reply handled during the call would still leave the
    // flag cleared by Finish.
    sending_ = true;
    // The callback keeps its own copies of text and done, since the caller's may be gone when the
    // reply comes.
    transfer_ = http_->PostForm(
        formUrl_, {{formEntry_, value}}, std::move(options), [this, text, done](const HttpResponse& reply) {
            if (reply.Ok())
                Log::Info("Send feedback successfully");
            else
                Log::Error("Send feedback failed: " + std::string(HttpErrorName(reply.error)) + " " +
                           std::to_string(reply.status));
            Finish(reply.Ok(), text, done);
        });
}

// State is settled before done runs, so a callback that asks Sending() or KeptText() sees the
// final result. An empty done is allowed.
void FeedbackSender::Finish(bool accepted, const std::string& text, const std::function<void(bool)>& done) {
    sending_ = false;
    if (accepted)
        keptText_.reset();
    else
        keptText_ = text;
    if (done)
        done(accepted);
}

}  // namespace el
