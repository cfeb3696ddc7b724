// chessio.h: FEN and EPD streams and the engine's own PGN game records.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/epdrecord.h"
#include "engine/move.h"
#include "engine/types.h"

namespace merlon {

class Board;

struct ChessIO {
  struct Header {
    std::string tag;
    std::string value;
  };
  using HeaderList = std::vector<Header>;

  // Where one game of a PGN file starts and a one-line description of it.
  struct GameInfo {
    std::streamoff offset;
    std::string description;
  };

  enum TokenType {
    Eof,
    Tag,
    MoveNumber,
    GameMove,
    Result,
    Comment,
    Nag,
    VariationStart,
    VariationEnd,
    Unknown
  };

  // One FEN line from a stream: the four position fields are read and the rest of the line
  // (the counters) is skipped; halfMoves becomes 0. True when the stream is not in a failed
  // state afterwards; on false the board must not be used.
  static bool load_fen(std::istream& in, Board& board);
  // The FEN with counters and an end of line; true when the stream is still good.
  static bool store_fen(std::ostream& out, const Board& board);

  // One EPD line: the position into `board`, the operations into `record`. False only at the
  // end of input; a bad line yields true with the record's error set.
  static bool readEPDRecord(std::istream& in, Board& board, EPDRecord& record);

  // Writes one game: the seven standard tags (from `headers` or defaulted), the other headers,
  // then the moves played from `start` in SAN wrapped before column 70, then the result. The
  // engine's own colour gets `engineName`, the other `opponent` (or "?"). False, with a warning
  // on standard error, when the stream failed.
  static bool store_pgn(std::ostream& out, const Board& start, const std::vector<Move>& moves,
                        ColorType engineColor, const std::string& result, const HeaderList& headers,
                        const std::string& engineName, const std::string& opponent = "");

  // Reads the tag pairs at the stream's position up to the first line that is not a tag.
  static void collect_headers(std::istream& in, HeaderList& headers);
  static bool get_header(const HeaderList& headers, const std::string& tag, std::string& value);
  // Replaces the value when the tag is present, else appends it.
  static void add_header(HeaderList& headers, const std::string& tag, const std::string& value);
  // Lists the games of a PGN stream.
  static void scan_pgn(std::istream& in, std::vector<GameInfo>& games);
  // The next token of movetext or a tag line. For a Tag the text is the whole bracketed pair.
  static TokenType get_next_token(std::istream& in, std::string& text);
  // "White-Black, Site, Year" from the headers.
  static std::string get_game_description(const HeaderList& headers);
};

}  // namespace merlon
