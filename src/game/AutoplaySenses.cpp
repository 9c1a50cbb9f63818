#include "game/AutoplaySenses.h"

#include <algorithm>
#include <cmath>

#include "flow/ExitDoor.h"
#include "flow/ExitDoorArrow.h"
#include "items/ItemAlmondWater.h"
#include "monsters/MonsterInfo.h"
#include "monsters/MonsterMovement.h"
#include "monsters/MonsterRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Spatial.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "player/FieldOfView.h"

namespace game {
using namespace eng;

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr double kThingsRefresh = 0.5;  // seconds between looks for new things at rest
constexpr float kAudible = 0.1f;        // a sound that reaches the player quieter than this goes unnoticed
constexpr float kArrowFeet = 1;         // waypoints this near the player show no way on

std::vector<AutoplaySenses::ThingsFn>& ThingKinds() {
    static std::vector<AutoplaySenses::ThingsFn> kinds;
    return kinds;
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

int64_t BlockKey(int64_t bx, int64_t by) {
    return (bx << 32) ^ (by & 0xffffffffLL);
}

// How loud the monster's own sounds (its loop, a bump, a scream) reach the player, by the mixer's law for
// placed sounds; an unplaced one tells nothing of where it comes from and is left out.
float Loudness(const SceneObject& monster, Vec2 listener) {
    float loudest = 0;
    const float d = Vec2::Distance(monster.position().xy(), listener);
    for (AudioSource* a : monster.GetComponentsInChildren<AudioSource>())
        if (a->spatial && a->isActiveAndEnabled() && a->isPlaying())
            loudest = std::max(loudest, a->volume * spatial::Attenuation(d, a->nearDistance, a->farDistance));
    return loudest;
}
// Where the arrow leads: the first waypoint of its path beyond the view around the player, or the last but
// one; without a usable path, the door. As the arrow aims, but measured from the camera's own view rectangle
// and past the waypoints at the player's feet.
Vec2 ArrowAim(const ExitDoorArrow& arrow, Vec2 me) {
    if (!arrow.HasUsablePath()) return arrow.exitDoor->position().xy();
    const std::vector<Vec2>& w = arrow.path->waypoints;
    const size_t last = w.size() >= 2 ? w.size() - 2 : 0;
    const Vec2 half = arrow.screenSize / 2;
    size_t i = 0;
    while (i < last && (Vec2::Distance(w[i], me) < kArrowFeet ||
                        (std::fabs(w[i].x - me.x) < half.x && std::fabs(w[i].y - me.y) < half.y)))
        ++i;
    return w[i];
}
// What a monster looks like tells a player whether it kills (the party-goers do not).
bool Deadly(const MonsterMovement& m) {
    const MonsterInfo* info = m.GetComponent<MonsterInfo>();
    return !info || info->isDeadly;
}
}  // namespace

void AutoplaySenses::AddThings(ThingsFn fn) {
    ThingKinds().push_back(std::move(fn));
}

uint64_t AutoplaySenses::IdOf(const Object* o) {
    return uint64_t(o->Slot()) << 32 | o->Generation();
}

bool AutoplaySenses::Lit(Vec2 p) const {
    if (omniscient_) return true;
    const FieldOfView* cone = cone_.Get();
    if (!cone) return Vec2::Distance(p, me_) <= sightRange_;
    const auto& v = cone->mesh().vertices;
    if (v.size() < 3) return false;
    // Vertex k + 1 ends ray k, at the angle fovAngle - k * step: the triangle (origin, ray k, ray k + 1)
    // holds the directions between the two.
    const Vec2 o = v[0].xy();
    const Vec2 r = p - o;
    if (r.SqrMagnitude() < 1e-8f) return true;
    const int rays = int(v.size()) - 2;
    const float step = cone->fov / float(rays);
    if (!(step > 0)) return false;
    float u = std::fmod(cone->fovAngle - math::Atan2(r.y, r.x) * kRadToDeg, 360.0f);
    if (u < 0) u += 360;
    const int k = int(u / step);
    if (k >= rays) return false;  // outside a cone narrower than a full turn
    const Vec2 a = v[size_t(k) + 1].xy(), b = v[size_t(k) + 2].xy();
    return Cross(b - a, o - a) * Cross(b - a, p - a) >= 0;
}

bool AutoplaySenses::LitLine(Vec2 a, Vec2 b) const {
    if (omniscient_) return true;
    const float len = Vec2::Distance(a, b);
    const int n = std::max(1, int(std::ceil(len / 0.5f)));
    for (int i = 0; i <= n; ++i)
        if (!Lit(a + (b - a) * (float(i) / float(n)))) return false;
    return true;
}

bool AutoplaySenses::Seen(Vec2 p) const {
    if (omniscient_) return true;
    const int64_t cx = int64_t(std::floor(p.x / kSeenCell)), cy = int64_t(std::floor(p.y / kSeenCell));
    auto it = seen_.find(BlockKey(cx >> 5, cy >> 5));
    return it != seen_.end() && (it->second.rows[cy & 31] >> (cx & 31) & 1u);
}

void AutoplaySenses::MarkLitGround() {
    const FieldOfView* cone = cone_.Get();
    sightRange_ = 0;
    if (cone)
        for (const Vec3& v : cone->mesh().vertices)
            sightRange_ = std::max(sightRange_, Vec2::Distance(v.xy(), me_));
    else
        sightRange_ = 11;  // a level without a cone: a player sees about this far around
    const float reach = std::min(sightRange_, 40.0f);
    const int64_t x0 = int64_t(std::floor((me_.x - reach) / kSeenCell)),
                  x1 = int64_t(std::floor((me_.x + reach) / kSeenCell));
    const int64_t y0 = int64_t(std::floor((me_.y - reach) / kSeenCell)),
                  y1 = int64_t(std::floor((me_.y + reach) / kSeenCell));
    for (int64_t cy = y0; cy <= y1; ++cy)
        for (int64_t cx = x0; cx <= x1; ++cx) {
            const Vec2 centre{(float(cx) + 0.5f) * kSeenCell, (float(cy) + 0.5f) * kSeenCell};
            if (Lit(centre)) seen_[BlockKey(cx >> 5, cy >> 5)].rows[cy & 31] |= 1u << (cx & 31);
        }
}

void AutoplaySenses::NoticeThings() {
    thingsAge_ += Time().deltaTime;
    if (thingsAge_ >= kThingsRefresh) {
        thingsAge_ = 0;
        std::vector<SceneObject*> found;
        for (ItemAlmondWater* i : FindObjectsOfType<ItemAlmondWater>()) found.push_back(i->gameObject());
        if (ExitDoor* d = FindObjectOfType<ExitDoor>()) found.push_back(d->gameObject());
        for (auto& kind : ThingKinds()) kind(found);
        things_.assign(found.begin(), found.end());
        if (!arrowRef_) arrowRef_ = FindObjectOfType<ExitDoorArrow>(true);
        if (!cone_) cone_ = FindObjectOfType<FieldOfView>();
    }
    for (auto& t : things_)
        if (SceneObject* o = t.Get(); o && !noticedAt_.count(IdOf(o)) && Lit(o->position().xy()))
            noticedAt_[IdOf(o)] = Time().time;
}

bool AutoplaySenses::Noticed(const SceneObject* o) const {
    if (!o) return false;
    if (omniscient_) return true;
    auto it = noticedAt_.find(IdOf(o));
    return it != noticedAt_.end() && it->second <= Time().time - kReactionTime;
}

void AutoplaySenses::Update(Vec2 me) {
    me_ = me;
    if (omniscient_) {
        monsters_.clear();
        for (MonsterMovement* m : ActiveMonsters()) {
            const Vec2 at = m->position().xy();
            if (Vec2::Distance(at, me) <= kOmniscientRange && Deadly(*m)) {
                Monster known;
                known.id = IdOf(m);
                known.at = at;
                known.age = 0;
                monsters_.push_back(known);
            }
        }
        return;
    }
    NoticeThings();
    MarkLitGround();

    Snapshot s;
    s.time = Time().time;
    for (MonsterMovement* m : ActiveMonsters()) {
        if (!Deadly(*m)) continue;
        const Vec2 at = m->position().xy();
        if (Lit(at)) {
            s.seen.push_back({IdOf(m), at});
        } else if (const float loud = Loudness(*m->gameObject(), me); loud >= kAudible) {
            s.heard.push_back({IdOf(m), (at - me).Normalized(), loud});
        }
    }
    if (ExitDoorArrow* arrow = arrowRef_.Get(); arrow && arrow->isActiveAndEnabled() && arrow->exitDoor) {
        // The arrow stands on the point it aims at while that lies on screen, else at the edge toward it.
        const Vec2 aim = ArrowAim(*arrow, me);
        const Vec2 to = aim - me;
        Arrow a;
        a.dir = to.Magnitude() > 1e-3f ? to.Normalized() : Vec2{};
        if (std::fabs(to.x) < arrow->screenSize.x / 2 && std::fabs(to.y) < arrow->screenSize.y / 2)
            a.point = aim;
        s.arrow = a;
    }
    pending_.push_back(std::move(s));
    // The newest snapshot at least a reaction time old is what the bot acts on.
    const Snapshot* due = nullptr;
    while (!pending_.empty() && pending_.front().time <= Time().time - kReactionTime) {
        if (pending_.size() > 1 && pending_[1].time <= Time().time - kReactionTime) {
            pending_.pop_front();
            continue;
        }
        due = &pending_.front();
        break;
    }
    for (Monster& m : monsters_) {
        m.age += Time().deltaTime;
        m.heard = false;
    }
    if (due) Apply(*due);
    std::erase_if(monsters_, [](const Monster& m) { return !m.Known() && !m.heard; });
}

void AutoplaySenses::Apply(const Snapshot& s) {
    auto track = [&](uint64_t id) -> Monster& {
        for (Monster& m : monsters_)
            if (m.id == id) return m;
        Monster fresh;
        fresh.id = id;
        monsters_.push_back(fresh);
        return monsters_.back();
    };
    std::unordered_set<uint64_t> now;
    for (const Sight& seen : s.seen) {
        Monster& m = track(seen.id);
        m.at = seen.at;
        m.age = float(Time().time - s.time);
        now.insert(seen.id);
        if (!sighted_.count(seen.id)) newSighting_ = true;
    }
    for (const Sound& heard : s.heard) {
        Monster& m = track(heard.id);
        m.heard = true;
        m.heardDir = heard.dir;
        m.loudness = heard.loudness;
    }
    sighted_ = std::move(now);
    arrow_ = s.arrow;
}

std::vector<Vec2> AutoplaySenses::MonsterPositions(Vec2 me, float range) const {
    std::vector<Vec2> r;
    for (const Monster& m : monsters_)
        if (m.Known() && Vec2::Distance(m.at, me) <= range) r.push_back(m.at);
    return r;
}

std::vector<AutoplaySenses::Heard> AutoplaySenses::HeardOnly() const {
    std::vector<Heard> r;
    for (const Monster& m : monsters_)
        if (m.heard && !(m.Known() && m.age < 1)) r.push_back({m.heardDir, m.loudness});
    return r;
}

bool AutoplaySenses::TakeNewSighting() {
    const bool n = newSighting_;
    newSighting_ = false;
    return n;
}

}  // namespace game
