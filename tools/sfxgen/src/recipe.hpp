#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rng.hpp"
#include "signal.hpp"

namespace sfx {

// How loud a sound is written: the peak it is scaled to and a ceiling on its rms, both in dBFS. Quiet sounds
// are written quiet on purpose: the game sets volumes, but a footstep should not be mastered as loud as a
// jumpscare.
struct Level {
    double peakDb;
    double maxRmsDb = 0.0;
};
constexpr Level kSting{-1.0};
constexpr Level kEffect{-3.0, -14.0};
constexpr Level kStep{-6.0, -20.0};
constexpr Level kUi{-6.0, -18.0};
constexpr Level kMonsterBed{-4.0, -19.0};
constexpr Level kAmbience{-6.0, -22.0};
constexpr Level kWhisper{-14.0};

// One file to write: its sound name (the file name without ".wav"), a line for the listing, whether it loops,
// and how it is made. `render` gets a generator seeded from the name alone.
struct Recipe {
    std::string name;
    std::string what;
    bool loop = false;
    Level level = kEffect;
    std::function<Buffer(Rng&)> render;
};

using Catalogue = std::vector<Recipe>;

// Adds `name`, `name_1`, ... `name_(count-1)`; the render function also gets the variant's index.
void addVariants(Catalogue& c, const std::string& name, int count, const std::string& what, Level level,
                 const std::function<Buffer(Rng&, int)>& render);
void addOne(Catalogue& c, const std::string& name, const std::string& what, Level level,
            const std::function<Buffer(Rng&)>& render);
void addLoop(Catalogue& c, const std::string& name, const std::string& what, Level level,
             const std::function<Buffer(Rng&)>& render);

// Each family of sounds lives in its own file.
void addCatalogueSounds(Catalogue& c);
void addFootstepSounds(Catalogue& c);
void addAmbienceSounds(Catalogue& c);
void addMonsterSounds(Catalogue& c);
void addObjectSounds(Catalogue& c);
void addTerminalSounds(Catalogue& c);
void addUiSounds(Catalogue& c);

Catalogue buildCatalogue();

}  // namespace sfx
