// UciPlayer.h: an engine that speaks UCI: options at the handshake, a position and a go line
// with both clocks for every move, the last info line's score and depth.
#pragma once

#include "tools/match/Player.h"

namespace merlon::match {

class UciPlayer : public Player {
 public:
  using Player::Player;
  bool newGame(int timeoutMs) override;
  SearchAnswer play(const MoveRequest& request) override;

 protected:
  bool handshake(std::string& error) override;
};

}  // namespace merlon::match
