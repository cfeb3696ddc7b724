// options.h: the engine's process-wide options with compiled-in defaults, the options file and
// the file-locating globals.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace merlon {

// Written during initialisation only (or by the UCI loop between searches); each Search copies
// `search` at construction and on SearchController::updateSearchOptions, so later changes
// reach a running engine only through that call.
struct Options {
  struct SearchOptions {
    int checks_in_qsearch = 1;
    size_t hash_table_size = 32 * 1024 * 1024;
    bool can_resign = false;
    int resign_threshold = -500;  // centipawns
    bool use_tablebases = true;
    std::string tablebase_type = "Gaviota";
    size_t gtb_cache_size = 8 * 1024 * 1024;
    std::string gtb_path = "gtb";
    std::string gtb_scheme = "cp4";
    int strength = 100;  // 0..100
    int ncpus = 1;
    int multipv = 1;  // UCI mode only; no option key
  };
  struct BookOptions {
    int selectivity = 50;
    int random = 0;
    bool book_enabled = true;
  };
  struct LearningOptions {
    bool position_learning = true;
    int position_learning_threshold = 33 * 64 / 100;
    int position_learning_minDepth = 7;
    int position_learning_extra = 5;
  };
  struct LogOptions {
    bool enabled = false;
    bool append = false;
    std::string pathName;
  };

  SearchOptions search;
  BookOptions book;
  LearningOptions learning;
  LogOptions log;
  bool store_games = true;
  std::string game_pathname;

  // Reads "key=value" lines; 0 when the file was read, -1 when it could not be opened.
  // Warnings go to `err`.
  int init(const std::string& path, std::ostream& err);
  int init(const std::string& path);
  // Applies one option; bad values keep the old value and write a warning to `err`. Returns
  // false when the key is unknown or the value was refused.
  bool set_option(const std::string& key, const std::string& value, std::ostream& err);
  bool set_option(const std::string& key, const std::string& value);
  // A number with an optional K/M/G suffix (any case); false leaves `out` unchanged.
  static bool setMemoryOption(size_t& out, const std::string& value);
};

extern Options options;
extern std::string programPath;
extern std::string learnFileName;
extern int EGTBMenCount;  // largest tablebase man count available, 0 when none

// `base` up to and including its last '/', then `name`; `name` alone when base has no '/'.
std::string derivePath(const std::string& base, const std::string& name);
std::string derivePath(const std::string& name);  // relative to programPath

// Records the program path, reads "merlon.rc" next to it and then in $HOME, and names the
// learning file "merlon.lrn" next to the program.
void initOptions(const std::string& programPath);

}  // namespace merlon
