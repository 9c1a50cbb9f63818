/*
 * Checks the catalogue of named sounds, and the sound that outlives its parent, by playing clips
 * in the fixture's world and reading back source state, rendered samples, log entries and the run
 * report. A test fills a list of sounds, Catalogue() hands it over and activates the object, and
 * from then on clip k of a sound belongs to entry k of its `sources`. Clips from Level() hold one
 * constant value, so a rendered sample shows directly how loud the voices add up. Step() advances
 * frames of 1/32 s; Render() mixes sound without advancing them.
 */
#include <set>

#include "audio/AudioManager.h"
#include "audio/SeparatedSFX.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "support/AudioFixture.h"

using namespace eng;
using audiotest::AudioTest;
using game::AudioManager;
using game::Sound;

namespace {
class CatalogueTest : public AudioTest {
protected:
    // Builds the catalogue on an inactive object so that its creation runs once every sound is in.
    AudioManager* Catalogue(std::vector<Sound> sounds, AudioGroup group = AudioGroup::SFX) {
        auto* o = world.CreateObject("Audio Manager");
        o->SetActive(false);
        auto* m = o->AddComponent<AudioManager>();
        // Set before activation as well, because the sources made there take their output group
        // from it.
        m->sfxMixerGroup = group;
        m->sounds = std::move(sounds);
        o->SetActive(true);
        return m;
    }
    static Sound Named(const std::string& name, std::vector<AudioClip*> clips) {
        Sound s;
        s.name = name;
        s.clips = std::move(clips);
        return s;
    }
    // Counts sources, not voices: a source with two overlapping one-shots adds 1. Use voiceCount()
    // to see overlaps.
    static int Playing(const Sound& s) {
        int n = 0;
        for (auto& src : s.sources) n += src->isPlaying();
        return n;
    }
};
}  // namespace

class AudioCatalogue : public CatalogueTest {};
class AudioSeparatedSFX : public AudioTest {};

TEST_F(AudioCatalogue, MakesOneSourcePerClipAtTheMidpointsAndPlaysNothing) {
    Sound custom = Named("Custom", {Level(0.1f, 1), Level(0.1f, 1)});
    custom.volume = {0.2f, 0.6f};
    custom.pitch = {0.5f, 1.5f};
    auto* m = Catalogue({Named("Door", {Level(0.1f, 1), Level(0.2f, 1), Level(0.3f, 1)}), custom},
                        AudioGroup::Entities);
    auto sources = m->gameObject()->GetComponents<AudioSource>();
    // Fatal on a mismatch, since the loop below indexes five sources.
    ASSERT_EQ(sources.size(), 5u);
    struct Expect {
        size_t sound, clip;
        float volume, pitch;
    };
    // A source starts at the middle of its sound's ranges: {0.2, 0.6} gives volume 0.4 and {0.5,
    // 1.5} gives pitch 1. "Door" keeps the default ranges, 0.8 to 1 and 0.9 to 1.1, hence 0.9 and
    // 1.
    const Expect expect[] = {
        {0, 0, 0.9f, 1.0f}, {0, 1, 0.9f, 1.0f}, {0, 2, 0.9f, 1.0f}, {1, 0, 0.4f, 1.0f}, {1, 1, 0.4f, 1.0f}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Sound& s = m->sounds[expect[i].sound];
        AudioSource* src = s.sources[expect[i].clip];
        EXPECT_EQ(src, sources[i]);  // attached in catalogue order
        EXPECT_EQ(src->clip, s.clips[expect[i].clip]);
        EXPECT_FLOAT_EQ(src->volume, expect[i].volume);
        EXPECT_FLOAT_EQ(src->pitch, expect[i].pitch);
        EXPECT_EQ(src->outputGroup, AudioGroup::Entities);
        EXPECT_FALSE(src->isPlaying());
    }
    // A source that started by itself would be heard after this frame.
    Step();
    EXPECT_EQ(Peak(Render(0.1f)), 0.0f);
}

