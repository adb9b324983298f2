// Building objects from content files (scenes and templates) and copying live objects.
// The file shape is written down in docs/content-format.md.
//
// Build order, so that Awake and OnEnable see every field set: all objects are created under
// an inactive root, transforms are set, components added, fields read, references resolved,
// and only then is the root activated (if the file says it is active).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/content/value.h"
#include "platform/core/world.h"

namespace zs {

/// Outcome of building one file.
struct BuildResult {
  bool ok = false;                    ///< false when the file is missing or not a usable shape
  int errors = 0;                     ///< errors logged (unknown types, fields, dangling references)
  std::vector<std::string> messages;  ///< those error lines
  std::vector<GameObject*> roots;     ///< objects made at the top of the file
};

/// Reads and parses a JSON file under the size (16 MiB) and depth (64) caps. On failure returns
/// nullopt and sets `error` to one line (missing file, too large, malformed, too deep).
std::optional<Value> ReadJsonFile(const std::string& path, std::string* error);

/// True for a relative path that stays inside its folder: not empty, no leading '/', no '\\',
/// and every name between slashes a real one (not "..", "." or empty, as in "a//b" or "a/").
bool IsSafeRelativePath(const std::string& path);

/// File of a scene: <assetsDir>/scenes/<name>.json.
std::string ScenePath(const World& w, const std::string& name);

/// Reads a scene file and checks its shape ({"objects": [OBJECT, ...]}) without building
/// anything. On failure returns nullopt and sets `error` to one line starting with the file.
std::optional<Value> ReadSceneFile(const std::string& file, std::string* error);

/// Builds the objects of a scene document (as ReadSceneFile gives it) into `w`. `file` names
/// it in errors.
BuildResult BuildScene(World& w, const Value& doc, const std::string& file, bool activate = true);

/// Reads and builds every object of a scene file into `w`. With `activate` false the objects
/// stay inactive and no Awake runs (the content checker uses this).
BuildResult BuildSceneFile(World& w, const std::string& file, bool activate = true);

/// Builds one object tree (a template's content) under `parent`. `file` names it in errors.
BuildResult BuildTree(World& w, const Value& tree, const std::string& file, Transform* parent, bool activate = true);

/// Copies a live object tree through the component field lists (see Instantiate in world.h).
GameObject* CloneTree(World& w, GameObject* src, Transform* parent);

/// Installs World::sceneReader, sceneExists and cloner.
void InstallContentHooks(World& w);

}  // namespace zs
