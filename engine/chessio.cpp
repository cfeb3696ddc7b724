// chessio.cpp: FEN and EPD stream reading and writing, PGN output and PGN token reading.
#include "engine/chessio.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <sstream>

#include "engine/board.h"
#include "engine/boardio.h"
#include "engine/notation.h"

namespace merlon {

namespace {

// Moves positions and games between text streams and boards. FEN and EPD input goes through the
// board's stream operator, after which the rest of the line is skipped or split into operations;
// game output replays the moves on a copied board to get their notation. For PGN input,
// collect_headers takes the tag lines and get_next_token cuts the movetext into tokens without
// checking legality; scan_pgn runs them in that order to list games. The stream position carries
// over between calls, so a call continues where the last one stopped.
bool isSpaceNotNewline(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Discards the rest of the line (at most `limit` characters) and its line end.
void skipLine(std::istream& in, std::streamsize limit = 255) {
  for (std::streamsize i = 0; i <= limit; ++i) {
    const int c = in.get();
    if (c == std::char_traits<char>::eof() || c == '\n') return;
  }
}

bool isResult(const std::string& t) {
  return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*";
}

}  // namespace

bool ChessIO::load_fen(std::istream& in, Board& board) {
  in >> board;
  if (in.fail()) return false;
  // A FEN line may carry counters after the four fields; they are not read, but they must not
  // be taken for the next position.
  skipLine(in);
  // Reading past the end in skipLine sets eofbit and failbit. Both are dropped so that a last line
  // without a line end still counts as read; a real I/O error, badbit, is kept.
  in.clear(in.rdstate() & std::ios::badbit);
  board.state.halfMoves = 0;
  return true;
}

bool ChessIO::store_fen(std::ostream& out, const Board& board) {
  BoardIO::writeFEN(board, out, true);
  out << '\n';
  return out.good();
}

bool ChessIO::readEPDRecord(std::istream& in, Board& board, EPDRecord& record) {
  record.clear();
  // Skip blank lines so that the end of input is recognised as such.
  while (true) {
    const int c = in.peek();
    if (c == std::char_traits<char>::eof()) return false;
    if (!std::isspace(c)) break;
    in.get();
  }
  in >> board;
  if (in.fail()) {
    // The flags must be cleared first, because skipLine reads nothing from a failed stream. The
    // caller gets true and can go on with the next record.
    in.clear();
    record.setError("Bad EPD record: FEN board description missing or invalid");
    skipLine(in);
    return true;
  }
  while (true) {
    int c;
    while (isSpaceNotNewline(c = in.peek())) in.get();
    if (c == std::char_traits<char>::eof()) return true;
    if (c == '\n') {
      in.get();
      return true;
    }
    std::string opcode;
    while ((c = in.peek()) != std::char_traits<char>::eof() && !std::isspace(c) && c != ';')
      opcode.push_back(char(in.get()));
    while (isSpaceNotNewline(in.peek())) in.get();
    std::string operand;
    bool quoted = false;
    while ((c = in.peek()) != std::char_traits<char>::eof()) {
      if (c == '\n' && !quoted) break;
      // A semicolon ends the operand only outside quotes: id "a;b"; yields the operand "a;b" with
      // its quotes kept.
      if (c == ';' && !quoted) break;
      in.get();
      if (c == '"') quoted = !quoted;
      operand.push_back(char(c));
    }
    if (quoted) {
      record.setError("Missing end quote in EPD record");
      skipLine(in);
      return true;
    }
    while (!operand.empty() && std::isspace(static_cast<unsigned char>(operand.back())))
      operand.pop_back();
    if (!opcode.empty() && !operand.empty()) record.add(opcode, operand);
    if (in.peek() == ';') in.get();
    if (opcode.empty() && operand.empty() && in.peek() != '\n' &&
        in.peek() != std::char_traits<char>::eof()) {
      // A stray character that starts neither an opcode nor an operand: step over it.
      in.get();
    }
  }
}

bool ChessIO::store_pgn(std::ostream& out, const Board& start, const std::vector<Move>& moves,
                        ColorType engineColor, const std::string& result, const HeaderList& headers,
                        const std::string& engineName, const std::string& opponent) {
  const std::string res = result.empty() ? "*" : result;
  auto valueOr = [&](const char* tag, const std::string& fallback) {
    std::string v;
    return get_header(headers, tag, v) ? v : fallback;
  };
  char date[48];
  const std::time_t now = std::time(nullptr);
  std::tm tmNow{};
  localtime_r(&now, &tmNow);
  std::snprintf(date, sizeof date, "%4d.%02d.%02d", tmNow.tm_year + 1900, tmNow.tm_mon + 1,
                tmNow.tm_mday);
  const std::string other = opponent.empty() ? "?" : opponent;
  const char* standard[7] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};
  const std::string defaults[7] = {"?",
                                   "?",
                                   date,
                                   "?",
                                   engineColor == White ? engineName : other,
                                   engineColor == Black ? engineName : other,
                                   res};
  // standard and defaults are parallel arrays, so their order must match. A header present in the
  // list wins over the default, even with an empty value.
  for (int i = 0; i < 7; ++i)
    out << "[" << standard[i] << " \"" << valueOr(standard[i], defaults[i]) << "\"]\n";
  for (const Header& h : headers) {
    bool isStandard = false;
    for (const char* s : standard) isStandard = isStandard || h.tag == s;
    if (!isStandard) out << "[" << h.tag << " \"" << h.value << "\"]\n";
  }
  out << "\n";

