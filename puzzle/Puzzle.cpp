// Puzzle.cpp: parsing a catalogue entry, the stored progress of one day, scoring and resets.
#include "puzzle/Puzzle.h"

#include <algorithm>
#include <random>
#include <string_view>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "puzzle/Clock.h"

namespace tarnwick {
namespace {

// Stored field names; each key is the name followed by the day in decimal.
constexpr const char* kState = "StateOfPuzzleNr";
constexpr const char* kScore = "ScoreOfPuzzleNr";
constexpr const char* kScoreDate = "ScoreDateOfPuzzleNr";
constexpr const char* kStars = "StarsOfPuzzleNr";
constexpr const char* kWhiteCount = "WhiteCountOfPuzzleNr";
constexpr const char* kBoardWhiteCount = "BoardWhiteCountOfPuzzleNr";
constexpr const char* kTotalCount = "TotalCountOfPuzzleNr";
constexpr const char* kFirstMoveCorrect = "FirstMoveCorrectOfPuzzleNr";
constexpr const char* kSecondMoveCorrect = "SecondMoveCorrectOfPuzzleNr";
constexpr const char* kMode = "ModeOfPuzzleNr";
constexpr const char* kInProgress = "InProgressOfPuzzleNr";
constexpr const char* kWasSolved = "WasSolvedOfPuzzleNr";
constexpr const char* kWasFullySolved = "WasFullySolvedOfPuzzleNr";
constexpr const char* kFirstStar = "FirstStarOfPuzzleNr";
constexpr const char* kFirstHintUsed = "FirstHintUsedOfPuzzleNr";
constexpr const char* kSecondHintUsed = "SecondHintUsedOfPuzzleNr";
constexpr const char* kDoFirstCorrectMove = "DoFirstCorrectMovePuzzleNr";  // no "Of"
constexpr const char* kStartSquare = "StartSquareOfPuzzleNr";
constexpr const char* kEndSquare = "EndSquareOfPuzzleNr";
constexpr const char* kPawnTypeSquare = "PawnTypeSquareOfPuzzleNr";

// These numbers are what the save holds, so changing one gives existing saves another meaning.
// Opened is 0, which is why an absent key is read with an explicit default of locked.
constexpr int kStateOpened = 0;
constexpr int kStateLocked = 1;
constexpr int kStateSolved = 2;

// "%d.%m.%y": the local date shown next to a score.
constexpr const char* kScoreDateFormat = "%d.%m.%y";

// The same letters in both cases that PlainBoard::fromCatalogueField accepts, so a board that
// passes parseEntry can also be read there.
constexpr std::string_view kBoardLetters = "0KDTLSBkdtlsb";

// Empty fields are kept, so field numbers stay true to the text: "a||b" gives three fields, a bar
// at the end adds an empty last one, and an empty text gives one empty field.
std::vector<std::string> splitFields(const std::string& entry) {
  std::vector<std::string> fields;
  std::size_t begin = 0;
  while (true) {
    std::size_t bar = entry.find('|', begin);
    fields.push_back(entry.substr(begin, bar == std::string::npos ? bar : bar - begin));
    if (bar == std::string::npos) break;
    begin = bar + 1;
  }
  return fields;
}

platform::SettingsStore& store() {
  return platform::settings();
}

}  // namespace

// Resets memory only and writes nothing to the store. Afterwards none of the three state flags is
// set, until loadData or a state setter picks one.
void Puzzle::init() {
  selected = false;
  firstStar = wasSolved = wasFullySolved = false;
  firstMoveCorrect = secondMoveCorrect = false;
  inProgress = false;
  firstHintUsed = secondHintUsed = false;
  whiteCount = boardWhiteCount = totalCount = curSecondMove = stars = 0;
  score = kStartScore;
  penaltyStep = 50;
  startTime = 0;
  locked = opened = solved = false;
}

bool Puzzle::initWithDay(int dayNumber) {
  const char* entry = dayNumber >= 1 && dayNumber <= kDays ? dayPuzzle[dayNumber - 1] : nullptr;
  // A day out of range or a null table entry becomes an empty text, which parseEntry refuses; a
  // std::string must not be built from a null pointer.
  return initWithEntry(dayNumber, entry ? entry : "");
}

// `ready` turns true only after the whole entry has parsed. On failure the catalogue fields are
// empty, but `day` keeps the number passed in.
bool Puzzle::initWithEntry(int dayNumber, const std::string& entry) {
  init();
  day = dayNumber;
  ready = false;
  clearCatalogueFields();
  if (day < 1 || day > kDays || !parseEntry(entry)) {
    clearCatalogueFields();
    return false;
  }
  ready = true;
  return true;
}

void Puzzle::clearCatalogueFields() {
  // This destroys the pairs, so pointers handed out earlier by getMovesHistory or randomMove must
  // not be used after the puzzle is initialised again.
  moves.clear();
  pawnsSet.clear();
  firstGoodMoveStr.clear();
  firstGoodMove = kNullMove;
}

// The catalogue is compiled in, but a broken entry must not become a record whose board reader
// walks past a short board or whose variation has no answer: such an entry stays not ready and
// its day cannot be opened.
bool Puzzle::parseEntry(const std::string& entry) {
  if (entry.empty()) return false;
  std::vector<std::string> fields = splitFields(entry);
  // Board, key move and at least one complete pair: an odd number of move fields.
  if (fields.size() < 4 || fields.size() % 2 != 0) return false;
  const std::string& board = fields[0];
  if (board.size() != 64 || board.find_first_not_of(kBoardLetters) != std::string::npos) {
    return false;
  }
  if (!isWellFormedToken(fields[1])) return false;
  // The field count is even here, so fields[i + 1] exists. All tokens are checked before the first
  // member is set or a MovePair reads the store.
  for (std::size_t i = 2; i < fields.size(); i += 2) {
    if (fields[i] != "~" && !isWellFormedToken(fields[i])) return false;
    if (!isWellFormedToken(fields[i + 1])) return false;
  }

  pawnsSet = board;
  firstGoodMoveStr = fields[1];
  firstGoodMove = moveFromToken(firstGoodMoveStr);
  for (std::size_t i = 2; i + 1 < fields.size(); i += 2) {
    moves.push_back(std::make_unique<MovePair>(day, static_cast<int>(i), fields[i], fields[i + 1]));
  }
  // The list position is separate from the field number in the pair's store keys: the pair at
  // field 6 has position 2.
  for (std::size_t p = 0; p < moves.size(); ++p) moves[p]->setIndex(static_cast<int>(p));
  return true;
}

// The answer of the variation that randomMove picked last. Before any pick the index is 0, which
// is the first pair; with no pairs the text is empty.
std::string Puzzle::getSecondGoodMoveStr() const {
  if (curSecondMove < 0 || static_cast<std::size_t>(curSecondMove) >= moves.size()) return "";
  return moves[curSecondMove]->getWhiteString();
}

// The pointers are borrowed: the puzzle keeps ownership of the pairs.
std::vector<MovePair*> Puzzle::getMovesHistory() const {
  std::vector<MovePair*> list;
  list.reserve(moves.size());
  for (const auto& pair : moves) list.push_back(pair.get());
  return list;
}

void Puzzle::loadData() {
  platform::SettingsStore& s = store();
  // Loading rewrites nothing that is already stored as it is: a launch would otherwise pay one
  // durable write per field and record. A fresh installation still stores every state key.
  const std::string stateKey = storedKey(kState);
  const bool stateStored = s.contains(stateKey);
  // The state is settled before the other fields because later steps depend on `solved`: the
  // wasSolved repair, the choice whether to count elapsed time, and setScore itself.
  int state = s.getInt(stateKey, kStateLocked);
  // A state of no known kind (a damaged or edited save) is a locked day, stored as one.
  const bool known = state == kStateLocked || state == kStateOpened || state == kStateSolved;
  if (!known) state = kStateLocked;
  locked = state == kStateLocked;
  opened = state == kStateOpened;
  solved = state == kStateSolved;
  if (!stateStored || !known) storeState(state);
  whiteCount = s.getInt(storedKey(kWhiteCount), 0);
  boardWhiteCount = s.getInt(storedKey(kBoardWhiteCount), 0);
  totalCount = s.getInt(storedKey(kTotalCount), 0);
  stars = s.getInt(storedKey(kStars), 0);
  if (stars < 0 || stars > kMaxStars) setStars(0);  // sums of stars stay small
  firstMoveCorrect = s.getBool(storedKey(kFirstMoveCorrect), false);
  secondMoveCorrect = s.getBool(storedKey(kSecondMoveCorrect), false);
  arcade = s.getBool(storedKey(kMode), false);
  inProgress = s.getBool(storedKey(kInProgress), false);
  wasSolved = s.getBool(storedKey(kWasSolved), false);
  if (solved && !wasSolved) setWasSolved(true);  // a solved record was always solved once
  wasFullySolved = s.getBool(storedKey(kWasFullySolved), false);
  firstStar = s.getBool(storedKey(kFirstStar), false);
  firstHintUsed = s.getBool(storedKey(kFirstHintUsed), false);
  secondHintUsed = s.getBool(storedKey(kSecondHintUsed), false);
  doFirstCorrectMove = s.getBool(storedKey(kDoFirstCorrectMove), false);
  scoreDate = s.getString(storedKey(kScoreDate), "");

  int start = s.getInt(storedKey(kStartSquare), kNoSquare);
  int end = s.getInt(storedKey(kEndSquare), kNoSquare);
  int type = s.getInt(storedKey(kPawnTypeSquare), 0);
  firstMove = makeMoveWord(start, end, type);
  // The test uses the raw stored number because makeMoveWord keeps only eight bits: a stored 258
  // would otherwise pass as type 2. Going through setFirstMove also corrects the store.
  if (type < 0 || type > 6) setFirstMove(makeMoveWord(start, end, 0));

  std::string started = s.getString(getDayStr(), "");
  // No start is recorded yet, or reset has cleared it. The new start time stays in memory until
  // storeData writes it.
  if (started.empty()) {
    startTime = clock->now();
    return;
  }
  // A text that does not parse leaves both startTime and the score untouched.
  if (std::optional<std::time_t> origin = parseUtc(started, kTimestampFormat)) {
    startTime = *origin;
    if (!solved) {
      // A start in the future (the clock was set back) counts as no time played, never as a
      // bonus above the start score.
      long long elapsed = std::max<long long>(
          0, static_cast<long long>(clock->now()) - static_cast<long long>(*origin));
      // An unsolved day loses one point per second, so 90 seconds after its start the score is
      // kStartScore - 90. The floor at 0 comes before the cast, so a start years back cannot
      // overflow an int.
      setScore(static_cast<int>(std::max<long long>(0, kStartScore - elapsed)));
    }
  }
}

void Puzzle::storeData(bool clear) {
  platform::SettingsStore& s = store();
  // Only an empty slot is filled, so calling this again does not move a start time already
  // recorded.
  if (s.getString(getDayStr(), "").empty()) {
    s.setString(getDayStr(), formatUtc(startTime, kTimestampFormat));
  }
  // The empty text is what loadData takes as "not started", so the next load begins at the current
  // time.
  if (clear) s.setString(getDayStr(), "");
}

void Puzzle::storeState(int value) {
  store().setInt(storedKey(kState), value);
}

// The three state setters each raise one flag, drop the other two and store the matching number,
// so the flags exclude one another.
void Puzzle::setLocked() {
  locked = true;
  opened = solved = false;
  storeState(kStateLocked);
}

void Puzzle::setOpened() {
  opened = true;
  locked = solved = false;
  storeState(kStateOpened);
}

void Puzzle::setSolved() {
  solved = true;
  locked = opened = false;
  storeState(kStateSolved);
  // Unlike `solved`, this flag outlives a later setOpened or setLocked, which do not touch it.
  setWasSolved(true);
}

void Puzzle::setArcadeMode() {
  arcade = true;
  store().setBool(storedKey(kMode), true);
}

void Puzzle::setPuzzleMode() {
  arcade = false;
  store().setBool(storedKey(kMode), false);
}

void Puzzle::setInProgress() {
  inProgress = true;
  store().setBool(storedKey(kInProgress), true);
}

void Puzzle::setNoInProgress() {
  inProgress = false;
  store().setBool(storedKey(kInProgress), false);
}

// More than a plain getter: it may refresh `score` from the store, and the penalties and bonuses
// then work from that refreshed value.
int Puzzle::getScore() {
  // A solved record's stored score is its best; the running score of a replay lives here.
  if (!solved || !runningScoreSet) score = storedScore(kStartScore);
  return score;
}

int Puzzle::storedScore(int fallback) const {
  return store().getInt(storedKey(kScore), fallback);
}

// On a solved day the value always becomes the running score but reaches the store only if it
// beats the best. With 900 stored, 850 stays in memory, while 950 is written and becomes the new
// best.
void Puzzle::setScore(int value) {
  score = value;
  if (solved) {
    runningScoreSet = true;
    if (value <= storedScore(0)) return;
  }
  storeScore(value);
}

// Score and date are written together, so the stored date belongs to the stored score and a weaker
// replay does not change it.
void Puzzle::storeScore(int value) {
  scoreDate = formatLocal(clock->now(), kScoreDateFormat);
  store().setInt(storedKey(kScore), value);
  store().setString(storedKey(kScoreDate), scoreDate);
}

void Puzzle::decrementScore() {
  setScore(std::max(0, score - 1));
}

void Puzzle::wrongMovePenalty() {
  // The step grows before it is used: from 50, the first wrong move costs 100 and the next 150, so
  // a score of 220 drops to 120 and then to 0. init, reset and setCurrentSecondMove put the step
  // back to 50.
  penaltyStep += 50;
  setScore(std::max(0, score - penaltyStep));
}

void Puzzle::hintBought() {
  setScore(std::max(0, score - 100));
}

void Puzzle::storeStars() {
  store().setInt(storedKey(kStars), stars);
}
void Puzzle::storeWhiteCount() {
  store().setInt(storedKey(kWhiteCount), whiteCount);
}
void Puzzle::storeBoardWhiteCount() {
  store().setInt(storedKey(kBoardWhiteCount), boardWhiteCount);
}
void Puzzle::storeTotalCount() {
  store().setInt(storedKey(kTotalCount), totalCount);
}
void Puzzle::storeFirstMoveCorrect() {
  store().setBool(storedKey(kFirstMoveCorrect), firstMoveCorrect);
}
void Puzzle::storeSecondMoveCorrect() {
  store().setBool(storedKey(kSecondMoveCorrect), secondMoveCorrect);
}

void Puzzle::setStars(int value) {
  stars = value;
  storeStars();
}

// Only origin, destination and piece type are stored. Promotion, captured type and flags of the
// move word are lost once loadData rebuilds it.
void Puzzle::setFirstMove(MoveWord move) {
  firstMove = move;
  store().setInt(storedKey(kStartSquare), moveOrigin(move));
  store().setInt(storedKey(kEndSquare), moveDestination(move));
  store().setInt(storedKey(kPawnTypeSquare), movePieceType(move));
}

MoveWord Puzzle::getFirstMove() {
  // Reading the move also restarts the count, in memory only; the store keeps its old count until
  // storeTotalCount runs.
  totalCount = 1;
  return firstMove;
}

void Puzzle::setFirstMoveCorrect() {
  // The flag makes a repeated call harmless: star and points are given once. On a solved day
  // neither is added.
  if (!firstMoveCorrect) {
    if (!solved) {
      ++stars;
      score += 500;
    }
    firstMoveCorrect = true;
    setScore(score);
  }
  storeStars();
  storeFirstMoveCorrect();
}

// Sets the flag alone, without the star and points that setFirstMoveCorrect gives.
void Puzzle::setBoolFirstMoveCorrect(bool value) {
  firstMoveCorrect = value;
  storeFirstMoveCorrect();
}

void Puzzle::setSecondMoveCorrect() {
  if (!secondMoveCorrect) {
    if (!solved) ++stars;
    // The points also count on a solved day, where they raise the replay's running score; the star
    // does not.
    score += 100;
    secondMoveCorrect = true;
    setScore(score);
  }
  storeStars();
  storeSecondMoveCorrect();
}

void Puzzle::setSecondMoveUnCorrect() {
  if (secondMoveCorrect) {
    if (!solved) --stars;
    secondMoveCorrect = false;
  }
  storeSecondMoveCorrect();
}

void Puzzle::resetCorrectMoves() {
  firstMoveCorrect = secondMoveCorrect = false;
  storeFirstMoveCorrect();
  storeSecondMoveCorrect();
}

void Puzzle::setDoFirstCorrectMove(bool value) {
  doFirstCorrectMove = value;
  store().setBool(storedKey(kDoFirstCorrectMove), value);
}

void Puzzle::incrementWhiteCount() {
  ++whiteCount;
  storeWhiteCount();
}

void Puzzle::setBoardWhiteCount(int value) {
  boardWhiteCount = value;
  storeBoardWhiteCount();
}

void Puzzle::incrementTotalCount() {
  ++totalCount;
  storeTotalCount();
}

// Prepares counters and flags for the next variation but leaves curSecondMove alone; randomMove
// makes that choice. whiteCount starts at 1 instead of 0 once a variation has been solved.
void Puzzle::setCurrentSecondMove() {
  bool anySolved =
      std::any_of(moves.begin(), moves.end(), [](const auto& pair) { return pair->isSolved(); });
  whiteCount = anySolved ? 1 : 0;
  penaltyStep = 50;
  totalCount = 0;
  firstMoveCorrect = secondMoveCorrect = false;
  storeTotalCount();
  storeWhiteCount();
  storeFirstMoveCorrect();
  storeSecondMoveCorrect();
}

MovePair* Puzzle::randomMove() {
  if (moves.empty()) return nullptr;
  std::vector<int> unsolved;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (!moves[i]->isSolved()) unsolved.push_back(static_cast<int>(i));
  }
  // Seeded from the puzzle's clock, so two calls within the same second draw the same number, and
  // a ManualClock makes the choice repeatable.
  std::mt19937 random(static_cast<std::mt19937::result_type>(clock->now()));
  if (!solved) {
    // Before the day is solved only the first two variations come into play, and with one or two
    // pairs it is always the first.
    curSecondMove = moves.size() > 2 ? static_cast<int>(random() % 2) : 0;
  } else if (unsolved.size() > 1) {
    curSecondMove = unsolved[random() % (unsolved.size() - 1)];
  } else if (unsolved.size() == 1) {
    curSecondMove = unsolved[0];
  }
  // When every pair of a solved day is solved, no branch above assigns an index and the previous
  // one is used again, so the range is checked before the access.
  if (curSecondMove < 0 || static_cast<std::size_t>(curSecondMove) >= moves.size()) {
    return nullptr;
  }
  return moves[curSecondMove].get();
}

