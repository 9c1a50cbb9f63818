/*
 * Turns JSON text into scenes, templates and data assets, in two passes for objects. BuildObject
 * first makes the whole tree, attaches the behaviours and notes each one's JSON in
 * BuildCtx::pending; ApplyPending then lets LoadVisitor fill in the fields, when the ids of the
 * file are all known and a reference may point forwards. Problems are collected in ContentErrors
 * rather than stopping at the first, and a result is handed out only if the collection is empty at
 * the end. Templates and assets named by a field come from Content, which calls back into this
 * code with a context of their own. The parsed JSON must outlive ApplyPending, since the pending
 * entries point into it.
 */
#include "platform/content/SceneFile.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/content/Content.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace eng {
using json = nlohmann::json;

// An empty field is left out of the text: "build.json: file not found" against "build.json:
// scenes: expected a list of scenes".
void ContentErrors::Add(const std::string& file, const std::string& field, const std::string& msg) {
    messages.push_back(file + ": " + (field.empty() ? std::string() : field + ": ") + msg);
}
void ContentErrors::LogAll() const {
    for (auto& m : messages) Log::Error(m);
}

namespace {
// Joins two parts of a field path: "a" and "b" give "a.b", an empty first part gives just "b".
// List positions are appended by the callers without a dot, as in "components[0]".
std::string Join(const std::string& a, const std::string& b) {
    return a.empty() ? b : a + "." + b;
}

// What the reading of one file shares between BuildObject and LoadVisitor. A template or asset
// loaded on the way gets a new one, so ids are private to their file and `pending` does not grow
// while ApplyPending walks it.
struct BuildCtx {
    std::string file;
    ContentErrors& errors;
    // Plain pointers into the tree being built. They stay good while the tree is moved about,
    // because the unique_ptrs move and the objects do not.
    std::map<std::string, SceneObject*> ids;
    struct PendingFields {
        Object* target;
        // Points into the parsed document, which the Build function that made the context keeps
        // alive.
        const json* j;
        std::string path;
        std::set<std::string> skip;  // keys handled by the object reader
    };
    std::vector<PendingFields> pending;
    void Err(const std::string& path, const std::string& msg) { errors.Add(file, path, msg); }
};

// Authored lists hold a few dozen entries; far longer ones only cost memory and time.
constexpr size_t kMaxListLength = 4096;

// A number a float holds: huge literals ("1e39", "1e400" parses to infinity) would become inf or NaN later.
bool FitsFloat(double d) {
    return std::isfinite(d) && std::fabs(d) <= double(FLT_MAX);
}
// The range is checked on the double, before narrowing. `out` is untouched when the value is
// refused, so a field keeps its default.
bool ReadFloat(const json& j, float& out) {
    if (!j.is_number() || !FitsFloat(j.get<double>())) return false;
    out = float(j.get<double>());
    return true;
}

// Entries past the given count keep what the caller put in `out`, which is how a short list gets
// its defaults. A bad entry halfway leaves the earlier ones written, so callers read into a local
// array and copy it on success.
bool ReadFloats(const json& j, float* out, size_t minN, size_t maxN, size_t& n) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
    n = j.size();
    for (size_t i = 0; i < n; ++i)
        if (!ReadFloat(j[i], out[i])) return false;
    return true;
}

// Takes [x, y], [x, y, z] or an object with some of x, y and z; what is not given becomes 0, so
// {"y": 2} reads as (0, 2, 0). `v` is written only when the whole value is good.
bool ReadVec3(const json& j, Vec3& v) {
    float f[3] = {0, 0, 0};
    size_t n;
    if (j.is_object()) {
        for (auto& [k, val] : j.items()) {
            if (k != "x" && k != "y" && k != "z") return false;
            if (!ReadFloat(val, k == "x" ? f[0] : k == "y" ? f[1] : f[2])) return false;
        }
    } else if (!ReadFloats(j, f, 2, 3, n)) {
        return false;
    }
    v = {f[0], f[1], f[2]};
    return true;
}

// Fills an object from JSON. The target's Fields method names its fields one by one, and each
// visit looks its name up in the frame on top of the stack. A missing key leaves the field as it
// was: the default of a new behaviour, or the template's value in an override. A refused value is
// recorded as an error and the next field is still read.
class LoadVisitor final : public FieldVisitor {
public:
    explicit LoadVisitor(BuildCtx& c) : ctx_(c) {}

