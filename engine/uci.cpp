// uci.cpp: the UCI command loop: positions, go with its limits, stop, options, perft and bench.
#include "engine/uci.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "engine/boardio.h"
#include "engine/book.h"
#include "engine/controller.h"
#include "engine/gaviota.h"
#include "engine/history.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/options.h"
#include "engine/perft.h"
#include "engine/scoring.h"

namespace merlon {

namespace {

// Lines written from the search thread and the input thread must not interleave: each
// thread writes through its own LineBuf, which hands whole lines to the shared stream under
// one lock.
class LineBuf : public std::streambuf {
 public:
  LineBuf(std::ostream& target, std::mutex& lock) : target_(target), lock_(lock) {}

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    line_.push_back(char(c));
    if (c == '\n') flushLine();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) overflow(s[i]);
    return n;
  }
  int sync() override {
    flushLine();
    return 0;
  }

 private:
  void flushLine() {
    if (line_.empty()) return;
    std::lock_guard<std::mutex> guard(lock_);
    target_ << line_;
    target_.flush();
    line_.clear();
  }
  std::ostream& target_;
  std::mutex& lock_;
  std::string line_;
};

const char* const BenchPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
    "2r3k1/pp3ppp/4p3/3pP3/3P1P2/1P1Q2P1/P5KP/2q5 w - - 0 1",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
    "6k1/5p1p/6p1/8/1P6/P5P1/5PKP/8 w - - 0 1",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    "3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w - - 0 1",
    "8/8/8/3k4/8/8/3PK3/8 w - - 0 1",
};
constexpr int BenchDepth = 9;

// The most memory a "Hash" value may ask for (MB), as announced in the option line; a larger
// value, or more than half the machine's memory, is clamped rather than refused.
constexpr long long MaxHashMb = 4096;
// Clock values are clamped to a day so that the time formula cannot overflow.
constexpr long long MaxClockMs = 24LL * 3600 * 1000;

long long hashLimitMb() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return MaxHashMb;
  return std::clamp<long long>((long long)pages / 2 / (1024 * 1024 / pageSize), 1, MaxHashMb);
}

std::string lowered(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A whole token as a number, or nothing ("12abc", "" and out-of-range text are not numbers).
std::optional<long long> numberOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return v;
}

// The placement field of a FEN: eight ranks of eight squares, each side with one king.
bool placementIsSound(const std::string& fen, std::string& why) {
  const std::string placement = fen.substr(0, fen.find(' '));
  int ranks = 1, squares = 0;
  for (const char c : placement) {
    if (c == '/') {
      if (squares != 8) break;
      ++ranks;
      squares = 0;
    } else {
      squares += c >= '1' && c <= '8' ? c - '0' : 1;
    }
  }
  if (ranks != 8 || squares != 8) {
    why = "the board needs 8 ranks of 8 squares";
    return false;
  }
  if (std::count(placement.begin(), placement.end(), 'K') != 1 ||
      std::count(placement.begin(), placement.end(), 'k') != 1) {
    why = "each side needs exactly one king";
    return false;
  }
  return true;
}

bool isKeyword(const std::string& w) {
  static const char* const words[] = {"depth", "movetime",    "nodes",     "wtime",    "btime",
                                      "winc",  "binc",        "movestogo", "infinite", "mate",
                                      "perft", "searchmoves", "ponder"};
  for (const char* k : words)
    if (w == k) return true;
  return false;
}

struct GoLimits {
  int depth = 0;  // plies; 0: none
  long long movetime = -1;
  uint64_t nodes = 0;
  int mate = 0;  // moves; 0: none
  long long wtime = -1, btime = -1, winc = 0, binc = 0;
  int movestogo = 0;
  bool clock = false;  // any of the clock words was given
  bool infinite = false;
  int perft = 0;
  std::vector<Move> searchMoves;
};

