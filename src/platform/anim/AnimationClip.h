#pragma once
// An animation clip: keyed tracks over `length` seconds, looping or holding its last pose.
//
// Content: {"type": "AnimationClip", "length": 0.5, "loop": true, "tracks": [
//   {"path": "", "property": "sprite", "keys": [{"time": 0, "sprite": "art/characters/player_down_0.png"},
//                                               {"time": 0.25, "sprite":
//                                               "art/characters/player_down_1.png"}]},
//   {"path": "Picture", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.2, "value": 1}]},
//   {"path": "Label", "property": "color", "keys": [{"time": 0, "color": "#FFFFFF00"}]},
//   {"path": "Label", "property": "active", "keys": [{"time": 0, "active": false}, {"time": 1, "active":
//   true}]},
//   {"path": "Arrow", "property": "position", "keys": [{"time": 0, "position": [0, 0]}]}]}
// `path` names a child by a slash-separated path below the animated object ("" = the object itself).
// Properties: "sprite" (of its SpriteRenderer, else its UI Image), "color" and "alpha" (of its
// SpriteRenderer, else Image, else Text), "active" (the object's active flag), "position" (its
// RectTransform's anchoredPosition, else its local position; z is kept). Sprites and flags hold from key to
// key; colours, alphas and positions move linearly between keys unless the track is `constant`. Before the
// first key a track holds the first key's value, after the last the last one's.
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Fields.h"

namespace eng {

class Sprite;
class SceneObject;

class AnimationClip : public Asset {
public:
    enum class Property { Sprite, Color, Alpha, Active, Position };
    struct Key {
        float time = 0;
        float value = 0;  // alpha
        Color color{1, 1, 1, 1};
        Vec2 position;
        Sprite* sprite = nullptr;
        bool active = true;
        void Fields(FieldVisitor& v);
    };
    struct Track {
        std::string path;
        Property property = Property::Sprite;
        bool constant = false;
        std::vector<Key> keys;
        void Fields(FieldVisitor& v);
    };

    float length = 1;  // seconds
    bool loop = false;
    std::vector<Track> tracks;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;

    // Clip time for a time since the clip started: wrapped when looping, else held at the end.
    float ClipTime(float t) const;
    // Writes every track's value at clip time `t` onto `root` and its children. Tracks whose object or
    // component is missing are skipped (the Animator reports them once).
    void Sample(SceneObject* root, float t) const;
    // The object a track animates below `root`, or null.
    static SceneObject* Resolve(SceneObject* root, const std::string& path);
    // Whether `root` has what the track writes to.
    bool CanApply(const Track& track, SceneObject* root) const;
};

}  // namespace eng