    // Applies one JSON object's fields to a target; reports keys the target does not declare.
    void Apply(Object* target, const json& j, const std::string& path, const std::set<std::string>& skip) {
        // The frame collects the names the target asks for; a key left over after Fields has run
        // is a misspelt or outdated one.
        stack_.push_back({&j, path, {}});
        target->Fields(*this);
        Frame f = stack_.back();
        stack_.pop_back();
        if (j.is_object())
            for (auto& [k, v] : j.items())
                if (!f.used.count(k) && !skip.count(k)) ctx_.Err(Join(path, k), "unknown field");
        // Must follow Fields, since it judges the values just loaded. It runs even if some of them
        // were refused, so it may then see defaults in their place. Empty text means no complaint.
        std::string v = target->Validate();
        if (!v.empty()) ctx_.Err(path, v);
    }

    void Visit(const char* n, float& v) override {
        std::string p;
        if (const json* j = Get(n, p)) {
            if (!j->is_number()) return ctx_.Err(p, "expected a number");
            if (!ReadFloat(*j, v)) return ctx_.Err(p, "number out of range");
        }
    }
    void Visit(const char* n, int& v) override {
        std::string p;
        if (const json* j = Get(n, p)) {
            if (!j->is_number()) return ctx_.Err(p, "expected a whole number");
            double d = j->get<double>();
            // 3.0 passes as 3 and 2.5 is refused. The bound of 2e9 is below the largest int
            // (2147483647), so the cast cannot overflow; it also stops infinity, which equals its
            // own floor.
            if (d != std::floor(d) || std::fabs(d) > 2e9) return ctx_.Err(p, "expected a whole number");
            v = int(d);
        }
    }
    void Visit(const char* n, bool& v) override {
        std::string p;
        if (const json* j = Get(n, p)) {
            if (!j->is_boolean()) return ctx_.Err(p, "expected true or false");
            v = j->get<bool>();
        }
    }
    void Visit(const char* n, std::string& v) override {
        std::string p;
        if (const json* j = Get(n, p)) {
            if (!j->is_string()) return ctx_.Err(p, "expected a text");
            v = j->get<std::string>();
        }
    }
    void Visit(const char* n, Vec2& v) override {
        std::string p;
        if (const json* j = Get(n, p)) {
            Vec3 t;
            if (!ReadVec3(*j, t)) return ctx_.Err(p, "expected a vector [x, y]");
            v = {t.x, t.y};
        }
    }
    void Visit(const char* n, Vec3& v) override {
        std::string p;
        if (const json* j = Get(n, p))
            if (!ReadVec3(*j, v)) ctx_.Err(p, "expected a vector [x, y, z]");
    }
    // Takes hex text or a list of three or four numbers. Alpha is full when left out: 255 in the
    // text form, 1 in the list. List values are not clamped to 0..1.
    void Visit(const char* n, Color& v) override {
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        if (j->is_string()) {
            std::string s = j->get<std::string>();
            unsigned rgba[4] = {0, 0, 0, 255};
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                // Two digits per channel: "#FF8000" has 7 characters, so i runs from 0 to 2 and
                // reads "FF", "80" and "00" as 255, 128 and 0, while alpha stays 255. With 9
                // characters i reaches 3 and sets alpha too. The digits were checked above, so
                // stoul has nothing to throw at.
                for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
                    rgba[i] = std::stoul(s.substr(1 + i * 2, 2), nullptr, 16);
                v = {rgba[0] / 255.f, rgba[1] / 255.f, rgba[2] / 255.f, rgba[3] / 255.f};
                return;
            }
            return ctx_.Err(p, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
        }
        float f[4] = {1, 1, 1, 1};
        size_t cnt;
        if (!ReadFloats(*j, f, 3, 4, cnt)) return ctx_.Err(p, "expected a colour [r, g, b, a]");
        v = {f[0], f[1], f[2], f[3]};
    }
    // Shared by the float and int ranges: takes [min, max] or {"min", "max"} with exactly those
    // two keys. Both ends are checked as doubles and stored together at the end, so a refused
    // range leaves the old one whole. Equal ends are allowed: [3, 3] is a range of one value.
    template <class R, class T>
    void Range(const char* n, R& r, bool whole) {
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        double lo, hi;
        if (j->is_array() && j->size() == 2 && (*j)[0].is_number() && (*j)[1].is_number()) {
            lo = (*j)[0].get<double>();
            hi = (*j)[1].get<double>();
        } else if (j->is_object() && j->size() == 2 && j->contains("min") && j->contains("max") &&
                   (*j)["min"].is_number() && (*j)["max"].is_number()) {
            lo = (*j)["min"].get<double>();
            hi = (*j)["max"].get<double>();
        } else {
            return ctx_.Err(p, "expected a range [min, max]");
        }
        // Compared before the casts below, because converting a double that the target type cannot
        // hold is undefined. INT_MAX is exact in a double, so the limit itself is still accepted.
        const double limit = whole ? double(INT_MAX) : double(FLT_MAX);
        if (!(std::fabs(lo) <= limit && std::fabs(hi) <= limit)) return ctx_.Err(p, "number out of range");
        if (whole && (lo != std::floor(lo) || hi != std::floor(hi)))
            return ctx_.Err(p, "expected whole numbers");
        if (hi < lo) return ctx_.Err(p, "max is below min");
        r.min = T(lo);
        r.max = T(hi);
    }
    void Visit(const char* n, FloatRange& v) override { Range<FloatRange, float>(n, v, false); }
    void Visit(const char* n, IntRange& v) override { Range<IntRange, int>(n, v, true); }
    // The name is looked up in the current world's build list, so that list must be set before
    // content with scene fields is read. Without a current world the index is -1 and the field is
    // an error.
    void Visit(const char* n, SceneRef& v) override {
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        if (!j->is_string()) return ctx_.Err(p, "expected a scene name");
        std::string s = j->get<std::string>();
        v.name = s;
        v.buildIndex = World::Current() ? World::Current()->Scenes().BuildIndexOf(s) : -1;
        if (v.buildIndex < 0) ctx_.Err(p, "unknown scene '" + s + "' (not in the build list)");
    }
    // Takes the raw bits as an unsigned number, or a list of layer names. A negative or fractional
    // number is neither and ends up at the list error.
    void Visit(const char* n, LayerMask& v) override {
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        if (j->is_number_unsigned()) {
            if (j->get<uint64_t>() > UINT32_MAX) return ctx_.Err(p, "a layer mask has 32 bits");
            v.bits = j->get<uint32_t>();
            return;
        }
        if (!j->is_array()) return ctx_.Err(p, "expected a list of layer names");
        LayerMask m;
        for (auto& e : *j) {
            int l = e.is_string() ? Layers::NameToLayer(e.get<std::string>()) : -1;
            if (l < 0) return ctx_.Err(p, "unknown layer " + e.dump());
            // The layer's index is its bit: layer 3 adds 8.
            m.bits |= 1u << l;
        }
        v = m;
    }
    // Takes {"keys": [...]} or the bare list of keys. An object without "keys" falls through as
    // itself and is refused by the list check. The curve is set only after its keys have all
    // passed.
    void Visit(const char* n, Curve& v) override {
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        if (j->is_object())
            for (auto& [k, val] : j->items())
                if (k != "keys") ctx_.Err(Join(p, k), "unknown field (a curve is {\"keys\": [...]})");
        const json* keys = j->is_object() && j->contains("keys") ? &(*j)["keys"] : j;
        if (!keys->is_array())
            return ctx_.Err(p, "expected a curve {\"keys\": [[time, value(, in, out)]...]}");
        if (keys->size() > kMaxListLength)
            return ctx_.Err(p, "at most " + std::to_string(kMaxListLength) + " keys");
        std::vector<Keyframe> ks;
        std::vector<bool> autoTan;
        for (auto& k : *keys) {
            float f[4] = {0, 0, 0, 0};
            size_t cnt;
            // Tangents come in pairs, so three numbers are refused although ReadFloats would
            // accept them.
            if (!ReadFloats(k, f, 2, 4, cnt) || cnt == 3)
                return ctx_.Err(p, "a key is [time, value] or [time, value, inTangent, outTangent]");
            ks.push_back({f[0], f[1], f[2], f[3]});
            autoTan.push_back(cnt == 2);
        }
        // Equal times are allowed; the slope code below has to cope with them.
        for (size_t i = 1; i < ks.size(); ++i)
            if (ks[i].time < ks[i - 1].time) return ctx_.Err(p, "keys must be in time order");
        // Keys without tangents get slopes through their neighbours.
        for (size_t i = 0; i < ks.size(); ++i) {
            if (!autoTan[i] || ks.size() < 2) continue;
            // The slope runs from the key before to the key after, and at either end from the key
            // itself to its one neighbour. For keys (0, 0), (1, 2), (4, 4) the first gets 2 / 1 =
            // 2, the middle one (4 - 0) / (4 - 0) = 1 and the last 2 / 3. Where the two times are
            // equal the slope is 0, which avoids dividing by zero. A lone key keeps its zero
            // tangents.
            size_t a = i == 0 ? 0 : i - 1, b = i + 1 < ks.size() ? i + 1 : i;
            float dt = ks[b].time - ks[a].time;
            float s = dt > 0 ? (ks[b].value - ks[a].value) / dt : 0;
            ks[i].inTangent = ks[i].outTangent = s;
        }
        v.SetKeys(std::move(ks));
    }
    // Stores the position of the text in `names`, so the order of that list must match the values
    // of the enum. Matching is exact, upper and lower case included. A value that is no text gets
    // the same error, listing the choices.
    void VisitEnum(const char* n, int& v, const std::vector<std::string>& names) override {
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        if (j->is_string())
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == j->get<std::string>()) {
                    v = int(i);
                    return;
                }
        std::string all;
        for (auto& s : names) all += (all.empty() ? "" : ", ") + s;
        ctx_.Err(p, "expected one of: " + all);
    }
    // Text starting with '#' means an object of this file, other text the path of a template, and
    // null clears the reference. Works on ids that stand later in the file because fields are
    // applied after the whole tree exists.
    void VisitRef(const char* n, RefBase& r, const RefKind& kind) override {
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        if (j->is_null()) {
            r.SetObject(nullptr);
            return;
        }
        if (!j->is_string()) return ctx_.Err(p, "expected a reference \"#id\" or a template path");
        std::string s = j->get<std::string>();
        SceneObject* obj = nullptr;
        if (!s.empty() && s[0] == '#') {
            std::string id = s.substr(1), sub;
            // "#door/Hinge" splits at the first slash into the id "door" and "Hinge", which is
            // then searched for below that object. With nothing after the slash the object itself
            // is meant.
            if (auto slash = id.find('/'); slash != std::string::npos) {
                sub = id.substr(slash + 1);
                id = id.substr(0, slash);
            }
            auto it = ctx_.ids.find(id);
            if (it == ctx_.ids.end()) return ctx_.Err(p, "no object with id '" + id + "' in this file");
            obj = sub.empty() ? it->second : it->second->Find(sub);
            if (!obj) return ctx_.Err(p, "no object '" + sub + "' below '#" + id + "'");
        } else {
            std::string why;
            // The reference points at the cached template itself, not at a copy, so the object
            // behind it is shared by whoever names the same path. Passing `why` keeps Content from
            // logging the reason, which is recorded below with the field's path instead.
            obj = const_cast<SceneObject*>(Content::Get().Prefab(s, ctx_.file + ": " + p, &why));
            if (!obj) return ctx_.Err(p, why);
        }
        // Turns the object found into what the field holds, and gives null if the object has
        // nothing that fits.
        Object* target = kind.pick(obj);
        if (!target) return ctx_.Err(p, "'" + s + "' has no behaviour of the field's type");
        r.SetObject(target);
    }
    // Takes a path, null, or an object that describes the asset in place. Assets named by path are
    // shared through Content's cache; one written in place is built anew for each field that has
    // it.
    void VisitAsset(const char* n, Asset*& a, std::type_index type, bool (*accepts)(Asset*)) override {
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        if (j->is_null()) {
            a = nullptr;
            return;
        }
        if (j->is_object()) {
            // A collection of its own is needed: BuildAssetFromText refuses its result if the
            // collection it gets holds an error already, so one from an earlier field would refuse
            // a good asset. The file name passed on includes the field path, so inner errors still
            // tell where they are.
            ContentErrors inner;
            auto made = SceneFile::BuildAssetFromText(j->dump(), ctx_.file + ": " + p, inner);
            for (auto& m : inner.messages) ctx_.errors.messages.push_back(m);
            if (!made) return;
            if (!accepts(made.get())) return ctx_.Err(p, "inline asset has the wrong type");
            // Content becomes the owner and keeps the asset until Clear, even if the file being
            // read is refused later.
            a = Content::Get().Adopt(std::move(made));
            return;
        }
        if (!j->is_string()) return ctx_.Err(p, "expected an asset path");
        std::string s = j->get<std::string>();
        std::string why;
        Asset* got = Content::Get().LoadAsset(s, type, accepts, ctx_.file + ": " + p, &why);
        if (!got)
            return ctx_.Err(
                p, why.rfind("missing asset", 0) == 0 ? "missing or unreadable asset '" + s + "'" : why);
        a = got;
    }
    // The length is checked before Resize, so a huge list is refused without making room for it.
    // Each entry gets a frame whose value is the entry itself; a visit without a name then reads
    // that value directly.
    void VisitList(const char* n, ListAccess& list) override {
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        if (!j->is_array()) return ctx_.Err(p, "expected a list");
        if (j->size() > kMaxListLength)
            return ctx_.Err(p, "at most " + std::to_string(kMaxListLength) + " entries, not " +
                                   std::to_string(j->size()));
        list.Resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            stack_.push_back({&(*j)[i], p + "[" + std::to_string(i) + "]", {}});
            list.VisitElement(*this, i);
            stack_.pop_back();
        }
    }
    // The members are looked up in a frame of their own, and the unknown key check is repeated
    // here because the one in Apply sees only the outermost keys.
    void VisitStruct(const char* n, const std::function<void(FieldVisitor&)>& fields) override {
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        if (!j->is_object()) return ctx_.Err(p, "expected an object");
        stack_.push_back({j, p, {}});
        fields(*this);
        Frame f = stack_.back();
        stack_.pop_back();
        for (auto& [k, v] : j->items())
            if (!f.used.count(k)) ctx_.Err(Join(p, k), "unknown field");
    }

    // Has to follow the visit of the same field directly, since each lookup moves `mark_`. It
    // tests the numbers in the JSON rather than the stored value: a single number, the entries of
    // a list, or "min" and "max" of an object. Anything that is not a number passes, its kind
    // being the visit's concern.
    void CheckLimits(const char* n, const Limits& l) override {
        // A value the visit already refused (wrong kind, past a float) is told once.
        if (ctx_.errors.messages.size() > mark_) return;
        std::string p;
        const json* j = Get(n, p);
        if (!j) return;
        auto within = [&](const json& x) { return !x.is_number() || WithinLimits(x.get<double>(), l); };
        bool ok = true;
        if (j->is_number())
            ok = within(*j);
        else if (j->is_array())
            for (auto& e : *j) ok = ok && within(e);
        else if (j->is_object())
            for (const char* k : {"min", "max"})
                if (j->contains(k)) ok = ok && within((*j)[k]);
        if (!ok) ctx_.Err(p, DescribeLimits(l));
    }

