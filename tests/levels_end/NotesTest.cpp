// The End's notes and overhang walls: spreadsheet letters and digits of the code, random distinct picks, four
// notes on distinct spawn points spelling the code, a note's text only while the player stands on it, and the
// walls' see-through and opaque sounds.
#include <algorithm>
#include <set>

#include "LevelsEndFixture.h"
#include "levels/theend/LVLTheEndNote.h"
#include "levels/theend/LVLTheEndNoteSpawner.h"
#include "levels/theend/LVLTheEndOverhangWall.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

using namespace endtest;
using game::LVLTheEndNote;
using game::LVLTheEndNoteSpawner;

namespace {

// Letters count in base 26 without a zero: 26 is Z and 27 is AA, 53 = 2 * 26 + 1 is BA, 702 = 26 *
// 26 + 26 is ZZ and 703 starts AAA. Zero and negative columns give an empty name.
TEST(LevelsTheEndNoteText, ExcelColumnFromNumber) {
    struct Case {
        int column;
        const char* name;
    } cases[] = {{1, "A"},   {2, "B"},    {4, "D"},     {26, "Z"},      {27, "AA"}, {28, "AB"}, {52, "AZ"},
                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {18278, "ZZZ"}, {0, ""},    {-1, ""},   {-703, ""}};
    for (const Case& c : cases) EXPECT_EQ(LVLTheEndNote::ExcelColumnFromNumber(c.column), c.name) << c.column;
}

// Position 1 is the leftmost. A position outside the number gives -1, which differs from a real
// zero such as the second digit of 9081. A minus sign takes a position: for -52 the first gives -1
// and the second 5.
TEST(LevelsTheEndNoteText, GetDigitFromIntCountsFromTheLeft) {
    struct Case {
        int number, digit, value;
    } cases[] = {{4821, 1, 4}, {4821, 2, 8},  {4821, 3, 2},  {4821, 4, 1}, {9081, 2, 0},
                 {7, 1, 7},    {4821, 5, -1}, {4821, 0, -1}, {-52, 1, -1}, {-52, 2, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(LVLTheEndNote::GetDigitFromInt(c.number, c.digit), c.value)
            << c.number << " digit " << c.digit;
}

TEST(LevelsTheEndNoteText, GetRandomItemsFromListDrawsDistinctItemsAndLeavesTheListAlone) {
    eng::Random::InitState(3);
    // The expected size is the smaller of the list's size and the number wanted, with a negative
    // number taken as zero: 3 items with 4 wanted give 3, 8 items with -1 wanted give none.
    struct Case {
        int count, number, expected;
    } cases[] = {{6, 4, 4}, {4, 4, 4}, {3, 4, 3}, {5, 0, 0}, {0, 4, 0}, {8, -1, 0}};
    for (const Case& c : cases) {
        std::vector<int> list;
        // The values 0, 10, 20 and so on are all different, so a repeated value in a draw means an
        // item was drawn twice.
        for (int i = 0; i < c.count; ++i) list.push_back(10 * i);
        const std::vector<int> before = list;
        for (int round = 0; round < 50; ++round) {
            const std::vector<int> got = LVLTheEndNoteSpawner::GetRandomItemsFromList(list, c.number);
            ASSERT_EQ(int(got.size()), c.expected) << c.count << " items, " << c.number << " wanted";
            EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), got.size()) << "distinct";
            for (int x : got) EXPECT_NE(std::find(list.begin(), list.end(), x), list.end());
        }
        // Compared after all fifty draws, so a draw that removed or reordered items in the
        // caller's list would show.
        EXPECT_EQ(list, before);
    }
    // Every order can come out: the draw is not the list's order.
    std::set<std::vector<int>> orders;
    // Three items have 3! = 6 orders. With even draws, 200 rounds miss one of them with a chance
    // of about 1 in 10^15, and the fixed seed makes the outcome repeat.
    for (int round = 0; round < 200; ++round)
        orders.insert(LVLTheEndNoteSpawner::GetRandomItemsFromList(std::vector<int>{1, 2, 3}, 3));
    EXPECT_EQ(orders.size(), 6u);
}

class LevelsTheEndNotes : public LevelsEndTest {
protected:
    void SetUp() override {
        LevelsEndTest::SetUp();
        MakeAudioManager();
        normal = eng::Sprite::FromPixels(1, 1, std::vector<uint8_t>(4, 255), "note");
        outlined = eng::Sprite::FromPixels(1, 1, std::vector<uint8_t>(4, 255), "note_outline");
        // Far from the spawn points, which lie at y = 10 from x = 0 to the right, so no note is
        // touched until a test moves the player.
        MakePlayer({-30, 0});
        // Set before any spawner exists. Four different digits make a swapped or repeated digit
        // visible.
        game::LVLTheEndPasswordGenerator::Run().password = 4821;

        // The note template, as the level's: trigger area, sprite and a hidden label.
        noteTemplate = std::make_unique<SceneObject>("Note");
        auto* box = noteTemplate->AddComponent<eng::BoxCollider2D>();
        box->size = {1, 1};
        box->isTrigger = true;
        auto* sprite = noteTemplate->AddComponent<eng::SpriteRenderer>();
        sprite->sprite = normal.get();
        auto* n = noteTemplate->AddComponent<LVLTheEndNote>();
        n->sr = sprite;
        n->normalNote = normal.get();
        n->outlinedNote = outlined.get();
        auto label = std::make_unique<SceneObject>("Text");
        label->SetActive(false);
        // Taken before the label is handed over: the move below leaves the local pointer empty,
        // while the object it owned stays at its address.
        n->noteText = label->AddComponent<eng::Text>();
        noteTemplate->AdoptChild(std::move(label));
    }
    LVLTheEndNoteSpawner* MakeSpawner(int points) {
        SceneObject* o = world.CreateObject("Note Spawner");
        // Kept inactive while it is filled, so the spawner starts with its template and points
        // already in place.
        o->SetActive(false);
        auto* s = o->AddComponent<LVLTheEndNoteSpawner>();
        s->note = noteTemplate.get();
        for (int i = 0; i < points; ++i) {
            // Children of the spawner, because AutodetectSpawnpoints looks there. At 5 units
            // apart, a body on one point does not reach the 1 x 1 area of a note on the next.
            SceneObject* p = world.CreateObject("Spawn " + std::to_string(i), o);
            p->SetPosition({float(5 * i), 10});
        }
        s->AutodetectSpawnpoints();
        o->SetActive(true);
        return s;
    }
    // Sorted by note number, so that index i holds note i + 1 wherever it was placed.
    std::vector<LVLTheEndNote*> Notes() {
        auto all = world.FindObjectsOfType<LVLTheEndNote>();
        std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->noteNumber < b->noteNumber; });
        return all;
    }

    // Members are destroyed in reverse order, so the template goes before the sprites it points
    // to.
    std::unique_ptr<eng::Sprite> normal, outlined;
    std::unique_ptr<SceneObject> noteTemplate;
};

