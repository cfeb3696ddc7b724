// ProblemReader.cpp: FEN and EPD lines and PGN tag sections, each turned into a position with its
// credit.
#include "puzzle/library/ProblemReader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarnwick {
namespace {

// The cast to unsigned char is needed because isspace is undefined for negative values, which
// bytes of non-ASCII text can be where char is signed.
std::string trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

std::vector<std::string> words(std::string_view s) {
  std::istringstream in{std::string(s)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// An empty string is not a number, although it has no character that fails the digit test.
bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The placement, side, castling and en-passant fields: shapes only; the proof reads the board.
std::string fieldError(const std::vector<std::string>& w) {
  // Returns the first problem found, or "" when the shapes are right. The count is checked first
  // because the lines below index `w` directly. Further words are accepted, as they may be
  // counters or EPD operations.
  if (w.size() < 4) return "not a position: a FEN needs placement, side, castling and en passant";
  // Seven slashes separate eight ranks. The number of squares within a rank is not checked here.
  if (std::count(w[0].begin(), w[0].end(), '/') != 7)
    return "not a position: the placement needs eight ranks";
  for (char c : w[0])
    if (std::string_view("pnbrqkPNBRQK12345678/").find(c) == std::string_view::npos)
      return std::string("not a position: '") + c + "' in the placement";
  if (w[1] != "w" && w[1] != "b") return "not a position: the side to move is '" + w[1] + "'";
  return "";
}

// Operations of an EPD record after its four fields: `opcode operand...;`, operands quoted or not.
void readOperations(std::string_view ops, ImportPosition& p) {
  std::string id, c0;
  while (!ops.empty()) {
    // Each pass reads one operation: the opcode runs up to a space or semicolon, the operand up to
    // the next semicolon outside quotes.
    std::size_t i = 0;
    while (i < ops.size() && std::isspace(static_cast<unsigned char>(ops[i]))) ++i;
    std::size_t j = i;
    while (j < ops.size() && !std::isspace(static_cast<unsigned char>(ops[j])) && ops[j] != ';')
      ++j;
    const std::string opcode(ops.substr(i, j - i));
    std::string operand;
    bool quoted = false;
    while (j < ops.size() && ops[j] != ';') {
      if (ops[j] == '"') {
        // Quoted text is taken whole, so in `c0 "A; B";` the semicolon inside the quotes does not
        // end the operation and the operand is `A; B`. A missing closing quote takes the rest of
        // the line.
        const std::size_t close = ops.find('"', j + 1);
        operand += ops.substr(
            j + 1, close == std::string_view::npos ? std::string_view::npos : close - j - 1);
        j = close == std::string_view::npos ? ops.size() : close + 1;
        quoted = true;
      } else {
        // Once a quoted part has been read, loose characters are dropped, so spaces after the
        // closing quote do not reach the operand. Spaces before the opening quote do, and trim
        // removes them below.
        if (!quoted) operand += ops[j];
        ++j;
      }
    }
    // Other opcodes are read past and ignored. When an opcode is repeated, the last one counts.
    if (opcode == "id") id = trim(operand);
    if (opcode == "c0") c0 = trim(operand);
    ops = j < ops.size() ? ops.substr(j + 1) : std::string_view{};
  }
  p.composer = c0;
  p.source = id;
}

// Handles one line at a time. A line that is not a position still yields an entry, with its error
// and line number, so the caller can report it.
std::vector<ImportPosition> readLines(std::string_view text) {
  std::vector<ImportPosition> out;
  int lineNo = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string line = trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number matches the line in the
    // file.
    ++lineNo;
    if (line.empty() || line[0] == '#' || line[0] == '%') continue;
    ImportPosition p;
    p.line = lineNo;
    const std::vector<std::string> w = words(line);
    p.error = fieldError(w);
    if (p.error.empty()) {
      // Four fields alone are a FEN, as are five or six when the extra ones are numbers: `w - - 0
      // 1` is a FEN, while `w - - id "x";` is an EPD record because `id` is not a number. Seven or
      // more words are always read as EPD.
      const bool fen =
          w.size() <= 6 && (w.size() < 5 || isNumber(w[4])) && (w.size() < 6 || isNumber(w[5]));
      // Only the four position fields are kept, joined by single spaces; the move counters are
      // dropped.
      p.fen = w[0] + " " + w[1] + " " + w[2] + " " + w[3];
      if (!fen) {
        // EPD: the operations start after the fourth field, fields split as words() splits them.
        std::size_t at = 0;
        auto space = [&](std::size_t i) {
          return std::isspace(static_cast<unsigned char>(line[i])) != 0;
        };
        // Each step skips the spaces before a field and then the field itself. The offset is found
        // in the original line because rejoining the words would lose the spacing inside quoted
        // operands.
        for (int field = 0; field < 4; ++field) {
          while (at < line.size() && space(at)) ++at;
          while (at < line.size() && !space(at)) ++at;
        }
        readOperations(std::string_view(line).substr(at), p);
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Collects tags into `game` and turns them into an entry when the next game begins or the text
// ends. Movetext is not parsed; it only marks where the tag section stops.
std::vector<ImportPosition> readPgn(std::string_view text) {
  std::vector<ImportPosition> out;
  struct Game {
    int line = 0;
    std::string fen, white, black, date, event, site;
    bool any = false;
  } game;
  auto finish = [&] {
    // Without a tag seen there is no game to report, so text holding only movetext adds no entry.
    if (game.any) {
      ImportPosition p;
      p.line = game.line;
      p.error = game.fen.empty() ? "not a problem: the game has no [FEN] tag"
                                 : fieldError(words(game.fen));
      if (p.error.empty()) {
        const std::vector<std::string> w = words(game.fen);
        p.fen = w[0] + " " + w[1] + " " + w[2] + " " + w[3];
      }
      // Placeholders that stand for an unknown name or event are treated like a missing tag, so
      // they never show up as a credit.
      auto known = [](const std::string& s) {
        return !s.empty() && s != "?" && s != "NN" && s != "-";
      };
      // Two known names give "A vs B" and White alone gives that name. Black alone gives no
      // composer.
      if (known(game.white) && known(game.black))
        p.composer = game.white + " vs " + game.black;
      else if (known(game.white))
        p.composer = game.white;
      if (game.date.size() >= 4 && isNumber(game.date.substr(0, 4)))
        p.year = game.date.substr(0, 4);
      p.source = known(game.event) ? game.event : known(game.site) ? game.site : "";
      out.push_back(std::move(p));
    }
    // Resets all tags, so a game without its own White or Date does not inherit those of the game
    // before.
    game = Game{};
  };
  int lineNo = 0;
  bool inMoves = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string line = trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNo;
    if (line.empty()) continue;
    if (line[0] != '[') {
      inMoves = true;
      continue;
    }
    if (inMoves) {  // a tag after movetext starts the next game
      finish();
      inMoves = false;
    }
    const std::size_t space = line.find(' ');
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    // A line with a single quote mark has `open` equal to `close` and is skipped like any other
    // malformed tag.
    if (space == std::string::npos || open == std::string::npos || close <= open) continue;
    // For `[White "A"]` the space is at index 6, so five characters from index 1 give `White`.
    const std::string tag = line.substr(1, space - 1);
    const std::string value = line.substr(open + 1, close - open - 1);
    // The entry's line is that of the game's first well-formed tag, not that of its FEN tag.
    if (!game.any) game.line = lineNo;
    game.any = true;
    // An empty FEN value is stored as one space so that finish() does not take it for a missing
    // tag. It then splits into no words and gets the error about the missing fields instead.
    if (tag == "FEN")
      game.fen = value.empty() ? " " : value;
    else if (tag == "White")
      game.white = value;
    else if (tag == "Black")
      game.black = value;
    else if (tag == "Date")
      game.date = value;
    else if (tag == "Event")
      game.event = value;
    else if (tag == "Site")
      game.site = value;
  }
  // No tag follows the last game, so it has to be closed here.
  finish();
  return out;
}

}  // namespace

std::vector<ImportPosition> readProblemText(std::string_view text) {
  // A UTF-8 byte order mark would otherwise stick to the first field and make the first position
  // fail the placement check.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text.find("[FEN ") != std::string_view::npos ? readPgn(text) : readLines(text);
}

// `out` is replaced only on success; on failure it keeps what it held and `error` is set.
bool readProblemFile(const std::string& path, std::vector<ImportPosition>& out,
                     std::string& error) {
  std::error_code ec;
  // The error_code overload does not throw. A missing path is simply not a folder here and is
  // reported when opening it fails.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + " is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::ostringstream buffer;
  // For an empty file this insertion sets the fail state on `buffer`, not on `in`, so such a file
  // is read successfully as text with no positions.
  buffer << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  const std::string text = buffer.str();
  if (text.find('\0') != std::string::npos) {
    error = path + " is not a text file";
    return false;
  }
  out = readProblemText(text);
  return true;
}

namespace {
// A function-local static is constructed at first use, so the folder can be set at any point of
// program start.
std::string& folderSetting() {
  static std::string folder;
  return folder;
}
}  // namespace

void setImportFolder(const std::string& folder) {
  folderSetting() = folder;
}
const std::string& importFolder() {
  return folderSetting();
}

bool readImportFolder(std::vector<ImportPosition>& out, std::string& error) {
  out.clear();
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // If the folder cannot be opened, the iterator equals the end iterator, the loop body does not
  // run, and the test below reports `ec`. Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(importFolder(), ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  if (ec) {
    error = "cannot list " + importFolder() + ": " + ec.message();
    return false;
  }
  // Directory iteration has no specified order, so sorting makes the result the same from run to
  // run.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::vector<ImportPosition> found;
    std::string why;
    // An unreadable file becomes a single entry carrying the reason, so the remaining files are
    // still read.
    if (!readProblemFile(file.string(), found, why))
      found = {ImportPosition{1, "", "", "", "", "", why}};
    for (ImportPosition& p : found) {
      p.file = file.filename().string();
      out.push_back(std::move(p));
    }
  }
  return true;
}

}  // namespace tarnwick
