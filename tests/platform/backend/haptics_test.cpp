/*
 * Checks the log Haptics keeps of what it was asked to play, which the tests read back in place of
 * feeling a device, and that a FeedbackPlayer stops being valid once the Haptics that prepared it
 * is destroyed.
 */
#include "platform/backend/haptics.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace el::backend {
namespace {

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(0), 0); }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(HapticsTest, TransientsAndPlayersAreRecordedInOrder) {
    Haptics haptics;
    haptics.Light();
    haptics.Medium();
    haptics.PlayTransient(1.7f, -1);  // clamped into 0..1
    FeedbackPlayer flip = haptics.Prepare("card_flip", {{0, 0.4f, 0.8f, 0.02f}, {0.08f, 0.7f, 0.3f, 0.05f}});
    flip.Play();
    const auto& calls = haptics.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_FLOAT_EQ(calls[0].intensity, 0.1f);
    EXPECT_FLOAT_EQ(calls[0].sharpness, 0.5f);
    EXPECT_FLOAT_EQ(calls[1].intensity, 0.2f);
    EXPECT_FLOAT_EQ(calls[2].intensity, 1.0f);
    EXPECT_FLOAT_EQ(calls[2].sharpness, 0.0f);
    EXPECT_EQ(calls[3].kind, HapticCall::Kind::Player);
    EXPECT_EQ(calls[3].player, "card_flip");
    // Playing logs one call for the whole two-event pattern, with the intensity of the stronger
    // event: 0.7, not the first event's 0.4.
    EXPECT_FLOAT_EQ(calls[3].intensity, 0.7f);
    haptics.ClearCalls();
    EXPECT_TRUE(haptics.calls().empty());
}

TEST_F(HapticsTest, PlayerOutlivingTheKitDoesNothing) {
    FeedbackPlayer player;
    {
        Haptics haptics;
        player = haptics.Prepare("card_flip", {{}});
        EXPECT_TRUE(player.valid());
    }
    // The inner scope has destroyed the Haptics, so the surviving player must notice that by
    // itself and Play must simply return.
    EXPECT_FALSE(player.valid());
    player.Play();
}

}  // namespace
}  // namespace el::backend
