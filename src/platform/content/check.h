// Content check: builds every scene and template of an assets folder without running any
// component code and lists what is wrong:
//   - what the loader finds (files that do not parse, unknown types and fields, values of the
//     wrong kind, dangling references, missing templates);
//   - every reference a content file makes: skeleton, atlas, image and clip paths resolve;
//     animation, skin and bone names written in fields exist in their skeleton; animator states
//     name existing next states, their events call registered methods and their tracks existing
//     objects; trimmed clip names are in their list;
//   - with a registry (contract.h), every name the code asks for: scenes, templates, objects,
//     child objects, set references, animations, skins, slots, bones and animator states where
//     the asking component is placed, and clips in the lists of the bank that plays them.
// Used by tools/content_check and by tests.
#pragma once

#include <string>
#include <vector>

#include "platform/content/contract.h"

namespace zs {

/// One fault. `file` is relative to the assets folder ("scenes/Logo.json"), or a source file
/// of the game for a stale entry of the registry.
struct ContentProblem {
  std::string file;
  std::string where;  ///< "Object/Path:Type.field", "" for the file as a whole
  std::string what;
  std::string kind;  ///< parse, type, field, reference, template, scene, text, object, skeleton,
                     ///< image, clip, animation, skin, slot, bone, state, event, pending, content
  /// "<file>: <where>: <what>" (without "<where>: " when it is empty).
  std::string Line() const;
};

struct ContentReport {
  int files = 0;                      ///< scene, template and text files looked at
  std::vector<ContentProblem> items;  ///< every problem, in file order
  std::vector<std::string> problems;  ///< the same, as lines (ContentProblem::Line)
  bool ok() const { return items.empty(); }
  void Add(ContentProblem p);
  /// {"files": N, "problems": [{"file", "where", "what", "kind"}, ...]}, one line.
  std::string Json() const;
};

struct CheckOptions {
  /// Resource folders of plain data (configuration): their files only have to parse.
  std::vector<std::string> textResources = {"Config"};
  /// What content fields mean and the names the code asks for where its components are placed
  /// (the game's registry by default); null: only what the loader and the animators show.
  const contract::Names* names = &contract::Game();
  /// With `names`: also the names that do not depend on where a component is placed (scenes,
  /// templates, objects of named files) and the pending entries. For a whole content pack, not
  /// for a fixture.
  bool fileNames = false;
};

/// Checks <assetsDir>/scenes/*.json and <assetsDir>/Resources/**/*.json as templates.
ContentReport CheckContent(const std::string& assetsDir, const CheckOptions& options = {});

}  // namespace zs
