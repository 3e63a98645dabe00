// The rating dialog played through taps on the headless engine: the stars, the store review and its
// fallback to the store page, the Later and Never buttons, and the feedback page posting to a
// local web form.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/net/http_client.h"
#include "platform/ui/animator.h"
#include "platform/ui/input_field.h"
#include "services/feedback/feedback_sender.h"
#include "services/rating/in_app_review.h"
#include "services/rating/rate_controller.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/services/services_fixture.h"

namespace el {
namespace {

class RatingTest : public test::ServicesTest {
protected:
    // Asks for the dialog as the game does: CallRate reaches ShowDialog through the link
    // SpawnShell sets. The record must not be rated yet, or no dialog opens and there is nothing
    // to return. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    GameObject& OpenRating(GameManager& game) {
        game.CallRate();
        Frames(2);
        auto dialogs = Dialogs();
        EXPECT_EQ(dialogs.size(), 1u);
        return dialogs.back()->gameObject();
    }
    int LitStars(GameObject& dialog) { return dialog.GetComponent<RateController>()->RateStar(); }
    std::string Location() { return PopupManager::Instance()->currentPopup.value_or("(none)"); }
};

TEST_F(RatingTest, StarsDecideWhereTheRatingGoes) {
    GameManager& game = SpawnShell();
    // The dialog reaches the store review through this object. Without it the store page opens
    // instead, as the table test further down shows.
    Spawn<InAppReview>("InAppReview", nullptr, &Review(), &Device());
    Review().SetOutcome(StoreReview::Outcome::Success);

    // The fourth star submits at once: the store review, the record rated, the dialog gone.
    GameObject& dialog = OpenRating(game);
    EXPECT_EQ(Location(), "Popup_Rate");
    EXPECT_EQ(dialog.GetComponent<PopupController>()->ShownPage()->type, PopupController::PopupType::RATE);
    Tap(dialog, "Panel/Rate/Stars/Star 4");
    // The fixture sets the review delay to zero, so a few frames are enough for the request, the
    // launch and the closing of the dialog.
    Frames(3);
    EXPECT_EQ(Review().Calls().Count("RequestReviewFlow"), 1u);
    EXPECT_EQ(Review().Calls().Count("LaunchReviewFlow"), 1u);
    EXPECT_EQ(Device().Calls().Count("OpenUrl"), 0u);
    EXPECT_TRUE(game.userData.isRated);
    EXPECT_TRUE(Dialogs().empty());
    // The exact list is asserted first because the next check reads the first event by its index.
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"popup_rating_12element", "rating_click_rate"}));
    // The star count travels as text and counts from one: the fourth star sends "4".
    EXPECT_EQ(Analytics().Events()[0].parameters, (std::vector<AnalyticsParameter>{{"index", "4"}}));
    // Rated: no later offer opens the dialog.
    game.CallRate();
    Frames(2);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(RatingTest, FewStarsOpenTheFeedbackPage) {
    GameManager& game = SpawnShell();
    GameObject& dialog = OpenRating(game);
    Tap(dialog, "Panel/Rate/Stars/Star 2");
    EXPECT_EQ(LitStars(dialog), 2);
    // A lower star after a higher one brings the count down from 2 to 1: a tap sets the rating, it
    // does not add to it.
    Tap(dialog, "Panel/Rate/Stars/Star 1");
    EXPECT_EQ(LitStars(dialog), 1);
    EXPECT_EQ(game.currentRate, 1);
    // Below four stars nothing is sent until Submit is pressed.
    Tap(dialog, "Panel/Rate/Submit");
    Frames(2);
    auto dialogs = Dialogs();
    // The feedback page replaces the rating dialog, so there is still exactly one dialog, now with
    // the SIMPLE page.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->ShownPage()->type, PopupController::PopupType::SIMPLE);
    // The closing rating dialog returned the old name; the feedback name is set again after it.
    engine().StepFrames(12);
    EXPECT_EQ(Location(), "Popup_Feedback");
    EXPECT_FALSE(game.userData.isRated);
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"popup_rating_12element", "rating_click_rate"}));
    EXPECT_EQ(Analytics().Events()[0].parameters, (std::vector<AnalyticsParameter>{{"index", "1"}}));

    // Closing the feedback page uploads nothing and leaves the record unrated.
    Tap(dialogs[0]->gameObject(), "Panel/Close");
    Frames(1);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(game.userData.isRated);
}

