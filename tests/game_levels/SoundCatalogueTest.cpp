// Every level holds, in its sound catalogue, each name that the behaviours it can come to run may play: those
// of its own objects and companions, and of every template and asset they name, however deep (the monsters a
// spawner clones, the tiles of a catalogue and the obstacles those tiles scatter).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "audio/AudioManager.h"
#include "items/ItemAlmondWater.h"
#include "levels/fun/PartypooperAttack.h"
#include "levels/fun/PartypooperInstructionsText.h"
#include "levels/poolrooms/LVLPoolroomPoolSpeed.h"
#include "levels/theend/LVLTheEndComputerMenu.h"
#include "levels/theend/LVLTheEndComputerStateGraphics.h"
#include "levels/theend/LVLTheEndNote.h"
#include "levels/theend/LVLTheEndOverhangWall.h"
#include "monsters/MonsterChaseGFX.h"
#include "monsters/MonsterGraphics.h"
#include "platform/content/Content.h"
#include "platform/core/Asset.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "player/PlayerGraphics.h"
#include "support/LevelHarness.h"

namespace {
using namespace eng;

// What a scene can come to run: its behaviours and its objects' tags.
struct Reach {
    std::vector<Behaviour*> behaviours;
    std::set<std::string> tags;
};

// Walks objects and the templates and assets their fields name.
class ReachVisitor : public FieldVisitor {
public:
    explicit ReachVisitor(Reach& r) : reach_(r) {}

    void Tree(SceneObject* o) {
        if (!o || !objects_.insert(o).second) return;
        if (!o->tag.empty()) reach_.tags.insert(o->tag);
        for (auto& c : o->Components()) {
            reach_.behaviours.push_back(c.get());
            c->Fields(*this);
        }
        for (size_t i = 0; i < o->ChildCount(); ++i) Tree(o->GetChild(i));
    }

    void VisitRef(const char*, RefBase& r, const RefKind&) override {
        Object* o = r.GetObject();
        if (auto* so = dynamic_cast<SceneObject*>(o))
            Tree(so->Root());
        else if (auto* b = dynamic_cast<Behaviour*>(o); b && b->gameObject())
            Tree(b->gameObject()->Root());
    }
    void VisitAsset(const char*, Asset*& a, std::type_index, bool (*)(Asset*)) override {
        if (a && assets_.insert(a).second) a->Fields(*this);
    }
    void VisitList(const char*, ListAccess& list) override {
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i);
    }
    void VisitStruct(const char*, const std::function<void(FieldVisitor&)>& fields) override {
        fields(*this);
    }

private:
    Reach& reach_;
    std::unordered_set<SceneObject*> objects_;
    std::unordered_set<Asset*> assets_;
};

Reach ReachOf(World& world) {
    Reach r;
    ReachVisitor v(r);
    for (int i = 0; i < world.Scenes().sceneCount(); ++i)
        for (SceneObject* root : world.Scenes().GetSceneAt(i)->GetRootObjects()) v.Tree(root);
    return r;
}

template <class T>
bool Has(const Reach& r) {
    for (Behaviour* b : r.behaviours)
        if (dynamic_cast<T*>(b)) return true;
    return false;
}

