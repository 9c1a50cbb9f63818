/*
 * Copies declared fields in two walks over a tape of values. CopyFields first lets a Recorder walk
 * the source, which appends each value with its kind; a Player then walks the target and takes the
 * values back in the same order. Names are not matched: order and kind alone pair a value with its
 * field, so both objects must declare the same sequence. The first mismatch stops all further
 * writing, but fields already written keep their new values.
 */
#include "platform/core/FieldCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace eng {
namespace {

// The values of one walk of `Fields`, in order. Plain values are kept in the entries themselves (a clone
// copies hundreds, most of them numbers, flags and references); texts, scene references and curves beside
// them.
class Tape {
public:
    enum class Kind : uint8_t {
        Float,
        Int,
        Bool,
        Vec2,
        Vec3,
        Color,
        FloatRange,
        IntRange,
        LayerMask,
        Ref,
        Asset,
        List,
        Text,
        Scene,
        Curve
    };

    template <class T>
    void Put(Kind k, const T& v) {
        // Entries are raw bytes, copied in and out with memcpy. Only the kind is checked when
        // reading, so Put and Take of one kind must use the same T.
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Entry::bytes));
        Entry& e = entries_.emplace_back();
        e.kind = k;
        std::memcpy(e.bytes, &v, sizeof(T));
    }
    void PutText(const std::string& v) { PutSide(Kind::Text, texts_, v); }
    void PutScene(const SceneRef& v) { PutSide(Kind::Scene, scenes_, v); }
    void PutCurve(const Curve& v) { PutSide(Kind::Curve, curves_, v); }

    // The next value if it is of kind `k`; false (nothing taken) otherwise.
    template <class T>
    bool Take(Kind k, T& out) {
        // On a mismatch next_ stays where it is and out is left untouched.
        if (!Next(k)) return false;
        std::memcpy(&out, entries_[next_++].bytes, sizeof(T));
        return true;
    }
    bool TakeText(std::string& out) { return TakeSide(Kind::Text, texts_, out); }
    bool TakeScene(SceneRef& out) { return TakeSide(Kind::Scene, scenes_, out); }
    bool TakeCurve(Curve& out) { return TakeSide(Kind::Curve, curves_, out); }
    // Values left over mean the target declared fewer fields than the source.
    bool AllTaken() const { return next_ == entries_.size(); }

    // Clearing the vectors keeps their capacity, which is what makes reusing one tape cheaper than
    // making a new one.
    void Clear() {
        entries_.clear();
        texts_.clear();
        scenes_.clear();
        curves_.clear();
        next_ = 0;
    }

private:
    struct Entry {
        Kind kind;
        alignas(8) unsigned char bytes[16];
    };
    bool Next(Kind k) const { return next_ < entries_.size() && entries_[next_].kind == k; }
    template <class T>
    void PutSide(Kind k, std::vector<T>& side, const T& v) {
        // The entry holds the index the value is about to get, so it must be written before
        // push_back: the third text is stored as index 2.
        Put(k, uint32_t(side.size()));
        side.push_back(v);
    }
    template <class T>
    bool TakeSide(Kind k, std::vector<T>& side, T& out) {
        uint32_t i = 0;
        if (!Take(k, i)) return false;
        // Moving out is fine because next_ only goes forward, so each side value is read at most
        // once before Clear.
        out = std::move(side[i]);
        return true;
    }

    std::vector<Entry> entries_;
    std::vector<std::string> texts_;
    std::vector<SceneRef> scenes_;
    std::vector<Curve> curves_;
    size_t next_ = 0;
};
using Kind = Tape::Kind;

// Walks the source and keeps each value it declares.
class Recorder final : public FieldVisitor {
public:
    explicit Recorder(Tape& tape) : tape_(tape) {}
    void Visit(const char*, float& v) override { tape_.Put(Kind::Float, v); }
    void Visit(const char*, int& v) override { tape_.Put(Kind::Int, v); }
    void Visit(const char*, bool& v) override { tape_.Put(Kind::Bool, v); }
    void Visit(const char*, std::string& v) override { tape_.PutText(v); }
    void Visit(const char*, Vec2& v) override { tape_.Put(Kind::Vec2, v); }
    void Visit(const char*, Vec3& v) override { tape_.Put(Kind::Vec3, v); }
    void Visit(const char*, Color& v) override { tape_.Put(Kind::Color, v); }
    void Visit(const char*, FloatRange& v) override { tape_.Put(Kind::FloatRange, v); }
    void Visit(const char*, IntRange& v) override { tape_.Put(Kind::IntRange, v); }
    void Visit(const char*, SceneRef& v) override { tape_.PutScene(v); }
    void Visit(const char*, LayerMask& v) override { tape_.Put(Kind::LayerMask, v); }
    void Visit(const char*, Curve& v) override { tape_.PutCurve(v); }
    // Enumerations share the Int kind with plain ints, so the tape cannot tell the two apart.
    void VisitEnum(const char*, int& v, const std::vector<std::string>&) override { tape_.Put(Kind::Int, v); }
    void VisitRef(const char*, RefBase& r, const RefKind&) override { tape_.Put(Kind::Ref, r); }
    void VisitAsset(const char*, Asset*& a, std::type_index, bool (*)(Asset*)) override {
        tape_.Put(Kind::Asset, a);
    }
    void VisitList(const char*, ListAccess& list) override {
        const size_t n = list.Size();
        // The length goes first so the player can size its list before the elements arrive: an int
        // list {3, 5} is recorded as List 2, Int 3, Int 5.
        tape_.Put(Kind::List, n);
        for (size_t i = 0; i < n; ++i) list.VisitElement(*this, i);
    }
    // A struct leaves no entry of its own; its fields are recorded in line, as if the owner had
    // declared them.
    void VisitStruct(const char*, const std::function<void(FieldVisitor&)>& fields) override {
        fields(*this);
    }

private:
    Tape& tape_;
};

