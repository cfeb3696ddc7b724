// BoardChessLayer.h: the layer one puzzle is played on: board, squares, pieces, turns, pop-ups.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/types.h"
#include "platform/SettingsStore.h"
#include "play/BoardSelection.h"
#include "play/LastMoveMarks.h"
#include "play/rules/Judge.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/MoveWord.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace tarnwick {

class BlackReply;
class FieldInBoard;
class MovePair;
class PawnInBoard;
class Puzzle;
class ScoreAndPuzzleField;
class StarField;
class SuccessPopup;

// The layer one play of one puzzle happens on. It owns the board picture with the inner
// `gameboard` (squares at z 2, pieces at z 3 and up), the 64 squares, the piece nodes, the score
// header, the star bar, and the BlackReply that tests for check and chooses Black's answers. Every
// restart, retry, next variant and next puzzle builds a new game scene and so a new layer: nothing
// is reset in place.
//
// A turn: a square turns a touch into movePawn(piece, from, to); the piece animates; at its
// end onPawnMoved judges the move against the expected move (the key, then the current
// variation's answer), updates the Puzzle record, and either takes the move back (arcade), asks
// the promotion question, or hands over to Black (blackMove: lock, 0.8 s, onBlackMove: the
// composed reply or the engine's, animated by movePawn too). The finish delay (0.5 s) leads to
// finishGame and the success pop-up, the failure delay (1 s) to the failure pop-up (puzzle
// mode). The engine search runs inside onBlackMove on the game thread (see BlackReply).
//
// Stored state goes through the Puzzle and MovePair records, which write every change at once;
// what lives here is the transient state of this play (turn flags, pop-ups; the selection and
// the drag in a BoardSelection).
// The Judge (play/rules/Judge.h) rules on each White move; what a verdict changes in the
// records is applied in one place per action: firstStarHandling (the key: star, score, coins,
// upload), secondStarHandling (the answer, for a promotion once the right piece is chosen),
// finishTakeBack (a wrong arcade move's penalty) and finishGame (the solve: variation, state,
// stars, coins).
//
// Squares are (a, b) with b counted from the top (b = 0 is rank 8); `fields` is in the order
// a + 8 b. Engine squares are a1 = 0; see getFieldFromSquare. Game thread only.
class BoardChessLayer : public scene::Layer {
 public:
  static constexpr int kTag = 300;
  // Seconds from handing the move to Black to Black's reply.
  static constexpr float kBlackReplyDelay = 0.8f;
  static constexpr float kFinishDelay = 0.5f;
  static constexpr float kFailDelay = 1.0f;
  static constexpr float kDelayTick = 0.1f;
  // In landscape the side panel keeps at least this share of the header's own width (the bars
  // then stack their parts in two rows).
  static constexpr float kPanelShare = 0.3f;

  static BoardChessLayer* createWithPuzzle(Puzzle* puzzle);
  bool initWithPuzzle(Puzzle* puzzle);
  ~BoardChessLayer() override;

  void onEnterTransitionDidFinish() override;
  void onExit() override;
  bool onTouchBegan(scene::Touch* touch) override;
  // A resize or a rotation: the same play laid out for the new shape (see layout).
  void onDesignSizeChanged(const scene::Size& previousWinSize) override;
  // The back key acts like the board layer's menu button.
  void keyBackClicked() override;

  // Squares and pieces ------------------------------------------------------------------------
  // The picture name for a position character ("" for anything outside the twelve letters).
  static std::string getPawnTypeAndColor(char letter, const std::string& style);
  FieldInBoard* getFieldAt(int a, int b) const;
  // Null for 127 and any value outside 0..63.
  FieldInBoard* getFieldFromSquare(int square) const;
  // The first square in vector order whose box holds the point (gameboard space), or null.
  FieldInBoard* getFieldFromPoint(const scene::Vec2& point) const;
  const std::vector<FieldInBoard*>& getFields() const { return fields; }
  float getSquareSide() const { return getBoardWidth() / 8.0f; }
  scene::LayerColor* getGameboard() const { return gameboard; }
  scene::Sprite* getBoardSprite() const { return boardSprite; }
  float getGameboardScale() const { return gameboardScale; }
  // The screen position as an engine-coded board (dimmed held pieces are on no square).
  PlainBoard plainBoard() const;
  // The position text of the screen (always Black to move, see PlainBoard::generateFEN).
  std::string generateFEN() const;

  // Touches -----------------------------------------------------------------------------------
  BoardSelection& getSelection() { return selection; }
  const BoardSelection& getSelection() const { return selection; }
  bool isLocked() const { return locked; }
  // The squares act on touches only while the board is unlocked and no move is under way: a
  // second move started while the first still animates would be judged in its place.
  // A pop-up on show holds every touch too.
  bool acceptsTouches() const { return !locked && !movePending && !hasOpenPopup(); }
  // Enables or disables the header's and star bar's buttons, then unlocks or locks the board.
  // Pop-ups call it with false when they open and true when they close. A pop-up closed while
  // Black is to move (a hint during Black's thinking) leaves the board locked: Black's reply
  // unlocks it.
  void setButtonsEnabled(bool on);

