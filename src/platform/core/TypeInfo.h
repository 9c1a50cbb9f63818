#pragma once
// Run-time type records of behaviours and data assets: a name for content files and a factory (cloning makes
// a new behaviour with it and copies the declared fields).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Behaviour;
class Asset;

// The argument of a method called by name from content (UI events): none, a number or a text.
struct MethodArg {
    bool has = false;
    float number = 0;
    std::string text;
};
using Method = std::function<void(Behaviour&, const MethodArg&)>;

// The per-frame calls a behaviour type has its own code for; the frame calls only those.
enum FramePhase : uint8_t {
    kFixedUpdatePhase = 1,
    kUpdatePhase = 2,
    kLateUpdatePhase = 4,
    kAllFramePhases = 7,
};

struct TypeInfo {
    std::string name;
    std::unordered_map<std::string, Method> methods;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Behaviour>()> create;
    uint8_t phases = kAllFramePhases;
    std::string registeredIn;  // the source file that registered it (the component reference groups by it)
    // Whether behaviours of this type are of a kind asked for by GetComponent and the finds, by kind id:
    // 0 not asked yet, 1 yes, -1 no (see ComponentAs in Behaviour.h).
    mutable std::vector<int8_t> kinds;
};

namespace detail {
// A type that inherits one of Behaviour's (empty) frame methods names it as a member of Behaviour. When that
// cannot be told (a private or overloaded one), the type counts as having its own.
template <class P>
constexpr uint8_t OwnPhase(P, uint8_t phase) {
    return std::is_same_v<P, void (Behaviour::*)()> ? 0 : phase;
}
template <class T>
constexpr uint8_t FramePhasesOf() {
    uint8_t p = 0;
    if constexpr (requires { &T::FixedUpdate; })
        p |= OwnPhase(&T::FixedUpdate, kFixedUpdatePhase);
    else
        p |= kFixedUpdatePhase;
    if constexpr (requires { &T::Update; })
        p |= OwnPhase(&T::Update, kUpdatePhase);
    else
        p |= kUpdatePhase;
    if constexpr (requires { &T::LateUpdate; })
        p |= OwnPhase(&T::LateUpdate, kLateUpdatePhase);
    else
        p |= kLateUpdatePhase;
    return p;
}
}  // namespace detail

struct AssetTypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::string registeredIn;
    std::function<std::unique_ptr<Asset>()> create;
};

// Every behaviour type that content may name, and every data asset type. Each subsystem registers its own
// types in one function.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    // `file` is the registering source file, filled in by the compiler at the call.
    template <class T>
    void Register(const std::string& name, const char* file = __builtin_FILE()) {
        TypeInfo* t = Ensure<T>();
        t->registeredIn = file;
        if (t->name != name) {
            byName_.erase(t->name);
            t->name = name;
        }
        byName_[name] = t;
    }
    template <class T>
    void RegisterAsset(const std::string& name, const char* file = __builtin_FILE()) {
        auto a = std::make_unique<AssetTypeInfo>();
        a->name = name;
        a->type = typeid(T);
        a->registeredIn = file;
        a->create = [] { return std::unique_ptr<Asset>(new T()); };
        assetsByName_[name] = a.get();
        assetsByType_[typeid(T)] = a.get();
        assetInfos_.push_back(std::move(a));
    }
    // A method that content may call by name on behaviours of type T (button clicks, slider changes).
    template <class T>
    void RegisterMethod(const std::string& name, std::function<void(T&, const MethodArg&)> fn) {
        Ensure<T>()->methods[name] = [fn](Behaviour& b, const MethodArg& a) { fn(static_cast<T&>(b), a); };
    }
    // Finds a method by name on a behaviour's type; null when it has none.
    static const Method* FindMethod(const Behaviour& b, const std::string& name);
    const TypeInfo* Find(const std::string& name) const;
    const AssetTypeInfo* FindAsset(const std::string& name) const;
    const AssetTypeInfo* FindAsset(std::type_index t) const;
    std::vector<std::string> Names() const;
    std::vector<std::string> AssetNames() const;

    // The record of T, made on first use so that behaviours built in code need no registration.
    template <class T>
    static const TypeInfo* Of() {
        static TypeInfo* info = Get().Ensure<T>();
        return info;
    }

private:
    template <class T>
    TypeInfo* Ensure() {
        auto it = byType_.find(typeid(T));
        if (it != byType_.end()) return it->second;
        auto t = std::make_unique<TypeInfo>();
        t->name = typeid(T).name();
        t->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T>)
            t->create = [] { return std::unique_ptr<Behaviour>(new T()); };
        if constexpr (std::is_base_of_v<Behaviour, T>) t->phases = detail::FramePhasesOf<T>();
        TypeInfo* raw = t.get();
        byType_[typeid(T)] = raw;
        infos_.push_back(std::move(t));
        return raw;
    }
    std::vector<std::unique_ptr<TypeInfo>> infos_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::vector<std::unique_ptr<AssetTypeInfo>> assetInfos_;
    std::unordered_map<std::string, AssetTypeInfo*> assetsByName_;
    std::unordered_map<std::type_index, AssetTypeInfo*> assetsByType_;
};

}  // namespace eng
