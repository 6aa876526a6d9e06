/*
 * Carries a dialog from opening to disposal. Open puts a modal layer and then the dialog on the
 * root, and calls the subclass steps around the show animation. Close informs the manager, runs
 * the close callbacks and starts a hide animation whose end disposes the dialog. Leaving the stage
 * triggers the last clean-up, which Close may already have done in part, so the shared steps are
 * guarded to run once. The dialog must be held by a shared_ptr, since opening and closing take
 * references to it from itself.
 */
#include "framework/s_dialog.h"

#include <limits>

#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "platform/engine_time.h"
#include "platform/log.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_tween.h"
#include "platform/ui/transition.h"
#include "platform/ui/ui_package.h"

namespace hd {

SDialog::SDialog() = default;
SDialog::~SDialog() = default;

// -- Opening ----------------------------------------------------------------------------------

void SDialog::Open(const EventArgs& args) {
  if (_isOpen) return;
  _isOpen = true;
  // Registered before the dialog joins the root, so a removal that bypasses Close still cleans up.
  On(UIEvent::RemovedFromStage, &_key, [this] { HandleRemovedFromStage(); });
  if (!args.empty()) InitData(args);
  // Added to the root before the dialog, so the layer lies beneath it.
  ShowModelLayer();
  GRoot::inst()->AddChild(shared());
  SetOpaque(false);
  SDialogManager::instance().OnDialogOpen(this);
  OnInit();
  // Comes after OnInit because it looks for the transition in the content pane; content set later
  // would miss it.
  DoShowAnimation();
  OnEnter();
  InitTouchListener();
}

void SDialog::SetContentWith(std::string_view pkgName, std::string_view resName, FixMode fixMode) {
  if (_contentPane) {
    _contentPane->RemoveFromParent();
    _contentPane.reset();
  }
  // CreateObject loads the package by name on first use.
  GObjectPtr obj = UIPackage::CreateObject(pkgName, resName);
  auto content = std::dynamic_pointer_cast<GComponent>(obj);
  if (!content) {
    log::Error("Dialog '" + _typeName + "': no content ui://" + std::string(pkgName) + "/" +
               std::string(resName) + (obj ? " (not a component)" : ""));
    _names.SetOwner(nullptr);
    return;
  }
  _contentPane = content;
  content->SetName(_typeName);
  SetSize(content->width(), content->height());
  AddChild(content);
  SetTouchable(true);
  // Added once both sizes agree, so the content follows the resize below. On a 1136 by 640 root,
  // content of 600 by 400 grows to the full root with FixMode::Full; otherwise it keeps its size
  // and is placed at 268, 120.
  content->AddRelation(this, RelationType::Size);

  GObject* closeButtons[] = {content->GetChildByPath("frame.closeButton"),
                             content->GetChild("closeButton")};
  for (GObject* b : closeButtons) {
    if (b) b->OnClick(&_key, [this] { Close(); });
  }
  content->SetOpaque(false);
  _names.SetOwner(content.get());

  GRoot* root = GRoot::inst();
  if (fixMode == FixMode::Full) {
    SetSize(root->width(), root->height());
    AddRelation(root, RelationType::Size);
  } else {
    // Before Open the dialog has no parent yet, so the root stands in for it.
    GComponent* holder = parent() ? parent() : root;
    SetXY((holder->width() - width()) / 2, (holder->height() - height()) / 2);
    AddRelation(holder, RelationType::Center);
  }
  // Scaling in the show and hide animations then works from the middle of the dialog.
  SetPivot(0.5f, 0.5f);
  // Run last, so hooks see the final size and position. A hook must not add or clear hooks here,
  // as that would invalidate the loop.
  for (auto& [name, hook] : ContentReadyHooks())
    hook(*this, *content);
}

std::vector<std::pair<std::string, SDialog::ContentReadyHook>>& SDialog::ContentReadyHooks() {
  static std::vector<std::pair<std::string, ContentReadyHook>> hooks;
  return hooks;
}

void SDialog::SetContentReadyHook(std::string_view name, ContentReadyHook hook) {
  auto& hooks = ContentReadyHooks();
  for (auto& [existing, fn] : hooks) {
    if (existing == name) {
      // Replacing a hook keeps its place in the calling order.
      fn = std::move(hook);
      return;
    }
  }
  hooks.emplace_back(std::string(name), std::move(hook));
}

void SDialog::ClearContentReadyHooks() {
  ContentReadyHooks().clear();
}

// -- Animations -------------------------------------------------------------------------------

void SDialog::DoShowAnimation() {
  Transition* come = _contentPane ? _contentPane->GetTransition("come") : nullptr;
  if (come) {
    // Holds only a weak reference, because the transition or the delay may finish after the dialog
    // is gone. OnShowAnimationFinish must tolerate a second call.
    auto finish = [weak = weak_from_this()] {
      if (auto self = weak.lock()) static_cast<SDialog*>(self.get())->OnShowAnimationFinish();
    };
    come->Play(finish);
    // A safety net in case the transition never completes (it runs twice at worst).
    GTween::Delay(_contentPane.get(), 0.4f, finish);
    return;
  }
  if (useContentAnimation()) {
    // The alpha stays at 1, so this tween only serves as a 0.6 second wait while the content
    // animates itself.
    SetAlpha(1);
    GTween::To(this, GTween::Prop::Alpha, {1, 0}, 0.6f, tween::Ease::Linear,
               [this] { OnShowAnimationFinish(); });
    return;
  }
  SetScale(0.7f, 0.7f);
  SetAlpha(0);
  GTween::Alpha(this, 1, 0.4f);
  GTween::To(this, GTween::Prop::Scale, {1, 1}, 0.4f, tween::Ease::OutBounce,
             [this] { OnShowAnimationFinish(); });
}

void SDialog::OnShowAnimationFinish() {
  SetTouchable(true);
}

void SDialog::DoHideAnimation() {
  GTween::To(this, GTween::Prop::Scale, {1.2f, 1.2f}, 0.2f, tween::Ease::InCirc);
  // Both tweens last 0.2 seconds; this one alone carries the completion, so disposal is asked for
  // once.
  GTween::Alpha(this, 0, 0.2f, [this] { OnCloseAnimationFinish(); });
}

void SDialog::OnCloseAnimationFinish() {
  if (!isDisposed()) Dispose();
}

// -- Modal layer ------------------------------------------------------------------------------

void SDialog::ShowModelLayer() {
  if (_modalLayer) return;
  GRoot* root = GRoot::inst();
  _modalLayer = std::make_shared<GGraph>();
  _modalLayer->SetName("DialogModalLayer");
  _modalLayer->DrawRect(root->width(), root->height(), 0, Color::Black(0), Color::Black());
  _modalLayer->AddRelation(root, RelationType::Size);
  root->AddChild(_modalLayer);
  _modalLayer->SetAlpha(0);
  GTween::Alpha(_modalLayer.get(), modalLayerAlpha(), 0.2f);
  _modalLayer->On(UIEvent::TouchEnd, &_key, [this] { OnTouchModalLayer(); });
}

void SDialog::OnTouchModalLayer() {
  Util::LogDebug("OnTouchModalLayer", "OnTouchModalLayer");
}

void SDialog::RemoveModalLayer() {
  if (!_modalLayer) return;
  // Emptying the member first makes a second call return at once, whether it comes from Close or
  // from leaving the stage.
  std::shared_ptr<GGraph> layer = std::move(_modalLayer);
  _modalLayer.reset();
  layer->OffAll(&_key);
  // Stops a fade-in that may still be running, which would work against the fade-out.
  GTween::Kill(layer.get());
  if (!layer->onStage()) {
    layer->Dispose();
    return;
  }
  GGraph* raw = layer.get();
  // The captured pointer keeps the layer alive until its fade ends, even if the dialog goes first.
  GTween::Alpha(raw, 0, 0.2f, [layer] { layer->Dispose(); });
}

// -- Closing ----------------------------------------------------------------------------------

void SDialog::Close() {
  if (!_isOpen) return;
  // Cleared before anything else, so a callback that calls Close again returns immediately.
  _isOpen = false;
  // Keeps the dialog alive to the end of this method, even if a callback drops the last outside
  // reference.
  auto keep = weak_from_this().lock();
  SDialogManager::instance().OnDialogClose(this);
  OnClose();
  // Moved out so that a callback may change _onClose without disturbing the loop.
  auto callbacks = std::move(_onClose);
  _onClose.clear();
  for (auto& cb : callbacks) {
    if (cb) cb();
  }
  DoHideAnimation();
  // Keeps buttons from being pressed during the hide animation.
  DisabledAllTouch(this);
  RemoveModalLayer();
  if (!_isRemovePlayerListener) {
    _isRemovePlayerListener = true;
    SPlayer::RemoveAllListener(this);
  }
}

void SDialog::HandleRemovedFromStage() {
  if (!_isRemovePlayerListener) {
    _isRemovePlayerListener = true;
    SPlayer::RemoveAllListener(this);
  }
  RemoveModalLayer();
  // Called here and not in Close, so it runs once the dialog has left the stage.
  OnExit();
}

void SDialog::DisabledAllTouch(GObject* obj) {
  if (!obj) return;
  obj->SetTouchable(false);
  auto* com = obj->As<GComponent>();
  if (!com) return;
  for (const auto& child : com->children()) {
    // Earlier touch settings are not remembered, so this cannot be undone; it suits a dialog about
    // to be disposed.
    child->SetTouchable(false);
    if (child->As<GComponent>()) DisabledAllTouch(child.get());
  }
}

// -- Buttons ----------------------------------------------------------------------------------

GObject* SDialog::AddButtonClick(std::string_view name, std::function<void()> callback,
                                 float clickInterval) {
  // Without content or a match this is null, which the other overload logs and returns.
  GObject* obj = _contentPane ? _contentPane->GetChildByPath(name) : nullptr;
  return AddButtonClick(obj, std::move(callback), clickInterval);
}

GObject* SDialog::AddButtonClick(GObject* obj, std::function<void()> callback,
                                 float clickInterval) {
  if (!obj) {
    log::Error("Dialog:AddButtonClick could not found button:" + name() +
               ", in:" + (_contentPane ? _contentPane->resourceURL() : std::string()));
    return nullptr;
  }
  if (clickInterval <= 0) {
    obj->OnClick(this, std::move(callback));
    return obj;
  }
  if (!_btnLastClickTime) {
    _btnLastClickTime = std::make_unique<std::unordered_map<const GObject*, double>>();
  }
  // No click accepted yet: the first click always goes through, even right after start-up.
  (*_btnLastClickTime)[obj] = -std::numeric_limits<double>::infinity();
  obj->OnClick(this, [this, obj, interval = static_cast<double>(clickInterval),
                      cb = std::move(callback)] {
    auto& times = *_btnLastClickTime;
    auto it = times.find(obj);
    const double last = it == times.end() ? -std::numeric_limits<double>::infinity() : it->second;
    const double now = EngineTime::unscaledTime();
    // With an interval of 0.5, a click at 10.0 is accepted, one at 10.3 is dropped and one at 10.5
    // passes. Dropped clicks do not move the stored time, so steady tapping still gets through.
    if (now - last < interval) return;
    times[obj] = now;
    if (cb) cb();
  });
  // The map is keyed by address, so the entry must go before another object can reuse it. A later
  // click without an entry counts as the first.
  obj->On(UIEvent::RemovedFromStage, this, [this, obj] {
    if (_btnLastClickTime) _btnLastClickTime->erase(obj);
  });
  return obj;
}

}  // namespace hd
