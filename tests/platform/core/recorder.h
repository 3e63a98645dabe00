/*
 * Tests hand one Journal to their recorders, let the engine run, then compare the "tag.Hook" lines
 * with an expected Lines value.
 */
#pragma once
// A component that writes each lifecycle hook it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace el::test {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Returns the lines and leaves the journal empty, so the next Take holds only what came after.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    // Runs after the Awake line is written. Assign it while the object is inactive, before Awake
    // happens.
    std::function<void()> onAwake;

protected:
    void Awake() override {
        journal_.Add(tag_ + ".Awake");
        if (onAwake)
            onAwake();
    }
    void OnEnable() override { journal_.Add(tag_ + ".OnEnable"); }
    void Start() override { journal_.Add(tag_ + ".Start"); }
    void Update() override { journal_.Add(tag_ + ".Update"); }
    void LateUpdate() override { journal_.Add(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal_.Add(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal_.Add(tag_ + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { journal_.Add(tag_ + (paused ? ".Pause" : ".Resume")); }

private:
    // Held by reference, so the journal must outlive the component, including its OnDestroy.
    Journal& journal_;
    std::string tag_;
};

using Lines = std::vector<std::string>;

}  // namespace el::test
