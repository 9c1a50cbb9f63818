#pragma once
// What the autoplay bot perceives. A fair bot has what a player has:
// - sight: what the vision cone lights now (read from the cone's mesh: a point inside the fan of its rays),
// and a
//   memory of all the ground it has ever lit, at half a unit;
// - monsters (the deadly ones: a player tells them by their look): seen, with their position, while the cone
//   lights them, and remembered where they were last seen for a while; heard, walls or not, while a placed
//   sound of theirs reaches the player loud enough by the mixer's own law, as a direction and a loudness
//   only;
// - things at rest (items, the exit door, a level's notes and computer): known once the cone has lit them;
// - the guide arrow, while it shows: the direction it leads, and the point it aims at while on screen;
// and what moves (monsters, things first lit) reaches its choices `kReactionTime` late.
// An omniscient bot (tests that need certainty) sees everything at once: every monster near, every thing, the
// whole maze, without delay.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng {
class SceneObject;
}

namespace game {

class ExitDoorArrow;
class FieldOfView;

class AutoplaySenses {
public:
    static constexpr float kReactionTime = 0.25f;  // seconds from a sight or sound to a choice made on it
    static constexpr float kMonsterMemory = 8;     // seconds a monster out of sight is remembered
    static constexpr float kOmniscientRange = 32;  // an omniscient bot knows every monster this near
    static constexpr float kSeenCell = 0.5f;       // resolution of the memory of lit ground

    struct Monster {
        uint64_t id = 0;
        eng::Vec2 at;        // where it was last seen
        float age = 1e9f;    // seconds since then (when seen at all)
        bool heard = false;  // heard now (after the reaction time)...
        eng::Vec2 heardDir;  // ...from this direction...
        float loudness = 0;  // ...this loud (1: as loud as it plays, close by)
        bool Known() const { return age <= kMonsterMemory; }
    };

    // Process-wide: further kinds of things at rest the bot may notice (a level's notes, its computer).
    using ThingsFn = std::function<void(std::vector<eng::SceneObject*>&)>;
    static void AddThings(ThingsFn fn);

    explicit AutoplaySenses(bool omniscient = false) : omniscient_(omniscient) {}
    bool Omniscient() const { return omniscient_; }

    // Once a frame, from the player's position: reads the cone, marks the lit ground, looks and listens.
    void Update(eng::Vec2 me);

    // Lit by the cone now (its mesh as last built).
    bool Lit(eng::Vec2 p) const;
    // Every point of the segment (each half unit) lit now.
    bool LitLine(eng::Vec2 a, eng::Vec2 b) const;
    // Lit at some time since the level began.
    bool Seen(eng::Vec2 p) const;
    // The reach of the cone from the player, for callers that look over the lit area.
    float SightRange() const { return sightRange_; }

    // The monsters the bot knows of or hears, after the reaction time.
    const std::vector<Monster>& Monsters() const { return monsters_; }
    // Where the known monsters within `range` of `me` were last seen.
    std::vector<eng::Vec2> MonsterPositions(eng::Vec2 me, float range) const;
    // Monsters heard but not known by sight.
    struct Heard {
        eng::Vec2 dir;
        float loudness;
    };
    std::vector<Heard> HeardOnly() const;
    // A monster came into sight (after the reaction time) since the last call.
    bool TakeNewSighting();

    // The object has been lit (for long enough to react to it).
    bool Noticed(const eng::SceneObject* o) const;
    // What the guide arrow shows, while it shows: the direction it leads, and the point it aims at when that
    // lies on screen (the arrow stands on it then).
    struct Arrow {
        eng::Vec2 dir;
        std::optional<eng::Vec2> point;
    };
    const std::optional<Arrow>& ArrowShown() const { return arrow_; }

private:
    struct Sight {
        uint64_t id;
        eng::Vec2 at;
    };
    struct Sound {
        uint64_t id;
        eng::Vec2 dir;
        float loudness;
    };
    struct Snapshot {
        double time = 0;
        std::vector<Sight> seen;
        std::vector<Sound> heard;
        std::optional<Arrow> arrow;
    };
    static uint64_t IdOf(const eng::Object* o);
    void MarkLitGround();
    void NoticeThings();
    void Apply(const Snapshot& s);

    bool omniscient_;
    eng::Ref<FieldOfView> cone_;
    eng::Ref<ExitDoorArrow> arrowRef_;
    eng::Vec2 me_;
    float sightRange_ = 0;
    // Lit ground: blocks of 32 x 32 cells, keyed by block coordinates.
    struct Block {
        uint32_t rows[32] = {};
    };
    std::unordered_map<int64_t, Block> seen_;
    std::deque<Snapshot> pending_;
    std::vector<Monster> monsters_;
    std::unordered_set<uint64_t> sighted_;  // in sight at the last snapshot applied
    bool newSighting_ = false;
    std::optional<Arrow> arrow_;
    std::unordered_map<uint64_t, double> noticedAt_;  // thing -> time first lit
    std::vector<eng::Ref<eng::SceneObject>> things_;
    double thingsAge_ = 1e9;
};

}  // namespace game
