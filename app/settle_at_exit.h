#pragma once

#include <cstdint>

namespace hd::app {

struct GameSession;

/// What a clean exit did with what was still owed to the player.
struct ExitSettlement {
  /// Game seconds played on (no more throws) so balls in the air could land and pay.
  double seconds = 0;
  /// Thrown, drop and mystery balls still in play when the wait ended (0: all landed).
  int64_t ballsLeftInPlay = 0;
  /// Credits still flying to the HUD when the wait ended, paid at once.
  int64_t goldPaidAtOnce = 0;
  int64_t atomDiamondPaidAtOnce = 0;
};

/// The end of a run, before the last save: throws nothing more, plays on (at most
/// `maxSeconds` of game time, in frames of the run's own step) until every ball in the air
/// has landed and every credit in flight has been paid, then pays any credit still in flight
/// at once. Balls that still have not landed then (a dialog holds the game) pay nothing,
/// and the settlement says how many there were.
ExitSettlement SettleWhatIsOwed(GameSession& session, float frameDelta, double maxSeconds = 300);

}  // namespace hd::app