private:
    // One level of the JSON being read: the value, its path for error texts, and the keys asked
    // for so far.
    struct Frame {
        const json* value;
        std::string path;
        std::set<std::string> used;
    };
    // The lookup behind the visits. Null means that the key is absent, or that the value at this
    // level is not an object, and the visit then does nothing. A found key counts as used before
    // its value is judged, so a bad value is not reported as an unknown field too. The pointer
    // returned leads into the JSON, not into the stack, and survives frames being pushed.
    const json* Get(const char* name, std::string& path) {
        mark_ = ctx_.errors.messages.size();
        Frame& f = stack_.back();
        if (!name) {
            path = f.path;
            return f.value;
        }
        if (!f.value->is_object()) return nullptr;
        auto it = f.value->find(name);
        if (it == f.value->end()) return nullptr;
        f.used.insert(name);
        path = Join(f.path, name);
        return &*it;
    }
    BuildCtx& ctx_;
    std::vector<Frame> stack_;
    size_t mark_ = 0;  // errors told before the last field was read
};

// A key read by BuildObject or ReadTransform must be listed here as well, or files using it are
// refused.
const std::set<std::string> kObjectKeys = {"name",       "id",       "tag",      "layer",
                                           "active",     "position", "rotation", "scale",
                                           "components", "children", "prefab",   "overrides"};