// The names that the behaviours within reach may play (the catalogue's table of names, behaviour by
// behaviour).
std::set<std::string> NamesPlayed(const Reach& r, const std::string& sceneName) {
    std::set<std::string> names;
    auto add = [&](std::initializer_list<const char*> list) { names.insert(list.begin(), list.end()); };
    if (Has<game::ItemAlmondWater>(r)) add({"Item_AlmondWater_Drink"});
    if (Has<game::MonsterChaseGFX>(r)) add({"Monster_Chase_Activated", "Monster_Chase_Heartbeat"});
    if (Has<game::PlayerGraphics>(r)) names.insert(game::PlayerGraphics::FootstepSoundName(sceneName));
    // Splashes sound where there is water to wade into; bumps where there are obstacles to push.
    if ((Has<game::PlayerGraphics>(r) || Has<game::MonsterGraphics>(r)) && Has<game::LVLPoolroomPoolSpeed>(r))
        add({"LVLPoolrooms_Splash"});
    if (Has<game::PlayerGraphics>(r) && r.tags.count("Pushable Obstacle"))
        add({"LVLRFYL_Obstacle_Collision_Player"});
    if (Has<game::PartypooperAttack>(r)) add({"Monster_Partypooper_Attack"});
    if (Has<game::PartypooperInstructionsText>(r)) add({"Monster_Partypooper_InstructionText"});
    if (Has<game::LVLTheEndComputerStateGraphics>(r))
        add({"LVLTheEnd_Computer_Menu_In", "LVLTheEnd_Computer_Menu_Highlight"});
    if (Has<game::LVLTheEndComputerMenu>(r))
        add({"LVLTheEnd_Computer_Menu_Out", "LVLTheEnd_Code_Select", "LVLTheEnd_Code_Type",
             "LVLTheEnd_Computer_Menu_Select", "LVLTheEnd_Computer_Code_Correct",
             "LVLTheEnd_Computer_Code_Wrong", "LVLTheEnd_Computer_RunH97"});
    if (Has<game::LVLTheEndNote>(r)) add({"LVLTheEnd_Note_Seen"});
    if (Has<game::LVLTheEndOverhangWall>(r))
        add({"LVLTheEnd_Overhang_Transparent", "LVLTheEnd_Overhang_Opaque"});
    return names;
}

// The names the loaded scene may play that its catalogue lacks (all of them when it has none).
std::vector<std::string> MissingSounds(World& world, const std::string& sceneName) {
    const Reach reach = ReachOf(world);
    std::set<std::string> held;
    for (Behaviour* b : reach.behaviours)
        if (auto* am = dynamic_cast<game::AudioManager*>(b); am && !am->gameObject()->IsTemplate())
            for (const game::Sound& s : am->sounds) held.insert(s.name);
    std::vector<std::string> missing;
    for (const std::string& n : NamesPlayed(reach, sceneName))
        if (!held.count(n)) missing.push_back(n);
    return missing;
}

class GameLevelsSoundCatalogue : public testing::Test {};

TEST_F(GameLevelsSoundCatalogue, EveryLevelHoldsEveryNameItsBehavioursPlay) {
    std::vector<std::string> levels;
    {
        game::LevelHarness probe;
        const auto& list = probe.World().Scenes().BuildList();
        ASSERT_EQ(list.size(), 10u);
        for (size_t i = 1; i <= 8; ++i) levels.push_back(list[i].name);  // between the warning and the ending
    }
    for (const std::string& name : levels) {
        SCOPED_TRACE(name);
        game::LevelHarness::Options o;
        o.scene = name;
        game::LevelHarness h(o);
        ASSERT_TRUE(h.Ok()) << h.Error();
        ASSERT_NE(h.World().FindObjectOfType<game::AudioManager>(), nullptr);
        for (const std::string& m : MissingSounds(h.World(), name))
            ADD_FAILURE() << name << " plays \"" << m << "\", which its catalogue lacks";
    }
}

TEST_F(GameLevelsSoundCatalogue, ANameTakenOutOfACatalogueIsMissed) {
    struct Case {
        const char* scene;
        const char* name;
    };
    for (const Case& c :
         {Case{"Yellow Halls", "YellowHalls_Player_Footsteps"}, Case{"Poolrooms", "LVLPoolrooms_Splash"},
          Case{"RFYL", "LVLRFYL_Obstacle_Collision_Player"}, Case{"Level Fun", "Monster_Partypooper_Attack"},
          Case{"The End", "LVLTheEnd_Computer_RunH97"}}) {
        SCOPED_TRACE(c.scene);
        game::LevelHarness::Options o;
        o.scene = c.scene;
        game::LevelHarness h(o);
        ASSERT_TRUE(h.Ok()) << h.Error();
        auto* am = h.World().FindObjectOfType<game::AudioManager>();
        ASSERT_NE(am, nullptr);
        EXPECT_TRUE(MissingSounds(h.World(), c.scene).empty());
        std::erase_if(am->sounds, [&](const game::Sound& s) { return s.name == c.name; });
        EXPECT_EQ(MissingSounds(h.World(), c.scene), std::vector<std::string>{c.name});
    }
}

}  // namespace
