/*
 * Checks who holds the one shared instance of a component type as objects wake, are destroyed and
 * change scenes. The first component to wake claims it, a later one is removed with its object,
 * and the claim ends with its owner. Destruction and scene loads take effect as frames are
 * stepped, so the tests step before they look again.
 */
#include "shell/state/singleton.h"

#include <gtest/gtest.h>

#include "tests/shell/shell_test_support.h"

namespace el {
namespace {

class Keeper : public Singleton<Keeper> {
public:
    explicit Keeper(int id) : id(id) {}
    int id;
    int wakes = 0;

protected:
    void OnAwake() override { ++wakes; }
};

using SingletonTest = test::ShellTest;

TEST_F(SingletonTest, EmptyUntilTheOwnerWakes) {
    EXPECT_EQ(Keeper::Instance(), nullptr);
    // The configure callback runs on a finished but still inactive component, which shows that
    // construction alone claims nothing.
    Keeper& first = Spawn<Keeper>(
        "First", [](Keeper&) { EXPECT_EQ(Keeper::Instance(), nullptr); }, 1);
    EXPECT_EQ(Keeper::Instance(), &first);
    EXPECT_EQ(first.wakes, 1);
}

TEST_F(SingletonTest, ALaterOneDestroysItsWholeObjectAndStopsItsWake) {
    Keeper& first = Spawn<Keeper>("First", nullptr, 1);
    Keeper& second = Spawn<Keeper>("Second", nullptr, 2);
    EXPECT_EQ(second.wakes, 0);
    // The object is only marked at this point; the frame stepped next removes it.
    EXPECT_TRUE(second.gameObject().destroyRequested());
    engine().StepFrames(1);
    EXPECT_EQ(engine().Find("Second"), nullptr);
    ASSERT_EQ(Keeper::Instance(), &first);
    EXPECT_EQ(Keeper::Instance()->id, 1);
}

TEST_F(SingletonTest, ReadsEmptyOnceDestroyedAndANewOneClaimsIt) {
    Keeper& first = Spawn<Keeper>("First", nullptr, 1);
    engine().Destroy(first.gameObject());
    engine().StepFrames(1);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    Keeper& next = Spawn<Keeper>("Next", nullptr, 3);
    EXPECT_EQ(Keeper::Instance(), &next);
    EXPECT_EQ(next.wakes, 1);
}

TEST_F(SingletonTest, KeepAliveFlagSurvivesASceneLoad) {
    engine().RegisterScene("Other", [](Scene&) {});
    // Setting the flag in the callback puts it in place before the component wakes.
    Spawn<Keeper>(
        "Kept", [](Keeper& k) { k.isDontDestroyOnLoad = true; }, 1);
    Spawn<Keeper>("Plain", nullptr, 2);  // a duplicate: gone
    engine().LoadScene("Other");
    engine().StepFrames(2);
    ASSERT_NE(Keeper::Instance(), nullptr);
    EXPECT_EQ(Keeper::Instance()->id, 1);
    EXPECT_EQ(&Keeper::Instance()->gameObject().scene(), &engine().persistentScene());
}

TEST_F(SingletonTest, WithoutTheFlagTheOwnerGoesWithItsScene) {
    engine().RegisterScene("Other", [](Scene&) {});
    Spawn<Keeper>("Owner", nullptr, 1);
    engine().LoadScene("Other");
    engine().StepFrames(2);
    EXPECT_EQ(Keeper::Instance(), nullptr);
}

}  // namespace
}  // namespace el