// Walks the target and gives each declared field the recorded value, in the same order.
class Player final : public FieldVisitor {
public:
    Player(Tape& tape, const CloneMap* remap) : tape_(tape), remap_(remap) {}

    void Visit(const char* n, float& v) override { Check(n, tape_.Take(Kind::Float, v)); }
    void Visit(const char* n, int& v) override { Check(n, tape_.Take(Kind::Int, v)); }
    void Visit(const char* n, bool& v) override { Check(n, tape_.Take(Kind::Bool, v)); }
    void Visit(const char* n, std::string& v) override { Check(n, tape_.TakeText(v)); }
    void Visit(const char* n, Vec2& v) override { Check(n, tape_.Take(Kind::Vec2, v)); }
    void Visit(const char* n, Vec3& v) override { Check(n, tape_.Take(Kind::Vec3, v)); }
    void Visit(const char* n, Color& v) override { Check(n, tape_.Take(Kind::Color, v)); }
    void Visit(const char* n, FloatRange& v) override { Check(n, tape_.Take(Kind::FloatRange, v)); }
    void Visit(const char* n, IntRange& v) override { Check(n, tape_.Take(Kind::IntRange, v)); }
    void Visit(const char* n, SceneRef& v) override { Check(n, tape_.TakeScene(v)); }
    void Visit(const char* n, LayerMask& v) override { Check(n, tape_.Take(Kind::LayerMask, v)); }
    void Visit(const char* n, Curve& v) override { Check(n, tape_.TakeCurve(v)); }
    void VisitEnum(const char* n, int& v, const std::vector<std::string>&) override {
        Check(n, tape_.Take(Kind::Int, v));
    }
    void VisitAsset(const char* n, Asset*& a, std::type_index, bool (*)(Asset*)) override {
        Check(n, tape_.Take(Kind::Asset, a));
    }
    void VisitRef(const char* n, RefBase& r, const RefKind&) override {
        // Taken into a temporary, so the target's reference changes only once the kind has
        // matched.
        RefBase got;
        if (!Check(n, tape_.Take(Kind::Ref, got))) return;
        r = got;
        if (!remap_) return;
        Object* o = r.GetObject();
        if (!o) return;
        // The binary search relies on remap being sorted by its first pointer. A target that is
        // not a key, such as an object outside the cloned template, keeps the reference as
        // recorded.
        auto it = std::lower_bound(remap_->begin(), remap_->end(), o,
                                   [](const auto& e, const Object* k) { return e.first < k; });
        if (it != remap_->end() && it->first == o) r.SetObject(it->second);
    }
    void VisitList(const char* n, ListAccess& list) override {
        size_t len = 0;
        if (!Check(n, tape_.Take(Kind::List, len))) return;
        // Resized before the elements are visited, so each one exists to be written. A longer
        // target list loses its tail, and an empty source list empties it.
        list.Resize(len);
        // Testing ok_ ends the loop at the first element that fails instead of walking the rest
        // for nothing.
        for (size_t i = 0; i < len && ok_; ++i) list.VisitElement(*this, i);
    }
    void VisitStruct(const char*, const std::function<void(FieldVisitor&)>& fields) override {
        if (ok_) fields(*this);
    }

    // True when every recorded value found its field; otherwise `where` is the field at which the two walks
    // parted (null: at the end).
    bool Finished(const char*& where) {
        // The walk can succeed field by field and still end early, which only the leftover entries
        // reveal.
        if (ok_ && !tape_.AllTaken()) {
            ok_ = false;
            failedAt_ = nullptr;
        }
        where = failedAt_;
        return ok_;
    }

private:
    // Once the walks part, nothing more is written.
    bool Check(const char* name, bool taken) {
        // The first failure sticks: later fields return here, so failedAt_ keeps the name where
        // the walks parted. The value may already have been taken by then, as Take runs before
        // this call.
        if (!ok_) return false;
        if (!taken) {
            ok_ = false;
            // List elements are visited with a null name, while a null failedAt_ means the end of
            // the fields, so elements need a text of their own.
            failedAt_ = name ? name : "a list element";
        }
        return taken;
    }

    Tape& tape_;
    const CloneMap* remap_;
    bool ok_ = true;
    const char* failedAt_ = nullptr;
};

}  // namespace

// Records from, plays onto to, and reports whether the two walks matched. With a null remap,
// references are copied unchanged.
bool CopyFields(const Object& from, Object& to, const CloneMap* remap) {
    // One tape serves every call (its storage kept, a tile clone makes dozens of calls); a nested call, from
    // a Fields that clones, gets its own.
    static Tape shared;
    static bool busy = false;
    Tape nested;
    // A nested call must not touch the shared tape, which still holds the outer call's unread
    // values. Only the outer call resets busy, so a second nested call in the same walk is also
    // kept off it.
    Tape& tape = busy ? nested : shared;
    const bool outer = !busy;
    busy = true;
    // Fields is the one declaration for reading and writing; the recorder only reads what it is shown.
    Recorder rec(tape);
    const_cast<Object&>(from).Fields(rec);
    Player play(tape, remap);
    to.Fields(play);
    const char* where = nullptr;
    const bool ok = play.Finished(where);
    // Cleared after a failed copy too, or the leftover entries would be read by the next call.
    tape.Clear();
    if (outer) busy = false;
    if (!ok) {
        std::string at = "the end of its fields";
        if (where) at.assign("'").append(where).append("'");
        Log::Error("Cloning " + from.DebugName() + ": the copy declares other fields than its original (at " +
                   at + ")");
    }
    return ok;
}

}  // namespace eng
