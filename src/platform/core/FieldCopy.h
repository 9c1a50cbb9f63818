#pragma once
// Copying the fields an object declares (its `Fields`) onto another object of the same type: all that cloning
// copies. Whatever `Fields` does not name (runtime state: handles, caches, timers) stays as the target's
// constructor made it, so a clone starts fresh by construction.
#include <utility>
#include <vector>

namespace eng {

class Object;

// Template parts and their copies, sorted by template part.
using CloneMap = std::vector<std::pair<const Object*, Object*>>;

// Copies every declared field of `from` onto `to`, a newly made object of the same type. Lists take the
// source's length, and their elements and nested structs are copied field by field. A reference to a key of
// `remap` is pointed at its copy; other references keep their target. `from` is only read (its `Fields` is
// walked once). Returns false, with an error logged, when the two objects declare different fields (a
// `Fields` that depends on something other than the fields before it).
bool CopyFields(const Object& from, Object& to, const CloneMap* remap = nullptr);

}  // namespace eng
