/*
 * Builds the list of recipes that main renders. Nothing is rendered here: the add functions store
 * a callable with its name, level and loop flag, and buildCatalogue lets each family append its
 * own.
 */
#include "recipe.hpp"

namespace sfx {

void addVariants(Catalogue& c, const std::string& name, int count, const std::string& what, Level level,
                 const std::function<Buffer(Rng&, int)>& render) {
    for (int v = 0; v < count; ++v) {
        Recipe r;
        // The first clip keeps the bare name: count 3 gives name, name_1 and name_2.
        r.name = v == 0 ? name : name + "_" + std::to_string(v);
        r.what = what;
        r.level = level;
        // Captured by value, because the recipe is called long after this function and its
        // arguments are gone.
        r.render = [render, v](Rng& rng) { return render(rng, v); };
        c.push_back(std::move(r));
    }
}

void addOne(Catalogue& c, const std::string& name, const std::string& what, Level level,
            const std::function<Buffer(Rng&)>& render) {
    c.push_back(Recipe{name, what, false, level, render});
}

void addLoop(Catalogue& c, const std::string& name, const std::string& what, Level level,
             const std::function<Buffer(Rng&)>& render) {
    c.push_back(Recipe{name, what, true, level, render});
}

Catalogue buildCatalogue() {
    // Call order sets the order of the work list and the listing, not the sound, as seeds come
    // from names.
    Catalogue c;
    addCatalogueSounds(c);
    addFootstepSounds(c);
    addAmbienceSounds(c);
    addMonsterSounds(c);
    addObjectSounds(c);
    addTerminalSounds(c);
    addUiSounds(c);
    return c;
}

}  // namespace sfx
