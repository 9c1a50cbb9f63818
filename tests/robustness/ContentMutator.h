#pragma once
// Deterministic mutations of valid content files for the loader's randomised run: structural edits on the
// parsed document (keys deleted, added, renamed; values swapped for other kinds, huge numbers, odd texts,
// deep nesting; subtrees copied; list elements dropped or doubled) and byte edits on the text (flips,
// truncations, inserted tokens, doubled or cut slices, doubled keys).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace robtest {

class ContentMutator {
public:
    enum Op {
        DeleteKey,
        AddKey,
        RenameKey,
        SwapKind,
        HugeNumber,
        OddText,
        DeepNest,
        CopySubtree,
        ListEdit,  // document
        FlipByte,
        Truncate,
        InsertToken,
        DoubleSlice,
        CutSlice,
        DoubleKey,  // text
        kOpCount
    };
    static const char* OpName(int op);

    // `keys`: field names to add (taken from the seeds, so that added keys are often real fields).
    ContentMutator(uint64_t seed, std::vector<std::string> keys);
    // One to four mutations of `doc` (a seed's parsed form); counts each op applied into `applied`.
    std::string Mutate(const nlohmann::json& doc, int (&applied)[kOpCount]);

    uint64_t Next();
    size_t Below(size_t n) { return n ? size_t(Next() % n) : 0; }

private:
    bool MutateDoc(nlohmann::json& doc, int op);
    void MutateText(std::string& text, int op);
    nlohmann::json RandomValue();
    nlohmann::json OddNumber();
    std::string OddString();
    uint64_t state_;
    std::vector<std::string> keys_;
};

// Every object key of a document, once each.
void CollectKeys(const nlohmann::json& doc, std::vector<std::string>& keys);

}  // namespace robtest
