/*
 * Loads a real scene from built content into a world with offline audio, then checks it in three
 * stages: the catalogue's entries, the loops that play right after loading, and eight seconds of
 * running. Each of those seconds advances 32 frames, mixes a sample of the sound and counts the
 * catalogue sources at work. The log is captured from before the load to the end, so a complaint
 * at any stage fails the last check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioDataResetter.h"
#include "audio/AudioManager.h"
#include "game/Register.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/ProcessWide.h"

using namespace eng;

// The demo scene holds every name that game code plays, with clips from the built sound content, and plays
// them over its loops without a complaint.
TEST(AudioDemoScene, HoldsTheWholeCatalogueAndPlaysItOverTheAmbience) {
    // Lookup is by exact name, so a sound renamed in the scene or in game code has to be renamed
    // here too.
    const std::vector<std::string> names = {"Item_AlmondWater_Drink",
                                            "Monster_Chase_Activated",
                                            "Monster_Chase_Heartbeat",
                                            "LVLPoolrooms_Splash",
                                            "LVLRFYL_Obstacle_Collision_Player",
                                            "Monster_Partypooper_Attack",
                                            "Monster_Partypooper_InstructionText",
                                            "LVLTheEnd_Computer_Menu_In",
                                            "LVLTheEnd_Computer_Menu_Highlight",
                                            "LVLTheEnd_Computer_Menu_Out",
                                            "LVLTheEnd_Code_Select",
                                            "LVLTheEnd_Code_Type",
                                            "LVLTheEnd_Computer_Menu_Select",
                                            "LVLTheEnd_Computer_Code_Correct",
                                            "LVLTheEnd_Computer_Code_Wrong",
                                            "LVLTheEnd_Computer_RunH97",
                                            "LVLTheEnd_Note_Seen",
                                            "LVLTheEnd_Overhang_Transparent",
                                            "LVLTheEnd_Overhang_Opaque",
                                            "YellowHalls_Player_Footsteps",
                                            "DarkHall_Player_Footsteps",
                                            "Poolrooms_Player_Footsteps",
                                            "LevelFun_Player_Footsteps",
                                            "ElectricalStation_Player_Footsteps",
                                            "RFYL_Player_Footsteps",
                                            "AbandonedOffice_Player_Footsteps",
                                            "TheEnd_Player_Footsteps"};
    // Clears state shared by the process before anything is built on it.
    testsupport::ResetProcessWide();
    // A fixed seed repeats the same random draws on each run, which keeps the thresholds at the
    // end from passing or failing by chance.
    Random::InitState(3);
    Content::Get().UseDefaultRoots();
    // The types have to be known before the scene is loaded, since its components are created from
    // them.
    game::RegisterAllTypes();
    LogCapture log;
    World world;
    // Sound is produced only when RenderForTest asks for it, so no audio device is needed.
    auto* module = world.AddModule(AudioModule::CreateOffline());
    ASSERT_TRUE(SceneFile::Install(world.Scenes()));
    ASSERT_NE(world.Scenes().LoadSceneNow("demo/audio"), nullptr);

    auto* catalogue = FindObjectOfType<game::AudioManager>();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->sfxMixerGroup, AudioGroup::SFX);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        game::Sound* s = catalogue->GetSoundFromName(name);
        ASSERT_NE(s, nullptr);
        // A sound without clips plays nothing and logs nothing, so the log check at the end would
        // not notice one.
        ASSERT_FALSE(s->clips.empty());
        for (AudioClip* c : s->clips) {
            ASSERT_NE(c, nullptr);
            EXPECT_GT(c->length(), 0.0f);
        }
    }
    // Taken before the first frame, so these are the loops that loading itself started. The
    // comparison also fixes their number and order: ambience, then entities.
    std::vector<AudioGroup> loops;
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
        if (s->loop && s->isPlaying()) loops.push_back(s->outputGroup);
    EXPECT_EQ(loops, (std::vector<AudioGroup>{AudioGroup::Ambience, AudioGroup::Entities}));

    // Adds up snapshots, one a second: a source still playing at two of them counts twice, and a
    // sound that starts and ends between them is not counted.
    int soundsPlaying = 0;
    double loudest = 0;
    for (int second = 0; second < 8; ++second) {
        // 32 frames of 1/32 s make one second of game time.
        for (int f = 0; f < 32; ++f) world.Frame(1.0f / 32);
        // A quarter of a second is mixed for each second of frames, 2 s over the whole run, enough
        // to find a peak at less cost.
        auto out = module->RenderForTest(kAudioSampleRate / 4);
        for (float v : out) loudest = std::max(loudest, double(std::abs(v)));
        for (auto& s : catalogue->sounds)
            for (auto& src : s.sources) soundsPlaying += src->isPlaying();
    }
    EXPECT_GT(soundsPlaying, 4);
    EXPECT_GT(loudest, 0.05);
    // If the parameter could not be read, -1 would stay and fail the comparison. Eight seconds are
    // enough for the fade-in to have ended at exactly 0 dB.
    float fade = -1;
    AudioMixer::Main().GetFloat("Fade In Volume", fade);
    EXPECT_EQ(fade, 0.0f);
    // Warnings and errors must both be absent; the first captured entry is printed to show where
    // to look, with a guard for an empty log.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0)
        << (log.entries.empty() ? "" : log.entries[0].text);
}
