/*
 * Writes a Markdown reference of the registered behaviour and asset types, with each field's kind
 * and default value and the methods content may call. ComponentReference walks the registry;
 * AddEntry makes a default instance of each type and lets a Describer visit its fields, which
 * become rows; WriteEntry prints the rows under the source folder that registered the type. The
 * defaults shown are therefore what a newly created instance holds. Folders, entries and methods
 * are sorted before they are printed.
 */
#include "platform/core/ComponentReference.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace eng {

// Finds a short text that reads back as the same float, by adding digits until strtof returns v
// exactly. 0.1f stops at "0.1", although its value as a double has many more decimals.
std::string FormatFloat(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    const float mag = std::fabs(v);
    // Plain decimals where they are short; the exponent form for the very small and the very large.
    if (v == 0 || (mag >= 1e-4f && mag < 1e9f)) {
        // Twelve decimals are enough: at 0.0001 the first significant digit is the fourth decimal,
        // which leaves room for the nine digits that identify any float.
        for (int digits = 0; digits <= 12; ++digits) {
            std::snprintf(buf, sizeof buf, "%.*f", digits, double(v));
            if (std::strtof(buf, nullptr) == v) return buf;
        }
    }
    // Nine significant digits tell any two floats apart, so the last pass fits at the latest.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

namespace {

// "eng::Collider2D" -> "Collider2D": namespaces say nothing to a content author.
std::string WithoutNamespaces(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The identifier before "::" is already in out, so it is taken off again, back to the
        // first character that cannot belong to a name. This also works inside template arguments:
        // "std::vector<eng::Foo>" becomes "vector<Foo>".
        if (s.compare(i, 2, "::") == 0) {
            while (!out.empty() &&
                   (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_'))
                out.pop_back();
            ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

std::string Demangled(const char* mangled) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The demangler allocates the text with malloc and the caller must free it. On failure it
    // returns null, which free accepts, and the raw name is used instead.
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status == 0 && d) {
        std::string r = WithoutNamespaces(d);
        std::free(d);
        return r;
    }
    std::free(d);
#endif
    return mangled;
}

std::string Quoted(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + "\"";
}

// The separator is empty for the first value only, so Tuple(1, 0.5) gives "[1, 0.5]".
template <class... F>
std::string Tuple(F... f) {
    std::string r = "[";
    const char* sep = "";
    ((r += sep, r += FormatFloat(f), sep = ", "), ...);
    return r + "]";
}

// The content names of the registered types, by C++ type, for reference and asset fields.
class TypeNames {
public:
    explicit TypeNames(const TypeRegistry& r) : registry_(r) {
        // Keyed by the type's name text, because a reference field's RefKind carries only that
        // text, while assets are looked up in the registry by type_index.
        for (const std::string& n : r.Names()) behaviours_[r.Find(n)->type.name()] = n;
    }
    std::string Behaviour(const char* mangled) const {
        auto it = behaviours_.find(mangled);
        return it != behaviours_.end() ? it->second : Demangled(mangled);
    }
    std::string Asset(std::type_index t) const {
        const AssetTypeInfo* a = registry_.FindAsset(t);
        return a ? a->name : Demangled(t.name());
    }

private:
    const TypeRegistry& registry_;
    std::map<std::string, std::string> behaviours_;
};

// One line of a field table. The value stays empty for a struct, whose fields have rows of their
// own, and CheckLimits may lengthen the kind afterwards.
struct Row {
    std::string path;  // "speed", "sounds[].clip", "stats.health"
    std::string kind;
    std::string value;
};

// Turns the fields an object declares into rows. List elements are visited with no name and take the list's
// path; a struct adds a row of its own, then its fields under "path.".
class Describer final : public FieldVisitor {
public:
    Describer(const TypeNames& names, std::vector<Row>& rows, std::string prefix)
        : names_(names), rows_(rows), prefix_(std::move(prefix)) {}

    void Visit(const char* n, float& v) override { Add(n, "float", FormatFloat(v)); }
    void Visit(const char* n, int& v) override { Add(n, "int", std::to_string(v)); }
    void Visit(const char* n, bool& v) override { Add(n, "bool", v ? "true" : "false"); }
    void Visit(const char* n, std::string& v) override { Add(n, "string", Quoted(v)); }
    void Visit(const char* n, Vec2& v) override { Add(n, "Vec2", Tuple(v.x, v.y)); }
    void Visit(const char* n, Vec3& v) override { Add(n, "Vec3", Tuple(v.x, v.y, v.z)); }
    void Visit(const char* n, Color& v) override { Add(n, "Color", Tuple(v.r, v.g, v.b, v.a)); }
    void Visit(const char* n, FloatRange& v) override { Add(n, "FloatRange", Tuple(v.min, v.max)); }
    void Visit(const char* n, IntRange& v) override {
        std::string r = "[";
        r.append(std::to_string(v.min)).append(", ").append(std::to_string(v.max)).append("]");
        Add(n, "IntRange", r);
    }
    void Visit(const char* n, SceneRef& v) override {
        Add(n, "SceneRef", v.name.empty() ? "none" : Quoted(v.name));
    }
    void Visit(const char* n, LayerMask& v) override {
        Add(n, "LayerMask", v.bits == 0 ? "[]" : v == LayerMask::All() ? "all" : std::to_string(v.bits));
    }
    void Visit(const char* n, Curve& v) override {
        std::string keys;
        for (const Keyframe& k : v.Keys()) {
            if (!keys.empty()) keys += ", ";
            // Tangents are written only when one of them is not zero: a flat key at time 0 with
            // value 1 is "[0, 1]", otherwise all four numbers appear.
            keys += k.inTangent == 0 && k.outTangent == 0 ? Tuple(k.time, k.value)
                                                          : Tuple(k.time, k.value, k.inTangent, k.outTangent);
        }
        Add(n, "Curve", "{\"keys\": [" + keys + "]}");
    }
    void VisitEnum(const char* n, int& v, const std::vector<std::string>& names) override {
        std::string kind = "enum:";
        for (size_t i = 0; i < names.size(); ++i) kind.append(i ? ", " : " ").append(names[i]);
        // A default outside the list of names is shown as its number, so it never indexes past the
        // end.
        Add(n, kind, v >= 0 && size_t(v) < names.size() ? Quoted(names[size_t(v)]) : std::to_string(v));
    }
    void VisitRef(const char* n, RefBase& r, const RefKind& kind) override {
        const std::string target = kind.component ? names_.Behaviour(kind.typeName) : "SceneObject";
        Add(n, "Ref<" + target + ">", r.GetObject() ? "set" : "none");
    }
    void VisitAsset(const char* n, Asset*& a, std::type_index type, bool (*)(Asset*)) override {
        // An asset that is set but has no content path is reported as "built in", which keeps it
        // apart from an unset field.
        Add(n, names_.Asset(type) + " asset", !a ? "none" : a->path.empty() ? "built in" : Quoted(a->path));
    }
    void VisitStruct(const char* n, const std::function<void(FieldVisitor&)>& fields) override {
        const std::string path = Path(n);
        Add(n, "struct", "");
        // The inner visitor appends to the same rows with a longer prefix, so the fields follow
        // their struct's row: "stats" first, then "stats.health".
        Describer inner(names_, rows_, path + ".");
        fields(inner);
    }
    void VisitList(const char* n, ListAccess& list) override {
        const size_t size = list.Size();
        // The element's kind, and a struct element's fields with their defaults, come from a fresh element.
        std::vector<Row> fresh;
        // A list of two is grown to three, the element at index 2 is described, and the list is
        // cut back to two before its values are read, so the extra element never shows in the
        // default. The probe writes to its own rows because the list's row has to come first.
        list.Resize(size + 1);
        Describer probe(names_, fresh, Path(n) + "[]");
        list.VisitElement(probe, size);
        list.Resize(size);
        std::string value = "[";
        for (size_t i = 0; i < size; ++i) {
            std::vector<Row> element;
            // With an empty prefix the element's own row has an empty path, and a struct element's
            // fields get paths such as ".clip"; Inline relies on that leading dot.
            Describer d(names_, element, "");
            list.VisitElement(d, i);
            value.append(i ? ", " : "").append(Inline(element));
        }
        Add(n, "list of " + (fresh.empty() ? std::string("?") : fresh.front().kind), value + "]");
        // The first fresh row describes the element itself and has already gone into the list's
        // kind. Only the rows after it, such as "sounds[].clip", are added to the table.
        if (!fresh.empty()) rows_.insert(rows_.end(), fresh.begin() + 1, fresh.end());
    }
    void CheckLimits(const char* n, const Limits& limits) override {
        const std::string path = Path(n);
        // The field must have been visited already, since its limits are added to an existing row.
        // The search runs backwards because a struct or list may have added rows after its own; if
        // no path matches, nothing changes.
        for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
            if (it->path == path) {
                it->kind.append(", ").append(DescribeLimits(limits));
                break;
            }
    }

private:
    std::string Path(const char* n) const { return n ? prefix_ + n : prefix_; }
    void Add(const char* n, std::string kind, std::string value) {
        rows_.push_back({Path(n), std::move(kind), std::move(value)});
    }
    // A list element on one line: a value, or a struct's fields as {name: value, ...}.
    static std::string Inline(const std::vector<Row>& element) {
        if (element.empty()) return "?";
        if (element.front().kind != "struct") return element.front().value;
        std::string r = "{";
        const char* sep = "";
        for (size_t i = 1; i < element.size(); ++i) {
            // A nested struct's own row has no value, and its fields follow with their full paths,
            // so an element reads like {clip: none, stats.health: 5}.
            if (element[i].kind == "struct") continue;
            // Copying from position 1 drops the leading dot of the path.
            r.append(sep).append(element[i].path, 1).append(": ").append(element[i].value);
            sep = ", ";
        }
        return r + "}";
    }

    const TypeNames& names_;
    std::vector<Row>& rows_;
    std::string prefix_;
};

// "/any/where/src/platform/physics/Register.cpp" -> "platform/physics"; empty outside src/.
std::string FolderOf(const std::string& file) {
    // The last "/src/" counts, so a parent directory of the same name does no harm. A relative
    // path may also begin with "src/": "src/game/Hud.cpp" gives "game".
    size_t at = file.rfind("/src/");
    size_t start = at == std::string::npos ? (file.rfind("src/", 0) == 0 ? 4 : std::string::npos) : at + 5;
    if (start == std::string::npos) return {};
    const size_t slash = file.rfind('/');
    // For a file directly in src the last slash lies before start, and the result is empty.
    return slash == std::string::npos || slash < start ? std::string() : file.substr(start, slash - start);
}

std::string Cell(const std::string& s) {
    if (s.empty()) return "";
    std::string r = "`";
    for (char c : s) {
        // A bare pipe would end the table cell even inside backticks, so it is escaped.
        if (c == '|') r += '\\';
        r += c;
    }
    return r + "`";
}

struct Entry {
    std::string name;
    bool asset = false;
    bool constructible = true;
    std::vector<Row> rows;
    std::vector<std::string> methods;
};

void WriteEntry(std::string& out, const Entry& e) {
    out += "### " + e.name + (e.asset ? " (data asset)" : "") + "\n\n";
    if (!e.constructible)
        out += "No default instance: the fields cannot be listed.\n\n";
    else if (e.rows.empty())
        out += "No fields.\n\n";
    else {
        out += "| Field | Kind | Default |\n|---|---|---|\n";
        for (const Row& r : e.rows)
            out += "| `" + r.path + "` | " + Cell(r.kind) + " | " + Cell(r.value) + " |\n";
        out += "\n";
    }
    if (!e.methods.empty()) {
        out += "Methods content may call:";
        for (size_t i = 0; i < e.methods.size(); ++i)
            out.append(i ? ", `" : " `").append(e.methods[i]).append("`");
        out += ".\n\n";
    }
}

using Folders = std::map<std::string, std::vector<Entry>>;

// One registered type (a TypeInfo or an AssetTypeInfo), read from a default-constructed instance.
template <class Info>
void AddEntry(Folders& folders, const TypeNames& names, const Info& info, bool asset) {
    const std::string folder = FolderOf(info.registeredIn);
    // A type registered from outside a folder below src is left out of the reference altogether.
    if (folder.empty()) return;
    Entry e{info.name, asset, bool(info.create), {}, {}};
    if (info.create) {
        auto instance = info.create();
        Describer d(names, e.rows, "");
        instance->Fields(d);
    }
    // Only a type record that has a methods member takes this branch; for the other kind it is not
    // compiled. Sorting keeps the text independent of the container's order.
    if constexpr (requires { info.methods; }) {
        for (auto& [m, fn] : info.methods) e.methods.push_back(m);
        std::sort(e.methods.begin(), e.methods.end());
    }
    folders[folder].push_back(std::move(e));
}

bool IsEngineFolder(const std::string& f) {
    // The slash is part of the test, so a folder such as "platformer" does not count as the
    // engine's.
    return f == "platform" || f.rfind("platform/", 0) == 0;
}

}  // namespace

std::string ComponentReference(const TypeRegistry& registry) {
    // Built from the whole registry before any entry, so a field can name a type whose own entry
    // comes later.
    const TypeNames names(registry);
    Folders folders;
    for (const std::string& n : registry.Names()) AddEntry(folders, names, *registry.Find(n), false);
    for (const std::string& n : registry.AssetNames()) AddEntry(folders, names, *registry.FindAsset(n), true);
    // The engine's folders first, then the game's, each in name order.
    std::vector<std::string> order;
    for (auto& [f, entries] : folders) order.push_back(f);
    std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        // Names are compared only when both folders are on the same side: "platform/ui" comes
        // before "game", but "game/ai" before "game/ui".
        return IsEngineFolder(a) != IsEngineFolder(b) ? IsEngineFolder(a) : a < b;
    });
    std::string out;
    for (const std::string& f : order) {
        auto& entries = folders[f];
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            // A behaviour and an asset may share a name; the behaviour then comes first, because
            // false sorts before true.
            return a.name != b.name ? a.name < b.name : a.asset < b.asset;
        });
        out += "## " + f + "\n\n";
        for (const Entry& e : entries) WriteEntry(out, e);
    }
    return out;
}

}  // namespace eng
