// Content names and impossible field values of the path-finding components.
#include <gtest/gtest.h>

#include "platform/core/TypeInfo.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/pathfinding/PathRequester.h"
#include "platform/pathfinding/Register.h"

using namespace eng;

// Registers the path-finding types, looks both up by the names that content uses, then checks
// PathFinder's validation. An empty string from Validate means valid, and registration has to come
// before the lookups.
TEST(PathfindingRegister, ContentNamesAndValidation) {
    RegisterPathfindingTypes();
    ASSERT_NE(TypeRegistry::Get().Find("PathFinder"), nullptr);
    ASSERT_NE(TypeRegistry::Get().Find("PathRequester"), nullptr);
    EXPECT_EQ(PathFinder().Validate(), "");

    struct Bad {
        void (*set)(PathFinder&);
        const char* field;
    };
    const Bad cases[] = {
        {[](PathFinder& f) { f.width = 0; }, "width"},
        {[](PathFinder& f) { f.height = 513; }, "height"},
        {[](PathFinder& f) { f.nodeSize = 0; }, "nodeSize"},
        {[](PathFinder& f) { f.agentRadius = -0.1f; }, "agentRadius"},
        {[](PathFinder& f) { f.snapDistance = -1; }, "snapDistance"},
    };
    for (const Bad& c : cases) {
        // A fresh component for each case leaves one bad value at a time. The message needs only
        // to contain the field's name, so its wording may change.
        PathFinder f;
        c.set(f);
        EXPECT_NE(f.Validate().find(c.field), std::string::npos) << c.field;
    }
}
