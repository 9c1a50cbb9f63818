#include "platform/core/FieldCopy.h"

#include <algorithm>
#include <variant>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace eng {
namespace {

struct ListLength {
    size_t n = 0;
};

// One declared value, in the order `Fields` visits them. An enumeration is its int.
using Value = std::variant<float, int, bool, std::string, Vec2, Vec3, Color, FloatRange, IntRange, SceneRef,
                           LayerMask, Curve, RefBase, Asset*, ListLength>;

// Walks the source and keeps each value it declares.
class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<Value>& tape) : tape_(tape) {}
    void Visit(const char*, float& v) override { Keep(v); }
    void Visit(const char*, int& v) override { Keep(v); }
    void Visit(const char*, bool& v) override { Keep(v); }
    void Visit(const char*, std::string& v) override { Keep(v); }
    void Visit(const char*, Vec2& v) override { Keep(v); }
    void Visit(const char*, Vec3& v) override { Keep(v); }
    void Visit(const char*, Color& v) override { Keep(v); }
    void Visit(const char*, FloatRange& v) override { Keep(v); }
    void Visit(const char*, IntRange& v) override { Keep(v); }
    void Visit(const char*, SceneRef& v) override { Keep(v); }
    void Visit(const char*, LayerMask& v) override { Keep(v); }
    void Visit(const char*, Curve& v) override { Keep(v); }
    void VisitEnum(const char*, int& v, const std::vector<std::string>&) override { Keep(v); }
    void VisitRef(const char*, RefBase& r, const RefKind&) override { Keep(r); }
    void VisitAsset(const char*, Asset*& a, std::type_index, bool (*)(Asset*)) override { Keep(a); }
    void VisitList(const char*, ListAccess& list) override {
        Keep(ListLength{list.Size()});
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i);
    }
    void VisitStruct(const char*, const std::function<void(FieldVisitor&)>& fields) override { fields(*this); }

private:
    template <class T>
    void Keep(const T& v) {
        tape_.emplace_back(std::in_place_type<T>, v);
    }
    std::vector<Value>& tape_;
};

// Walks the target and gives each declared field the recorded value, in the same order.
class Player final : public FieldVisitor {
public:
    Player(std::vector<Value>& tape, const CloneMap* remap) : tape_(tape), remap_(remap) {}

    void Visit(const char* n, float& v) override { Take(n, v); }
    void Visit(const char* n, int& v) override { Take(n, v); }
    void Visit(const char* n, bool& v) override { Take(n, v); }
    void Visit(const char* n, std::string& v) override { Take(n, v); }
    void Visit(const char* n, Vec2& v) override { Take(n, v); }
    void Visit(const char* n, Vec3& v) override { Take(n, v); }
    void Visit(const char* n, Color& v) override { Take(n, v); }
    void Visit(const char* n, FloatRange& v) override { Take(n, v); }
    void Visit(const char* n, IntRange& v) override { Take(n, v); }
    void Visit(const char* n, SceneRef& v) override { Take(n, v); }
    void Visit(const char* n, LayerMask& v) override { Take(n, v); }
    void Visit(const char* n, Curve& v) override { Take(n, v); }
    void VisitEnum(const char* n, int& v, const std::vector<std::string>&) override { Take(n, v); }
    void VisitAsset(const char* n, Asset*& a, std::type_index, bool (*)(Asset*)) override { Take(n, a); }
    void VisitRef(const char* n, RefBase& r, const RefKind&) override {
        if (!Take(n, r) || !remap_) return;
        Object* o = r.GetObject();
        if (!o) return;
        auto it = std::lower_bound(remap_->begin(), remap_->end(), o,
                                   [](const auto& e, const Object* k) { return e.first < k; });
        if (it != remap_->end() && it->first == o) r.SetObject(it->second);
    }
    void VisitList(const char* n, ListAccess& list) override {
        ListLength len;
        if (!Take(n, len)) return;
        list.Resize(len.n);
        for (size_t i = 0; i < len.n && ok_; ++i) list.VisitElement(*this, i);
    }
    void VisitStruct(const char*, const std::function<void(FieldVisitor&)>& fields) override {
        if (ok_) fields(*this);
    }

    bool Finished() {
        if (ok_ && next_ != tape_.size()) Fail(nullptr);
        return ok_;
    }
    const std::string& Failure() const { return failure_; }

private:
    template <class T>
    bool Take(const char* name, T& field) {
        if (!ok_) return false;
        if (next_ >= tape_.size() || !std::holds_alternative<T>(tape_[next_])) {
            Fail(name);
            return false;
        }
        field = std::move(std::get<T>(tape_[next_++]));
        return true;
    }
    void Fail(const char* name) {
        ok_ = false;
        failure_ = name ? std::string("'") + name + "'" : std::string("the end of its fields");
    }

    std::vector<Value>& tape_;
    const CloneMap* remap_;
    size_t next_ = 0;
    bool ok_ = true;
    std::string failure_;
};

}  // namespace

bool CopyFields(const Object& from, Object& to, const CloneMap* remap) {
    // Cloning a tile copies hundreds of values: the tape's storage is kept from call to call (a nested call
    // gets its own).
    static std::vector<Value> spare;
    std::vector<Value> tape;
    tape.swap(spare);
    // Fields is the one declaration for reading and writing; the recorder only reads what it is shown.
    Recorder rec(tape);
    const_cast<Object&>(from).Fields(rec);
    Player play(tape, remap);
    to.Fields(play);
    const bool ok = play.Finished();
    if (!ok)
        Log::Error("Cloning " + from.DebugName() + ": a copy declares other fields than its original (at " +
                   play.Failure() + ")");
    tape.clear();
    if (spare.capacity() < tape.capacity()) spare.swap(tape);
    return ok;
}

}  // namespace eng
