#pragma once

#include <cstdio>
#include <string>

namespace hd::app {

/// --assets DIR: read resources from DIR instead of the default folder. False (logged) when
/// DIR is not a folder.
bool UseAssetsDir(const std::string& dir);

/// --print-config: loads the configuration as start-up does (shipped document, then the A/B
/// choice over the stored settings of `dataDir`, the default data directory when empty) and
/// writes the tuning document in force to `out` as indented JSON. Only reads the settings: a
/// missing database is neither created nor written. Returns the process exit code.
int PrintConfig(const std::string& dataDir, std::FILE* out);

}  // namespace hd::app
