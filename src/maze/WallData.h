#pragma once
// Marks a wall of a tile: whether the generator may break it, and a dead-end check that, every second from
// one second after start, removes the breakable walls on the line between the wall's tile and the tile that
// tile was attached to (which reopens a passage that a closing walled up).
//
// A maze holds thousands of walls and almost every check finds what the last one found, so after each check
// the wall sets its repeating check aside until a collider may have come onto the line or one of the two
// tiles moves; it then checks at its next second as before. This rests on walls not becoming breakable later
// and objects not changing layer.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/TransformWatcher.h"

namespace game {

class TilePrefab;

class WallData : public eng::Behaviour, private eng::TransformWatcher {
public:
    eng::Ref<TilePrefab> wallParentTile;  // the wall's tile, found at creation
    bool isBreakable = true;
    bool checkForDeadEnd = true;

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void CheckForDeadEnd();

    // Folded far away, a wall keeps its last look and its check's schedule; unfolded, it sleeps on as before,
    // or wakes if something came onto its line meanwhile.
    bool Foldable(const eng::Behaviour& source) const override;
    void SaveFolded(eng::FoldWriter& w) const override;
    void RestoreFolded(eng::FoldReader& r) override;

private:
    void TransformChanged(eng::SceneObject*) override { Wake(); }
    void Sleep(eng::SceneObject* tile, eng::SceneObject* reference);
    // The watches of a sleeping wall: the line, and the two tiles; false when the line is too long to watch.
    bool Watch(eng::SceneObject* tile, eng::SceneObject* reference);
    void Wake();
    uint64_t watch_ = 0;  // the physics watch on the line while the check is set aside

    // The last line cast: while nothing comes onto the line, casting it again finds the same walls or fewer,
    // and the breakable ones among them are already going (walls do not become breakable later).
    struct Look {
        eng::Vec2 from, to;
        eng::LayerMask mask;
        bool triggers = false;
        uint64_t stamp = 0;
        bool done = false;
        bool operator==(const Look&) const = default;
    };
    Look lastLook_{};
};

}  // namespace game