  // Turns -------------------------------------------------------------------------------------
  // A move the squares (or a replayed first move, or Black) ask for: the piece animates and
  // onPawnMoved, called by the piece when it arrives, judges it and goes on with the turn.
  void movePawn(PawnInBoard* piece, FieldInBoard* from, FieldInBoard* to);
  void onPawnMoved();
  // A White capture of the black king: the play ends with this move.
  void endPlaying() { playing = false; }
  bool isPlaying() const { return playing; }
  bool isWhiteTurn() const { return whiteTurn; }
  bool isTakingBack() const { return takingBack; }
  // The 1-based position of the first used pair in the move list (0 when none is used).
  int variationNumber() const;

  // Pop-ups and exits (each button plays the click sound when "Sound" is on) -----------------
  void showPromotionlayer();
  void showSuccesslayer();
  void showFailedlayer();
  void showUnavailableNextPuzzle();
  void showBasicRulez();
  void showAchievement();
  // To the main menu with no change to the record (the header's menu button).
  void showMainMenu();
  // Replaces the scene by a new game scene of the same day at once (undo).
  void restartAtOnce();

  // State for the header, the star bar, the game scene and tests -------------------------------
  Puzzle* getCurrentPuzzle() const { return currentPuzzle; }
  bool getFirstMoveDone() const { return firstMoveDone; }
  MovePair* getBlackPair() const { return blackPair; }
  PawnInBoard* getPawnDelay() const { return pawnDelay; }
  int getBoardWhiteCount() const { return boardWhiteCount; }
  bool isBlackInCheck() const { return blackInCheck; }
  PawnInBoard* getLastMovedPiece() const { return lastMovedPiece; }
  scene::Label* getWrongMark() const { return wrongMark; }
  PawnInBoard* getHeldPiece() const { return heldPiece; }
  ScoreAndPuzzleField* getScoreField() const { return scoreField; }
  StarField* getStarField() const { return starField; }
  // The engine side of this play (its search controller is gone once removeSearcher ran).
  BlackReply* getBlackReply() const { return reply.get(); }
  const std::string& getAchievementText() const { return achievementText; }
  int getAchievementCoins() const { return achievementCoins; }
  // The node of the pop-up on show (promotion, success, failure, unavailable, rules,
  // achievement), or null.
  scene::Node* getOpenPopup() const;
  // Any pop-up on show, the star bar's hint and coin pop-ups included.
  bool hasOpenPopup() const;
  scene::Sprite* getSuccessPopup() const { return successPopup; }
  scene::Sprite* getFailedPopup() const { return failedPopup; }
  scene::Sprite* getPromotionPopup() const { return promotionPopup; }
  scene::Sprite* getAchievementPopup() const { return achievementPopup; }
  scene::Sprite* getUnavailablePopup() const { return unavailablePopup; }
  scene::Sprite* getRulesPopup() const { return rulesPopup; }
  // Design letter helpers shared by the play nodes.
  const std::string& getSkin() const { return skin; }

 public:
  // For scene::createAutoreleasedWith; create... is the way to make one.
  BoardChessLayer() = default;

 private:
  // A move's transaction. When the disk refused it, the record is read back from the store, so
  // the board shows only what is stored, and the solve is tried again when the delay ends.
  class StoredMove {
   public:
    explicit StoredMove(BoardChessLayer& layer) : layer_(layer) {}
    ~StoredMove();
    StoredMove(const StoredMove&) = delete;
    StoredMove& operator=(const StoredMove&) = delete;

   private:
    BoardChessLayer& layer_;
    int exceptions_ = std::uncaught_exceptions();  // more at the end: unwinding, rolled back
    platform::SettingsTransaction transaction_;
  };

  // Construction and layout.
  bool initLayer();
  // Portrait: header, board, star bar top to bottom; landscape: the board at the full height
  // and the bars in a panel beside it. The board is as large as the shorter side allows.
  void layout();
  void layoutPortrait(const scene::Size& visible, const scene::Vec2& origin);
  void layoutLandscape(const scene::Size& visible, const scene::Vec2& origin);
  // A separator line centred on (x, y), `width` long; layout removes them all first.
  void addSeparatorLine(float x, float y, float width);
  // The problem's credit line (made on first use), wrapped at `width`; null without a font.
  scene::Label* creditLabel(float width);
  // The 64 squares and the pieces of `pawnsSet`, the position text of the record.
  void addFieldsInBoard(const std::string& pawnsSet);
  float getBoardWidth() const;
  float getBoardHeight() const;
  // Locking also clears the selection's marks and drag (see BoardSelection::clearMarks).
  void lock();
  void unlock();
  void deletePawn(PawnInBoard* piece);