void Puzzle::allMovesSolved() {
  // Set outright instead of counted up, so the result does not depend on the stars earned before.
  stars = 3;
  setWasFullySolved(true);
  storeStars();
}

void Puzzle::setFirstStar(bool value) {
  firstStar = value;
  store().setBool(storedKey(kFirstStar), value);
}

void Puzzle::setWasSolved(bool value) {
  wasSolved = value;
  store().setBool(storedKey(kWasSolved), value);
}

void Puzzle::setWasFullySolved(bool value) {
  wasFullySolved = value;
  store().setBool(storedKey(kWasFullySolved), value);
}

void Puzzle::setFirstHintUsed(bool value) {
  firstHintUsed = value;
  store().setBool(storedKey(kFirstHintUsed), value);
}

void Puzzle::setSecondHintUsed(bool value) {
  secondHintUsed = value;
  store().setBool(storedKey(kSecondHintUsed), value);
}

void Puzzle::reset() {
  // Days 1 to 5 keep whatever state they have; later days are locked again.
  if (day > 5) setLocked();
  selected = false;
  firstStar = wasSolved = wasFullySolved = false;
  whiteCount = boardWhiteCount = totalCount = curSecondMove = stars = 0;
  firstMoveCorrect = secondMoveCorrect = false;
  inProgress = false;
  firstHintUsed = secondHintUsed = false;
  score = kStartScore;
  runningScoreSet = false;
  // Bypasses setScore on purpose: a day that is still solved would keep a higher stored best
  // there. With runningScoreSet false, getScore reads this stored value again.
  storeScore(kStartScore);
  penaltyStep = 50;
  startTime = 0;

  platform::SettingsStore& s = store();
  storeWhiteCount();
  storeBoardWhiteCount();
  storeTotalCount();
  storeStars();
  storeFirstMoveCorrect();
  storeSecondMoveCorrect();
  s.setBool(storedKey(kMode), false);
  s.setInt(storedKey(kStartSquare), kNoSquare);
  s.setInt(storedKey(kEndSquare), kNoSquare);
  s.setInt(storedKey(kPawnTypeSquare), 0);
  s.setBool(storedKey(kInProgress), false);
  firstMove = kNullMove;
  // The pairs keep their flags under store keys of their own, so they are cleared one by one
  // through their setters.
  for (const auto& pair : moves) {
    pair->setUnsolved();
    pair->setUsed(false);
  }

  std::string mode = keys::ModeForPlay.get();
  // Any other text in the setting leaves the mode as it was.
  if (mode == keys::kModeArcade) arcade = true;
  if (mode == keys::kModePuzzle) arcade = false;
  // With `clear` set, the recorded start ends up empty whatever was stored before.
  storeData(true);
}

void Puzzle::resetForRetry() {
  if (solved) {
    storeStars();
  } else {
    // The retry plays the same defence again: the variation in use survives the reset.
    std::vector<bool> used;
    // Copied before reset, which clears the used flag of every pair in memory and in the store.
    for (const auto& pair : moves) used.push_back(pair->isUsed());
    reset();
    for (std::size_t i = 0; i < moves.size(); ++i) {
      if (used[i]) moves[i]->setUsed(true);
    }
    // Must follow reset, which has just locked any day after 5; the player is about to play it
    // again.
    setOpened();
  }
  // Partly repeats reset because a solved day does not go through it: there the stars and the
  // pairs' solved flags survive, and only the counters of the attempt start over.
  boardWhiteCount = whiteCount = totalCount = 0;
  // On a solved day this also raises runningScoreSet, so from here getScore returns the replay's
  // own score instead of the stored best.
  setScore(kStartScore);
  firstMoveCorrect = secondMoveCorrect = false;
  storeWhiteCount();
  storeBoardWhiteCount();
  storeTotalCount();
  storeFirstMoveCorrect();
  storeSecondMoveCorrect();
}

}  // namespace tarnwick