TEST_F(RatingTest, SubmitWithoutStarsWarnsAndLaterAndNeverClose) {
    GameManager& game = SpawnShell();
    GameObject& dialog = OpenRating(game);
    Tap(dialog, "Panel/Rate/Submit");
    // With no star chosen Submit only plays the warning on the panel; the dialog stays and no
    // event is sent.
    EXPECT_TRUE(dialog.Find("Panel")->GetComponent<ui::Animator>()->IsInState("warning"));
    EXPECT_EQ(Dialogs().size(), 1u);
    EXPECT_TRUE(Analytics().Events().empty());
    // Presses outside the five stars are ignored.
    auto* rate = dialog.GetComponent<RateController>();
    // Called directly, since no button carries these numbers. The handler counts stars from zero,
    // so 0 to 4 are valid and -1 and 5 lie just outside.
    rate->OnRateItemClick(-1);
    rate->OnRateItemClick(5);
    EXPECT_EQ(LitStars(dialog), 0);

    Tap(dialog, "Panel/Rate/Stars/Star 3");
    Tap(dialog, "Panel/Rate/Later");
    Frames(1);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(game.userData.isRated);
    // Three stars were lit before Later, yet this is the only event: lighting a star sends nothing
    // by itself.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"rating_click_later"}));

    // Offered again: no star lit and no count left over.
    GameObject& again = OpenRating(game);
    EXPECT_EQ(LitStars(again), 0);
    // The count lives in the game manager, which outlasts the dialog, so it has to go back to zero
    // as well as the stars.
    EXPECT_EQ(game.currentRate, 0);
    Tap(again, "Panel/Rate/Never");
    Frames(1);
    // Never marks the record rated although no rating was given; that mark is what stops later
    // offers.
    EXPECT_TRUE(game.userData.isRated);
    EXPECT_EQ(EventNames().back(), "rating_click_never");
    game.CallRate();
    Frames(2);
    EXPECT_TRUE(Dialogs().empty());
}

// However the review ends, the player counts as rated and the dialog closes; the cases differ in
// whether the store page opens as well.
TEST_F(RatingTest, AFailingStoreReviewOpensTheStorePage) {
    struct Case {
        const char* name;
        StoreReview::Outcome outcome;
        bool reviewService;
        std::size_t storeLinks;
    };
    for (const Case& c : {Case{"request fails", StoreReview::Outcome::Unavailable, true, 1},
                          Case{"launch fails", StoreReview::Outcome::LaunchError, true, 1},
                          Case{"review shown", StoreReview::Outcome::Success, true, 0},
                          Case{"no review service", StoreReview::Outcome::Success, false, 1}}) {
        FreshEngine();
        GameManager& game = SpawnShell();
        // Every case ends rated, and FreshEngine does not replace the store the game manager is
        // given. Unless the mark is cleared, the next case could open no dialog.
        game.userData.isRated = false;
        if (c.reviewService)
            Spawn<InAppReview>("InAppReview", nullptr, &Review(), &Device());
        // FreshEngine dropped the earlier StoreReview, so the outcome is set anew for each case,
        // and before the tap that uses it.
        Review().SetOutcome(c.outcome);
        GameObject& dialog = OpenRating(game);
        Tap(dialog, "Panel/Rate/Stars/Star 5");
        Frames(4);
        auto links = Device().Calls().Of("OpenUrl");
        ASSERT_EQ(links.size(), c.storeLinks) << c.name;
        if (!links.empty()) {
            // The id at the end of the link is the app.package_id the fixture sets.
            EXPECT_EQ(links[0].args["url"], "market://details?id=com.test.game") << c.name;
        }
        EXPECT_TRUE(game.userData.isRated) << c.name;
        EXPECT_TRUE(Dialogs().empty()) << c.name;
    }
}

// A web form on this machine that answers with the status the test sets.
class FeedbackForm {
public:
    FeedbackForm() {
        // Runs on the server's side while the test steps frames. The text is stored before the
        // status is answered, so refused posts count too. The field name must match the
        // feedback.form_entry that Sender sets.
        local_.Routes().Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            bodies.push_back(req.get_param_value("entry.7"));
            res.status = status.load();
        });
        local_.Start();
    }
    std::string Url() const { return local_.Url("/form"); }

    // Atomic because the test changes it while the server may be reading it.
    std::atomic<int> status{200};
    std::vector<std::string> bodies;  // read after the reply arrived on the main thread

private:
    // Declared last, so it is destroyed first, while the status and the list its handler uses
    // still exist.
    test::LocalHttpServer local_;
};

class FeedbackTest : public RatingTest {
protected:
    // Goes through two stars and Submit, so texts sent from this page carry the rating 2.
    GameObject& OpenFeedback(GameManager& game, const std::string& text) {
        GameObject& rating = OpenRating(game);
        Tap(rating, "Panel/Rate/Stars/Star 2");
        Tap(rating, "Panel/Rate/Submit");
        Frames(2);
        auto dialogs = Dialogs();
        EXPECT_EQ(dialogs.size(), 1u);
        GameObject& page = dialogs.back()->gameObject();
        page.Find("Panel/Feedback/Input")->GetComponent<ui::InputField>()->SetText(text);
        return page;
    }
    // Spawns the sender with the form's settings and a clock that stands still. Call it after the
    // engine is in place, since both the HTTP client and the component belong to the current
    // engine.
    void Sender(const std::string& url) {
        settings_.Set("feedback.form_url", url);
        settings_.Set("feedback.form_entry", "entry.7");
        auto clock = [] {
            // The tm fields count years from 1900 and months from zero: 124 and 4 are May 2024.
            // mktime reads them as local time, and -1 lets it work out summer time itself.
            std::tm t{};
            t.tm_year = 124;
            t.tm_mon = 4;
            t.tm_mday = 1;
            t.tm_hour = 14;
            t.tm_min = 3;
            t.tm_sec = 9;
            t.tm_isdst = -1;
            return std::chrono::system_clock::from_time_t(std::mktime(&t));
        };
        http_ = std::make_unique<HttpClient>(engine().mainQueue());
        Spawn<FeedbackSender>("FeedbackSender", nullptr, http_.get(), settings_, clock);
    }
    // Steps frames until the sender is idle. The callers assert the result, because later checks
    // mean nothing while a post is still under way.
    bool Settled(FeedbackSender& sender) {
        return StepUntil([&] { return !sender.Sending(); });
    }

