// uci.cpp: the UCI command loop: positions, go with its limits, stop, options, perft and bench.
#include "engine/uci.h"

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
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

struct GoLimits {
  int depth = 0;
  int movetime = 0;
  uint64_t nodes = 0;
  int wtime = -1, btime = -1, winc = 0, binc = 0, movestogo = 0;
  bool infinite = false;
  int perft = 0;
};

class UciSession {
 public:
  UciSession(std::istream& in, std::ostream& out) : in_(in), outBuf_(out, lock_), searchBuf_(out, lock_), out_(&outBuf_),
                                                    searchOut_(&searchBuf_) {
    controller_ = std::make_unique<SearchController>();
    controller_->setOutput(searchOut_);
  }
  ~UciSession() { stopSearch(); }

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
           << "option name Hash type spin default 32 min 1 max 4096\n"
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
      out_ << "readyok" << std::endl;
    } else if (cmd == "ucinewgame") {
      stopSearch();
      controller_->clearHashTables();
      History::clearHistory();
    } else if (cmd == "setoption") {
      stopSearch();
      setOption(line);
    } else if (cmd == "position") {
      stopSearch();
      position(words);
    } else if (cmd == "go") {
      stopSearch();
      go(words);
    } else if (cmd == "stop") {
      stopSearch();
    } else if (cmd == "ponderhit") {
      // Pondering is not offered; nothing to do.
    } else if (cmd == "bench") {
      stopSearch();
      int depth = 0;
      words >> depth;
      runBench(out_, controller_->threadCount(), depth);
    } else if (cmd == "d") {
      out_ << board_ << std::endl;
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
    const std::string value = v == std::string::npos ? "" : line.substr(v + 7);
    std::ostringstream err;
    const std::string flag = value == "true" || value == "false" ? value : "invalid";
    if (name == "Hash") {
      size_t bytes = 0;
      if (Options::setMemoryOption(bytes, value + "M") && bytes > 0) {
        options.search.hash_table_size = bytes;
        controller_->resizeHash(bytes);
      }
    } else if (name == "Threads") {
      options.set_option("search.ncpus", value, err);
    } else if (name == "Strength") {
      options.set_option("search.strength", value, err);
    } else if (name == "OwnBook") {
      options.set_option("book.book_enabled", flag, err);
    } else if (name == "BookFile") {
      bookFile_ = value;
      book_.close();
    } else if (name == "UseTablebases") {
      options.set_option("search.use_tablebases", flag, err);
    } else if (name == "GaviotaTbPath") {
      options.set_option("search.gtb_path", value, err);
      tbLoaded_ = false;
    } else if (name == "GaviotaTbCache") {
      size_t bytes = 0;
      if (Options::setMemoryOption(bytes, value + "M")) options.search.gtb_cache_size = bytes;
      tbLoaded_ = false;
    } else if (name == "GaviotaTbScheme") {
      options.set_option("search.gtb_scheme", value, err);
      tbLoaded_ = false;
    } else if (name == "ChecksInQsearch") {
      options.search.checks_in_qsearch = value == "true" ? 1 : 0;
    } else if (name == "CanResign") {
      options.set_option("search.can_resign", flag, err);
    } else if (name == "ResignThreshold") {
      options.set_option("search.resign_threshold", value, err);
    } else if (name == "PositionLearning") {
      options.set_option("learning.position_learning", flag, err);
    } else if (name == "Clear Hash") {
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

  void position(std::istringstream& words) {
    std::string token;
    words >> token;
    Board b;
    if (token == "fen") {
      std::string fen, part;
      while (words >> part && part != "moves") fen += (fen.empty() ? "" : " ") + part;
      if (!BoardIO::readFEN(b, fen)) {
        out_ << "info string bad fen: " << fen << std::endl;
        return;
      }
      token = part;
    } else if (token == "startpos") {
      words >> token;
    } else {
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
        b.doMove(m);
        // The history keeps up to Board::RepHistorySize keys; long games restart it from the
        // position itself (only the last fifty moves can matter for repetitions anyway).
        if (b.repTop > Board::RepHistorySize - 200) {
          std::ostringstream fen;
          BoardIO::writeFEN(b, fen, false);
          Board fresh;
          BoardIO::readFEN(fresh, fen.str());
          b = fresh;
        }
      }
    }
    board_ = b;
  }

  static bool isLegal(const Board& b, Move m) {
    Move legal[MaxMoves];
    const int n = GenerateLegalMoves(b, legal);
    for (int i = 0; i < n; ++i)
      if (MovesEqual(legal[i], m)) return true;
    return false;
  }

  void go(std::istringstream& words) {
    GoLimits g;
    std::string w;
    while (words >> w) {
      if (w == "depth") words >> g.depth;
      else if (w == "movetime") words >> g.movetime;
      else if (w == "nodes") words >> g.nodes;
      else if (w == "wtime") words >> g.wtime;
      else if (w == "btime") words >> g.btime;
      else if (w == "winc") words >> g.winc;
      else if (w == "binc") words >> g.binc;
      else if (w == "movestogo") words >> g.movestogo;
      else if (w == "infinite") g.infinite = true;
      else if (w == "perft") words >> g.perft;
    }
    if (g.perft > 0) {
      perft(g.perft);
      return;
    }
    // Book first: a book move answers at once.
    if (options.book.book_enabled && !g.infinite) {
      if (!book_.isOpen() && !bookTried_) {
        bookTried_ = true;
        book_.open(bookFile_.empty() ? derivePath("book.bin") : bookFile_);
      }
      if (book_.isOpen()) {
        const Move m = book_.pick(board_);
        if (!IsNull(m)) {
          out_ << "info string book move\nbestmove " << Notation::image(board_, m, Notation::UCI_OUT) << std::endl;
          return;
        }
      }
    }
    if (options.search.use_tablebases && !tbLoaded_) {
      tbLoaded_ = true;
      EGTBMenCount = GaviotaTb::initTB(options.search.gtb_path, options.search.gtb_scheme, options.search.gtb_cache_size);
    }
    int type = TimeLimit, time = INFINITE_TIME, extra = 0, plies = 61;
    const int myTime = board_.sideToMove == White ? g.wtime : g.btime;
    const int oppTime = board_.sideToMove == White ? g.btime : g.wtime;
    const int inc = board_.sideToMove == White ? g.winc : g.binc;
    if (g.depth > 0) {
      type = FixedDepth;
      plies = g.depth;
    } else if (g.movetime > 0) {
      type = FixedTime;
      time = g.movetime;
    } else if (myTime >= 0 && !g.infinite) {
      type = TimeLimit;
      time = calcTimeLimit(g.movestogo, inc, myTime, oppTime, false, false, searchOut_);
      extra = std::max(0, std::min(time, (myTime - time) / 8));
    }
    infinite_ = g.infinite || (g.depth == 0 && g.movetime == 0 && myTime < 0 && g.nodes == 0);
    if (g.depth > 0 && g.infinite) infinite_ = true;
    controller_->setNodeLimit(g.nodes);
    {
      std::lock_guard<std::mutex> guard(stateLock_);
      stopped_ = false;
    }
    const Board root = board_;
    searcher_ = std::thread([this, root, type, time, extra, plies]() {
      Statistics stats;
      Move best = controller_->findBestMove(root, type, time, extra, plies, 0, 1, stats, 0);
      if (infinite_) {
        // UCI forbids answering an infinite search before "stop".
        std::unique_lock<std::mutex> lock(stateLock_);
        stopCv_.wait(lock, [this] { return stopped_; });
      }
      if (IsNull(best)) {
        Move legal[MaxMoves];
        if (GenerateLegalMoves(root, legal) > 0 && stats.state == Statistics::Draw) best = legal[0];
      }
      searchOut_ << "bestmove " << (IsNull(best) ? std::string("0000") : Notation::image(root, best, Notation::UCI_OUT));
      if (stats.best_line[0] != NullMove && MovesEqual(stats.best_line[0], best) && !IsNull(stats.best_line[1])) {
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
    out_ << "\nNodes searched: " << total << "\nTime: " << uint64_t(ms) << " ms\nNPS: "
         << uint64_t(ms > 0 ? total / (ms / 1000.0) : 0) << "\n" << std::flush;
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

  std::istream& in_;
  std::mutex lock_;
  LineBuf outBuf_, searchBuf_;
  std::ostream out_, searchOut_;
  std::unique_ptr<SearchController> controller_;
  Board board_;
  std::thread searcher_;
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
  out << "\n===========================\nTotal time (ms) : " << ms << "\nNodes searched  : " << total
      << "\nNodes/second    : " << (ms ? total * 1000 / ms : total) << std::endl;
  return total;
}

}  // namespace merlon
