#pragma once
// Reading scenes, templates and data assets from JSON.
//
// Object: {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components": [...],
//          "children": [...]} or a template instance {"prefab": "path", "id", "name", "position", "rotation",
//          "active", "overrides": {"Child/Path:Type" or "Type": {fields}}, "children": [...]}.
// Component: {"type": "TypeName", "enabled": true, fields...}.
// References: "#id" (an object of this file, "#id/Child/Path" below it; a behaviour field takes the
// behaviour of its type on that object), or a template path. Assets: a content path, or an inline
// {"type": ..., fields}. Every problem is reported as "file: field.path: message" and the file is refused.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace eng {

struct ContentErrors {
    std::vector<std::string> messages;
    bool Empty() const { return messages.empty(); }
    void Add(const std::string& file, const std::string& field, const std::string& msg);
    // Logs each message as an error.
    void LogAll() const;
};

namespace SceneFile {
// Fills a detached scene from content/<scene.path>.json. Errors are logged; false refuses the scene.
bool BuildScene(Scene& scene);
// Parses a scene from JSON text (tests); `file` names it in messages.
bool BuildSceneFromText(Scene& scene, const std::string& text, const std::string& file,
                        ContentErrors& errors);
// A template tree from a prefab file's text.
std::unique_ptr<SceneObject> BuildPrefabFromText(const std::string& text, const std::string& file,
                                                 ContentErrors& errors);
// A data asset from JSON text.
std::unique_ptr<Asset> BuildAssetFromText(const std::string& text, const std::string& file,
                                          ContentErrors& errors);
// content/build.json: {"scenes": [{"name", "path"}...]}.
bool LoadBuildList(std::vector<BuildEntry>& out, ContentErrors& errors);
// content/layers.json: {"layers": [names...]} (at most 16).
bool LoadLayers(ContentErrors& errors);
// Points the scene manager's builder at BuildScene and loads the build list and layers.
bool Install(SceneManager& sm);
}  // namespace SceneFile

}  // namespace eng