    // The sender holds a bare pointer to http_. Members of this class are destroyed before the
    // base destructor resets the engine, so the engine has to go here, while the client still
    // exists.
    ~FeedbackTest() override { engine_.reset(); }
    std::unique_ptr<HttpClient> http_;
};

TEST_F(FeedbackTest, SentOnlyWhenTheFormAcceptsItAndKeptOtherwise) {
    FeedbackForm form;
    form.status = 500;
    GameManager& game = SpawnShell();
    Sender(form.Url());
    FeedbackSender& sender = *FeedbackSender::Instance();
    // The text has a non-ASCII letter, a space and the two signs that separate form fields, so it
    // arrives whole only if it was encoded properly.
    GameObject& page = OpenFeedback(game, "é &=");
    Tap(page, "Panel/Feedback/Send");
    ASSERT_TRUE(Settled(sender));
    Frames(1);
    // Refused: the page stays with the text and says so; the record is not rated.
    ASSERT_EQ(form.bodies.size(), 1u);
    // Rating, time of the clock and text, joined by " - ".
    EXPECT_EQ(form.bodies[0], "2 - 2024-05-01 14:03:09 - é &=");
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_TRUE(page.Find("Panel/Feedback/Send Failed")->activeSelf());
    EXPECT_EQ(page.Find("Panel/Feedback/Input")->GetComponent<ui::InputField>()->text(), "é &=");
    EXPECT_EQ(sender.KeptText(), "é &=");
    EXPECT_FALSE(game.userData.isRated);

    // Sent again once the form takes it: rated, the page gone, nothing kept.
    form.status = 200;
    // The same page is used again without typing: the refused text was left in the field.
    Tap(page, "Panel/Feedback/Send");
    ASSERT_TRUE(Settled(sender));
    Frames(1);
    // One post for each tap: the refused one was not repeated on its own.
    EXPECT_EQ(form.bodies.size(), 2u);
    EXPECT_TRUE(game.userData.isRated);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(sender.KeptText().has_value());
}

TEST_F(FeedbackTest, AClosedPageOffersTheKeptTextAgain) {
    GameManager& game = SpawnShell();
    Sender("http://127.0.0.1:1/form");  // nothing listens there
    FeedbackSender& sender = *FeedbackSender::Instance();
    GameObject& page = OpenFeedback(game, "too slow");
    Tap(page, "Panel/Feedback/Send");
    ASSERT_TRUE(Settled(sender));
    // The text is kept by the sender and not by the page, so it survives the page being destroyed.
    Tap(page, "Panel/Close");
    Frames(1);
    EXPECT_FALSE(game.userData.isRated);
    GameObject& rating = OpenRating(game);
    // A different star count from the first time; the kept text is offered all the same.
    Tap(rating, "Panel/Rate/Stars/Star 1");
    Tap(rating, "Panel/Rate/Submit");
    Frames(2);
    GameObject& again = Dialogs().back()->gameObject();
    EXPECT_EQ(again.Find("Panel/Feedback/Input")->GetComponent<ui::InputField>()->text(), "too slow");
}

TEST_F(FeedbackTest, EmptyTextAndUntrustedFormsSendNothing) {
    FeedbackForm form;
    struct Case {
        const char* name;
        std::string url;
        std::string text;
        bool rated;
    };
    // Neither case posts, but they end differently: with empty text there is nothing to send and
    // the record is marked rated, while a refused form leaves it unrated.
    for (const Case& c : {Case{"empty text", form.Url(), "", true},
                          Case{"plain http to another machine", "http://192.0.2.1/form", "hello", false}}) {
        FreshEngine();
        GameManager& game = SpawnShell();
        game.userData.isRated = false;
        Sender(c.url);
        GameObject& page = OpenFeedback(game, c.text);
        Tap(page, "Panel/Feedback/Send");
        Frames(3);
        EXPECT_TRUE(form.bodies.empty()) << c.name;
        EXPECT_EQ(game.userData.isRated, c.rated) << c.name;
    }
}

}  // namespace
}  // namespace el