class UciSession {
 public:
  UciSession(std::istream& in, std::ostream& out)
      : in_(in),
        outBuf_(out, lock_),
        searchBuf_(out, lock_),
        out_(&outBuf_),
        searchOut_(&searchBuf_) {
    controller_ = std::make_unique<SearchController>();
    controller_->setOutput(searchOut_);
  }
  ~UciSession() {
    stopSearch();
    if (hashWorker_.joinable()) {
      // Quitting does not wait seconds for a table nobody will use: the worker finishes on
      // its own with the controller it was given, which is left to it.
      hashWorker_.detach();
      (void)controller_.release();
    }
  }

  int run() {
    std::string line;
    while (std::getline(in_, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!dispatch(line)) break;
    }
    stopSearch();
    return 0;
  }

 private:
  bool dispatch(const std::string& line) {
    std::istringstream words(line);
    std::string cmd;
    if (!(words >> cmd)) return true;
    if (cmd == "quit") return false;
    if (cmd == "uci") {
      out_ << "id name Merlon\nid author the Tarnwick team\n"
           << "option name Hash type spin default 32 min 1 max " << MaxHashMb << "\n"
           << "option name Threads type spin default 1 min 1 max 64\n"
           << "option name Strength type spin default 100 min 0 max 100\n"
           << "option name OwnBook type check default true\n"
           << "option name BookFile type string default book.bin\n"
           << "option name UseTablebases type check default true\n"
           << "option name GaviotaTbPath type string default gtb\n"
           << "option name GaviotaTbCache type spin default 8 min 1 max 1024\n"
           << "option name GaviotaTbScheme type combo default cp4 var cp1 var cp2 var cp3 var cp4\n"
           << "option name ChecksInQsearch type check default true\n"
           << "option name CanResign type check default false\n"
           << "option name ResignThreshold type spin default -500 min -10000 max 0\n"
           << "option name PositionLearning type check default true\n"
           << "option name Clear Hash type button\n"
           << "uciok" << std::endl;
    } else if (cmd == "isready") {
      // Ready means a new hash table is in place too.
      waitForHash();
      out_ << "readyok" << std::endl;
    } else if (cmd == "ucinewgame") {
      stopSearch();
      waitForHash();
      controller_->clearHashTables();
      History::clearHistory();
    } else if (cmd == "setoption") {
      stopSearch();
      waitForHash();
      setOption(line);
    } else if (cmd == "position") {
      stopSearch();
      position(words);
    } else if (cmd == "go") {
      stopSearch();
      waitForHash();
      go(words);
    } else if (cmd == "stop") {
      stopSearch();
    } else if (cmd == "ponderhit") {
      // Pondering is not offered; nothing to do.
    } else if (cmd == "bench") {
      stopSearch();
      waitForHash();
      int depth = 0;
      words >> depth;
      runBench(out_, controller_->threadCount(), depth);
    } else if (cmd == "d") {
      BoardIO::writeFEN(board_, out_, false);
      out_ << ' ' << board_.state.halfMoves << ' ' << fullMove_ << std::endl;
    } else {
      out_ << "info string unknown command: " << cmd << std::endl;
    }
    return true;
  }

