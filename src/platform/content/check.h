// Content check: builds every scene and template of an assets folder without running any
// component code, and lists what is wrong (unknown types and fields, dangling references,
// files that do not parse). Used by tools/content_check and by tests.
#pragma once

#include <string>
#include <vector>

namespace zs {

struct ContentReport {
  int files = 0;                      ///< scene and template files looked at
  std::vector<std::string> problems;  ///< one line each: "<file>: <where>: <what>"
  bool ok() const { return problems.empty(); }
};

/// Checks <assetsDir>/scenes/*.json and <assetsDir>/Resources/**/*.json as templates, except in
/// the resource folders named in `textResources` (plain data such as configuration), whose
/// files only have to parse.
ContentReport CheckContent(const std::string& assetsDir, const std::vector<std::string>& textResources = {"Config"});

}  // namespace zs
