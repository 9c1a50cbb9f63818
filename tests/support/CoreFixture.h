#pragma once
// A fresh world with the fixed frame time of tests (1/32 s, exact in binary) and a recording behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/WorldTest.h"

namespace coretest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes every lifecycle call as "<object>.<Call>" into the journal.
class Recorder : public eng::Behaviour {
public:
    std::string Tag() const { return gameObject()->name; }
    void Awake() override { Journal().push_back(Tag() + ".Awake"); }
    void OnEnable() override { Journal().push_back(Tag() + ".OnEnable"); }
    void Start() override { Journal().push_back(Tag() + ".Start"); }
    void FixedUpdate() override {
        if (recordFixed) Journal().push_back(Tag() + ".FixedUpdate");
    }
    void Update() override {
        Journal().push_back(Tag() + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Journal().push_back(Tag() + ".LateUpdate"); }
    void OnDisable() override { Journal().push_back(Tag() + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(Tag() + ".OnDestroy"); }
    bool recordFixed = true;
    std::function<void(Recorder&)> onUpdate;
};

class CoreTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        Journal().clear();
        scene = world.CreateScene("Test");
    }
    eng::Scene* scene = nullptr;
};

}  // namespace coretest