  void setOption(const std::string& line) {
    const size_t n = line.find(" name ");
    if (n == std::string::npos) return;
    const size_t v = line.find(" value ", n);
    std::string name = line.substr(n + 6, v == std::string::npos ? std::string::npos : v - n - 6);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    std::string value = v == std::string::npos ? "" : line.substr(v + 7);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    // Option names are case-insensitive; so are the words of a check option's value.
    const std::string key = lowered(name);
    std::ostringstream err;
    const std::string flag =
        lowered(value) == "true" || lowered(value) == "false" ? lowered(value) : "invalid";
    if (key == "hash") {
      const auto mb = numberOf(value);
      if (!mb) {
        out_ << "info string Hash needs a number of MB, not \"" << value << "\"" << std::endl;
        return;
      }
      const long long limit = hashLimitMb();
      const long long use = std::clamp<long long>(*mb, 1, limit);
      if (use != *mb)
        out_ << "info string Hash " << *mb << " MB clamped to " << use << " MB" << std::endl;
      const size_t bytes = size_t(use) * 1024 * 1024;
      options.search.hash_table_size = bytes;
      // A large table takes seconds to clear; the input loop keeps answering meanwhile, and
      // whatever needs the table (go, isready, other options) waits for it.
      SearchController* controller = controller_.get();
      hashWorker_ = std::thread([controller, bytes] { controller->resizeHash(bytes); });
      return;
    } else if (key == "threads") {
      options.set_option("search.ncpus", value, err);
    } else if (key == "strength") {
      options.set_option("search.strength", value, err);
    } else if (key == "ownbook") {
      options.set_option("book.book_enabled", flag, err);
    } else if (key == "bookfile") {
      bookFile_ = value;
      book_.close();
      bookTried_ = false;
    } else if (key == "usetablebases") {
      options.set_option("search.use_tablebases", flag, err);
    } else if (key == "gaviotatbpath") {
      options.set_option("search.gtb_path", value, err);
      tbLoaded_ = false;
    } else if (key == "gaviotatbcache") {
      size_t bytes = 0;
      if (Options::setMemoryOption(bytes, value + "M")) options.search.gtb_cache_size = bytes;
      tbLoaded_ = false;
    } else if (key == "gaviotatbscheme") {
      options.set_option("search.gtb_scheme", lowered(value), err);
      tbLoaded_ = false;
    } else if (key == "checksinqsearch") {
      options.search.checks_in_qsearch = flag == "true" ? 1 : 0;
    } else if (key == "canresign") {
      options.set_option("search.can_resign", flag, err);
    } else if (key == "resignthreshold") {
      options.set_option("search.resign_threshold", value, err);
    } else if (key == "positionlearning") {
      options.set_option("learning.position_learning", flag, err);
    } else if (key == "clear hash") {
      controller_->clearHashTables();
    } else {
      out_ << "info string unknown option " << name << std::endl;
      return;
    }
    if (!err.str().empty()) {
      std::string w = err.str();
      while (!w.empty() && w.back() == '\n') w.pop_back();
      out_ << "info string " << w << std::endl;
    }
    controller_->updateSearchOptions();
  }

  // A FEN's board with its move counters (the reader leaves them out); false with a reason when
  // the text is no position a game can reach the search with.
  bool readPosition(const std::string& fen, Board& b, int& fullMove, std::string& why) {
    if (!placementIsSound(fen, why)) return false;
    if (!BoardIO::readFEN(b, fen)) {
      why = "unreadable";
      return false;
    }
    if (b.anyAttacks(b.kingSquare(b.oppositeSide()), b.sideToMove)) {
      why = "the side not to move is in check";
      return false;
    }
    std::istringstream fields(fen);
    std::string skip, half, full;
    fields >> skip >> skip >> skip >> skip >> half >> full;
    const auto h = numberOf(half), f = numberOf(full);
    b.state.halfMoves = h ? int(std::clamp<long long>(*h, 0, 150)) : 0;
    fullMove = f ? int(std::clamp<long long>(*f, 1, 100000)) : 1;
    return true;
  }

  void position(std::istringstream& words) {
    std::string token;
    words >> token;
    Board b;
    int fullMove = 1;
    if (token == "fen") {
      std::string fen, part;
      while (words >> part && part != "moves") fen += (fen.empty() ? "" : " ") + part;
      std::string why;
      if (!readPosition(fen, b, fullMove, why)) {
        out_ << "info string bad fen (" << why << "), position unchanged: " << fen << std::endl;
        return;
      }
      token = part;
    } else if (token == "startpos") {
      b.state.halfMoves = 0;
      words >> token;
    } else {
      out_ << "info string position needs startpos or fen" << std::endl;
      return;
    }
    if (token == "moves") {
      std::string text;
      while (words >> text) {
        const Move m = Notation::value(b, b.sideToMove, Notation::UCI_IN, text);
        if (IsNull(m) || !isLegal(b, m)) {
          out_ << "info string illegal move: " << text << std::endl;
          break;
        }
        if (b.sideToMove == Black) ++fullMove;
        b.doMove(m);
        // The history keeps up to Board::RepHistorySize keys; long games restart it from the
        // position itself (only the last fifty moves can matter for repetitions anyway).
        if (b.repTop > Board::RepHistorySize - 200) b = rebased(b);
      }
    }
    board_ = b;
    fullMove_ = fullMove;
  }

