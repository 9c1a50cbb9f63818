// The component reference is read from declared fields only, prints the same text everywhere (floats in
// their shortest round-trip form), and leaves the instances it inspects as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentReference.h"
#include "platform/core/Fields.h"
#include "platform/core/TypeInfo.h"

namespace {
using namespace eng;

// Two properties are held together: the text is the short form expected, and strtof turns it back
// into the same float. 1/3 needs eight digits, 0.33333334, while 0.1f needs one.
TEST(ComponentReference, FloatsPrintShortAndReadBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.33333334"},
        {16.0f / 9.0f, "1.7777778"},
        {100000.0f, "100000"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {1e9f, "1e+09"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        const std::string s = FormatFloat(c.value);
        EXPECT_EQ(s, c.text) << "for " << double(c.value);
        // NaN never equals itself, so reading back is checked for finite values only. For -0 this
        // check cannot see the sign, as -0 == 0; the text comparison above does.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(std::strtof(s.c_str(), nullptr), c.value) << s;
        }
    }
}

// A plain struct rather than a Behaviour: a non-virtual Fields is enough for it to be walked as a
// list element, which gives the entries[].name and entries[].flags rows.
struct Entry {
    std::string name = "entry";
    std::vector<bool> flags;
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("flags", flags);
    }
};

class SampleAsset : public Asset {
public:
    float level = 0.5f;
    // The range shows up in the Kind column as "must be in [0, 1]".
    void Fields(FieldVisitor& v) override { v("level", level, InRange(0, 1)); }
};

enum class Mode { Calm, Angry };

// Rows in the expected table follow the order of the calls in Fields, so reordering those calls
// changes the text.
class SampleBehaviour : public Behaviour {
public:
    // One element makes the default of entries print as a filled list.
    SampleBehaviour() { entries.resize(1); }
    float speed = 2.5f;
    int count = 3;
    Mode mode = Mode::Angry;
    Vec2 offset{1, -0.25f};
    Color tint{1, 0.5f, 0, 1};
    IntRange spread{1, 4};
    LayerMask mask = LayerMask::All();
    // From value 1 at time 0 to value 0 at time 2 the slope is (0 - 1) / (2 - 0) = -0.5, the
    // tangent printed on both sides of both keys.
    Curve fade = Curve::Linear(0, 1, 2, 0);
    Ref<SceneObject> target;
    Ref<SampleBehaviour> partner;
    SampleAsset* asset = nullptr;
    std::vector<Entry> entries;
    // There is no element to look at, yet the kind must still come out as "list of int".
    std::vector<int> empty;
    int notDeclared = 7;  // runtime state: not a field, never listed
    void Fields(FieldVisitor& v) override {
        v("speed", speed, NonNegative());
        v("count", count);
        v.Enum("mode", mode, {"Calm", "Angry"});
        v("offset", offset);
        v("tint", tint);
        v("spread", spread);
        v("mask", mask);
        v("fade", fade);
        v("target", target);
        v("partner", partner);
        v("asset", asset);
        v("entries", entries);
        v("empty", empty);
    }
};

// Declares nothing, to reach the "No fields." text.
class Bare : public Behaviour {};

TEST(ComponentReference, ListsDeclaredFieldsByFolder) {
    TypeRegistry r;
    // The folder heading is the part between the last src/ of the registering path and the file
    // name, so this path gives zoo and not game/src/zoo.
    r.Register<SampleBehaviour>("Sample", "/home/someone/src/game/src/zoo/Register.cpp");
    r.Register<Bare>("Bare", "src/platform/core/Register.cpp");
    r.RegisterAsset<SampleAsset>("SampleAsset", "/w/src/zoo/assets/Register.cpp");
    r.Register<Behaviour>("FromATest", "/w/tests/zoo/SomeTest.cpp");  // not under src/: left out
    // Registered as Roar then Calm but expected as Calm, Roar: the output does not keep
    // registration order.
    r.RegisterMethod<SampleBehaviour>("Roar", [](SampleBehaviour&, const MethodArg&) {});
    r.RegisterMethod<SampleBehaviour>("Calm", [](SampleBehaviour&, const MethodArg&) {});

    // The whole text is compared, so headings, blank lines and row order count. Bare's folder
    // comes first although Sample is registered before it, and partner prints as Ref<Sample>, the
    // registered name rather than the C++ class name.
    const std::string expected =
        "## platform/core\n\n"
        "### Bare\n\nNo fields.\n\n"
        "## zoo\n\n"
        "### Sample\n\n"
        "| Field | Kind | Default |\n|---|---|---|\n"
        "| `speed` | `float, must not be negative` | `2.5` |\n"
        "| `count` | `int` | `3` |\n"
        "| `mode` | `enum: Calm, Angry` | `\"Angry\"` |\n"
        "| `offset` | `Vec2` | `[1, -0.25]` |\n"
        "| `tint` | `Color` | `[1, 0.5, 0, 1]` |\n"
        "| `spread` | `IntRange` | `[1, 4]` |\n"
        "| `mask` | `LayerMask` | `all` |\n"
        "| `fade` | `Curve` | `{\"keys\": [[0, 1, -0.5, -0.5], [2, 0, -0.5, -0.5]]}` |\n"
        "| `target` | `Ref<SceneObject>` | `none` |\n"
        "| `partner` | `Ref<Sample>` | `none` |\n"
        "| `asset` | `SampleAsset asset` | `none` |\n"
        "| `entries` | `list of struct` | `[{name: \"entry\", flags: []}]` |\n"
        "| `entries[].name` | `string` | `\"entry\"` |\n"
        "| `entries[].flags` | `list of bool` | `[]` |\n"
        "| `empty` | `list of int` | `[]` |\n\n"
        "Methods content may call: `Calm`, `Roar`.\n\n"
        "## zoo/assets\n\n"
        "### SampleAsset (data asset)\n\n"
        "| Field | Kind | Default |\n|---|---|---|\n"
        "| `level` | `float, must be in [0, 1]` | `0.5` |\n\n";
    EXPECT_EQ(ComponentReference(r), expected);
    // The same twice: the probes of list element kinds leave nothing behind.
    EXPECT_EQ(ComponentReference(r), expected);
}

}  // namespace