TEST_F(AudioCatalogue, TheFirstOfTwoEqualNamesIsAlwaysTheOnePlayed) {
    auto* m = Catalogue({Named("Door", {Level(0.1f, 5)}), Named("Door", {Level(0.2f, 5)})});
    // Repeated so that a lookup choosing between the two entries at random would be caught. No
    // frame passes and the clips last 5 s, so one wrong pick would still be playing at the checks.
    for (int i = 0; i < 20; ++i) {
        m->Play("Door");
        m->PlayOneShot("Door");
    }
    EXPECT_TRUE(m->sounds[0].sources[0]->isPlaying());
    EXPECT_FALSE(m->sounds[1].sources[0]->isPlaying());
    EXPECT_EQ(m->GetSoundFromName("Door"), &m->sounds[0]);
}

TEST_F(AudioCatalogue, NamesAreMatchedExactly) {
    auto* m = Catalogue({Named("Door", {Level(0.1f, 5)})});
    for (const char* name : {"door", "DOOR", "Door ", " Door", ""}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        // Made anew for each name, so the counts below cover this name's three calls only.
        LogCapture log;
        m->Play(name);
        m->PlayOneShot(name);
        EXPECT_EQ(m->GetSoundFromName(name), nullptr);
        // Play, PlayOneShot and GetSoundFromName each warn once; the total of 3 entries shows that
        // nothing else is logged.
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("Sound: ") + name + " not found!"), 3);
        EXPECT_EQ(log.entries.size(), 3u);
    }
    EXPECT_FALSE(m->sounds[0].sources[0]->isPlaying());
    EXPECT_EQ(Peak(Render(0.1f)), 0.0f);
    EXPECT_EQ(module->MixerVoices(), 0);
}

TEST_F(AudioCatalogue, EachPlayDrawsAClipAVolumeAndAPitch) {
    Sound one = Named("One", {Level(0.1f, 5)});
    Sound three = Named("Three", {Level(0.1f, 5), Level(0.1f, 5), Level(0.1f, 5)});
    auto* m = Catalogue({one, three});
    // With a single clip there is a single source, so each Play must write its new volume and
    // pitch to this one.
    AudioSource* only = m->sounds[0].sources[0];
    std::vector<float> volumes, pitches;
    std::vector<int> picked(3, 0);
    for (int i = 0; i < 60; ++i) {
        m->Play("One");
        EXPECT_EQ(Playing(m->sounds[0]), 1);
        volumes.push_back(only->volume);
        pitches.push_back(only->pitch);
        EXPECT_GE(only->volume, 0.8f);
        EXPECT_LE(only->volume, 1.0f);
        EXPECT_GE(only->pitch, 0.9f);
        EXPECT_LE(only->pitch, 1.1f);
        // Without this the sources picked in earlier rounds would still be playing, and `picked`
        // would count them again.
        for (auto& s : m->sounds[1].sources) s->Stop();
        m->Play("Three");
        for (int k = 0; k < 3; ++k) picked[size_t(k)] += m->sounds[1].sources[size_t(k)]->isPlaying();
    }
    // 60 draws must give more than 50 different values, which leaves room for a few equal floats
    // but not for a draw made once and reused.
    EXPECT_GT(std::set<float>(volumes.begin(), volumes.end()).size(), 50u);
    EXPECT_GT(std::set<float>(pitches.begin(), pitches.end()).size(), 50u);
    // An even draw gives about 20 plays per clip, so more than 5 is a loose bound that still
    // catches a clip left out.
    for (int n : picked) EXPECT_GT(n, 5);
    // One clip per Play: two at once, or none, would move the sum away from 60.
    EXPECT_EQ(picked[0] + picked[1] + picked[2], 60);
}