TEST_F(LevelsTheEndNotes, FourNotesOnDistinctSpawnPointsSpellTheCode) {
    // The random sequence runs on from round to round, so each round makes a fresh draw of points.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // Notes have no parent, so destroying the spawner would not take them along. Both go, and
        // a step passes, before the next spawner is made; leftovers would raise the count above
        // four.
        for (auto* n : world.FindObjectsOfType<LVLTheEndNote>()) world.Destroy(n->gameObject());
        for (auto* s : world.FindObjectsOfType<LVLTheEndNoteSpawner>()) world.Destroy(s->gameObject());
        Step();
        MakeSpawner(7);
        Step();
        std::vector<LVLTheEndNote*> notes = Notes();
        ASSERT_EQ(notes.size(), 4u);
        std::string letters, code;
        std::set<std::pair<float, float>> places;
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i]->noteNumber, int(i) + 1);
            letters += notes[i]->correspondingLetter;
            code += std::to_string(notes[i]->correspondingPasswordCode);
            // code has just grown by this note's digit, so substr(i, 1) is that digit: at i = 1
            // code is "48" and the label must read "B-8". This also needs each copy to have a
            // label of its own, not the template's.
            EXPECT_EQ(notes[i]->noteText->text, notes[i]->correspondingLetter + "-" + code.substr(i, 1));
            const eng::Vec3 p = notes[i]->gameObject()->position();
            // Two notes on one point would fall together in the set and leave fewer than four
            // places.
            places.insert({p.x, p.y});
            EXPECT_FLOAT_EQ(p.y, 10);
            const float turn = notes[i]->gameObject()->eulerAngles().z;
            EXPECT_FLOAT_EQ(turn, std::round(turn)) << "whole degrees";
            EXPECT_EQ(notes[i]->gameObject()->Parent(), nullptr);
            EXPECT_FALSE(notes[i]->noteText->gameObject()->activeSelf());
        }
        EXPECT_EQ(letters, "ABCD");
        EXPECT_EQ(code, "4821");
        EXPECT_EQ(places.size(), 4u) << "no spawn point holds two notes";
    }
}

// A point takes one note at most, so two points give two notes and the rest are dropped.
TEST_F(LevelsTheEndNotes, FewerSpawnPointsThanNotesLeaveDigitsOut) {
    MakeSpawner(2);
    Step();
    EXPECT_EQ(Notes().size(), 2u);
}