// Keys not given leave the transform alone, so a template's instance keeps what the template set.
// A key that is given replaces the whole vector: {"x": 5} as a position also sets y and z to 0.
void ReadTransform(const json& j, SceneObject& o, const std::string& path, BuildCtx& ctx) {
    if (j.contains("position")) {
        Vec3 v;
        if (ReadVec3(j["position"], v))
            o.SetLocalPosition(v);
        else
            ctx.Err(Join(path, "position"), "expected a vector [x, y] or [x, y, z]");
    }
    if (j.contains("rotation")) {
        Vec3 v;
        float z;
        // A single number turns about z.
        if (ReadFloat(j["rotation"], z))
            o.SetLocalEulerAngles({0, 0, z});
        else if (ReadVec3(j["rotation"], v))
            o.SetLocalEulerAngles(v);
        else
            ctx.Err(Join(path, "rotation"), "expected an angle or [x, y, z] in degrees");
    }
    if (j.contains("scale")) {
        Vec3 v;
        float s;
        if (ReadFloat(j["scale"], s)) {
            o.SetLocalScale({s, s, s});
        } else if (ReadVec3(j["scale"], v)) {
            // ReadVec3 fills a missing z with 0, which would flatten the object: [2, 3] has to
            // become (2, 3, 1).
            if (j["scale"].size() == 2) v.z = 1;
            o.SetLocalScale(v);
        } else {
            ctx.Err(Join(path, "scale"), "expected a number or a vector");
        }
    }
}

