/*
 * Turns a time into a pose: it finds the keys around that time in each track, blends them and
 * writes the result straight into the components of the target object or a child. Callers first
 * map their running time through ClipTime, since Sample does not wrap it, and Sample relies on the
 * key order that Validate demands. Sampling changes nothing in the clip, so one clip can serve
 * several objects.
 */
#include "platform/anim/AnimationClip.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

void AnimationClip::Key::Fields(FieldVisitor& v) {
    v("time", time);
    v("value", value);
    v("color", color);
    v("position", position);
    v("sprite", sprite);
    v("active", active);
}

void AnimationClip::Track::Fields(FieldVisitor& v) {
    v("path", path);
    v.Enum("property", property, {"sprite", "color", "alpha", "active", "position"});
    v("constant", constant);
    v("keys", keys);
}

void AnimationClip::Fields(FieldVisitor& v) {
    v("length", length);
    v("loop", loop);
    v("tracks", tracks);
}

std::string AnimationClip::Validate() const {
    // Written as a negated test so that NaN is refused too.
    if (!(length >= 0)) return "length must be 0 or more seconds";
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Track& t = tracks[i];
        std::string at = "tracks[" + std::to_string(i) + "]";
        if (t.keys.empty()) return at + ".keys: a track needs at least one key";
        for (size_t k = 0; k < t.keys.size(); ++k) {
            std::string key = at + ".keys[" + std::to_string(k) + "]";
            // Equal times pass: two keys at 0.2 make a jump there, because Segment moves past the
            // first of them.
            if (k > 0 && t.keys[k].time < t.keys[k - 1].time)
                return key + ".time: keys must be in time order";
            if (t.property == Property::Sprite && !t.keys[k].sprite)
                return key + ".sprite: a sprite key needs a sprite";
        }
    }
    return {};
}

// With length 0.5 and t 1.3 a looping clip gives 0.3 and any other gives 0.5. A loop at exactly
// its length is already back at 0.
float AnimationClip::ClipTime(float t) const {
    if (length <= 0) return 0;
    if (!loop) return std::clamp(t, 0.0f, length);
    float w = std::fmod(t, length);
    // fmod keeps the sign of t, so -0.2 in a 0.5 s loop has to be moved up to 0.3.
    return w < 0 ? w + length : w;
}

SceneObject* AnimationClip::Resolve(SceneObject* root, const std::string& path) {
    if (!root) return nullptr;
    return path.empty() ? root : root->Find(path);
}

// Accepts the same components that Sample looks for, so the two must change together.
bool AnimationClip::CanApply(const Track& t, SceneObject* root) const {
    SceneObject* o = Resolve(root, t.path);
    if (!o) return false;
    switch (t.property) {
        case Property::Sprite:
            return o->GetComponent<SpriteRenderer>() || o->GetComponent<Image>();
        case Property::Color:
        case Property::Alpha:
            return o->GetComponent<SpriteRenderer>() || o->GetComponent<Image>() || o->GetComponent<Text>();
        case Property::Active:
        case Property::Position:
            return true;
    }
    return false;
}

namespace {

// Index of the key in force at t (the last with time <= t; 0 before the first) and the blend to the next.
size_t Segment(const std::vector<AnimationClip::Key>& keys, float t, float& f) {
    f = 0;
    if (keys.size() < 2 || t <= keys.front().time) return 0;
    if (t >= keys.back().time) return keys.size() - 1;
    // The two returns above leave t strictly between the first and last times, so a next key
    // exists. With keys at 0, 0.2 and 1, t = 0.6 gives index 1 and blend 0.4 / 0.8 = 0.5.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    float span = keys[i + 1].time - keys[i].time;
    f = span > 0 ? (t - keys[i].time) / span : 0;
    return i;
}

Color* ColorOf(SceneObject* o) {
    if (auto* s = o->GetComponent<SpriteRenderer>()) return &s->color;
    if (auto* i = o->GetComponent<Image>()) return &i->color;
    if (auto* t = o->GetComponent<Text>()) return &t->color;
    return nullptr;
}

}  // namespace

// Tracks are written in list order, so the later of two that share a target wins: an alpha track
// after a colour track replaces its alpha, while one before it is overwritten.
void AnimationClip::Sample(SceneObject* root, float t) const {
    for (const Track& tr : tracks) {
        SceneObject* o = Resolve(root, tr.path);
        if (!o || tr.keys.empty()) continue;
        float f;
        size_t i = Segment(tr.keys, t, f);
        const Key& a = tr.keys[i];
        // At the last key both ends are the same key, so the blend has no effect.
        const Key& b = tr.keys[std::min(i + 1, tr.keys.size() - 1)];
        if (tr.constant) f = 0;
        switch (tr.property) {
            case Property::Sprite:
                if (auto* s = o->GetComponent<SpriteRenderer>())
                    s->sprite = a.sprite;
                else if (auto* im = o->GetComponent<Image>())
                    im->sprite = a.sprite;
                break;
            case Property::Color:
                if (Color* c = ColorOf(o)) *c = Color::Lerp(a.color, b.color, f);
                break;
            case Property::Alpha:
                if (Color* c = ColorOf(o)) c->a = a.value + (b.value - a.value) * f;
                break;
            case Property::Active:
                if (o->activeSelf() != a.active) o->SetActive(a.active);
                break;
            case Property::Position: {
                Vec2 p = a.position + (b.position - a.position) * f;
                if (auto* rt = o->GetComponent<RectTransform>())
                    rt->anchoredPosition = p;
                else
                    o->SetLocalPosition({p.x, p.y, o->localPosition().z});
                break;
            }
        }
    }
}

}  // namespace eng
