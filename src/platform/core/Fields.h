#pragma once
// Editor fields: each behaviour and data asset declares the fields that content may set, once, in
// `Fields(FieldVisitor& v)`, as `v("name", member)`. The content loader, cloning (reference remapping) and
// tools all walk objects through this one declaration.
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

namespace eng {

class SceneObject;
class Asset;

// What a reference field accepts: a scene object, or a behaviour of some type found on a scene object.
struct RefKind {
    bool component = false;
    const char* typeName = "";
    bool (*accepts)(Object*) = nullptr;
    Object* (*pick)(SceneObject*) = nullptr;  // the behaviour of the wanted type on an object
};

struct ListAccess {
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(FieldVisitor& v, size_t i) = 0;
};

// The values a number field may take from content, beyond what its type holds. Declared with the field,
// `v("speed", speed, eng::NonNegative(1e5))`; a file that sets a value outside is refused naming the file and
// field. Defaults are not checked: they are the class's own. Ranges check both their ends.
struct Limits {
    double min = -HUGE_VAL;
    double max = HUGE_VAL;
    bool minOpen = false;  // the minimum itself is excluded
};
constexpr Limits InRange(double lo, double hi) {
    return {lo, hi, false};
}
constexpr Limits NonNegative(double hi = HUGE_VAL) {
    return {0, hi, false};
}
constexpr Limits Positive(double hi = HUGE_VAL) {
    return {0, hi, true};
}
// "must be in [0, 1]", "must not be negative", "must be greater than 0"...
std::string DescribeLimits(const Limits& l);
inline bool WithinLimits(double v, const Limits& l) {
    return v <= l.max && (l.minOpen ? v > l.min : v >= l.min);
}

// Visit methods receive a null name for a list element or for the value of the current context.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, float& v) {}
    virtual void Visit(const char* name, int& v) {}
    virtual void Visit(const char* name, bool& v) {}
    virtual void Visit(const char* name, std::string& v) {}
    virtual void Visit(const char* name, Vec2& v) {}
    virtual void Visit(const char* name, Vec3& v) {}
    virtual void Visit(const char* name, Color& v) {}
    virtual void Visit(const char* name, FloatRange& v) {}
    virtual void Visit(const char* name, IntRange& v) {}
    virtual void Visit(const char* name, SceneRef& v) {}
    virtual void Visit(const char* name, LayerMask& v) {}
    virtual void Visit(const char* name, Curve& v) {}
    virtual void VisitEnum(const char* name, int& v, const std::vector<std::string>& names) {}
    virtual void VisitRef(const char* name, RefBase& r, const RefKind& kind) {}
    // `accepts` tells whether a loaded asset has the field's type.
    virtual void VisitAsset(const char* name, Asset*& a, std::type_index type, bool (*accepts)(Asset*)) {}
    virtual void VisitList(const char* name, ListAccess& list) {}
    virtual void VisitStruct(const char* name, const std::function<void(FieldVisitor&)>& fields) {}

    template <class T>
    void operator()(const char* name, T& field);
    // A number or range field with the values content may give it.
    template <class T>
    void operator()(const char* name, T& field, const Limits& limits) {
        static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, FloatRange> || std::is_same_v<T, IntRange>,
                      "limits are for numbers and ranges");
        (*this)(name, field);
        CheckLimits(name, limits);
    }
    // Called after a limited field was visited; the content loader checks the value it read.
    virtual void CheckLimits(const char* name, const Limits& limits) {}
    // Enumerations are stored as ints in files by name.
    template <class E>
    void Enum(const char* name, E& field, const std::vector<std::string>& names) {
        int v = int(field);
        VisitEnum(name, v, names);
        field = E(v);
    }
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};

template <class T>
struct VectorAccess final : ListAccess {
    std::vector<T>& v;
    explicit VectorAccess(std::vector<T>& x) : v(x) {}
    size_t Size() const override { return v.size(); }
    void Resize(size_t n) override { v.resize(n); }
    void VisitElement(FieldVisitor& f, size_t i) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = v[i];
            f(nullptr, b);
            v[i] = b;
        } else {
            f(nullptr, v[i]);
        }
    }
};

template <class T>
RefKind MakeRefKind();
}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& field) {
    if constexpr (detail::IsRef<T>::value) {
        static const RefKind kind = detail::MakeRefKind<typename detail::IsRef<T>::Target>();
        VisitRef(name, field, kind);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::VectorAccess<typename T::value_type> a(field);
        VisitList(name, a);
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_pointer_t<T>>) {
        using A = std::remove_const_t<std::remove_pointer_t<T>>;
        Asset* a = const_cast<A*>(field);
        VisitAsset(name, a, typeid(A), [](Asset* x) { return dynamic_cast<A*>(x) != nullptr; });
        field = static_cast<A*>(a);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == 0, "declare enum fields with v.Enum(name, field, names)");
    } else if constexpr (detail::HasFields<T>) {
        VisitStruct(name, [&field](FieldVisitor& v) { field.Fields(v); });
    } else {
        Visit(name, field);
    }
}

}  // namespace eng

#include "platform/core/SceneObject.h"

namespace eng::detail {
template <class T>
RefKind MakeRefKind() {
    RefKind k;
    if constexpr (std::is_same_v<T, SceneObject>) {
        k.component = false;
        k.typeName = "SceneObject";
        k.accepts = [](Object* o) { return dynamic_cast<SceneObject*>(o) != nullptr; };
        k.pick = [](SceneObject* o) -> Object* { return o; };
    } else {
        k.component = true;
        k.typeName = typeid(T).name();
        k.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
        k.pick = [](SceneObject* o) -> Object* {
            T* t = o->GetComponent<T>();
            return t ? dynamic_cast<Object*>(t) : nullptr;
        };
    }
    return k;
}
}  // namespace eng::detail