  // White's move and its verdict.
  // The judge's facts of this attempt, and its verdict on a White move (engine squares).
  Attempt attempt() const;
  Verdict judgeMove(int origin, int destination, int type) const;
  Verdict judgeLastMove() const;
  bool isPromotion() const;
  // What the verdict on White's move that just arrived changes. Puzzle mode takes every move
  // and pays the right ones; the turn then goes to Black.
  void applyPuzzleModeVerdict();
  // Arcade takes a wrong move back and pays the right ones; true when the turn goes to Black
  // (false while a take-back runs, when it ends, and without a piece that moved).
  bool applyArcadeVerdict();
  void whiteMove();
  void markWrongMove(FieldInBoard* to, int count, float scale);
  void finishTakeBack();
  void firstStarHandling();
  // The glow on the key's square that tells a Puzzle-mode player the key was right.
  void showKeySign(FieldInBoard* square);
  void secondStarHandling();
  void addCoins(int amount);

  // Black's reply and the end of the play.
  void blackMove();
  void onBlackMove();
  void handleNoBlackMove();
  // Whether `side`'s king is attacked in the screen position.
  bool isSideInCheck(merlon::ColorType side);
  void scheduleFinishDelay();
  void scheduleFailDelay();
  void delayForFinishGame(float dt);
  void delayForFaildGame(float dt);
  void finishGame();
  // Stores what a solve earns (the solved state, score, stars, coins, the next achievement):
  // called with the mating move, in its transaction, so that nothing a kill or a Back during
  // the finish delay can do loses or repeats it. Once per scene.
  void storeSolve();
  // Achievements: tests the ten rules once; true when one was granted by this call.
  bool checkTypeOfAchievement();

  // The pop-ups' buttons.
  void queenBtnCallback(scene::Ref* sender);
  void knightBtnCallback(scene::Ref* sender);
  void promote(int type, const char* suffix);
  // The promotion pop-up's choice: pays a promoting answer only when the piece is the right one.
  void choosePromotion(int type, const char* suffix, scene::Ref* button);
  void showHidePupupBtnCallback(scene::Ref* sender);
  void nextBtnCallback(scene::Ref* sender);
  void replayVBtnCallback(scene::Ref* sender);
  void nextVBtnCallback(scene::Ref* sender);
  void retryBtnCallback(scene::Ref* sender);
  // "Show solution" for the success and failure pop-ups: the whole solution of the day, pushed.
  scene::MenuItem* solutionButton();
  void unlockBtnCallback(scene::Ref* sender);
  void menuBtnCallback(scene::Ref* sender);
  void okBtnRulezCallback(scene::Ref* sender);
  void okBtnCallback(scene::Ref* sender);
  void removePopup(scene::Sprite*& popup);

  // Leaving the scene.
  // Destroys the search controller and locks the board, which stays on show through the
  // cross-fade; called before every scene change this layer makes.
  void removeSearcher();
  void leaveTo(scene::Scene* scene, bool crossFade);
  void showGameSceneOfDay(int day, bool crossFade);

  Puzzle* currentPuzzle = nullptr;    // owned by the ResourceManager
  std::vector<FieldInBoard*> fields;  // children of gameboard, retained here too
  BoardSelection selection{*this};
  scene::LayerColor* gameboard = nullptr;  // child of boardSprite
  scene::Sprite* boardSprite = nullptr;    // child until removeSearcher
  scene::Sprite* boardKeep = nullptr;      // retained: squares and pieces outlive removeSearcher
  float gameboardScale = 1.0f;
  bool locked = false;
  bool playing = true;
  bool whiteTurn = true;
  bool takingBack = false;
  bool movePending = false;
  int boardWhiteCount = 0;
  PawnInBoard* lastMovedPiece = nullptr;
  LastMoveMarks lastMoveMarks;
  PawnInBoard* heldPiece = nullptr;
  FieldInBoard* heldField = nullptr;
  scene::Label* wrongMark = nullptr;
  MovePair* blackPair = nullptr;
  bool firstMoveDone = false;
  bool blackInCheck = false;
  PawnInBoard* pawnDelay = nullptr;  // the stored first move's piece, replayed on entry
  std::string skin;
  float delayElapsed = 0.0f;
  std::string achievementText;
  int achievementCoins = 0;

  std::unique_ptr<BlackReply> reply;

  std::vector<scene::Sprite*> separatorLines;  // children
  ScoreAndPuzzleField* scoreField = nullptr;   // child
  StarField* starField = nullptr;              // child

  scene::Sprite* promotionPopup = nullptr;
  scene::Sprite* successPopup = nullptr;
  scene::Sprite* failedPopup = nullptr;
  scene::Sprite* unavailablePopup = nullptr;
  scene::Sprite* rulesPopup = nullptr;
  scene::Sprite* achievementPopup = nullptr;
  std::unique_ptr<SuccessPopup> success;  // builds and moves successPopup
  bool leaving = false;
  bool entered = false;
  // The take-back's own arrival must not be stored as the attempt's first move.
  bool inTakeBack = false;
  // A promoting answer matched the composed pawn move; its star waits for the piece.
  bool answerAwaitsPiece = false;
  bool solveStored = false;        // storeSolve() has run
  bool achievementEarned = false;  // it granted an achievement, shown when the delay ends
};

}  // namespace tarnwick
