// SPDX-License-Identifier: MIT
#include "ui/ui_script_runner.h"

#include "framework/s_dialog.h"
#include "framework/ui_path.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/g_text_input.h"
#include "ui/main_ui.h"

namespace hd {
namespace {

using Kind = UiScriptCommand::Kind;

/// Wait ends when less than this is left: frame deltas are floats.
constexpr double kWaitSlack = 1e-6;

// Null means that there is no HUD, or no open dialog; Describe turns that into the failure
// message.
const GComponent* RootOf(UiScriptCommand::Root root) {
  if (root == UiScriptCommand::Root::Hud) {
    return MainUI::Instance != nullptr ? MainUI::Instance->ui() : nullptr;
  }
  SDialog* dialog = UiPath::TopOpenDialog();
  return dialog != nullptr ? dialog->contentPane() : nullptr;
}

/// The content of the open dialog of class `name` (a dialog sits on the UI root under its
/// class name), or null.
const GComponent* DialogOfClass(std::string_view name) {
  GRoot* root = GRoot::instIfExists();
  if (root == nullptr) return nullptr;
  for (const auto& child : root->children()) {
    auto* dialog = dynamic_cast<SDialog*>(child.get());
    // If two dialogs of the class are open, the first in child order is taken.
    if (dialog != nullptr && dialog->isOpen() && dialog->typeName() == name)
      return dialog->contentPane();
  }
  return nullptr;
}

// A dialog class given in the PATH takes precedence over the top-most dialog.
const GComponent* RootOf(const UiScriptCommand& command) {
  if (!command.dialogClass.empty()) return DialogOfClass(command.dialogClass);
  return RootOf(command.root);
}

std::string RootMissing(UiScriptCommand::Root root) {
  return root == UiScriptCommand::Root::Hud ? "no HUD" : "no open dialog";
}

/// What a player reads on `obj`: a text field's text with its template variables filled in.
std::string ShownText(const GObject& obj) {
  if (const auto* field = obj.As<GTextField>()) return field->displayText();
  return obj.text();
}

/// "hidden" or "missing" for an object that is not shown.
std::string Describe(const UiScriptCommand& command, const GObject* obj) {
  // The root is checked first, because a missing root also leaves `obj` null and would otherwise
  // be reported as a missing object.
  if (RootOf(command) == nullptr)
    return command.dialogClass.empty() ? RootMissing(command.root)
                                       : "no open " + command.dialogClass;
  if (obj == nullptr) return "no such object";
  return UiPath::IsShown(obj) ? "it shown" : "it hidden";
}

void PrintSubtree(std::FILE* out, const GObject& obj, const std::string& path) {
  std::fprintf(out, "%s  %s  %s  %s\n", path.c_str(), ObjectKindName(obj.kind()),
               obj.visible() ? "visible" : "hidden", obj.touchable() ? "touchable" : "untouchable");
  const auto* com = dynamic_cast<const GComponent*>(&obj);
  if (com == nullptr) return;
  // The path must not be empty. The callers start it with "hud:" or "dialog:", after which no dot
  // is added: "hud:topBar", then "hud:topBar.BtnSetting".
  const bool atRoot = path.back() == ':';
  for (int32_t i = 0; i < com->numChildren(); ++i) {
    const GObject* child = com->GetChildAt(i);
    // A name that is empty or shared with a sibling cannot be clicked by name: use #N.
    bool unique = !child->name().empty();
    // Compares with each sibling until a twin turns up. Two children named "item" at positions 0
    // and 1 are printed as #0 and #1, a form the script parser accepts.
    for (int32_t j = 0; unique && j < com->numChildren(); ++j)
      unique = j == i || com->GetChildAt(j)->name() != child->name();
    const std::string part = unique ? child->name() : std::string("#").append(std::to_string(i));
    PrintSubtree(out, *child, atRoot ? path + part : path + "." + part);
  }
}

}  // namespace

// Press and release happen at the same point within one call, with no frame in between.
void HeadlessUiScriptHost::Tap(Vec2 point) {
  GRoot* root = GRoot::inst();
  root->TouchBegin(point);
  root->TouchEnd(point);
}

UiScriptRunner::UiScriptRunner(std::vector<UiScriptCommand> commands, UiScriptHost& host,
                               std::FILE* out)
    : _commands(std::move(commands)), _host(host), _out(out) {}

// The lookup is repeated for each command, so objects created or replaced by earlier commands are
// found and no pointer is kept across frames.
GObject* UiScriptRunner::Resolve(const UiScriptCommand& command) {
  return UiPath::Find(RootOf(command), command.path);
}

// Finishes a pending wait, then runs commands until one needs a later frame, one fails or none is
// left. Once passed or failed, the state no longer changes here.
UiScriptRunner::State UiScriptRunner::Tick(float dt) {
  if (_state != State::Running) return _state;
  if (_waitLeft > 0) {
    _waitLeft -= dt;
    // A wait of 1 s with float steps of 0.01 has about 0.00000002 s left after 100 ticks; the
    // slack ends it there rather than one frame later.
    if (_waitLeft > kWaitSlack) return _state;
    // Time beyond the end of the wait is dropped, not credited to the next one.
    _waitLeft = 0;
  }
  while (_state == State::Running && _next < _commands.size()) {
    const UiScriptCommand& command = _commands[_next++];
    // _next has already moved on, so the following tick continues with the command after this one.
    if (!Run(command)) return _state;
  }
  // A click as the last command returns above, so the script passes only on the next tick, after
  // the tap had its frame. An empty script passes on its first tick.
  if (_state == State::Running) _state = State::Passed;
  return _state;
}

// Records the failure without unwinding; the callers return false afterwards, and the changed
// state keeps later ticks from running more commands.
void UiScriptRunner::Fail(const UiScriptCommand& command, const std::string& expected,
                          const std::string& found) {
  _state = State::Failed;
  _failure = "line " + std::to_string(command.line) + ": expected " + expected + ", found " + found;
}

// True lets Tick go on to the next command in the same frame; false ends the tick, either to let
// time pass or because the command failed.
bool UiScriptRunner::Run(const UiScriptCommand& c) {
  switch (c.kind) {
    case Kind::Wait:
      _waitLeft = c.seconds;
      // "wait 0" does not give up the frame.
      return c.seconds <= 0;
    case Kind::Click: {
      GObject* obj = Resolve(c);
      if (!UiPath::IsShown(obj)) {
        Fail(c, c.pathText + " shown", Describe(c, obj));
        return false;
      }
      // The host receives a point, not the object: the centre, (50, 20) in local terms for an
      // object of 100 by 40, converted to global coordinates.
      _host.Tap(obj->LocalToGlobal({obj->width() / 2, obj->height() / 2}));
      return false;  // the tap takes effect in the coming frame
    }
    case Kind::Type: {
      GObject* obj = Resolve(c);
      auto* input = dynamic_cast<GTextInput*>(obj);
      if (input == nullptr || !UiPath::IsShown(obj)) {
        // A missing object or a hidden input is described as such; an object that is no text input
        // is reported by its kind.
        Fail(c, c.pathText + " a shown text input",
             obj == nullptr || input != nullptr ? Describe(c, obj)
                                                : std::string("a ") + ObjectKindName(obj->kind()));
        return false;
      }
      // InputText names no target, so the focus has to be set first.
      GRoot::inst()->SetFocus(input);
      GRoot::inst()->InputText(c.arg);
      return true;
    }
    case Kind::ExpectDialog:
    case Kind::ExpectNoDialog: {
      // Only the top-most open dialog counts. "expect dialog" fails if the named dialog is open
      // beneath another one.
      SDialog* top = UiPath::TopOpenDialog();
      const std::string found = top != nullptr ? "dialog " + top->typeName() : "no dialog";
      if (c.kind == Kind::ExpectNoDialog && top != nullptr) Fail(c, "no dialog", found);
      if (c.kind == Kind::ExpectDialog && (top == nullptr || top->typeName() != c.arg))
        Fail(c, "dialog " + c.arg, found);
      // Fail has changed the state by now if the check did not hold, so this is false exactly
      // after a failure.
      return _state == State::Running;
    }
    case Kind::ExpectPage: {
      GObject* obj = Resolve(c);
      auto* com = dynamic_cast<GComponent*>(obj);
      Controller* controller = com != nullptr ? com->GetController(c.arg) : nullptr;
      const std::string expected = c.pathText + " " + c.arg + " on page " + c.arg2;
      if (controller == nullptr) {
        // An object that is not a component has no controllers either and gets the same message.
        Fail(c, expected, obj == nullptr ? Describe(c, obj) : "no controller " + c.arg + " on it");
      } else if (controller->selectedPage() != c.arg2) {
        Fail(c, expected, "page " + controller->selectedPage());
      }
      return _state == State::Running;
    }
    case Kind::ExpectText: {
      GObject* obj = Resolve(c);
      if (obj == nullptr) {
        Fail(c, c.pathText + " showing \"" + c.arg + "\"", Describe(c, obj));
      } else if (const std::string text = ShownText(*obj); text.find(c.arg) == std::string::npos) {
        Fail(c, c.pathText + " showing \"" + c.arg + "\"", "\"" + text + "\"");
      }
      return _state == State::Running;
    }
    case Kind::ExpectVisible:
    case Kind::ExpectHidden: {
      GObject* obj = Resolve(c);
      const bool wantShown = c.kind == Kind::ExpectVisible;
      if (obj == nullptr || UiPath::IsShown(obj) != wantShown)
        Fail(c, c.pathText + (wantShown ? " shown" : " hidden"), Describe(c, obj));
      return _state == State::Running;
    }
    case Kind::Shot:
      if (!_host.Shot(c.arg) && _out != nullptr) {
        std::fprintf(_out, "line %d: shot %s skipped (no window)\n", c.line, c.arg.c_str());
      }
      return true;
    case Kind::Tree:
      if (_out != nullptr) PrintTree(_out);
      return true;
  }
  return true;
}

void UiScriptRunner::PrintTree(std::FILE* out) {
  if (const GComponent* hud = RootOf(UiScriptCommand::Root::Hud)) PrintSubtree(out, *hud, "hud:");
  if (SDialog* top = UiPath::TopOpenDialog(); top != nullptr && top->contentPane() != nullptr) {
    std::fprintf(out, "# top dialog %s\n", top->typeName().c_str());
    PrintSubtree(out, *top->contentPane(), "dialog:");
  }
  if (GRoot* root = GRoot::instIfExists()) {
    std::fprintf(out, "# stage layers, bottom to top:");
    for (const auto& child : root->children())
      std::fprintf(out, " %s", child->name().empty() ? "(unnamed)" : child->name().c_str());
    std::fprintf(out, "\n");
  }
}

}  // namespace hd
