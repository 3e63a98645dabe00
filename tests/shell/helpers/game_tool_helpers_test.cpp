/*
 * Checks the GameTool helpers for device state, arithmetic and lists, calling each helper directly
 * and comparing its result. There is no shared fixture: a test builds what it needs, be it an
 * engine with a canvas, a temporary folder or a random generator. The generators have fixed seeds,
 * so a run draws the same values as the one before. Where a list helper refuses its arguments, a
 * LogCapture checks the error line beside the returned value.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "shell/helpers/game_tool_arrays.h"
#include "shell/helpers/game_tool_device.h"
#include "shell/helpers/game_tool_math.h"

namespace el::GameTool {

enum class Suit { Hearts, Spades, Clubs };
// Must equal the number of Suit enumerators, whose values run from 0 to 2. A new suit needs this
// count raised, and the seen array in the enum draw below as well.
template <>
struct EnumCount<Suit> {
    static constexpr int value = 3;
};

namespace {

TEST(GameToolDevice, InternetAvailableUnlessNothingIsReachable) {
    EXPECT_FALSE(InternetAvailable(Reachability::NotReachable));
    EXPECT_TRUE(InternetAvailable(Reachability::ViaCarrierDataNetwork));
    EXPECT_TRUE(InternetAvailable(Reachability::ViaLocalAreaNetwork));
}

TEST(GameToolDevice, PixelsToDpFallsBackOnAMissingDensity) {
    // The result is pixels * 160 / density: 1080 * 160 / 400 = 432. At 160 the value is unchanged,
    // and a density of zero or less gives the same answer as 160.
    EXPECT_FLOAT_EQ(ConvertPixelsToDp(1080, 400), 432);
    EXPECT_FLOAT_EQ(ConvertPixelsToDp(1080, 160), 1080);
    EXPECT_FLOAT_EQ(ConvertPixelsToDp(1080, 0), 1080);
    EXPECT_FLOAT_EQ(ConvertPixelsToDp(1080, -3), 1080);
}

TEST(GameToolDevice, PointerOverUiFollowsTheRaycast) {
    Engine engine;
    ui::UiSystem& ui = ui::UiSystem::Install(engine);
    ui.SetScreen(ui::ScreenInfo::Sized(1080, 1920));
    auto& canvas = engine.activeScene().CreateObject("Canvas").AddComponent<ui::Canvas>();
    ui::RectTransform& box = ui::CreateUiObject(canvas.gameObject(), "Box");
    box.SetSizeDelta({200, 200});
    box.gameObject().AddComponent<ui::Graphic>();
    engine.StepFrames(1);

    // This is the centre of the 1080 by 1920 screen, inside the 200 unit box. A frame is stepped
    // after each move, before the queries are made.
    ui.InjectPointerMove({540, 960});
    engine.StepFrames(1);
    EXPECT_TRUE(IsPointerOverUIObject(ui));
    EXPECT_TRUE(IsPointerOverUIElement(ui));
    ASSERT_EQ(GetEventSystemRaycastResults(ui).size(), 1u);
    EXPECT_EQ(GetEventSystemRaycastResults(ui)[0].object(), &box.gameObject());

    ui.InjectPointerMove({10, 10});
    engine.StepFrames(1);
    EXPECT_FALSE(IsPointerOverUIObject(ui));
    EXPECT_FALSE(IsPointerOverUIElement(ui));
}

TEST(GameToolDevice, OfflineTimeIsStoredAsUtcText) {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string,
    // and it names the real folder only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "el-gametool-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path dir = pattern;
    {
        PreferenceStore prefs(dir / "prefs.json");
        using namespace std::chrono;
        // sys_days counts in UTC, so the expected text does not depend on the time zone of the
        // machine.
        auto date = sys_days{year{2024} / 5 / 1} + hours{10} + minutes{30};
        EXPECT_TRUE(ResetOfflineTime(prefs, date));
        EXPECT_EQ(prefs.GetString(kLastOfflineKey), "2024-05-01T10:30:00Z");
        // A second store on the same path reads the value back while the first is still alive, so
        // ResetOfflineTime itself must have written the file.
        PreferenceStore reread(dir / "prefs.json");
        EXPECT_EQ(reread.GetString(kLastOfflineKey), "2024-05-01T10:30:00Z");
    }
    // The block above has ended both stores before their folder is removed.
    std::filesystem::remove_all(dir);
}

TEST(GameToolMath, VectorsAndRates) {
    ui::Vector2 v = ZRotationToVector2(90);
    // Near rather than equal, since the cosine of a converted 90 degrees is a tiny number and not
    // exactly zero.
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6);
    v = ZRotationToVector2(180);
    EXPECT_NEAR(v.x, -1, 1e-6);
    EXPECT_FLOAT_EQ(CalculateVelocity(10, 4), 2.5f);
    // A time of zero gives 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(CalculateVelocity(10, 0), 0);
    EXPECT_FLOAT_EQ(CalculateAcceleration(3, 2), 1.5f);
    EXPECT_FLOAT_EQ(CalculateAcceleration(3, 0), 0);
}

TEST(GameToolMath, RandomDrawsStayInTheirRange) {
    std::mt19937 rng(7);
    for (int i = 0; i < 500; ++i) {
        // The larger bound comes first on purpose: the range is still -2 to 5.
        float r = GetRandomInRange(5, -2, rng);
        EXPECT_GE(r, -2);
        EXPECT_LE(r, 5);
        ui::Vector2 d = GetRandomDirection(rng);
        float length = d.Magnitude();
        // A direction has length one, except that the zero vector is also accepted.
        EXPECT_TRUE(length == 0 || std::fabs(length - 1) < 1e-5) << length;
    }
    EXPECT_FLOAT_EQ(GetRandomInRange(3, 3, rng), 3);
}

TEST(GameToolArrays, NewListsLeaveTheirInputAlone) {
    const std::vector<int> base{1, 2, 3};
    EXPECT_EQ(AddItemToArray(base, 4), (std::vector<int>{1, 2, 3, 4}));
    // The second argument is an index, not a value: index 1 removes the 2.
    EXPECT_EQ(RemoveArrayElement(base, 1), (std::vector<int>{1, 3}));
    EXPECT_EQ(RemoveFirstArrayElement(base), (std::vector<int>{2, 3}));
    EXPECT_EQ(RemoveFirstArrayElement(std::vector<int>{}), std::vector<int>{});
    EXPECT_EQ(base, (std::vector<int>{1, 2, 3}));

    LogCapture log;
    // Index 3 is one past the end of three items, so the list comes back unchanged with an error
    // line.
    EXPECT_EQ(RemoveArrayElement(base, 3), base);
    EXPECT_TRUE(log.Contains("Index outside the list", LogLevel::Error));
}

TEST(GameToolArrays, GridsRowByRow) {
    std::vector<int> flat{1, 2, 3, 4, 5, 6};
    // Two rows of three: flat index 3, the value 4, opens row 1.
    Grid<int> grid = ConvertArrayTo2D(flat, 2, 3);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(grid[1], (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(ConvertArrayTo1D(grid), flat);

    LogCapture log;
    // 4 * 2 asks for 8 cells but there are 6 values, so the grid comes back empty.
    EXPECT_TRUE(ConvertArrayTo2D(flat, 4, 2).empty());
    EXPECT_TRUE(log.Contains("Invalid array size", LogLevel::Error));
}

TEST(GameToolArrays, RandomElementsAreDistinctDraws) {
    std::mt19937 rng(11);
    const std::vector<int> items{10, 20, 30, 40, 50};
    EXPECT_TRUE(GetRandomElements(items, 0, rng).empty());
    EXPECT_TRUE(GetRandomElements(items, -1, rng).empty());
    EXPECT_TRUE(GetRandomElements(std::vector<int>{}, 3, rng).empty());
    EXPECT_EQ(GetRandomElements(items, 5, rng), items);  // all of them, untouched
    EXPECT_EQ(GetRandomElements(items, 9, rng), items);
    for (int round = 0; round < 50; ++round) {
        auto drawn = GetRandomElements(items, 3, rng);
        ASSERT_EQ(drawn.size(), 3u);
        // Sorting a copy puts equal values side by side, so adjacent_find reaching the end proves
        // that no item was drawn twice. This works because the items themselves are distinct.
        std::vector<int> sorted = drawn;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        for (int v : drawn)
            EXPECT_NE(std::find(items.begin(), items.end(), v), items.end());
    }
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i)
        seen[static_cast<int>(GetRandomEnumValue<Suit>(rng))] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
}  // namespace el::GameTool
