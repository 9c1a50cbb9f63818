/*
 * Turns a parsed document into damaged text that can be reproduced from a seed. Mutate edits a
 * copy of the tree through MutateDoc, writes it out, and may then damage the bytes through
 * MutateText. Every random choice draws on the one state_ through Next and Below, so a result
 * depends on the seed, the keys, the documents and the order of calls. Adding or removing a single
 * draw changes what follows it. CollectKeys gathers field names from documents for use as the
 * constructor's keys.
 */
#include "ContentMutator.h"

#include <algorithm>
#include <limits>

namespace robtest {
using json = nlohmann::json;

namespace {
// Lists a node and everything below it, parents first. The root is included, so the list has at
// least one entry. The pointers lead into the document and hold only until its structure changes.
void Collect(json& j, std::vector<json*>& out) {
    out.push_back(&j);
    // The check also ends the recursion: iterating over a plain number or string in this library
    // yields that same value once, so without it Collect would call itself forever.
    if (j.is_structured())
        for (auto& c : j) Collect(c, out);
}

// Picks evenly among the nodes that satisfy pred, or returns null when none does. The tree is
// walked again on each call, because an earlier edit may have invalidated old pointers.
template <class Pred>
json* PickNode(json& doc, ContentMutator& m, Pred pred) {
    std::vector<json*> all, fit;
    Collect(doc, all);
    for (json* n : all)
        if (pred(*n)) fit.push_back(n);
    return fit.empty() ? nullptr : fit[m.Below(fit.size())];
}
}  // namespace

// The names follow the order of the Op enum, so both must change together. op must lie in [0,
// kOpCount), as it is used as an index unchecked.
const char* ContentMutator::OpName(int op) {
    static const char* names[kOpCount] = {"delete key",   "add key",   "rename key", "swap kind",
                                          "huge number",  "odd text",  "deep nest",  "copy subtree",
                                          "list edit",    "flip byte", "truncate",   "insert token",
                                          "double slice", "cut slice", "double key"};
    return names[op];
}

// A zero seed becomes 1, because xorshift cannot leave the zero state and would return 0 forever.
// Seeds 0 and 1 therefore give the same sequence.
ContentMutator::ContentMutator(uint64_t seed, std::vector<std::string> keys)
    : state_(seed ? seed : 1), keys_(std::move(keys)) {
    // Keeps the list non-empty, since keys_[Below(keys_.size())] reads element 0 even when the
    // size is 0.
    if (keys_.empty()) keys_.push_back("x");
}

// xorshift64*: the same sequence on every machine.
uint64_t ContentMutator::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // The multiplication shapes the returned value alone; state_ keeps the unmultiplied number for
    // the next step.
    return state_ * 2685821657736338717ull;
}

// Mixes ordinary values with ones at the edges of number types. For example, 1e39 fits a double
// but not a float, and 2147483648 is one above the largest 32-bit signed integer.
json ContentMutator::OddNumber() {
    static const json numbers[] = {0,
                                   -1,
                                   -0.0,
                                   0.5,
                                   -2.5,
                                   1e39,
                                   -1e39,
                                   1e308,
                                   -1e308,
                                   3.4e38,
                                   1e-45,
                                   2147483647,
                                   -2147483648LL,
                                   2147483648LL,
                                   std::numeric_limits<int64_t>::max(),
                                   std::numeric_limits<int64_t>::min(),
                                   std::numeric_limits<uint64_t>::max(),
                                   4294967296ULL,
                                   513,
                                   100000};
    return numbers[Below(std::size(numbers))];
}

std::string ContentMutator::OddString() {
    static const char* texts[] = {"",
                                  "NaN",
                                  "nan",
                                  "Infinity",
                                  "-inf",
                                  "1e999",
                                  "0x10",
                                  "#",
                                  "#missing",
                                  "#cam/Lens/Nope",
                                  "#/",
                                  "##",
                                  "#player/",
                                  "art/none.png",
                                  "sound/none.wav",
                                  "assets/none",
                                  ".png",
                                  "../content/build",
                                  "/etc/passwd",
                                  "scenes/",
                                  "prefabs/valid/crate",
                                  "valid/crate",
                                  "valid/tile",
                                  "assets/valid/catalogue",
                                  "assets/valid/stats",
                                  "art/objects/barrel.png",
                                  "sound/Ambience_DarkHall.ogg",
                                  "Yellow Halls",
                                  "Walls",
                                  "Dynamic",
                                  "#FFF",
                                  "#00000000",
                                  "#GGGGGG",
                                  "\xc3\xa9t\xc3\xa9",
                                  "a\tb"};
    // Two slots beyond the table stand for texts that are built rather than listed: a long run of
    // 2000 to 21999 characters, and one that starts with a zero byte.
    size_t i = Below(std::size(texts) + 2);
    if (i == std::size(texts)) return std::string(2000 + Below(20000), 'x');
    // Built as a std::string because a plain C string would end at the zero byte and lose the
    // rest.
    if (i == std::size(texts) + 1) return std::string(1, '\0') + "nul";
    return texts[i];
}

