#pragma once
// A small level built in code for the mechanics of the pool, the electrical station and The End: physics with
// one fixed step per frame of 1/32 s, a ten-scene build list whose scenes start empty (the level under test
// is loaded at its own build index), a 1280 x 720 screen, and a sound catalogue whose playbacks can be
// counted. Every process-wide value these mechanics keep is back at its start value.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "game/Register.h"
#include "levels/poolrooms/LVLPoolroomPoolSpeed.h"
#include "levels/theend/LVLTheEndPasswordGenerator.h"
#include "monsters/DeathManager.h"
#include "platform/app/EngineConfig.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioClip.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody2D.h"
#include "signals/WaterSignals.h"
#include "support/WorldTest.h"

namespace endtest {

using eng::SceneObject;
using eng::Vec2;

constexpr float kDt = 1.0f / 32.0f;
constexpr int kWalls = 6, kPlayerLayer = 7, kMonsterLayer = 8;
inline eng::LayerMask WallMask() {
    return eng::LayerMask::Only(kWalls);
}

// Every sound name the mechanics under test play.
inline const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = {"LVLTheEnd_Computer_Menu_In",
                                                   "LVLTheEnd_Computer_Menu_Highlight",
                                                   "LVLTheEnd_Computer_Menu_Out",
                                                   "LVLTheEnd_Code_Select",
                                                   "LVLTheEnd_Code_Type",
                                                   "LVLTheEnd_Computer_Menu_Select",
                                                   "LVLTheEnd_Computer_Code_Correct",
                                                   "LVLTheEnd_Computer_Code_Wrong",
                                                   "LVLTheEnd_Computer_RunH97",
                                                   "LVLTheEnd_Note_Seen",
                                                   "LVLTheEnd_Overhang_Transparent",
                                                   "LVLTheEnd_Overhang_Opaque",
                                                   "LVLPoolrooms_Splash"};
    return names;
}

class LevelsEndTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        game::RegisterAllTypes();
        eng::Random::InitState(7);
        AddPhysics();
        const char* names[] = {
            "Startup", "Yellow Halls",     "Dark Hall", "Poolrooms", "Level Fun", "Electrical Station",
            "RFYL",    "Abandoned Office", "The End",   "Ending"};
        std::vector<eng::BuildEntry> list;
        for (const char* n : names) list.push_back({n, std::string("scenes/") + n});
        world.Scenes().SetBuildList(list);
        world.Scenes().SetBuilder([](eng::Scene&) { return true; });
        scene = world.Scenes().LoadSceneNow(LevelIndex());
    }
    // The build index the test's level is loaded at.
    virtual int LevelIndex() const { return 8; }
    static void Teleport(SceneObject* o, Vec2 to) {
        o->SetPosition(to);
        eng::Physics2D::SyncTransforms();
    }

    // A body tagged "Player" with a small round collider, without movement.
    SceneObject* MakePlayer(Vec2 at = {0, 0}) { return WorldTest::MakePlayer(at, false); }
    // A moving body that is not the player.
    SceneObject* MakeWalker(const std::string& name, Vec2 at) {
        SceneObject* m = world.CreateObject(name);
        m->layer = kMonsterLayer;
        m->SetPosition(at);
        m->AddComponent<eng::Rigidbody2D>();
        m->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
        return m;
    }
    SceneObject* MakeBox(const std::string& name, Vec2 centre, Vec2 size, bool trigger, int layer = 0) {
        SceneObject* w = MakeWall(centre, size, layer, trigger);
        w->name = name;
        return w;
    }
    eng::Camera* MakeCamera() {
        SceneObject* c = world.CreateObject("Main Camera");
        c->tag = "MainCamera";
        c->SetPosition({0, 0, -10});
        auto* cam = c->AddComponent<eng::Camera>();
        cam->orthographicSize = 7;
        return cam;
    }

    // The level's sound catalogue: one clip of `seconds` per name of SoundNames().
    game::AudioManager* MakeAudioManager(float seconds = 0.01f) {
        SceneObject* o = world.CreateObject("Audio");
        o->SetActive(false);  // the catalogue makes its sources at creation, from the list set below
        auto* a = o->AddComponent<game::AudioManager>();
        for (const std::string& n : SoundNames()) {
            clips.push_back(eng::AudioClip::Create(
                n, std::vector<float>(size_t(seconds * eng::kAudioSampleRate) + 1), 1));
            game::Sound s;
            s.name = n;
            s.clips = {clips.back().get()};
            a->sounds.push_back(s);
        }
        o->SetActive(true);
        am = a;
        return a;
    }
    // Playbacks of a catalogue sound sounding now.
    int Voices(const std::string& name) const {
        int n = 0;
        if (am)
            for (auto& s : am->sounds)
                if (s.name == name)
                    for (auto& src : s.sources) n += src ? src->voiceCount() : 0;
        return n;
    }
    // The names of the catalogue sounds sounding now, in catalogue order.
    std::vector<std::string> Sounding() const {
        std::vector<std::string> r;
        for (const std::string& n : SoundNames())
            if (Voices(n) > 0) r.push_back(n);
        return r;
    }
    // Lets every short sound end.
    void LetSoundsEnd() { Step(2); }

    eng::AudioClip* Clip(float seconds) {
        clips.push_back(eng::AudioClip::Create(
            "clip", std::vector<float>(size_t(seconds * eng::kAudioSampleRate) + 1), 1));
        return clips.back().get();
    }

    eng::Scene* scene = nullptr;
    game::AudioManager* am = nullptr;
    std::vector<std::unique_ptr<eng::AudioClip>> clips;
};

}  // namespace endtest
