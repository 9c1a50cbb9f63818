// Broken content files, one fault each: every one is refused with an error naming the file and the field, and
// the process goes on to load good content.
#include <set>
#include <typeinfo>

#include "RobustnessFixture.h"

using namespace robtest;

namespace {

// Chooses the loader a case goes through, and with it the wording of the refusal expected
// afterwards. A new kind needs its own branch in the switch of the table test, or its cases would
// load nothing and look for an empty refusal.
enum class Kind { Scene, Template, Asset };

// One row of the table: which loader to call, which file to give it, and the error it has to log.
struct Case {
    Kind kind;
    // The bare name without folder or extension, since the test adds the folder itself. The file
    // named here need not be the one the message blames: loading loop_a fails with an error in
    // loop_b.json, the file whose reference leads back to loop_a.
    const char* name;     // under scenes/broken, prefabs/broken or assets/broken
    // Compared as a prefix, so a row may stop before details it doesn't want to pin down. The two
    // syntax error rows end at the JSON library's error id and leave out the position and wording
    // that follow it.
    const char* message;  // the start of one logged error
};

// These rely on the compiler joining adjacent string literals: S "truncated.json: ..." becomes
// "scenes/broken/truncated.json: ...". The long messages are split and joined in the same way, so
// the space at the end of a piece is part of the expected text. The names are undefined right
// after the table because single letters would clash easily.
#define S "scenes/broken/"
#define P "prefabs/broken/"
#define A "assets/broken/"
// A message reads as file, then the path to the field, then the reason. In the path,
// objects[0](Lamp) is the position in the list with the object's name, followed by the component's
// position and type. The separator before the field differs and must be copied exactly: a mass too
// large to read is reported as "(Rigidbody2D).mass: number out of range", while a mass of zero is
// "(Rigidbody2D): mass: must be greater than 0". A new row also needs its content file in the
// matching broken folder, unless the absence of the file is the fault.
const Case kCases[] = {
    // JSON syntax and the file's top level
    {Kind::Scene, "truncated", S "truncated.json: not valid JSON: [json.exception.parse_error.101]"},
    {Kind::Scene, "trailing_comma",
     S "trailing_comma.json: not valid JSON: [json.exception.parse_error.101]"},
    {Kind::Scene, "top_level_list",
     S "top_level_list.json: a scene file is an object {\"name\", \"objects\": [...]}"},
    {Kind::Scene, "objects_not_list", S "objects_not_list.json: objects: expected a list of objects"},
    {Kind::Template, "top_level_string",
     P "top_level_string.json: a template file is an object {\"object\": {...}}"},
    {Kind::Template, "extra_key", P "extra_key.json: objects: unknown template key"},
    {Kind::Asset, "no_type", A "no_type.json: type: a data asset needs a \"type\""},
    {Kind::Scene, "too_deep", S "too_deep.json: lists and objects nest deeper than 128 levels"},
    // unknown types and fields
    {Kind::Scene, "unknown_type",
     S "unknown_type.json: objects[0](Player).components[0]: unknown type 'FieldOfVeiw'"},
    {Kind::Scene, "unknown_field",
     S "unknown_field.json: objects[0](Body).components[0](Rigidbody2D).mas: unknown field"},
    {Kind::Scene, "unknown_object_key",
     S "unknown_object_key.json: objects[0](Lamp).colour: unknown object key"},
    {Kind::Asset, "unknown_asset_type",
     A "unknown_asset_type.json: type: unknown asset type 'TileCatalogue'"},
    // wrong types
    {Kind::Scene, "text_for_number",
     S "text_for_number.json: objects[0](Player).components[0](FieldOfView).viewDistance: expected a number"},
    {Kind::Scene, "number_for_flag",
     S "number_for_flag.json: objects[0](Body).components[0](Rigidbody2D).freezeRotation: expected true or "
       "false"},
    {Kind::Scene, "object_for_list",
     S "object_for_list.json: objects[0](Rock).components[0](PolygonCollider2D).points: expected a list"},
    {Kind::Scene, "bad_vector",
     S "bad_vector.json: objects[0](Box).components[0](BoxCollider2D).size: expected a vector [x, y]"},
    {Kind::Scene, "bad_position",
     S "bad_position.json: objects[0](Player).position: expected a vector [x, y] or [x, y, z]"},
    {Kind::Scene, "bad_colour",
     S
     "bad_colour.json: objects[0](Lamp).components[0](SpriteRenderer).color: expected a colour \"#RRGGBB\", "
     "\"#RRGGBBAA\" or [r, g, b, a]"},
    {Kind::Scene, "bad_range_shape",
     S
     "bad_range_shape.json: objects[0](Monsters).components[0](MonsterSpawner).maxSpawnTimeDelay: expected a "
     "range [min, max]"},
    {Kind::Scene, "bad_curve",
     S "bad_curve.json: objects[0](Audio).components[0](AudioDataResetter).audioFadeInCurve: a key is [time, "
       "value] "
       "or [time, value, inTangent, outTangent]"},
    {Kind::Scene, "curve_out_of_order",
     S "curve_out_of_order.json: objects[0](Audio).components[0](AudioDataResetter).audioFadeInCurve: keys "
       "must be "
       "in time order"},
    {Kind::Scene, "bad_enum",
     S "bad_enum.json: objects[0](Radio).components[0](AudioSource).outputGroup: expected one of: Master, "
       "Ambience, "
       "Entities, SFX"},
    {Kind::Scene, "fractional_count",
     S "fractional_count.json: objects[0](Paths).components[0](PathFinder).width: expected a whole number"},
    {Kind::Scene, "huge_number",
     S "huge_number.json: objects[0](Body).components[0](Rigidbody2D).mass: number out of range"},
    {Kind::Scene, "unknown_layer",
     S "unknown_layer.json: objects[0](Player).components[0](FieldOfView).tileMask: unknown layer \"Wals\""},
    // dangling references
    {Kind::Scene, "missing_id",
     S "missing_id.json: objects[0](Main Camera).components[0](FollowCamera).target: no object with id "
       "'missing' in "
       "this file"},
    {Kind::Scene, "missing_child",
     S "missing_child.json: objects[0](Main Camera).components[0](FollowCamera).target: no object 'Lens' "
       "below '#cam'"},
    {Kind::Scene, "wrong_behaviour",
     S "wrong_behaviour.json: objects[1](Maze).components[0](TileSpawner).tm: '#cam' has no behaviour of the "
       "field's "
       "type"},
    {Kind::Scene, "missing_template",
     S "missing_template.json: objects[0](Wall).prefab: missing template 'broken/no_such_template'"},
    {Kind::Scene, "missing_template_field",
     S "missing_template_field.json: objects[0](Monsters).components[0](MonsterSpawner).possibleMonsters[0]: "
       "missing "
       "template 'monsters/no_such_monster'"},
    {Kind::Scene, "bad_override",
     S "bad_override.json: objects[0](Crate).overrides.Bulb:Light2D: no object 'Bulb' in the template "
       "'valid/crate' "
       "(prefabs/valid/crate.json)"},
    {Kind::Scene, "unknown_scene",
     S "unknown_scene.json: objects[0](Warning).components[0](EpilepsyWarning).firstLevel: unknown scene "
       "'Yellow Hals' "
       "(not in the build list)"},
    {Kind::Scene, "wrong_asset_type",
     S "wrong_asset_type.json: objects[0](Maze).components[0](TileSpawner).tileCollection: asset "
       "'assets/valid/stats' "
       "has the wrong type"},
    // missing sprites, clips and scenes
    {Kind::Scene, "missing_sprite",
     S "missing_sprite.json: objects[0](Player).components[0](SpriteRenderer).sprite: missing or unreadable "
       "asset "
       "'art/characters/no_such_sprite.png'"},
    {Kind::Scene, "missing_clip",
     S "missing_clip.json: objects[0](Radio).components[0](AudioSource).clip: missing or unreadable asset "
       "'sound/No_Such_Clip.wav'"},
    {Kind::Scene, "missing_controller",
     S "missing_controller.json: objects[0](Player).components[0](Animator).controller: missing or "
       "unreadable asset "
       "'animations/no_such_controller'"},
    {Kind::Scene, "missing_scene",
     S "missing_scene.json: objects[0](Loader).components[0](SceneLoader): runtimeScenes[0]: no scene "
       "'no_such_companion' in the build list or under content/scenes/"},
    {Kind::Asset, "clip_missing_sprite",
     A "clip_missing_sprite.json: tracks[0].keys[0].sprite: missing or unreadable asset "
       "'art/characters/no_such_frame.png'"},
    {Kind::Scene, "does_not_exist", S "does_not_exist.json: scene file not found"},
    // empty catalogues
    {Kind::Asset, "empty_catalogue", A "empty_catalogue.json: tiles: a catalogue needs at least one tile"},
    {Kind::Asset, "no_states", A "no_states.json: states: a controller needs at least one state"},
    // impossible values
    {Kind::Scene, "zero_spawn_time",
     S "zero_spawn_time.json: objects[0](Maze).components[0](TileSpawner): timeBtwnSpawns: must be greater "
       "than 0"},
    {Kind::Scene, "negative_range",
     S "negative_range.json: objects[0](Monsters).components[0](MonsterSpawner).maxSpawnTimeDelay: max is "
       "below min"},
    {Kind::Scene, "zero_wall_accuracy",
     S "zero_wall_accuracy.json: objects[0](Player).components[0](FieldOfView): wallAccuracy: must be "
       "greater than 0"},
    {Kind::Scene, "tiny_wall_accuracy",
     S "tiny_wall_accuracy.json: objects[0](Player).components[0](FieldOfView): wallAccuracy: must be at "
       "least 0.001"},
    {Kind::Scene, "zero_ray_count",
     S "zero_ray_count.json: objects[0](Player).components[0](FieldOfView): rayCount: must be in [1, 10000]"},
    {Kind::Scene, "huge_view_distance",
     S "huge_view_distance.json: objects[0](Player).components[0](FieldOfView): viewDistance: must be in (0, "
       "256]"},
    {Kind::Scene, "zero_nodes",
     S "zero_nodes.json: objects[0](Paths).components[0](PathFinder): width must be in [1, 512] (nodes)"},
    {Kind::Scene, "zero_mass",
     S "zero_mass.json: objects[0](Body).components[0](Rigidbody2D): mass: must be greater than 0"},
    {Kind::Scene, "flat_box",
     S "flat_box.json: objects[0](Box).components[0](BoxCollider2D): size: must be greater than 0 on both "
       "axes"},
    {Kind::Scene, "negative_radius",
     S "negative_radius.json: objects[0](Ball).components[0](CircleCollider2D): radius: must be greater than "
       "0"},
    {Kind::Asset, "zero_path_wait",
     A "zero_path_wait.json: timeBeforeGenerateNextPath: must be greater than 0"},
    {Kind::Asset, "negative_chance",
     A "negative_chance.json: tiles[0]: spawnChance: must be in [0, 1000000]"},
    // values outside the range a field makes sense in
    {Kind::Asset, "huge_weight", A "huge_weight.json: tiles[0]: spawnChance: must be in [0, 1000000]"},
    {Kind::Asset, "negative_speed", A "negative_speed.json: speed: must be in [0, 100000]"},
    {Kind::Asset, "huge_speed", A "huge_speed.json: speed: must be in [0, 100000]"},
    {Kind::Scene, "player_speed_negative",
     S "player_speed_negative.json: objects[0](Player).components[0](PlayerMovement).startSpeed: must be in "
       "[0, 100]"},
    {Kind::Scene, "probability_above_one",
     S "probability_above_one.json: objects[0](Obstacles).components[0](LVLRFYLObstacleSpawner).spawnChance: "
       "must be "
       "in [0, 1]"},
    {Kind::Scene, "too_many_particles",
     S "too_many_particles.json: objects[0](Dust).components[0](ParticleSystem).maxParticles: must be in [0, "
       "100000]"},
    {Kind::Scene, "too_many_monsters",
     S "too_many_monsters.json: objects[0](Monsters).components[0](MonsterSpawner).maxNumMonsters: must be "
       "in [0, "
       "1000]"},
    {Kind::Scene, "curve_unknown_key",
     S "curve_unknown_key.json: objects[0](Audio).components[0](AudioDataResetter).audioFadeInCurve.tangent: "
       "unknown "
       "field (a curve is {\"keys\": [...]})"},
    {Kind::Scene, "empty", S "empty.json: objects: a scene needs at least one object"},
    // damaged and oversized images
    {Kind::Scene, "corrupt_sprite",
     S "corrupt_sprite.json: objects[0](Lamp).components[0](SpriteRenderer).sprite: asset "
       "'art/broken/corrupt_body.png' "
       "could not be read: corrupt PNG: chunk 'IDAT' fails its checksum"},
    {Kind::Scene, "cut_short_sprite",
     S "cut_short_sprite.json: objects[0](Lamp).components[0](SpriteRenderer).sprite: asset "
       "'art/broken/cut_short.png' "
       "could not be read: corrupt PNG: the file is cut short"},
    {Kind::Scene, "junk_sprite",
     S "junk_sprite.json: objects[0](Lamp).components[0](SpriteRenderer).sprite: asset "
       "'art/broken/junk_data.png' "
       "could not be read: corrupt PNG: the image data does not decode"},
    {Kind::Scene, "huge_image",
     S "huge_image.json: objects[0](Lamp).components[0](SpriteRenderer).sprite: asset 'art/broken/huge.png' "
       "could not "
       "be read: an image of 16384x16384 pixels is larger than the limit of 4096x4096"},
    {Kind::Template, "negative_mass",
     P "negative_mass.json: object(Crate).components[0](Rigidbody2D): mass: must be greater than 0"},
    {Kind::Template, "tiny_mass",
     P "tiny_mass.json: object(Dust).components[0](Rigidbody2D): mass: must be at least 0.000001"},
    // templates that include themselves, and a scene placing a refused template
    {Kind::Template, "self",
     P "self.json: object(Self).children[0](Again).prefab: template 'broken/self' contains itself"},
    {Kind::Template, "loop_a",
     P "loop_b.json: object(B).components[0](MonsterSpawner).possibleMonsters[0]: template 'broken/loop_a' "
       "contains "
       "itself"},
    {Kind::Scene, "uses_broken_template",
     S "uses_broken_template.json: objects[0](Crate).prefab: template 'broken/negative_mass' was refused"},
    // an override of what the template lacks names the template's file (an unnamed instance shows its
    // template)
    {Kind::Scene, "override_missing_behaviour",
     S
     "override_missing_behaviour.json: objects[0](valid/crate).overrides.Light2D: the template 'valid/crate' "
     "(prefabs/valid/crate.json) has no Light2D on its root object"},
};
#undef S
#undef P
#undef A

class RobustnessBadContent : public RobustnessTest {};

}  // namespace