// Builds one object with its children and leaves the fields of its behaviours to ApplyPending.
// Null is returned only if the JSON is not an object; after other errors the work goes on, so that
// one load reports as much as possible, and the callers throw the result away. The template copy
// must come first, because the keys after it change what the template set.
std::unique_ptr<SceneObject> BuildObject(const json& j, const std::string& path, BuildCtx& ctx) {
    if (!j.is_object()) {
        ctx.Err(path, "expected an object");
        return nullptr;
    }
    std::unique_ptr<SceneObject> o;
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    // An unnamed template instance is shown by its template.
    std::string shown = !name.empty()                                     ? name
                        : j.contains("prefab") && j["prefab"].is_string() ? j["prefab"].get<std::string>()
                                                                          : "?";
    // Gives readable paths such as "objects[2](Door).children[0](Lamp)".
    std::string here = path + "(" + shown + ")";
    if (j.contains("name") && !j["name"].is_string()) ctx.Err(Join(here, "name"), "expected a text");
    for (auto& [k, v] : j.items())
        if (!kObjectKeys.count(k)) ctx.Err(Join(here, k), "unknown object key");

    if (j.contains("prefab")) {
        const json& pj = j["prefab"];
        // This text stands if "prefab" is not a text, as Content is not asked then; otherwise
        // Content replaces it with its own reason on failure.
        std::string why = "expected a template path, not " + pj.dump();
        const SceneObject* t =
            pj.is_string() ? Content::Get().Prefab(pj.get<std::string>(), ctx.file + ": " + here, &why)
                           : nullptr;
        if (!t) {
            ctx.Err(Join(here, "prefab"), why);
            // An object is made all the same, so the remaining keys and the children are still
            // checked. The error just recorded keeps it out of the result.
            o = std::make_unique<SceneObject>(name.empty() ? "Missing" : name);
        } else {
            // The cached template is shared and must not change, so the instance works on a copy.
            o = World::CloneTree(t);
            if (!name.empty()) o->name = name;
        }
        if (j.contains("overrides")) {
            const json& ov = j["overrides"];
            if (!ov.is_object())
                ctx.Err(Join(here, "overrides"), "expected an object");
            else
                for (auto& [key, fields] : ov.items()) {
                    // The key is "path:Type", split at the last colon: "Arm/Hand:Sprite" means the
                    // Sprite behaviour on the object Arm/Hand below the root, and "Sprite" alone
                    // the one on the root itself.
                    std::string objPath, type = key;
                    if (auto c = key.rfind(':'); c != std::string::npos) {
                        objPath = key.substr(0, c);
                        type = key.substr(c + 1);
                    }
                    SceneObject* target = objPath.empty() ? o.get() : o->Find(objPath);
                    Behaviour* b = nullptr;
                    if (target)
                        for (auto& c : target->Components())
                            if (c->Type() && c->Type()->name == type) {
                                // The first behaviour of that type is taken; if an object has two,
                                // an override reaches only the first.
                                b = c.get();
                                break;
                            }
                    if (!b) {
                        // The template is where the object or behaviour went missing: name its file.
                        const std::string tpath = pj.is_string() ? pj.get<std::string>() : std::string();
                        const std::string tname = "the template '" + tpath + "' (prefabs/" + tpath + ".json)";
                        ctx.Err(Join(here, "overrides." + key),
                                !t        ? "no such object or behaviour in the template"
                                : !target ? "no object '" + objPath + "' in " + tname
                                          : tname + " has no " + type + " on " +
                                                (objPath.empty() ? "its root object" : "'" + objPath + "'"));
                        continue;
                    }
                    // Only the keys present are applied, later and onto the copied values, so the
                    // rest stays as in the template. The skip set is empty, hence "type" or
                    // "enabled" in an override must be a declared field or is reported as unknown.
                    ctx.pending.push_back({b, &fields, here + ".overrides." + key, {}});
                }
        }
    } else {
        o = std::make_unique<SceneObject>(name.empty() ? "SceneObject" : name);
        if (j.contains("overrides")) ctx.Err(Join(here, "overrides"), "overrides need a \"prefab\"");
    }

    if (j.contains("tag")) {
        if (j["tag"].is_string())
            o->tag = j["tag"].get<std::string>();
        else
            ctx.Err(Join(here, "tag"), "expected a text");
    }
    if (j.contains("layer")) {
        // Only a name is accepted here, unlike in a layer mask field, which also takes a number.
        int l = j["layer"].is_string() ? Layers::NameToLayer(j["layer"].get<std::string>()) : -1;
        if (l < 0)
            ctx.Err(Join(here, "layer"), "unknown layer " + j["layer"].dump());
        else
            o->layer = l;
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            o->SetActive(j["active"].get<bool>());
        else
            ctx.Err(Join(here, "active"), "expected true or false");
    }
    ReadTransform(j, *o, here, ctx);

    if (j.contains("components")) {
        const json& cs = j["components"];
        if (!cs.is_array())
            ctx.Err(Join(here, "components"), "expected a list");
        else
            for (size_t i = 0; i < cs.size(); ++i) {
                const json& c = cs[i];
                std::string cp = here + ".components[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    ctx.Err(cp, "a behaviour needs a \"type\"");
                    continue;
                }
                std::string type = c["type"].get<std::string>();
                const TypeInfo* ti = TypeRegistry::Get().Find(type);
                if (!ti || !ti->create) {
                    ctx.Err(cp, "unknown type '" + type + "'");
                    continue;
                }
                // Attached now although its fields are still unread: a reference elsewhere in the
                // file may need to find this behaviour before its own turn comes.
                Behaviour* b = o->AttachComponent(ti->create(), ti);
                if (c.contains("enabled")) {
                    if (c["enabled"].is_boolean())
                        b->SetEnabled(c["enabled"].get<bool>());
                    else
                        ctx.Err(cp + ".enabled", "expected true or false");
                }
                // "type" and "enabled" are dealt with here and skipped in the unknown field check.
                // The entry keeps a pointer to the behaviour, which the object owns.
                ctx.pending.push_back({b, &c, cp + "(" + type + ")", {"type", "enabled"}});
            }
    }
    // These come on top of the children a template brought. An entry that is not an object yields
    // null and is left out, its error already recorded.
    if (j.contains("children")) {
        const json& ch = j["children"];
        if (!ch.is_array())
            ctx.Err(Join(here, "children"), "expected a list");
        else
            for (size_t i = 0; i < ch.size(); ++i)
                if (auto c = BuildObject(ch[i], here + ".children[" + std::to_string(i) + "]", ctx))
                    o->AdoptChild(std::move(c));
    }
    if (j.contains("id")) {
        if (!j["id"].is_string())
            ctx.Err(Join(here, "id"), "expected a text");
        else if (!ctx.ids.emplace(j["id"].get<std::string>(), o.get()).second)
            ctx.Err(Join(here, "id"), "duplicate id '" + j["id"].get<std::string>() + "'");
    }
    return o;
}