json ContentMutator::RandomValue() {
    switch (Below(9)) {
        case 0:
            return nullptr;
        case 1:
            return Below(2) == 0;
        case 2:
            return OddNumber();
        case 3:
            return OddString();
        case 4:
            return json::array();
        case 5:
            return json::object();
        case 6:
            return json::array({OddNumber(), OddNumber()});
        case 7:
            return json::array({OddNumber(), OddNumber(), OddNumber(), OddNumber(), OddNumber()});
        default:
            // A pair whose first part is a string makes an object with one member, not a list.
            return json{{keys_[Below(keys_.size())], OddNumber()}};
    }
}

// Applies one structural edit in place. It returns false, with the document unchanged, when no
// node suits the operation, for instance HugeNumber in a document without numbers.
bool ContentMutator::MutateDoc(json& doc, int op) {
    auto any = [](const json&) { return true; };
    switch (op) {
        case DeleteKey: {
            json* o = PickNode(doc, *this, [](const json& j) { return j.is_object() && !j.empty(); });
            if (!o) return false;
            auto it = o->begin();
            std::advance(it, Below(o->size()));
            o->erase(it.key());
            return true;
        }
        case AddKey: {
            // Empty objects qualify here, unlike for deletion. If the drawn key exists already,
            // its value is replaced.
            json* o = PickNode(doc, *this, [](const json& j) { return j.is_object(); });
            if (!o) return false;
            (*o)[keys_[Below(keys_.size())]] = RandomValue();
            return true;
        }
        case RenameKey: {
            json* o = PickNode(doc, *this, [](const json& j) { return j.is_object() && !j.empty(); });
            if (!o) return false;
            auto it = o->begin();
            std::advance(it, Below(o->size()));
            // Name and value are taken out before the erase, which destroys both. If the new name
            // is already in use, that member's value is overwritten.
            std::string from = it.key();
            json value = std::move(it.value());
            o->erase(from);
            (*o)[keys_[Below(keys_.size())]] = std::move(value);
            return true;
        }
        case SwapKind: {
            // The root can be picked too, so the whole document may turn into a bare number or
            // null. No null check is needed, as the predicate accepts every node.
            json* n = PickNode(doc, *this, any);
            *n = RandomValue();
            return true;
        }
        case HugeNumber: {
            json* n = PickNode(doc, *this, [](const json& j) { return j.is_number(); });
            if (!n) return false;
            *n = OddNumber();
            return true;
        }
        case OddText: {
            json* n = PickNode(doc, *this, [](const json& j) { return j.is_string(); });
            if (!n) return false;
            *n = OddString();
            return true;
        }
        case DeepNest: {
            json* n = PickNode(doc, *this, any);
            // Mostly within the loader's nesting cap, sometimes past it.
            size_t depth = 1 + Below(Below(4) == 0 ? 200 : 40);
            json v = std::move(*n);
            // Objects and lists alternate from the inside out: a depth of 3 around x gives
            // {"children": [{"children": x}]}.
            for (size_t i = 0; i < depth; ++i)
                v = (i % 2) ? json::array({std::move(v)}) : json{{"children", std::move(v)}};
            *n = std::move(v);
            return true;
        }
        case CopySubtree: {
            json* from = PickNode(doc, *this, any);
            // The copy comes before the second pick because the target may contain the source or
            // lie inside it.
            json copy = *from;
            json* to = PickNode(doc, *this, any);
            *to = std::move(copy);
            return true;
        }
        case ListEdit: {
            json* a = PickNode(doc, *this, [](const json& j) { return j.is_array() && !j.empty(); });
            if (!a) return false;
            size_t i = Below(a->size());
            switch (Below(3)) {
                case 0:
                    a->erase(i);
                    break;
                case 1:
                    // The element is copied first, since inserting can move the array's storage.
                    // With i = 1, [1, 2, 3] becomes [1, 2, 2, 3].
                    a->insert(a->begin() + long(i), json((*a)[i]));
                    break;
                default:
                    std::reverse(a->begin(), a->end());
                    break;
            }
            return true;
        }
        default:
            return false;
    }
}

