// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

namespace hd::app {

/// --assets DIR: read resources from DIR instead of the default folder. False (logged) when
/// DIR is not a folder.
bool UseAssetsDir(const std::string& dir);

/// --print-config: loads the configuration as start-up does (shipped document, then the A/B
/// choice over the stored settings in use) and writes the tuning document in force to `out`
/// as indented JSON. Returns the process exit code.
int PrintConfig(std::FILE* out);

}  // namespace hd::app
