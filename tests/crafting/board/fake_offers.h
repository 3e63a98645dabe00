/*
 * Gives the board component versions of its offer interfaces that write each notification to a
 * journal as "Name.Method". Because the fakes share one journal, a test can check the order of
 * calls across different offers. The journal is held by reference and must be alive whenever a
 * recorded call arrives. IsOffered and GetCurrentKey only return the public fields and leave no
 * entry.
 */
#pragma once
// The home screen's four offers as recording stand-ins: every call goes into one shared journal,
// and what IsOffered and GetCurrentKey answer is set by the test.
#include <string>
#include <vector>

#include "crafting/board/board_offers.h"
#include "platform/core/component.h"

namespace el::test {

using Journal = std::vector<std::string>;

class FakeGet5 : public Component, public IPopupGet5Element {
public:
    explicit FakeGet5(Journal& j) : journal(j) {}
    Journal& journal;
    bool offered = false;
    void SetUp(GameController&) override { journal.push_back("Get5.SetUp"); }
    void Call() override { journal.push_back("Get5.Call"); }
    bool IsOffered() const override { return offered; }
};

class FakeMission : public Component, public IMissionController {
public:
    explicit FakeMission(Journal& j) : journal(j) {}
    Journal& journal;
    bool offered = false;
    // Read afresh on each GetCurrentKey call, so a test may change it while the board runs.
    std::string key;
    void SetUp(GameController&) override { journal.push_back("Mission.SetUp"); }
    void CheckMission(std::string_view k) override {
        // The key follows a space, so checking "G" records "Mission.CheckMission G".
        journal.push_back("Mission.CheckMission " + std::string(k));
    }
    bool IsOffered() const override { return offered; }
    std::string GetCurrentKey() const override { return key; }
};

class FakeDay2 : public Component, public IPopupDay2Element {
public:
    explicit FakeDay2(Journal& j) : journal(j) {}
    Journal& journal;
    void SetUp(GameController&) override { journal.push_back("Day2.SetUp"); }
};

class FakeHint : public Component, public IGetElementPopup {
public:
    explicit FakeHint(Journal& j) : journal(j) {}
    Journal& journal;
    void SetUp(GameController&) override { journal.push_back("Hint.SetUp"); }
    void ResetAlertFailCount() override { journal.push_back("Hint.ResetAlertFailCount"); }
    void OnCreateNewFail() override { journal.push_back("Hint.OnCreateNewFail"); }
};

}  // namespace el::test