TEST_F(AudioCatalogue, PlayRestartsAndPlayOneShotOverlaps) {
    Sound s = Named("Hum", {Level(0.25f, 4)});
    // Ranges of zero width take the chance out of volume and pitch, so the rendered levels can be
    // compared with the clip's 0.25.
    s.volume = {1, 1};
    s.pitch = {1, 1};
    auto* m = Catalogue({s});
    AudioSource* src = m->sounds[0].sources[0];
    Step();
    m->Play("Hum");
    // Puts the playhead 4/32 = 0.125 s into the clip, so the time of 0 below can only come from a
    // restart.
    Step(4);
    m->Play("Hum");
    EXPECT_EQ(src->time(), 0.0f);
    EXPECT_EQ(src->voiceCount(), 1);
    EXPECT_NEAR(Render(0.05f).back(), 0.25f, 1e-5f);
    // Ends the voice of the last Play; otherwise the two one-shots would make three.
    src->Stop();
    m->PlayOneShot("Hum");
    m->PlayOneShot("Hum");
    EXPECT_EQ(src->voiceCount(), 2);
    EXPECT_NEAR(Render(0.05f).back(), 0.5f, 1e-5f);  // through the SFX group's open filter
    EXPECT_EQ(module->MixerVoices(), 2);
}

// A known name with no clips is not an unknown name: both calls return without a warning and
// without picking from the empty list.
TEST_F(AudioCatalogue, ASoundWithoutClipsPlaysNothing) {
    auto* m = Catalogue({Named("Empty", {})});
    LogCapture log;
    m->Play("Empty");
    m->PlayOneShot("Empty");
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(module->MixerVoices(), 0);
}

TEST_F(AudioSeparatedSFX, OutlivesItsFormerParentAndGoesWhenItsClipEnds) {
    auto* parent = world.CreateObject("Obstacle");
    parent->SetPosition({3, 4, 0});
    auto* child = world.CreateObject("Break Sound", parent);
    child->SetLocalPosition({1, 0, 0});
    // Added before SeparatedSFX, which already holds its source when AddComponent returns.
    auto* src = child->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = Level(0.25f, 0.5f);
    auto* sfx = child->AddComponent<game::SeparatedSFX>();
    EXPECT_EQ(sfx->audioSource.Get(), src);
    // A Ref tests false once its object is destroyed, which the raw `child` pointer cannot tell.
    Ref<SceneObject> childRef(child);
    Step();

    // Play has to come before the parent is destroyed, or the child would go with it.
    sfx->Play();
    Destroy(parent);
    Step();
    ASSERT_TRUE(childRef);
    EXPECT_EQ(child->Parent(), nullptr);
    // The world position survives the loss of the parent: 3 + 1 = 4 across and 4 + 0 = 4 up.
    EXPECT_FLOAT_EQ(child->position().x, 4);
    EXPECT_FLOAT_EQ(child->position().y, 4);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(Render(0.05f).back(), 0.25f, 1e-6f);

    // Makes 15 frames since the play, 0.46875 s of the 0.5 s clip; the 16th removes the object.
    // The 0.05 s rendered above does not count towards the clip's end.
    Step(14);  // 0.5 s after the play, less one frame
    ASSERT_TRUE(childRef);
    EXPECT_TRUE(src->isPlaying());
    Step();
    EXPECT_FALSE(childRef);
}

// The run report counts, per scene entry, every play of a catalogue name, one-shots too; a name the catalogue
// lacks plays nothing and counts nothing.
TEST_F(AudioCatalogue, PlaysAreCountedByNameInTheSceneEntryOfTheReport) {
    LogCapture log;
    auto& report = RunReport::Get();
    // The report is shared by the whole process, so it is emptied here and again at the end to
    // keep these counts out of other tests.
    report.Reset();
    report.BeginScene(1, "Yellow Halls");
    auto* m = Catalogue({Named("Door", {Level(0.1f, 1)}), Named("Step", {Level(0.1f, 1), Level(0.2f, 1)})});
    m->Play("Door");
    m->PlayOneShot("Door");
    m->Play("Step");
    m->Play("door");
    EXPECT_EQ(report.SceneValue("sounds"), R"({"Door":2,"Step":1})");
    EXPECT_EQ(log.entries.size(), 1u);  // the warning for "door"
    // Entering the same scene again opens a new entry: its value is null until the first play, and
    // the earlier counts do not carry over.
    report.BeginScene(1, "Yellow Halls");
    EXPECT_EQ(report.SceneValue("sounds"), "null");
    m->Play("Step");
    EXPECT_EQ(report.SceneValue("sounds"), R"({"Step":1})");
    report.Reset();
}