  // The same position with no history behind it (the counters kept).
  static Board rebased(const Board& b) {
    std::ostringstream fen;
    BoardIO::writeFEN(b, fen, false);
    Board fresh;
    BoardIO::readFEN(fresh, fen.str());
    fresh.state.halfMoves = b.state.halfMoves;
    return fresh;
  }

  static bool isLegal(const Board& b, Move m) {
    Move legal[MaxMoves];
    const int n = GenerateLegalMoves(b, legal);
    for (int i = 0; i < n; ++i)
      if (MovesEqual(legal[i], m)) return true;
    return false;
  }

  // Reads the value after a limit word; a missing or malformed value is said and read as
  // `fallback`, then clamped to [lo, hi] (with a word when that changed it).
  long long limitValue(const std::vector<std::string>& w, size_t& i, const char* name, long long lo,
                       long long hi, long long fallback) {
    std::optional<long long> v;
    if (i + 1 < w.size() && !isKeyword(w[i + 1])) v = numberOf(w[++i]);
    if (!v) {
      out_ << "info string go " << name << " needs a number" << std::endl;
      v = fallback;
    }
    const long long c = std::clamp(*v, lo, hi);
    if (c != *v) out_ << "info string go " << name << " " << *v << " clamped to " << c << std::endl;
    return c;
  }

  GoLimits parseGo(std::istringstream& words) {
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    GoLimits g;
    for (size_t i = 0; i < w.size(); ++i) {
      const std::string& k = w[i];
      if (k == "depth")
        g.depth = int(limitValue(w, i, "depth", 1, MaxPly, 1));
      else if (k == "movetime")
        g.movetime = limitValue(w, i, "movetime", 1, MaxClockMs, 1);
      else if (k == "nodes")
        g.nodes = uint64_t(limitValue(w, i, "nodes", 1, LLONG_MAX, 1));
      else if (k == "mate")
        g.mate = int(limitValue(w, i, "mate", 1, 30, 1));
      else if (k == "wtime")
        g.wtime = limitValue(w, i, "wtime", 0, MaxClockMs, 0), g.clock = true;
      else if (k == "btime")
        g.btime = limitValue(w, i, "btime", 0, MaxClockMs, 0), g.clock = true;
      else if (k == "winc")
        g.winc = limitValue(w, i, "winc", 0, MaxClockMs, 0), g.clock = true;
      else if (k == "binc")
        g.binc = limitValue(w, i, "binc", 0, MaxClockMs, 0), g.clock = true;
      else if (k == "movestogo")
        g.movestogo = int(limitValue(w, i, "movestogo", 0, 1000, 0)), g.clock = true;
      else if (k == "infinite")
        g.infinite = true;
      else if (k == "perft")
        g.perft = int(limitValue(w, i, "perft", 1, 20, 1));
      else if (k == "searchmoves") {
        while (i + 1 < w.size() && !isKeyword(w[i + 1])) {
          const Move m = Notation::value(board_, board_.sideToMove, Notation::UCI_IN, w[++i]);
          if (!IsNull(m) && isLegal(board_, m))
            g.searchMoves.push_back(m);
          else
            out_ << "info string searchmoves: not a legal move: " << w[i] << std::endl;
        }
      } else if (k != "ponder") {
        out_ << "info string go: unknown word " << k << std::endl;
      }
    }
    return g;
  }