// Sends every row through its loader in one world, without a reset between rows, so anything a
// refused file left behind would show up in the rows after it. For each row it checks the null
// result, the error that names the fault, the refusal, the scene count and that no error is
// repeated. It then shows that the same world can still run and load.
TEST_F(RobustnessBadContent, EveryBrokenFileIsRefusedNamingFileAndField) {
    // A floor on the size of the table: with the rows gone, the loop below would pass without
    // checking anything.
    EXPECT_GE(std::size(kCases), 30u);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so that an error from an earlier file can't satisfy this row's
        // checks or count as a repeat.
        eng::LogCapture logs;
        const std::string name = c.name;
        // The second error a failed load logs. The first tells what is wrong in the file; this one
        // tells which request failed because of it.
        std::string refused;
        switch (c.kind) {
            case Kind::Scene:
                EXPECT_EQ(world.Scenes().LoadSceneNow("broken/" + name), nullptr);
                // The request includes the folder but the message quotes the bare name: asking for
                // "broken/empty" gives "Scene 'empty' (scenes/broken/empty) could not be loaded".
                // The path in brackets has no extension, unlike the one in the first error.
                refused = "Scene '" + name + "' (scenes/broken/" + name + ") could not be loaded";
                break;
            case Kind::Template:
                // Templates are named relative to prefabs/, so the folder is left out here. The
                // second argument says who is asking and comes back at the front of the refusal,
                // as in "table: template 'broken/self' was refused".
                EXPECT_EQ(eng::Content::Get().Prefab("broken/" + name, "table"), nullptr);
                refused = "table: template 'broken/" + name + "' was refused";
                break;
            case Kind::Asset:
                // Assets, unlike templates, are asked for with their whole path, starting at
                // assets/. The type requested is the base class, under which the good catalogue,
                // stats and controller load in the next test, so it is the file's content and not
                // the requested type that causes the refusal.
                EXPECT_EQ(eng::Content::Get().LoadAsset("assets/broken/" + name, typeid(eng::Asset), nullptr,
                                                        "table"),
                          nullptr);
                refused = "table: asset 'assets/broken/" + name + "' was refused";
                break;
        }
        // On failure this prints the wanted text beside all logged errors, so a changed message
        // can be compared and corrected from the test's output alone.
        EXPECT_TRUE(HasErrorStartingWith(logs, c.message)) << "wanted: " << c.message << "\ngot:\n"
                                                           << Errors(logs);
        // The row without a file is held only to its "scene file not found" error and the null
        // result, not to the refusal line.
        if (name != "does_not_exist") {
            EXPECT_TRUE(logs.Has(refused)) << Errors(logs);
        }
        // Checked for templates and assets too. No scene has been loaded successfully up to here,
        // so a count above zero means that a refused file left a half-built scene in the world.
        EXPECT_EQ(world.Scenes().sceneCount(), 0);
        // Each problem is told once, in the words of the file that has it.
        std::set<std::string> told;
        // Only errors are compared; warnings and plain messages may repeat. The fault and the
        // refusal are different texts, so logging one of each passes.
        for (auto& e : logs.entries)
            if (e.level == eng::LogLevel::Error) {
                // insert reports in second whether the text was new, so logging the same error
                // again fails here and names it.
                EXPECT_TRUE(told.insert(e.text).second) << "twice: " << e.text;
            }
    }
    // The process goes on: frames run and good content still loads.
    Step(3);
    // The captures of the loop are gone by now, so this one holds only what the good scene logs
    // and the count below can be an exact zero.
    eng::LogCapture logs;
    // An assertion that ends the test, because frames stepped without the scene would log no
    // errors and make the last check pass for nothing.
    ASSERT_NE(world.Scenes().LoadSceneNow("valid/arena"), nullptr) << Errors(logs);
    // Frames are run before counting, so that errors raised while the scene's objects start and
    // update are included as well as those from loading.
    Step(10);
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 0) << Errors(logs);
}

