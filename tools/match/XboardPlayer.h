// XboardPlayer.h: an engine that speaks the xboard protocol (version 2): kept in force mode
// except while it thinks, fed the game's moves, and given its clock before every move.
#pragma once

#include <string>
#include <vector>

#include "tools/match/Player.h"

namespace merlon::match {

class XboardPlayer : public Player {
 public:
  using Player::Player;
  bool newGame(int timeoutMs) override;
  SearchAnswer play(const MoveRequest& request) override;

 protected:
  bool handshake(std::string& error) override;

 private:
  // Sets the engine's board to `fen`: setboard when offered, else edit mode.
  void setUp(const std::string& fen);

  bool setboard_ = false, usermove_ = false, ping_ = false;
  int pings_ = 0;
  std::string fen_;                 // the game the engine has on its board
  std::vector<std::string> known_;  // the moves it has been given or made
  bool levelSent_ = false;
};

}  // namespace merlon::match