TEST_F(LevelsTheEndNotes, AutodetectFindsDirectChildrenOnly) {
    LVLTheEndNoteSpawner* s = MakeSpawner(3);
    // A grandchild, which the second search must pass over. That search must also replace the list
    // of the first one, or six entries would be left instead of three.
    world.CreateObject("Deeper", s->gameObject()->GetChild(0));
    s->AutodetectSpawnpoints();
    ASSERT_EQ(s->possibleSpawnpoints.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(s->possibleSpawnpoints[i].Get(), s->gameObject()->GetChild(i));
}

TEST_F(LevelsTheEndNotes, ANoteShowsItsTextOnlyWhileThePlayerStandsOnIt) {
    MakeSpawner(1);
    Step();
    LVLTheEndNote* note = Notes().at(0);
    SceneObject* label = note->noteText->gameObject();
    const Vec2 at = note->gameObject()->position().xy();
    // Has a body and collider like the player but is not tagged as one, so it shows that the note
    // looks at who enters.
    SceneObject* walker = MakeWalker("Walker", {-30, 5});
    // The second visit shows that leaving puts the note back to a state from which it works again.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Teleport(walker, at);
        Step();
        EXPECT_FALSE(label->activeSelf()) << "only the player";
        // The walker leaves and its step's sounds end before the player comes, so what is heard
        // next belongs to the player.
        Teleport(walker, {-30, 5});
        LetSoundsEnd();

        Teleport(player, at);
        Step();
        EXPECT_EQ(note->currentNoteState, LVLTheEndNote::NoteState::On);
        EXPECT_TRUE(label->activeSelf());
        EXPECT_EQ(note->sr->sprite, outlined.get());
        // The whole list is compared: the note's sound must play and no other catalogue sound with
        // it.
        EXPECT_EQ(Sounding(), std::vector<std::string>{"LVLTheEnd_Note_Seen"});

        Teleport(player, {-30, 0});
        Step();
        EXPECT_EQ(note->currentNoteState, LVLTheEndNote::NoteState::Idle);
        EXPECT_FALSE(label->activeSelf());
        EXPECT_EQ(note->sr->sprite, normal.get());
        LetSoundsEnd();
        EXPECT_TRUE(Sounding().empty());
    }
}

// Empty, but it gives these tests a suite name of their own on the common fixture.
class LevelsTheEndOverhang : public LevelsEndTest {};

TEST_F(LevelsTheEndOverhang, SeeThroughWhileThePlayerIsBehindWithOneSoundEachWay) {
    MakeAudioManager();
    MakePlayer({-20, 0});
    // A trigger covering x from -4 to 4 and y from -1 to 1. The table below uses (1, 0.5) as
    // inside and (-20, 0) as outside.
    SceneObject* wall = MakeBox("Bookshelf", {0, 0}, {8, 2}, true);
    auto* sr = wall->AddComponent<eng::SpriteRenderer>();
    sr->color = {0.8f, 0.6f, 0.4f, 1};
    auto* ow = wall->AddComponent<game::LVLTheEndOverhangWall>();
    Step();
    // The test never assigns the renderer, so the wall must have found the one on its own object.
    EXPECT_EQ(ow->sr.Get(), sr);

    // The rows are one sequence, each starting from the state the last one left, so their order
    // matters. An exit while opaque and an entry while see-through change nothing and stay silent.
    struct Case {
        const char* what;
        bool behind;  // the player stands behind the wall afterwards
        bool direct;  // the callback is raised by hand (a second area of the same wall)
        float alpha;
        std::vector<std::string> sounds;
    } cases[] = {
        {"walks behind", true, false, 0.1f, {"LVLTheEnd_Overhang_Transparent"}},
        {"walks out", false, false, 1, {"LVLTheEnd_Overhang_Opaque"}},
        {"an exit without an entry", false, true, 1, {}},
        {"behind again", true, false, 0.1f, {"LVLTheEnd_Overhang_Transparent"}},
        {"a second entry while see-through", true, true, 0.1f, {}},
        {"out again", false, false, 1, {"LVLTheEnd_Overhang_Opaque"}},
    };
    auto* col = player->GetComponent<eng::Collider2D>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the sounds of the row before, so that Sounding() reports this row alone.
        LetSoundsEnd();
        // A direct call is checked without a step, so the wall must react inside the callback. In
        // the other rows physics raises it during the step.
        if (c.direct) {
            if (c.behind)
                ow->OnTriggerEnter2D(col);
            else
                ow->OnTriggerExit2D(col);
        } else {
            Teleport(player, c.behind ? Vec2(1, 0.5f) : Vec2(-20, 0));
            Step();
        }
        // Checked at once in both cases, so the change of alpha is a jump and not a fade over
        // several steps.
        EXPECT_FLOAT_EQ(sr->color.a, c.alpha);
        EXPECT_FLOAT_EQ(sr->color.r, 0.8f) << "the colour is kept";
        EXPECT_EQ(Sounding(), c.sounds);
    }
}

}  // namespace