  std::string line;
  auto emit = [&](const std::string& word) {
    // The 1 is the joining space: after 65 characters Nf3 still fits (69), while Nxf3 (70) starts
    // a new line. A word longer than 69 gets a line to itself.
    if (!line.empty() && line.size() + 1 + word.size() > 69) {
      out << line << "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  };
  // The moves are played on a copy: notation needs the position before each move, and start must
  // stay as it was.
  Board board(start);
  int number = 1;
  for (size_t i = 0; i < moves.size(); ++i) {
    std::string word;
    // The number is part of the word, so wrapping cannot part it from its move. If Black moves
    // first, the text begins 1... e5 and goes on with 2. Nf3.
    if (board.sideToMove == White)
      word = std::to_string(number) + ". ";
    else if (i == 0)
      word = std::to_string(number) + "... ";
    word += Notation::image(board, moves[i], Notation::SAN_OUT);
    emit(word);
    if (board.sideToMove == Black) ++number;
    board.doMove(moves[i]);
  }
  emit(res);
  out << line << "\n";
  if (out.fail()) {
    std::cerr << "warning: error saving game" << std::endl;
    return false;
  }
  return true;
}

void ChessIO::collect_headers(std::istream& in, HeaderList& headers) {
  headers.clear();
  while (true) {
    while (std::isspace(in.peek())) in.get();
    // The bracket is only peeked at, so the movetext stays in the stream for get_next_token.
    if (in.peek() != '[') return;
    std::string line;
    std::getline(in, line);
    // First and last quote, so quotes inside the value are kept. For [Site "?"] they are at 6 and
    // 8 and tagEnd stops at 5, giving Site and ?.
    const size_t q1 = line.find('"');
    const size_t q2 = line.rfind('"');
    size_t tagEnd = 1;
    while (tagEnd < line.size() && !std::isspace(static_cast<unsigned char>(line[tagEnd])) &&
           line[tagEnd] != '"')
      ++tagEnd;
    if (q1 == std::string::npos || q2 <= q1 || tagEnd <= 1) continue;  // not a tag pair: ignored
    headers.push_back({line.substr(1, tagEnd - 1), line.substr(q1 + 1, q2 - q1 - 1)});
  }
}

// On a miss value is left untouched; get_game_description relies on this to see an empty string.
bool ChessIO::get_header(const HeaderList& headers, const std::string& tag, std::string& value) {
  for (const Header& h : headers) {
    if (h.tag == tag) {
      value = h.value;
      return true;
    }
  }
  return false;
}

void ChessIO::add_header(HeaderList& headers, const std::string& tag, const std::string& value) {
  for (Header& h : headers) {
    if (h.tag == tag) {
      h.value = value;
      return;
    }
  }
  headers.push_back({tag, value});
}

ChessIO::TokenType ChessIO::get_next_token(std::istream& in, std::string& text) {
  text.clear();
  int c;
  while ((c = in.peek()) != std::char_traits<char>::eof() && std::isspace(c)) in.get();
  if (c == std::char_traits<char>::eof()) return Eof;
  in.get();
  switch (c) {
    case '[': {
      text.push_back('[');
      // A closing bracket inside quotes does not end the tag; a line end does, so an unclosed tag
      // cannot run on into the movetext.
      bool quoted = false;
      while ((c = in.get()) != std::char_traits<char>::eof()) {
        if (c == '\n') break;
        text.push_back(char(c));
        if (c == '"') quoted = !quoted;
        if (c == ']' && !quoted) break;
      }
      return Tag;
    }
    case '{':
      while ((c = in.get()) != std::char_traits<char>::eof() && c != '}') text.push_back(char(c));
      return Comment;
    case ';':
      while ((c = in.get()) != std::char_traits<char>::eof() && c != '\n') text.push_back(char(c));
      return Comment;
    case '(':
      text.assign(1, '(');
      return VariationStart;
    case ')':
      text.assign(1, ')');
      return VariationEnd;
    case '$':
      while (std::isdigit(in.peek())) text.push_back(char(in.get()));
      return Nag;
    default:
      break;
  }
  text.push_back(char(c));
  while ((c = in.peek()) != std::char_traits<char>::eof() && !std::isspace(c) && c != '{' &&
         c != '(' && c != ')' && c != '[' && c != ';') {
    text.push_back(char(in.get()));
    // Splits 1.e4 written without a space: 1. ends here and e4 is the next token. Words starting
    // with a letter may contain dots.
    if (c == '.' && std::isdigit(static_cast<unsigned char>(text[0]))) break;
  }
  // Has to come before the digit test, since 1-0 starts with a digit and would end up as Unknown.
  if (isResult(text)) return Result;
  if (std::isdigit(static_cast<unsigned char>(text[0]))) {
    bool number = true;
    for (char ch : text)
      number = number && (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.');
    // Takes the remaining dots off the stream and the text, so 12... comes back as plain 12.
    if (number) {
      // "12." or "12..." (a black move number).
      while (in.peek() == '.') in.get();
      while (!text.empty() && text.back() == '.') text.pop_back();
      return MoveNumber;
    }
    return Unknown;
  }
  if (std::isalpha(static_cast<unsigned char>(text[0]))) return GameMove;
  return Unknown;
}

std::string ChessIO::get_game_description(const HeaderList& headers) {
  std::string white, black, site, date;
  get_header(headers, "White", white);
  get_header(headers, "Black", black);
  get_header(headers, "Site", site);
  get_header(headers, "Date", date);
  std::string d = (white.empty() ? "?" : white) + "-" + (black.empty() ? "?" : black);
  if (!site.empty() && site != "?") d += ", " + site;
  if (date.size() >= 4 && date.substr(0, 4) != "????") d += ", " + date.substr(0, 4);
  return d;
}

void ChessIO::scan_pgn(std::istream& in, std::vector<GameInfo>& games) {
  games.clear();
  while (true) {
    while (std::isspace(in.peek())) in.get();
    if (in.peek() == std::char_traits<char>::eof()) return;
    // Taken after the blank space and before the tags, so seeking here lands on the game's first
    // character.
    const std::streamoff offset = in.tellg();
    HeaderList headers;
    collect_headers(in, headers);
    // Movetext up to the result that ends the game.
    std::string text;
    TokenType t;
    int depth = 0;
    while ((t = get_next_token(in, text)) != Eof) {
      if (t == VariationStart) ++depth;
      // A stray closing bracket must not push depth below 0, or the final result would be missed.
      if (t == VariationEnd && depth > 0) --depth;
      if (t == Result && depth == 0) break;
      if (t == Tag) {
        // A game without a result: the tag starts the next game; it is lost to this scan,
        // which only lists games, so record what we have.
        break;
      }
    }
    // Also reached at the end of input, so a last game without a result is listed.
    games.push_back({offset, get_game_description(headers)});
    if (t == Eof) return;
  }
}

}  // namespace merlon
