// PlayBench.cpp: figures of the play scene, printed: the engine's time inside onBlackMove over
// scripted puzzle-mode plays, frame times while a piece moves (offscreen SDL drawing), and the
// memory a game scene with its search controller takes. Run: build/tests/play_bench [days].
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/controller.h"
#include "platform/SettingsKeys.h"
#include "platform/SqliteSettingsStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "play/BlackReply.h"
#include "play/BoardChessLayer.h"
#include "play/FieldInBoard.h"
#include "play/GameScene.h"
#include "play/PawnInBoard.h"
#include "play/rules/MoveRules.h"
#include "puzzle/Puzzle.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "state/ResourceManager.h"

namespace {

using tarnwick::BlackReply;
using tarnwick::BoardChessLayer;
using tarnwick::FieldInBoard;
using tarnwick::GameScene;

constexpr float kFrame = 1.0f / 60.0f;

void frames(int n) {
  for (int i = 0; i < n; ++i) scene::Director::getInstance()->mainLoop(kFrame);
}

BoardChessLayer* layer() {
  auto* game = dynamic_cast<GameScene*>(scene::Director::getInstance()->getRunningScene());
  return game ? game->getBoardLayer() : nullptr;
}

scene::Vec2 centre(int square) {
  FieldInBoard* f = layer()->getFieldFromSquare(square);
  const float side = layer()->getSquareSide();
  return layer()->getGameboard()->convertToWorldSpace(
      scene::Vec2(f->getX() + side / 2, f->getY() + side / 2));
}

void tap(int square) {
  auto* touches = scene::Director::getInstance()->getTouchDispatcher();
  touches->touchBegan(0, centre(square));
  frames(1);
  touches->touchEnded(0, centre(square));
  frames(1);
}

// A quiet white move the board offers that is not the expected one; false when there is none.
bool quietWrongMove(tarnwick::MoveWord avoid, int& from, int& to) {
  const tarnwick::PlainBoard plain = layer()->plainBoard();
  for (int s = 0; s < 64; ++s) {
    if (!tarnwick::PlainBoard::isWhitePiece(plain.at(s))) continue;
    const tarnwick::TargetMarks marks = tarnwick::possibleTargets(plain, s);
    for (int t = 0; t < 64; ++t) {
      if (!marks.accepts(t) || plain.at(t) != 0) continue;
      if (tarnwick::PlainBoard::typeOf(plain.at(s)) == 1 && t / 8 == 7) continue;
      if (t == tarnwick::moveDestination(avoid) &&
          tarnwick::PlainBoard::typeOf(plain.at(s)) == tarnwick::movePieceType(avoid))
        continue;
      from = s, to = t;
      return true;
    }
  }
  return false;
}

std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void report(const char* what, std::vector<double> values, const char* unit) {
  if (values.empty()) {
    std::printf("%-40s no samples\n", what);
    return;
  }
  std::sort(values.begin(), values.end());
  std::printf("%-40s n=%zu median=%.2f %s max=%.2f %s\n", what, values.size(),
              values[values.size() / 2], unit, values.back(), unit);
}

}  // namespace

int main(int argc, char** argv) {
  const int days = argc > 1 ? std::atoi(argv[1]) : 10;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("tarnwick-play-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  platform::OpenedSettings opened = platform::openSqliteSettingsStore(folder / "settings.db");
  platform::installSettings(std::move(opened.store));

  const char* build = std::getenv("TARNWICK_BUILD_DIR");
  const std::filesystem::path root =
      build ? std::filesystem::path(build)
            : std::filesystem::path(argv[0]).parent_path().parent_path();
  scene::FileUtils::getInstance()->setDefaultResourceRootPath((root / "resources").string() + "/");
  scene::FileUtils::getInstance()->setSearchResolutionsOrder({"768x1024/wood/", "768x1024/", ""});
  std::unique_ptr<platform::SdlRenderer> renderer =
      platform::SdlRenderer::createOffscreen(768, 1024);
  if (!renderer) {
    std::fprintf(stderr, "play_bench: no offscreen renderer\n");
    return 1;
  }
  scene::Director* director = scene::Director::getInstance();
  director->setRenderer(renderer.get());
  director->setFrameSize(768, 1024);
  director->setDesignResolutionSize(768, 1024, scene::ResolutionPolicy::FixedHeight);
  tarnwick::keys::ShowRulez.set(false);
  tarnwick::keys::ModeForPlay.set(tarnwick::keys::kModePuzzle);
  tarnwick::ResourceManager::getInstance()->loadPuzzles();

  std::vector<double> frameMs;
  std::vector<double> sceneBytes;
  std::vector<double> firstSceneBytes;  // also loads the pictures into the texture cache
  for (int day = 1; day <= days; ++day) {
    tarnwick::Puzzle* puzzle = tarnwick::ResourceManager::getInstance()->getPuzzle(day);
    if (!puzzle) continue;
    puzzle->setOpened();
    // Measured while the previous scene still lives, so its release does not hide the cost.
    const std::size_t before = heapInUse();
    GameScene* scene = GameScene::createWithDay(day);
    if (!scene) continue;
    const std::size_t after = heapInUse();
    (day == 1 ? firstSceneBytes : sceneBytes)
        .push_back(static_cast<double>(after - std::min(before, after)) / 1024.0);
    if (director->getRunningScene()) {
      director->replaceScene(scene);
    } else {
      director->runWithScene(scene);
    }
    frames(2);
    // Two wrong moves in puzzle mode: each is answered by the engine.
    for (int move = 0; move < 2 && layer(); ++move) {
      int from = -1, to = -1;
      if (!quietWrongMove(puzzle->getFirstGoodMove(), from, to)) break;
      tarnwick::PawnInBoard* piece = layer()->getFieldFromSquare(from)->getPawn();
      tap(from);
      tap(to);
      while (piece->isAnimating()) {
        const auto start = std::chrono::steady_clock::now();
        frames(1);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
      }
      frames(80);  // Black's 0.8 s wait, the search, Black's move
    }
  }
  std::printf("play_bench: %d puzzles, puzzle mode, two wrong moves each, offscreen SDL frames\n",
              days);
  report("engine time inside onBlackMove", BlackReply::engineTimesMs(), "ms");
  report("frame time during a move animation", frameMs, "ms");
  report("heap taken by the first game scene", firstSceneBytes, "KiB");
  report("heap taken by a later game scene", sceneBytes, "KiB");
  std::printf("%-40s %zu KiB\n", "search controller's hash table",
              layer() ? layer()->getBlackReply()->getSearchController()->hashTable().size() *
                            sizeof(merlon::HashEntry) / 1024
                      : 0);
  director->reset();
  director->setRenderer(nullptr);
  tarnwick::ResourceManager::destroyInstance();
  platform::installSettings(platform::makeMemorySettingsStore());
  std::filesystem::remove_all(folder);
  return 0;
}
