#pragma once
// Folding: the children of an inactive object that are plain copies of template parts (a far tile's floor,
// walls and trims) can be freed and made again later exactly as they were, keeping only a few bytes each
// (World::FoldChildren, World::UnfoldChildren). What a behaviour must keep to come back as it was is its own
// business (Behaviour::Foldable, SaveFolded, RestoreFolded); the engine keeps each node's place among its
// siblings, its transform, name and active flag, who watches it, and each behaviour's lifecycle state.
//
// Folded nodes are not objects: handles to them read as null, and nothing finds them, until they are
// unfolded (as new objects). So only nodes that nothing refers to by handle may be folded; watchers are the
// exception (they hear of the unfolded node as if nothing had happened). The templates must outlive the
// folded copies.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace eng {

class FoldWriter {
public:
    explicit FoldWriter(std::vector<uint8_t>& out) : out_(out) {}
    template <class T>
    void Put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const size_t at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &v, sizeof(T));
    }

private:
    std::vector<uint8_t>& out_;
};

class FoldReader {
public:
    FoldReader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}
    template <class T>
    T Get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        if (size_t(end_ - p_) >= sizeof(T)) std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return v;
    }
    bool AtEnd() const { return p_ >= end_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// The folded children of one object, in one block.
class FoldedChildren {
public:
    bool empty() const { return bytes_.empty(); }
    size_t Bytes() const { return bytes_.capacity(); }
    int Count() const { return count_; }

private:
    friend class World;
    std::vector<uint8_t> bytes_;
    int count_ = 0;
};

}  // namespace eng
