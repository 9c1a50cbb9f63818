#pragma once
// The component reference: every behaviour and data asset type content may name, read from the type registry.
// Types are grouped by the folder under src/ whose code registered them (engine folders first), sorted by
// name; each lists its declared fields (walked through its own `Fields`, nothing else) with their kind and
// the value a default-constructed instance holds. The text is the same from run to run and machine to
// machine: sorted, no addresses, floats in their shortest round-trip decimal form.
#include <string>

#include "platform/core/TypeInfo.h"

namespace eng {

// Markdown, one section a folder and a table a type. Types registered outside src/ (tests) are left out.
std::string ComponentReference(const TypeRegistry& registry);

// The shortest decimal that reads back as the same float, without an exponent between 1e-4 and 1e9.
std::string FormatFloat(float v);

}  // namespace eng
