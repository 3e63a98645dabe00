// The coin and ticket counters of the header on the headless engine: counting, the change flash, and
// credits with a flight, through real merges where the game pays coins.
#include <gtest/gtest.h>

#include "tests/home/home_fixture.h"

namespace el::test {
namespace {

// Runs the home screen's coin and ticket counters frame by frame and compares the balance in
// memory, the saved balance and the text on show. A credit changes the balances at once, while the
// text follows only when a flight lands and a count runs, so the tests read the text at chosen
// moments in between. Each test boots its own game with StartHome, and Seconds turns time into
// frames at 60 per second.
class Counters : public HomeTest {
protected:
    // The texts the coin counter writes frame by frame until it has stood still for a while.
    std::vector<std::string> CoinTexts(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            std::string text = CounterText(home_.coins);
            // Only changes are kept, so the size of the list is the number of different texts in a
            // row, the starting one included.
            if (seen.empty() || seen.back() != text)
                seen.push_back(text);
            Step();
        }
        return seen;
    }
};

TEST_F(Counters, TheBalanceCountsUpFromZeroInAtMostThirtySteps) {
    struct Case {
        int coins;
        std::size_t maxSteps;
        std::string second;  // the first number after "0"
    };
    // A count takes the distance over thirty steps, rounded up. 1000 gives steps of 34: 29 of them
    // reach 986 and the thirtieth ends on 1000, which with the starting "0" makes 31 texts. 7 goes
    // up by 1 and shows at most 8, and 0 never changes.
    for (const Case& c : {Case{0, 1, ""}, Case{7, 8, "1"}, Case{1000, 31, "34"}}) {
        SCOPED_TRACE(c.coins);
        StartHome({.coins = c.coins});
        // Two frames have run since the counter started: the count is under way.
        std::vector<std::string> seen = CoinTexts(90);
        EXPECT_EQ(seen.back(), std::to_string(c.coins));
        EXPECT_LE(seen.size(), c.maxSteps);
        if (!c.second.empty()) {
            ASSERT_GE(seen.size(), 2u);
            // StartHome has already run its last frames, so the first text seen may be a few steps
            // on; three steps are allowed, up to 102 for 1000.
            EXPECT_LE(std::stoi(seen.front()), std::stoi(c.second) * 3) << "the count starts near 0";
        }
        EXPECT_FALSE(home_.coins->counterValue->Counting());
    }
}

TEST_F(Counters, ANewTargetMidCountStartsFromThePreviousTarget) {
    StartHome({.coins = 0});
    NumberCounter& counter = *home_.coins->counterValue;
    counter.SetValue(100);
    Step(5);
    EXPECT_LT(std::stoi(CounterText(home_.coins)), 100);
    // The distance of 50 over thirty steps rounds up to 2. No frame runs before the next check, so
    // SetValue itself has to write the first number.
    counter.SetValue(50);
    // From 100 down in steps of 2: the first number is above anything the cut count showed.
    EXPECT_EQ(CounterText(home_.coins), "98");
    Seconds(1.5);
    EXPECT_EQ(CounterText(home_.coins), "50");
}

TEST_F(Counters, AMergeThatMakesSomethingNewCountsItsCoinsAndFlashesThem) {
    StartHome();
    Seconds(1);
    Merge("B", "C");
    EXPECT_EQ(manager_->userData.currentCoin, 14);
    EXPECT_EQ(home_.coins->FlashText(), "+14");
    Seconds(1.5);
    EXPECT_EQ(CounterText(home_.coins), "14");
}

TEST_F(Counters, AFlightCreditsAtOnceButShowsWhenTheFirstCoinLands) {
    StartHome({.coins = 20});
    Seconds(1.5);
    int done = 0;
    home_.coins->AddCoin({0, 0, 0}, 100, [&] { ++done; });
    EXPECT_EQ(manager_->userData.currentCoin, 120);
    EXPECT_EQ(Saved().currentCoin, 120) << "saved before the coins land";
    EXPECT_EQ(CounterText(home_.coins), "20");
    EXPECT_TRUE(StepUntil([&] { return CounterText(home_.coins) != "20"; }, 120));
    EXPECT_EQ(home_.coins->FlashText(), "+100");
    // The first landing starts the count and the last one runs the completion, so at this point
    // the text has moved but the callback has not run.
    EXPECT_EQ(done, 0) << "the last coin has not landed yet";
    EXPECT_TRUE(StepUntil([&] { return done > 0; }, 240));
    // The extra time lets the count finish and would expose a completion that runs twice.
    Seconds(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(CounterText(home_.coins), "120");
}

TEST_F(Counters, EveryFlightKeepsItsOwnCompletion) {
    StartHome();
    std::vector<std::string> done;
    home_.coins->AddCoin({0, 0, 0}, 10, [&] { done.push_back("first"); });
    Step(3);
    // This credit is made while the first coins are still in the air, so the balance is already 30
    // when they land and the first count heads for 30, not 10.
    home_.coins->AddCoin({0, 0, 0}, 20, [&] { done.push_back("second"); });
    // The second landing asks for the target the first one's count already runs to: that count
    // goes on to the end instead of stopping where it was.
    Seconds(3);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(manager_->userData.currentCoin, 30);
    EXPECT_EQ(CounterText(home_.coins), "30");
}

TEST_F(Counters, AFlightOfNothingChangesNothingAndCompletesAtOnce) {
    StartHome({.coins = 5});
    int done = 0;
    home_.coins->AddCoin({0, 0, 0}, 0, [&] { ++done; });
    // The completion runs inside AddCoin, before any frame, so a caller waiting on it is not left
    // hanging when there is nothing to fly.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(home_.coins->flight->ParticlesInFlight(), 0);
    EXPECT_EQ(Saved().currentCoin, 5);
}

TEST_F(Counters, TicketsFlyAndTheCounterShakesWhenItCannotPay) {
    StartHome({.tickets = 1});
    Seconds(1.5);
    EXPECT_EQ(CounterText(home_.tickets), "1");
    int done = 0;
    home_.tickets->AddTicket({0, 0, 0}, 2, [&] { ++done; });
    EXPECT_TRUE(StepUntil([&] { return done == 1; }, 240));
    Seconds(1.5);
    EXPECT_EQ(CounterText(home_.tickets), "3");
    GameManager::OnNotEnoughTicket.Invoke();
    Step(2);
    EXPECT_NE(home_.tickets->warnTarget->rotation(), 0.0f) << "the warning shake runs";
    Seconds(1);
    // The comparison is exact, so the shake has to put the rotation back to zero and not merely
    // near it.
    EXPECT_EQ(home_.tickets->warnTarget->rotation(), 0.0f);
}

TEST_F(Counters, TheTicketCounterFollowsTheShopSwitch) {
    for (bool shop : {true, false}) {
        SCOPED_TRACE(shop);
        // The switch is written through the saved hook because StartHome runs it, and reloads the
        // remote values, before it builds the home screen.
        StartHome({.saved = [shop](SaveStore& s) { SetRemote(s, "shop_IAP_on", shop); }});
        ui::CanvasGroup& group = *home_.tickets->canvas;
        EXPECT_EQ(group.alpha, shop ? 1.0f : 0.0f);
        EXPECT_EQ(group.blocksRaycasts, shop);
        home_.tickets->Show();
        EXPECT_EQ(group.alpha, shop ? 1.0f : 0.0f) << "Show leaves a switched-off counter hidden";
    }
}

TEST_F(Counters, TheTicketCounterComesInFrontOfPopupsAndGoesBackInItsPlace) {
    StartHome();
    GameObject& counter = home_.tickets->gameObject();
    GameObject* parent = counter.parent();
    const int index = counter.GetSiblingIndex();
    const ui::Rect before = ui::RectOf(counter).ScreenBounds();
    home_.tickets->BringToFront();
    EXPECT_EQ(counter.parent(), engine_->activeScene().Find("Canvas"));
    EXPECT_EQ(counter.GetSiblingIndex(), static_cast<int>(counter.parent()->children().size()) - 1);
    // The counter changes parent but must not jump on screen, so its centre is compared in screen
    // coordinates to within half a pixel.
    EXPECT_NEAR(ui::RectOf(counter).ScreenBounds().center().x, before.center().x, 0.5);
    EXPECT_NEAR(ui::RectOf(counter).ScreenBounds().center().y, before.center().y, 0.5);
    home_.tickets->SentToOrigin();
    EXPECT_EQ(counter.parent(), parent);
    EXPECT_EQ(counter.GetSiblingIndex(), index);
}

TEST_F(Counters, LeavingMainMidFlightRunsNothingOfIt) {
    StartHome();
    int done = 0;
    home_.coins->AddCoin({0, 0, 0}, 50, [&] { ++done; });
    engine_->LoadScene("Other");
    // Two flights finish within this time in the completion test above, so a callback that
    // survived the scene change would have run by now.
    Seconds(3);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Saved().currentCoin, 50) << "the credit was saved when it was made";
}

}  // namespace
}  // namespace el::test
