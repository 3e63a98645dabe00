// A played session on "Main" as the game composes it: the start sets the run's user properties,
// merges send nothing, a popup and a trip to explore mode and back send their events; the
// analytics stand-in's log in the data folder holds exactly these lines, in order.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "explore/data_containter.h"
#include "explore/explore_mode.h"
#include "platform/ui/selectable.h"
#include "tests/home/library_fixture.h"
#include "tests/support/press_button.h"

namespace el::test {
namespace {

class PlayedSession : public HomeTest {
protected:
    void StartSession() {
        HomeOptions options;
        options.owned = {"B", "C", "D", "E"};
        options.analytics = true;
        options.save = [](SaveStore& store) { store.Save("FirstTutorial", false); };
        options.services = [this](Engine& engine, AppServices& services) {
            services.packageDir = BinaryDir() / "assets";  // the themes as the build wrote them
            engine.RegisterScene("Explore", [this](Scene& scene) { BuildExploreScene(scene, services_); });
        };
        Start(std::move(options));
        rig_->Keep<DataContainter>("DataContainter").isDontDestroyOnLoad = true;
        Step(2);
    }

    // Drags the board tile of `from` onto the tile of `onto` with the pointer.
    void Merge(const std::string& from, const std::string& onto) {
        const ui::Vector2 target{540, 1302};
        const ui::Vector2 start = target + ui::Vector2{0, 300};
        DragElement* a = board_->SpawnNewDragElement(onto, onto, "", false);
        DragElement* b = board_->SpawnNewDragElement(from, from, "", false);
        ASSERT_TRUE(a && b);
        ui::RectOf(a->gameObject()).SetPosition(gui_->ScreenToBoard(target));
        ui::RectOf(b->gameObject()).SetPosition(gui_->ScreenToBoard(start));
        ui_->InjectPointerDown(start, 0);
        Step();
        Glide(start, target);
        ui_->InjectPointerUp(target, 0);
        Step();
        ASSERT_TRUE(StepUntil([&] { return !board_->isBusy(); }));
        Seconds(0.5);
    }

    // The stand-in's log without the time of each line.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream in(analytics_->EventsFile());
        for (std::string line; std::getline(in, line);) {
            nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
            EXPECT_TRUE(json.is_object()) << line;
            json.erase("time");
            lines.push_back(json.dump());
        }
        return lines;
    }
};

std::string Property(const std::string& name, const std::string& value) {
    return nlohmann::json{{"type", "user_property"}, {"name", name}, {"value", value}}.dump();
}
std::string Event(const std::string& name, const std::string& parameter = "", const std::string& value = "") {
    return nlohmann::json{{"type", "event"},
                          {"name", name},
                          {"parameters", nlohmann::json::array({{{"name", parameter}, {"value", value}}})}}
        .dump();
}

TEST_F(PlayedSession, LeavesTheExpectedEventLogLineByLine) {
    StartSession();
    Merge("B", "C");  // Water and Fire make Steam, a new element
    ASSERT_TRUE(board_->model().Contains("G"));
    Merge("B", "C");  // made again: already owned

    OpenLibrary();
    library_->ClosePopup();
    Seconds(0.5);

    ASSERT_TRUE(PressButton(*engine_, "Canvas/ExploreButton"));
    Seconds(0.5);
    ASSERT_TRUE(PressButton(*engine_, "Canvas/ThemeList/Themes/Canvas/Panel/Body/Rows/Theme13"));
    ASSERT_TRUE(StepUntil([&] { return engine_->FindObjectOfType<ExploreController>() != nullptr; }));
    Seconds(0.5);
    ASSERT_TRUE(PressButton(*engine_, "Canvas/HomeButton"));
    ASSERT_TRUE(StepUntil([&] {
        return engine_->FindObjectOfType<GameController>() != nullptr &&
               engine_->FindObjectOfType<ExploreController>() == nullptr;
    }));
    Seconds(0.5);

    const std::vector<std::string> expected = {
        Property("level", "1"),
        Property("retent_type", "0"),
        Property("days_played", "1"),
        Event("btn_home_library"),
        Event("btn_explore_mode_play", "index", "13"),
        Event("btn_return_explore_mode"),
    };
    const std::vector<std::string> lines = LogLines();
    for (std::size_t i = 0; i < std::max(lines.size(), expected.size()); ++i)
        EXPECT_EQ(i < lines.size() ? lines[i] : "(none)", i < expected.size() ? expected[i] : "(none)")
            << "line " << i + 1;
}

}  // namespace
}  // namespace el::test