  void go(std::istringstream& words) {
    const GoLimits g = parseGo(words);
    if (g.perft > 0) {
      perft(g.perft);
      return;
    }
    // Book first: a book move answers at once (not when the moves or the goal are narrowed).
    if (options.book.book_enabled && !g.infinite && g.searchMoves.empty() && g.mate == 0) {
      if (!book_.isOpen() && !bookTried_) {
        bookTried_ = true;
        book_.open(bookFile_.empty() ? derivePath("book.bin") : bookFile_);
      }
      if (book_.isOpen()) {
        const Move m = book_.pick(board_);
        if (!IsNull(m)) {
          out_ << "info string book move\nbestmove "
               << Notation::image(board_, m, Notation::UCI_OUT) << std::endl;
          return;
        }
      }
    }
    if (options.search.use_tablebases && !tbLoaded_) {
      tbLoaded_ = true;
      EGTBMenCount = GaviotaTb::initTB(options.search.gtb_path, options.search.gtb_scheme,
                                       options.search.gtb_cache_size);
    }
    // Every limit given applies and the first one reached ends the search: the depth (and a
    // mate's length) caps the iterations, the node count is checked with the time, and the
    // time is the smaller of movetime and what the clock allows.
    int type = FixedDepth, time = INFINITE_TIME, extra = 0, target = 0;
    int plies = g.depth > 0 ? g.depth : MaxPly;
    if (g.mate > 0) plies = std::min(plies, std::min(MaxPly, 2 * g.mate + 1));
    if (g.clock) {
      // A clock word for the other side only, or a negative time, leaves this side no time:
      // it moves at once rather than searching without end.
      const bool white = board_.sideToMove == White;
      const long long mine = std::max(0LL, white ? g.wtime : g.btime);
      const long long theirs = std::max(0LL, white ? g.btime : g.wtime);
      const long long inc = white ? g.winc : g.binc;
      type = TimeLimit;
      target =
          calcTimeLimit(g.movestogo, int(inc), int(mine), int(theirs), false, false, searchOut_);
      // The hard stop lets an iteration started in time finish, within a quarter of the clock.
      const long long cap = std::max<long long>(target, (mine - 75) / 4);
      time = int(std::min<long long>(cap, target * 5LL / 2));
      extra = int(std::max(0LL, std::min<long long>(time, (mine - time) / 8)));
    }
    if (g.movetime > 0 && g.movetime < time) {
      type = FixedTime;
      time = int(g.movetime);
      extra = 0;
      target = 0;
    }
    controller_->setTargetTime(target);
    // "go" alone, or "go infinite", searches until "stop"; the other limits still apply to the
    // search itself but the answer waits for "stop".
    const bool anyLimit = g.depth > 0 || g.movetime > 0 || g.nodes > 0 || g.mate > 0 || g.clock;
    infinite_ = g.infinite || !anyLimit;
    if (infinite_ && type == FixedDepth && g.depth == 0 && g.mate == 0) {
      type = TimeLimit;  // the search's own "no limit" form, which keeps searching past a mate
      time = INFINITE_TIME;
    }
    controller_->setNodeLimit(g.nodes);
    controller_->setDepthLimit(type == FixedDepth ? 0 : (g.depth > 0 || g.mate > 0 ? plies : 0));

    Board root = board_;
    // A position already drawn by repetition still gets a searched move: the search treats
    // the history's draw as final, so it sees the position without it.
    if (Scoring::repetitionDraw(root)) root = rebased(root);
    // searchmoves: every other move is excluded.
    std::vector<Move> excludes;
    if (!g.searchMoves.empty()) {
      Move legal[MaxMoves];
      const int n = GenerateLegalMoves(root, legal);
      for (int i = 0; i < n; ++i)
        if (std::none_of(g.searchMoves.begin(), g.searchMoves.end(),
                         [&](Move m) { return MovesEqual(m, legal[i]); }))
          excludes.push_back(legal[i]);
    }
    {
      std::lock_guard<std::mutex> guard(stateLock_);
      stopped_ = false;
    }
    // From here a stop ends the search, even one that arrives before the thread starts.
    controller_->prepareSearch();
    const std::vector<Move> allowed = g.searchMoves;
    searcher_ = std::thread([this, root, type, time, extra, plies, excludes, allowed]() {
      Statistics stats;
      Move best = controller_->findBestMove(root, type, time, extra, plies, 0, 1, stats, 0,
                                            excludes.data(), int(excludes.size()));
      if (infinite_) {
        // UCI forbids answering an infinite search before "stop".
        std::unique_lock<std::mutex> lock(stateLock_);
        stopCv_.wait(lock, [this] { return stopped_; });
      }
      if (IsNull(best)) {
        // Stopped before the first iteration ended: any allowed legal move beats no answer.
        Move legal[MaxMoves];
        if (!allowed.empty())
          best = allowed.front();
        else if (GenerateLegalMoves(root, legal) > 0)
          best = legal[0];
      }
      searchOut_ << "bestmove "
                 << (IsNull(best) ? std::string("0000")
                                  : Notation::image(root, best, Notation::UCI_OUT));
      if (stats.best_line[0] != NullMove && MovesEqual(stats.best_line[0], best) &&
          !IsNull(stats.best_line[1])) {
        Board after(root);
        after.doMove(best);
        if (validMove(after, stats.best_line[1]))
          searchOut_ << " ponder " << Notation::image(after, stats.best_line[1], Notation::UCI_OUT);
      }
      searchOut_ << std::endl;
    });
  }

