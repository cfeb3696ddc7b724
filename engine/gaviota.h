// gaviota.h: the engine's wrapper around the Gaviota endgame tablebase prober.
#pragma once

#include <cstddef>
#include <string>

namespace merlon {

class Board;

// The prober keeps process-wide state: initTB and freeTB only while no search runs; probe_tb
// may be called from every search thread at once.
struct GaviotaTb {
  // Adds `path`, initialises the prober with scheme "cp1".."cp4" and a cache of `cacheBytes`;
  // returns the largest man count fully or partly available (6, 5, 4, 3) or 0.
  static int initTB(const std::string& path, const std::string& scheme, size_t cacheBytes);
  // Distance-to-mate probe. On success `score` is MateScore - n for a win of the side to move in n
  // plies, n - MateScore for a loss, 0 for a draw, each moved one point nearer to zero per ply of
  // distance from the root. `hard` reads the files on a cache miss; soft probes only the cache.
  static bool probe_tb(const Board& board, int& score, int ply, bool hard = true);
  static void freeTB();
  static bool initialized();
};

}  // namespace merlon