// Edits raw bytes with no regard for JSON structure, so the result may or may not still parse.
void ContentMutator::MutateText(std::string& s, int op) {
    // An earlier Truncate can leave nothing, and the cases below need a valid index at.
    if (s.empty()) return;
    static const char* tokens[] = {",",        "{",     "}", "[",       "]",      "\"",      ":",
                                   "null",     "1e999", "-", "\\u0000", "\"#x\"", "NaN",     "Infinity",
                                   "\xff\xfe", "\\",    "0", "true",    "{}",     "[[[[[[[["};
    size_t at = Below(s.size());
    switch (op) {
        case FlipByte: {
            // Half the time one bit is flipped, otherwise a character from this set is written.
            // The sizeof minus 1 below leaves out the terminating zero.
            static const char chars[] = "{}[]\":,0123456789-+.eE \\tfan#/";
            if (Below(2))
                s[at] = char(s[at] ^ char(1u << Below(8)));
            else
                s[at] = chars[Below(sizeof chars - 1)];
            break;
        }
        case Truncate:
            s.resize(at);
            break;
        case InsertToken:
            s.insert(at, tokens[Below(std::size(tokens))]);
            break;
        case DoubleSlice: {
            // The slice is 1 to 200 bytes, cut off at the end of the text.
            size_t len = std::min(s.size() - at, 1 + Below(200));
            s.insert(Below(s.size()), s.substr(at, len));
            break;
        }
        case CutSlice:
            s.erase(at, 1 + Below(100));
            break;
        case DoubleKey: {
            // A key written twice in one object: `"key": value` copied in front of itself.
            size_t colon = s.find("\":", at);
            // With no key after the chosen spot, the search starts over from the beginning.
            if (colon == std::string::npos) colon = s.find("\":");
            if (colon == std::string::npos || colon == 0) break;
            size_t open = s.rfind('"', colon - 1);
            if (open == std::string::npos) break;
            // In {"a": 1} the closing quote is at 3 and the opening one at 1, so 3 + 2 - 1 = 4
            // characters give "a": with its colon. Inserting at 1 yields, for example, {"a": null,
            // "a": 1}.
            std::string key = s.substr(open, colon + 2 - open);
            s.insert(open, key + " " + RandomValue().dump() + ", ");
            break;
        }
        default:
            break;
    }
}

std::string ContentMutator::Mutate(const json& doc, int (&applied)[kOpCount]) {
    json copy = doc;
    int docOps = int(Below(3));
    // Without document edits there are one or two text edits, so at least one operation is tried;
    // otherwise a text edit follows a third of the time.
    int textOps = docOps == 0 ? 1 + int(Below(2)) : (Below(3) == 0 ? 1 : 0);
    for (int i = 0; i < docOps; ++i) {
        // Relies on ListEdit being the last document operation in the enum and FlipByte the first
        // text one.
        int op = int(Below(ListEdit + 1));
        if (MutateDoc(copy, op)) ++applied[op];
    }
    // Invalid UTF-8 is replaced on output, where the default handler would throw. The indent
    // alternates between compact and one space.
    std::string text = copy.dump(Below(2) ? -1 : 1, ' ', false, json::error_handler_t::replace);
    for (int i = 0; i < textOps; ++i) {
        int op = FlipByte + int(Below(kOpCount - FlipByte));
        MutateText(text, op);
        // Counted even when the text stayed as it was, such as DoubleKey finding no key.
        ++applied[op];
    }
    return text;
}

// Appends to keys without clearing it, so several documents can share one list, in order of first
// appearance.
void CollectKeys(const json& doc, std::vector<std::string>& keys) {
    if (doc.is_object())
        for (auto& [k, v] : doc.items()) {
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
            CollectKeys(v, keys);
        }
    else if (doc.is_array())
        for (auto& v : doc) CollectKeys(v, keys);
}

}  // namespace robtest