// Runs once per file, when the tree is complete. Behaviours get their fields in the order they
// were noted: for one object the overrides, then its own components, then those of its children.
void ApplyPending(BuildCtx& ctx) {
    LoadVisitor v(ctx);
    for (auto& p : ctx.pending) v.Apply(p.target, *p.j, p.path, p.skip);
    ctx.pending.clear();
}

// Authored files nest about a dozen levels. Far deeper input would exhaust the stack in the recursive object
// reader, in error texts that print a value and in the activation and destruction of the objects.
constexpr int kMaxNesting = 128;

// The deepest nesting of lists and objects in JSON text (strings skipped).
int NestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The depth is checked first, before anything recursive touches the text. A failure adds one error
// and leaves `out` as it was.
bool Parse(const std::string& text, const std::string& file, ContentErrors& errors, json& out) {
    if (NestingDepth(text) > kMaxNesting) {
        errors.Add(file, "", "lists and objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
        return false;
    }
    try {
        out = json::parse(text);
        return true;
    } catch (const json::exception& e) {  // parse errors, and numbers past a double ("1e999")
        errors.Add(file, "", std::string("not valid JSON: ") + e.what());
        return false;
    }
}
}  // namespace

namespace SceneFile {

// The new objects are held aside and join the scene only if the whole file is good, so a refused
// file adds none of them. The error collection should come in empty, as an error already in it
// refuses the scene too.
bool BuildSceneFromText(Scene& scene, const std::string& text, const std::string& file,
                        ContentErrors& errors) {
    json j;
    if (!Parse(text, file, errors, j)) return false;
    if (!j.is_object()) {
        errors.Add(file, "", "a scene file is an object {\"name\", \"objects\": [...]}");
        return false;
    }
    for (auto& [k, v] : j.items())
        if (k != "name" && k != "objects") errors.Add(file, k, "unknown scene key");
    // A name the scene already has wins over the one in the file. It is set before the objects are
    // read, so it stays even if they are refused.
    if (j.contains("name") && j["name"].is_string() && scene.name.empty())
        scene.name = j["name"].get<std::string>();
    if (!j.contains("objects") || !j["objects"].is_array()) {
        errors.Add(file, "objects", "expected a list of objects");
        return false;
    }
    // A scene of nothing is a mistake: as a level's companion it would drop the whole in-game UI unseen.
    if (j["objects"].empty()) {
        errors.Add(file, "objects", "a scene needs at least one object");
        return false;
    }
    BuildCtx ctx{file, errors, {}, {}};
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (size_t i = 0; i < j["objects"].size(); ++i)
        if (auto o = BuildObject(j["objects"][i], "objects[" + std::to_string(i) + "]", ctx))
            roots.push_back(std::move(o));
    // Comes before AddRoot, so the objects have their fields filled and validated when the scene
    // gets them, in file order.
    ApplyPending(ctx);
    if (!errors.Empty()) return false;
    for (auto& r : roots) scene.AddRoot(std::move(r));
    return true;
}

// Reads the file for the scene's path, which is kept without ".json", and logs the errors itself
// in both outcomes; the caller gets only success or failure.
bool BuildScene(Scene& scene) {
    std::string file = scene.path + ".json";
    std::string text;
    ContentErrors errors;
    if (!Content::Get().ReadText(file, text)) {
        // Asked by a name that is not in the build list, the path was made from that name: say so.
        const bool byName = scene.buildIndex < 0 && scene.path == "scenes/" + scene.name;
        errors.Add(file, "",
                   byName
                       ? "scene file not found, and no scene of the build list is named '" + scene.name + "'"
                       : "scene file not found");
        errors.LogAll();
        return false;
    }
    bool ok = BuildSceneFromText(scene, text, file, errors);
    errors.LogAll();
    return ok;
}

// The file holds a single root under "object". Errors are left to the caller to log, and a root
// built despite them is destroyed here.
std::unique_ptr<SceneObject> BuildPrefabFromText(const std::string& text, const std::string& file,
                                                 ContentErrors& errors) {
    json j;
    if (!Parse(text, file, errors, j)) return nullptr;
    if (!j.is_object() || !j.contains("object")) {
        errors.Add(file, "", "a template file is an object {\"object\": {...}}");
        return nullptr;
    }
    for (auto& [k, v] : j.items())
        if (k != "object") errors.Add(file, k, "unknown template key");
    BuildCtx ctx{file, errors, {}, {}};
    auto root = BuildObject(j["object"], "object", ctx);
    ApplyPending(ctx);
    if (!errors.Empty()) return nullptr;
    return root;
}

// Also used for assets written inside another file. There are no objects and so no second pass:
// the fields are applied at once. The id table stays empty, so a "#id" reference in an asset is an
// error, while a template path works.
std::unique_ptr<Asset> BuildAssetFromText(const std::string& text, const std::string& file,
                                          ContentErrors& errors) {
    json j;
    if (!Parse(text, file, errors, j)) return nullptr;
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        errors.Add(file, "type", "a data asset needs a \"type\"");
        return nullptr;
    }
    std::string type = j["type"].get<std::string>();
    const AssetTypeInfo* ti = TypeRegistry::Get().FindAsset(type);
    if (!ti) {
        errors.Add(file, "type", "unknown asset type '" + type + "'");
        return nullptr;
    }
    auto a = ti->create();
    BuildCtx ctx{file, errors, {}, {}};
    LoadVisitor v(ctx);
    // The empty path makes error texts start at the field name. "type" was read above and is no
    // field of the asset.
    v.Apply(a.get(), j, "", {"type"});
    if (!errors.Empty()) return nullptr;
    return a;
}