  void perft(int depth) {
    Board b(board_);
    const auto start = std::chrono::steady_clock::now();
    uint64_t total = 0;
    for (const auto& d : Perft::divide(b, depth, false)) {
      out_ << d.move << ": " << d.nodes << "\n";
      total += d.nodes;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    out_ << "\nNodes searched: " << total << "\nTime: " << uint64_t(ms)
         << " ms\nNPS: " << uint64_t(ms > 0 ? total / (ms / 1000.0) : 0) << "\n"
         << std::flush;
  }

  void stopSearch() {
    if (!searcher_.joinable()) return;
    controller_->terminateNow();
    {
      std::lock_guard<std::mutex> guard(stateLock_);
      stopped_ = true;
    }
    stopCv_.notify_all();
    searcher_.join();
  }

  void waitForHash() {
    if (hashWorker_.joinable()) hashWorker_.join();
  }

  std::istream& in_;
  std::mutex lock_;
  LineBuf outBuf_, searchBuf_;
  std::ostream out_, searchOut_;
  std::unique_ptr<SearchController> controller_;
  Board board_;
  int fullMove_ = 1;
  std::thread searcher_;
  std::thread hashWorker_;
  std::mutex stateLock_;
  std::condition_variable stopCv_;
  bool stopped_ = false;
  bool infinite_ = false;
  BookReader book_;
  std::string bookFile_;
  bool bookTried_ = false;
  bool tbLoaded_ = false;
};

}  // namespace

int runUci(std::istream& in, std::ostream& out) {
  UciSession session(in, out);
  return session.run();
}

uint64_t runBench(std::ostream& out, int threads, int depth) {
  if (depth <= 0) depth = BenchDepth;
  const Options saved = options;
  options.search.ncpus = threads;
  options.search.use_tablebases = false;
  options.search.strength = 100;
  uint64_t total = 0;
  uint64_t ms = 0;
  {
    SearchController controller;
    controller.setThreadCount(threads);
    std::ostringstream sink;
    controller.setOutput(sink);
    for (const char* fen : BenchPositions) {
      Board b;
      BoardIO::readFEN(b, fen);
      controller.clearHashTables();
      History::clearHistory();
      Statistics stats;
      const uint64_t start = getCurrentTime();
      controller.findBestMove(b, FixedDepth, 0, 0, depth, 0, 0, stats, 0);
      ms += getCurrentTime() - start;
      total += stats.num_nodes;
    }
  }
  options = saved;
  out << "\n===========================\nTotal time (ms) : " << ms
      << "\nNodes searched  : " << total
      << "\nNodes/second    : " << (ms ? total * 1000 / ms : total) << std::endl;
  return total;
}

}  // namespace merlon
