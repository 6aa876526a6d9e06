#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/s_name_tree.h"
#include "framework/util.h"
#include "platform/event_args.h"
#include "platform/ui/g_component.h"

namespace hd {

class GGraph;

/// Base of every pop-up window: shows one package item as its content, dims the screen behind
/// it with its own modal layer, animates in and out, and cleans up after itself. Created and
/// opened only through SDialogManager::OpenDialog; a closed dialog is never reused. Main thread
/// only.
///
/// Lifecycle: Open (InitData, modal layer, added to the root, OnInit, DoShowAnimation, OnEnter,
/// InitTouchListener), Close (OnClose, onClose callbacks, hide animation, touch off, modal layer
/// out, owner callbacks removed), destroyed after the hide animation, then OnExit once it left
/// the stage.
class SDialog : public GComponent {
 public:
  enum class FixMode { Center = 0, Full = 1 };

  SDialog();
  ~SDialog() override;

  /// Work that runs on every dialog's content once SetContentWith built it (localisation,
  /// currency-icon swapping).
  using ContentReadyHook = std::function<void(SDialog&, GComponent& content)>;
  /// Sets the hook called `name`, replacing an earlier one of that name, so two start-up paths
  /// may install the same hook without running it twice. Hooks run in the order first set.
  static void SetContentReadyHook(std::string_view name, ContentReadyHook hook);
  /// Drops every hook (tests).
  static void ClearContentReadyHooks();

  // -- Overridable behaviour ---------------------------------------------------------------
  virtual bool useContentAnimation() const { return false; }
  virtual float modalLayerAlpha() const { return 0.7f; }
  /// Receives the arguments given to OpenDialog (only when there are any).
  virtual void InitData(const EventArgs& /*args*/) {}
  virtual void DoShowAnimation();
  /// Makes the dialog touchable. May run twice with a "come" transition.
  virtual void OnShowAnimationFinish();
  virtual void DoHideAnimation();
  virtual void OnClose() {}
  /// Whether the back key may close it (SDialogManager::CloseTopDialog); a dialog that needs
  /// an answer (a consent) says no.
  virtual bool closesOnBack() const { return true; }
  /// Build the content: as a rule SetContentWith and child look-ups.
  virtual void OnInit() = 0;
  /// Fill the content from the presenters and subscribe to their events.
  virtual void OnEnter() = 0;
  /// Final clean-up after the dialog left the screen.
  virtual void OnExit() = 0;
  /// Wire the buttons.
  virtual void InitTouchListener() = 0;
  virtual void ShowModelLayer();
  /// Logs; dialogs override it to close on a tap outside.
  virtual void OnTouchModalLayer();
  virtual void RemoveModalLayer();
  virtual void OnCloseAnimationFinish();

  // -- Operations --------------------------------------------------------------------------
  /// Builds the content from item `resName` of package `pkgName`. A missing package or item
  /// leaves the dialog without content (logged).
  void SetContentWith(std::string_view pkgName, std::string_view resName,
                      FixMode fixMode = FixMode::Center);
  template <typename T>
  static T TryGetArgs(const EventArgs& args, int index, T defaultValue) {
    return Util::TryGetArgs<T>(args, index, std::move(defaultValue));
  }
  /// Wires the content child at dotted path `name`; see the other form.
  GObject* AddButtonClick(std::string_view name, std::function<void()> callback,
                          float clickInterval = 0);
  /// Calls `callback` on every click of `obj`; with `clickInterval` > 0 a click within that
  /// many unscaled seconds of the last accepted one is ignored (also while the game is paused).
  /// Returns `obj`; null (and an error) when `obj` is null.
  GObject* AddButtonClick(GObject* obj, std::function<void()> callback, float clickInterval = 0);
  /// Called by the manager only.
  void Open(const EventArgs& args);
  /// Closes the dialog; safe to call more than once.
  void Close();
  /// Makes `obj` and everything below it untouchable.
  static void DisabledAllTouch(GObject* obj);

  bool isOpen() const { return _isOpen; }
  GComponent* contentPane() const { return _contentPane.get(); }
  /// Lookup of content children by name, rooted at the content pane.
  SNameTree& names() { return _names; }
  /// Callbacks run once when the dialog closes.
  void AddOnClose(std::function<void()> callback) { _onClose.push_back(std::move(callback)); }
  /// The key of this dialog's class in the manager (its simple type name).
  const std::string& typeName() const { return _typeName; }
  GGraph* modalLayer() const { return _modalLayer.get(); }

 private:
  static std::vector<std::pair<std::string, ContentReadyHook>>& ContentReadyHooks();
  friend class SDialogManager;
  void HandleRemovedFromStage();

  bool _isRemovePlayerListener = false;
  bool _isOpen = false;
  std::string _typeName;
  std::shared_ptr<GComponent> _contentPane;
  std::shared_ptr<GGraph> _modalLayer;
  std::vector<std::function<void()>> _onClose;
  SNameTree _names;
  std::unique_ptr<std::unordered_map<const GObject*, double>> _btnLastClickTime;
  char _key = 0;
};

}  // namespace hd
