#pragma once
// A world with a ten-scene build list whose scenes are built in code, the fixed frame time of tests (1/32 s)
// and every process-wide value of the level flow back at its process-start value.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flow/AdsInitializer.h"
#include "flow/EndingTrigger.h"
#include "flow/FinalTimeUI.h"
#include "flow/PauseMenu.h"
#include "flow/SceneSwitcherMenu.h"
#include "game/Register.h"
#include "platform/ads/AdService.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/Application.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "support/WorldTest.h"

namespace flowtest {

inline const std::vector<std::string>& BuildNames() {
    static const std::vector<std::string> names = {
        "Startup", "Yellow Halls",     "Dark Hall", "Poolrooms", "Level Fun", "Electrical Station",
        "RFYL",    "Abandoned Office", "The End",   "Ending"};
    return names;
}

// An animator controller with the given triggers and one empty state, so set triggers stay readable.
inline std::unique_ptr<eng::AnimatorController> TriggerController(const std::vector<std::string>& triggers) {
    auto c = std::make_unique<eng::AnimatorController>();
    for (auto& t : triggers) {
        eng::AnimatorController::Parameter p;
        p.name = t;
        p.kind = eng::AnimatorController::ParamKind::Trigger;
        c->parameters.push_back(p);
    }
    eng::AnimatorController::State s;
    s.name = "Idle";
    c->states.push_back(s);
    return c;
}

// True when some captured message contains `part`.
inline bool Mentions(const eng::LogCapture& log, std::string_view part) {
    for (auto& e : log.entries)
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

struct LoadRecord {
    std::string name;
    int index;
    eng::LoadSceneMode mode;
};

class FlowTest : public testsupport::WorldTest {
protected:
    using SceneSetup = std::function<void(eng::Scene&)>;

    void SetUp() override {
        game::RegisterAllTypes();

        std::vector<eng::BuildEntry> list;
        for (auto& n : BuildNames()) list.push_back({n, "scenes/" + n});
        world.Scenes().SetBuildList(list);
        world.Scenes().SetBuilder([this](eng::Scene& s) {
            auto it = setups.find(s.name);
            if (it != setups.end())
                it->second(s);
            else if (everyScene)
                everyScene(s);
            return true;
        });
        world.Scenes().sceneLoaded.Subscribe([this](eng::Scene* s, eng::LoadSceneMode m) {
            loads.push_back({s->name, s->buildIndex, m});
        });
    }
    eng::Scene* StartAt(int index) {
        eng::Scene* s = world.Scenes().LoadSceneNow(index);
        loads.clear();
        return s;
    }
    int ActiveIndex() {
        eng::Scene* s = world.Scenes().GetActiveScene();
        return s ? s->buildIndex : -100;
    }
    // A detached root of the scene being built.
    static eng::SceneObject* AddRoot(eng::Scene& s, const std::string& name, bool active = true) {
        auto o = std::make_unique<eng::SceneObject>(name);
        eng::SceneObject* raw = o.get();
        if (!active) raw->SetActive(false);
        s.AddRoot(std::move(o));
        return raw;
    }
    static eng::SceneObject* AddChild(eng::SceneObject* parent, const std::string& name, bool active = true) {
        auto o = std::make_unique<eng::SceneObject>(name);
        eng::SceneObject* raw = o.get();
        if (!active) raw->SetActive(false);
        parent->AdoptChild(std::move(o));
        return raw;
    }

    std::map<std::string, SceneSetup> setups;  // by scene name
    SceneSetup everyScene;                     // scenes without their own set-up
    std::vector<LoadRecord> loads;             // loads since StartAt
};

}  // namespace flowtest
