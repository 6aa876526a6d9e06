// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// One command of a UI script (docs/ui-script.md).
struct UiScriptCommand {
  enum class Kind {
    Wait,            ///< `wait S`: S game seconds
    Click,           ///< `click PATH`
    Type,            ///< `type PATH TEXT`
    ExpectDialog,    ///< `expect dialog NAME`
    ExpectNoDialog,  ///< `expect no-dialog`
    ExpectPage,      ///< `expect page PATH CONTROLLER PAGE`
    ExpectText,      ///< `expect text PATH TEXT`
    ExpectVisible,   ///< `expect visible PATH`
    ExpectHidden,    ///< `expect hidden PATH`
    Shot,            ///< `shot FILE`
    Tree,            ///< `tree`
  };
  /// Where a PATH starts.
  enum class Root { Hud, Dialog };

  Kind kind = Kind::Tree;
  int32_t line = 0;
  double seconds = 0;
  Root root = Root::Hud;
  /// `dialog@CLASS:`: the open dialog of that class rather than the top-most one.
  std::string dialogClass;
  /// The dotted part of PATH after the root ("topBar.BtnSetting"; may be empty).
  std::string path;
  /// PATH as written, for messages.
  std::string pathText;
  /// NAME, TEXT, FILE or CONTROLLER, by kind.
  std::string arg;
  /// PAGE of `expect page`.
  std::string arg2;
};

/// The result of parsing: the commands, or the first syntax error as "line N: ...".
struct UiScript {
  std::vector<UiScriptCommand> commands;
  std::optional<std::string> error;
};

/// Parses a script: one command a line, blank lines and lines starting with `#` ignored.
/// Nothing runs here; a script with an error must not run at all.
UiScript ParseUiScript(std::string_view text);

/// Reads and parses FILE; an unreadable file is an error too.
UiScript LoadUiScript(const std::string& path);

}  // namespace hd
