#pragma once
// Base of everything a scene holds (scene objects and their behaviours), and the generation-checked weak
// handle `Ref<T>`: a reference that reads as null once its target has been destroyed, so nothing dangles.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class FieldVisitor;

class Object {
public:
    Object();
    Object(const Object&);  // a copy is a new object with a new handle
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return gen_; }
    // Declares the fields that content files may set (editor fields). Called by the loader and by cloning.
    virtual void Fields(FieldVisitor&) {}
    virtual std::string DebugName() const { return "object"; }
    // Checks field values after content set them; returns an error text naming the field, or empty.
    virtual std::string Validate() const { return {}; }

    // True once Destroy has been asked for (the object still lives until the end of the frame).
    bool IsDestroyPending() const { return destroyPending_; }

    // Slot table access for handles.
    static bool Alive(uint32_t slot, uint32_t gen);

protected:
    bool destroyPending_ = false;
    friend class World;

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Untyped part of a handle; the field visitor works on this.
class RefBase {
public:
    Object* GetObject() const { return (ptr_ && Object::Alive(slot_, gen_)) ? ptr_ : nullptr; }
    void SetObject(Object* o) {
        ptr_ = o;
        slot_ = o ? o->Slot() : 0;
        gen_ = o ? o->Generation() : 0;
    }
    explicit operator bool() const { return GetObject() != nullptr; }

protected:
    Object* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}                 // NOLINT
    Ref(T* p) { SetObject(ToObject(p)); }  // NOLINT: handles convert from pointers freely
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        SetObject(ToObject(static_cast<T*>(o.Get())));
    }  // NOLINT

    T* Get() const { return static_cast<T*>(Cast(GetObject())); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }  // NOLINT
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    static Object* ToObject(T* p) {
        if constexpr (std::is_convertible_v<T*, Object*>)
            return p;
        else
            return dynamic_cast<Object*>(p);
    }
    static T* Cast(Object* o) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
};

}  // namespace eng