// `out` is emptied only when the file has the right shape; before that it keeps its old entries. A
// bad entry is reported and skipped, so the good ones are still listed although the result is
// false. Errors already in the collection make the result false as well.
bool LoadBuildList(std::vector<BuildEntry>& out, ContentErrors& errors) {
    std::string text;
    if (!Content::Get().ReadText("build.json", text)) {
        errors.Add("build.json", "", "file not found");
        return false;
    }
    json j;
    if (!Parse(text, "build.json", errors, j)) return false;
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        errors.Add("build.json", "scenes", "expected a list of scenes");
        return false;
    }
    out.clear();
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        auto& e = j["scenes"][i];
        std::string p = "scenes[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("path") ||
            !e["path"].is_string()) {
            errors.Add("build.json", p, "expected {\"name\": ..., \"path\": ...}");
            continue;
        }
        out.push_back({e["name"].get<std::string>(), e["path"].get<std::string>()});
    }
    return errors.Empty();
}

// A project without the file keeps the built-in names. The names are gathered first and set
// together, so a bad entry changes none of them. Slots past the end of the list get an empty name.
bool LoadLayers(ContentErrors& errors) {
    std::string text;
    if (!Content::Get().ReadText("layers.json", text)) return true;  // built-in defaults
    json j;
    if (!Parse(text, "layers.json", errors, j)) return false;
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array()) {
        errors.Add("layers.json", "layers", "expected a list of names");
        return false;
    }
    // The array below has a fixed size, so a longer list must be stopped before the loop writes
    // into it.
    if (j["layers"].size() > size_t(Layers::kMaxLayers)) {
        errors.Add("layers.json", "layers", "at most 16 layers");
        return false;
    }
    std::array<std::string, Layers::kMaxLayers> names{};
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        if (!j["layers"][i].is_string()) {
            errors.Add("layers.json", "layers[" + std::to_string(i) + "]", "expected a text");
            return false;
        }
        names[i] = j["layers"][i].get<std::string>();
    }
    Layers::SetNames(names);
    return true;
}

// Content's roots must be set before this, as both lists are read through them. Neither failure
// stops the rest: the manager still gets the entries that could be read and its builder, and the
// result tells whether there was an error. Scenes themselves are read later, when the manager
// calls the builder.
bool Install(SceneManager& sm) {
    ContentErrors errors;
    LoadLayers(errors);
    std::vector<BuildEntry> list;
    LoadBuildList(list, errors);
    sm.SetBuildList(list);
    sm.SetBuilder([](Scene& s) { return BuildScene(s); });
    errors.LogAll();
    return errors.Empty();
}

}  // namespace SceneFile
}  // namespace eng
