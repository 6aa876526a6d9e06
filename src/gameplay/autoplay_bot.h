// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "gameplay/bot_policy.h"

namespace hd {

class GObject;
class SDialog;

/// Starting point of an autoplay run on a fresh save.
struct AutoplayOptions {
  /// The diamond balance set so that diamondRatio starts here (1/10000 of the target).
  std::optional<double> startDiamondRatio;
  /// Balls in stock at the start; without it the new-player gift is granted as the HUD does.
  std::optional<int32_t> startBalls;
};

/// A player for headless runs: taps whenever a shot is allowed and answers every open dialog
/// the way a player would, by tapping its buttons through the UI tree (BotDialogAnswers says
/// which). It never calls a presenter to act, with one stand-in: while this build has no
/// out-of-balls offer dialog ("TipNoBallBuyDialog") it takes that rewarded video itself while
/// today's allowance lasts, and otherwise waits for the refill; the same for the clear prop
/// while there is no "TipClearDialog" (see UseClearProp). Out of balls it tries once per
/// day-clock second, not every frame. Main thread only.
class AutoplayBot final {
 public:
  /// How long the bot looks at a dialog before it taps, unscaled seconds (also between two
  /// taps in the same dialog).
  static constexpr double kReadSeconds = 0.5;

  /// Sets up the fresh save and installs the bot as the scene's dialogs. Call after the root's
  /// CheckInit and MainScene::Load.
  void Begin(const AutoplayOptions& options);
  /// Once per frame, after the frame ran.
  void Tick();
  /// From now on the bot throws no more balls; it still finishes slot spins and answers the
  /// dialogs (the end of a run, while what is in flight settles).
  void StopThrowing() { _throwing = false; }
  /// Stops listening (also in the destructor).
  void End();
  /// How the bot taps the shoot button: BasketManager::Shoot by default; the window taps the
  /// HUD's shoot area through its mouse events instead.
  void SetShooter(std::function<void()> shoot) { _shoot = std::move(shoot); }
  /// How the bot taps a button of a dialog: a touch at its centre through the UI tree by
  /// default; the window queues mouse events instead.
  void SetTapper(std::function<void(GObject*)> tap) { _tap = std::move(tap); }
  /// Plays like `policy`: a throw every throwSeconds, advert offers accepted with its share and
  /// props only when it uses them, every draw from a generator seeded with `seed` so a run
  /// repeats. Without a policy the bot throws whenever it may and accepts every advert.
  void SetPolicy(const BotPolicy& policy, uint64_t seed);
  /// Draws whether the player accepts this advert offer (always true without a policy).
  bool AcceptsAdvert();
  ~AutoplayBot() { End(); }

  int64_t spinsStarted() const { return _spinsStarted; }
  int64_t videoRefills() const { return _videoRefills; }
  int64_t taps() const { return _taps; }
  /// Taps on dialog buttons (and texts typed into them).
  int64_t dialogTaps() const { return _dialogTaps; }
  /// Times the clear prop was used.
  int64_t clearUses() const { return _clearUses; }
  /// Taps on HUD buttons of BotDialogAnswers' visits.
  int64_t visits() const { return _visits; }
  /// Advert offers the policy turned down.
  int64_t advertsDeclined() const { return _advertsDeclined; }
  /// Dialogs the bot met, by class name (each opening once).
  const std::map<std::string, int64_t, std::less<>>& dialogsSeen() const { return _dialogsSeen; }

 private:
  void Shoot();
  /// Looks at the top-most dialog and taps its preferred button once it may.
  void AnswerDialog(SDialog& dialog);
  /// Shown, and the object a touch at its centre reaches.
  static bool Reachable(GObject* button);
  void Tap(GObject* button);
  /// Taps the first due visit's HUD button; true when it did.
  bool Visit();
  /// The out-of-balls stand-in (see the class comment); true when it took over.
  bool RefillWithoutOffer();
  /// Uses the clear prop when it is ready and today's offer is free or an advert: through the
  /// HUD's button and its dialog, or, while the build has no "TipClearDialog", by doing what
  /// that dialog's button would. True when it acted.
  bool UseClearProp();
  void ApplyClear();

  /// How long a declined offer stays declined before the player is asked again, unscaled s.
  static constexpr double kDeclineSeconds = 60;
  /// Whether the throw rhythm lets the bot throw now; draws the next throw time when it does.
  bool RhythmAllowsThrow();

  std::optional<BotPolicy> _policy;
  std::mt19937_64 _choices;
  double _nextThrowAt = 0;
  double _ballAdvertDeclinedAt = -1e18;
  double _clearAdvertDeclinedAt = -1e18;
  int64_t _advertsDeclined = 0;
  std::function<void()> _shoot;
  std::function<void(GObject*)> _tap;
  const SDialog* _dialogSeen = nullptr;
  double _dialogSeenAt = 0;
  std::set<std::string, std::less<>> _unanswered;
  std::map<std::string, int64_t, std::less<>> _dialogsSeen;
  int64_t _dialogTaps = 0;
  bool _clearPending = false;
  int64_t _clearUses = 0;
  int64_t _visits = 0;
  std::map<std::string, double, std::less<>> _lastVisit;
  bool _installed = false;
  bool _throwing = true;
  bool _videoPending = false;
  double _spinEndsAt = -1;
  // The day-clock second of the last tap without a ball, -1 while there are balls.
  int64_t _noBallTriedAt = -1;
  int64_t _spinsStarted = 0;
  int64_t _videoRefills = 0;
  int64_t _taps = 0;
};

}  // namespace hd