// The counterpart of the table: the same three loaders are given sound files and must return
// something and log no error. Some of these files are also used by broken rows. The crate is the
// template in both override rows and the stats are the asset of the wrong type, so a fault in
// either would change the errors those rows get. When such rows fail together, look at this test
// first.
TEST_F(RobustnessBadContent, GoodFixturesLoadWithoutComplaint) {
    eng::LogCapture logs;
    for (const char* t : {"valid/crate", "valid/tile", "valid/wall"})
        EXPECT_NE(eng::Content::Get().Prefab(t, "test"), nullptr) << t;
    for (const char* a : {"assets/valid/catalogue", "assets/valid/stats", "assets/valid/blink_controller"})
        EXPECT_NE(eng::Content::Get().LoadAsset(a, typeid(eng::Asset), nullptr, "test"), nullptr) << a;
    EXPECT_NE(world.Scenes().LoadSceneNow("valid/arena"), nullptr);
    // One count at the end covers all seven loads, so an error from a file that loads in spite of
    // it is caught too.
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 0) << Errors(logs);
}

// Here a good scene is already open when the broken files are tried, whereas the table test starts
// with none. The loaded scene has to stay the only one, remain active and keep running.
TEST_F(RobustnessBadContent, RefusedFilesLeaveTheLoadedSceneAlone) {
    ASSERT_NE(world.Scenes().LoadSceneNow("valid/arena"), nullptr);
    eng::LogCapture logs;
    // Loaded additively, a success would sit beside the arena and raise the scene count to 2, so
    // the count of 1 below shows that nothing of the refused scene was kept.
    EXPECT_EQ(world.Scenes().LoadSceneNow("broken/zero_mass", eng::LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(eng::Content::Get().Prefab("broken/self", "test"), nullptr);
    EXPECT_EQ(world.Scenes().sceneCount(), 1);
    // The count alone would not notice the arena being swapped for another scene. The path kept by
    // a scene starts at scenes/ and has no extension, although the load asked for just
    // "valid/arena".
    EXPECT_EQ(world.Scenes().GetActiveScene()->path, "scenes/valid/arena");
    Step(5);
    // Counted again after some frames, in case a refused load leaves work that only takes effect
    // in a later frame.
    EXPECT_EQ(world.Scenes().sceneCount(), 1);
}
