// The physics components as content names them: fields read from a template, copied by cloning, validated.
#include "PhysicsFixture.h"
#include "platform/content/SceneFile.h"

namespace phystest {
namespace {

namespace P = eng::Physics2D;

// Builds templates from JSON text in memory, so the tests need no content files on disk.
class PhysicsContent : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The JSON names components by type, such as "BoxCollider2D"; those names must be
        // registered before a template is built.
        eng::RegisterPhysicsTypes();
    }
    // The path serves as the label in error messages, which ImpossibleValuesNameTheirField looks
    // for. The caller owns the returned template.
    std::unique_ptr<eng::SceneObject> Prefab(const std::string& text, eng::ContentErrors& errors) {
        return eng::SceneFile::BuildPrefabFromText(text, "prefabs/test.json", errors);
    }
};

TEST_F(PhysicsContent, ATemplatesCollidersWorkInItsClones) {
    eng::ContentErrors errors;
    auto tile = Prefab(R"({"object": {"name": "Tile", "children": [
        {"name": "Wall", "position": [2, 0], "components": [{"type": "BoxCollider2D", "size": [1, 0.5]}]},
        {"name": "Water", "position": [0, 2],
         "components": [{"type": "CircleCollider2D", "radius": 0.75, "isTrigger": true}]},
        {"name": "Ramp", "components": [{"type": "PolygonCollider2D", "points": [[-3, -3], [-1, -3], [-3, -1]]}]},
        {"name": "Rail", "components": [{"type": "EdgeCollider2D", "points": [[3, -3], [3, -1]], "offset": [1, 0]}]},
        {"name": "Cart", "position": [0, -2], "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2, "linearDrag": 1.5, "freezeRotation": false},
            {"type": "BoxCollider2D", "offset": [0.5, 0]}]}]}})",
                       errors);
    // The streamed message is evaluated just when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(errors.Empty()) << errors.messages.front();
    ASSERT_TRUE(tile);
    // Turned by 90 degrees and moved to (10, 10), a template point (x, y) lands at (10 - y, 10 +
    // x). Wall at (2, 0) goes to (10, 12), Water at (0, 2) to (8, 10), and the centre of the
    // Cart's box, (0.5, -2) with its offset, to (12, 10.5).
    eng::SceneObject* clone = world.Instantiate(tile.get(), {10, 10, 0}, {0, 0, 90});
    struct Case {
        Vec2 at;
        const char* name;
    } cases[] = {
        {{10, 12.2f}, "Wall"}, {{8, 10}, "Water"}, {{12.5f, 7.5f}, "Ramp"}, {{12.5f, 10.5f}, "Cart"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = P::OverlapPointAll(c.at);
        // Exactly one collider per point also shows that the template's own colliders do not take
        // part at these places.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->gameObject()->name, c.name);
    }
    // The rail, moved by its offset and turned: from (13, 14) to (11, 14).
    eng::RaycastHit2D rail = P::Raycast({12, 12}, {0, 1}, 10);
    ASSERT_TRUE(rail);
    EXPECT_EQ(rail.collider->gameObject()->name, "Rail");
    EXPECT_NEAR(rail.distance, 2, 1e-5f);
    // Water was found at this point above; losing it now shows that isTrigger was read from the
    // text and survived the cloning.
    eng::Physics2D::queriesHitTriggers = false;
    EXPECT_TRUE(P::OverlapPointAll({8, 10}).empty());

    auto* rb = clone->Find("Cart")->GetComponent<eng::Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType, eng::Rigidbody2D::BodyType::Kinematic);
    EXPECT_EQ(rb->mass, 2);
    EXPECT_EQ(rb->linearDrag, 1.5f);
    EXPECT_FALSE(rb->freezeRotation);
    // The clone's collider must attach to the clone's body, not to the one in the template.
    EXPECT_EQ(clone->Find("Cart")->GetComponent<eng::BoxCollider2D>()->attachedRigidbody(), rb);
    // The copied fields are equal, but each component needs its own implementation object; a
    // shared one would tie the clone to its template.
    EXPECT_TRUE(tile->Find("Cart")->GetComponent<eng::Rigidbody2D>()->impl() != rb->impl());
}

// Each component breaks one rule, and the first message must give both the file and the offending
// field.
TEST_F(PhysicsContent, ImpossibleValuesNameTheirField) {
    struct Case {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "BoxCollider2D", "size": [0, 1]})", "size: must be greater than 0 on both axes"},
        {R"({"type": "CircleCollider2D", "radius": -1})", "radius: must be greater than 0"},
        {R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]})",
         "points: a polygon needs at least 3 points"},
        {R"({"type": "EdgeCollider2D", "points": [[0, 0]]})", "points: an edge needs at least 2 points"},
        {R"({"type": "Rigidbody2D", "mass": 0})", "mass: must be greater than 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        eng::ContentErrors errors;
        // Wraps the component in the smallest object that can hold it, so its bad value is the one
        // thing to complain about.
        Prefab(std::string(R"({"object": {"name": "Bad", "components": [)") + c.component + "]}}", errors);
        // Fatal on purpose: the lines below call front(), which is undefined on an empty vector.
        ASSERT_FALSE(errors.Empty());
        EXPECT_NE(errors.messages.front().find("prefabs/test.json"), std::string::npos)
            << errors.messages.front();
        EXPECT_NE(errors.messages.front().find(c.message), std::string::npos) << errors.messages.front();
    }
}

}  // namespace
}  // namespace phystest
