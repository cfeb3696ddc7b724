// main.cpp: the tarnwick program: the desktop runner with the application object.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/ImportCommand.h"
#include "app/KeyboardPlay.h"
#include "app/ResourceRoot.h"
#include "app/ScriptPlayer.h"
#include "platform/DesktopServices.h"
#include "platform/Host.h"
#include "platform/desktop/DesktopRunner.h"
#include "puzzle/CatalogueDump.h"
#include "puzzle/library/ProblemReader.h"
#include "scene/GameThread.h"
#include "scene/NotificationCenter.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures are decoded into buffers of megabytes that live briefly. With glibc's default the
  // threshold for mapping such buffers rises after the first is freed, and later ones come
  // from the heap, which keeps the memory after they are freed; a fixed threshold gives each
  // back at once (peak memory 50 to 46 MiB at 768x1024, 120 to 101 MiB at 1536x2048).
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  platform::DesktopRunner runner("tarnwick");
  // Read by the desktop services below; registered so --help lists it.
  runner.addOption("data-dir", true, "save folder (default: TARNWICK_DATA_DIR, else XDG data)",
                   [](const std::string& dir) { return !dir.empty(); });
  bool dumpCatalogue = false;
  runner.addOption("dump-catalogue", false,
                   "print the 200 puzzle entries as compiled in, then exit",
                   [&dumpCatalogue](const std::string&) { return dumpCatalogue = true; });
  std::string importFile;
  runner.addOption(
      "import", true,
      "prove the problems of FILE (FEN, EPD or PGN) and add the sound ones to My problems",
      [&importFile](const std::string& file) { return !(importFile = file).empty(); });
  std::string scriptFile;
  int day = 0;
  runner.addOption("script", true, "play the commands of FILE in the game (see app/ScriptPlayer.h)",
                   [&scriptFile](const std::string& file) { return !(scriptFile = file).empty(); });
  runner.addOption("day", true, "open the puzzle of day N (1-200) once the game has started",
                   [&day](const std::string& value) {
                     // Digits only: "5abc" or " 5" is no day.
                     if (value.empty() || value.size() > 3 ||
                         value.find_first_not_of("0123456789") != std::string::npos) {
                       return false;
                     }
                     day = std::stoi(value);
                     return day >= 1 && day <= 200;
                   });
  // The game's resource folder comes first; a --resources on the command line still wins.
  std::string root = tarnwick::resolveResourceRoot(tarnwick::executablePath(argv[0])).string();
  std::vector<const char*> args(argv, argv + argc);
  std::string rootOption = "--resources=" + root;
  args.insert(args.begin() + 1, rootOption.c_str());
  std::string error;
  if (!runner.parse(static_cast<int>(args.size()), args.data(), &error)) {
    std::fprintf(stderr, "tarnwick: %s\n%s", error.c_str(), runner.usage().c_str());
    return 1;
  }
  if (!runner.unrecognized().empty()) {
    std::fprintf(stderr, "tarnwick: unknown option %s\n%s", runner.unrecognized().front().c_str(),
                 runner.usage().c_str());
    return 1;
  }
  if (runner.options().help) {
    std::fputs(runner.usage().c_str(), stdout);
    return 0;
  }
  if (dumpCatalogue) {
    tarnwick::dumpCatalogue(std::cout);  // returns the number of entries printed
    return std::cout.good() ? 0 : 1;
  }
  if (!importFile.empty()) return tarnwick::runImportCommand(importFile, argc, argv);
  tarnwick::ScriptPlayer script;
  if (!scriptFile.empty() && !script.load(scriptFile, &error)) {
    std::fprintf(stderr, "tarnwick: %s\n", error.c_str());
    return 2;
  }
  platform::DesktopServices services =
      platform::startDesktopServices(argc, argv, scene::performFunctionInGameThread);
  if (services.folderInUse) {
    std::fprintf(stderr,
                 "tarnwick: another copy of the game is using the save folder %s; close it "
                 "first, or start with another --data-dir\n",
                 services.dataDir.c_str());
    return 5;
  }
  if (services.settings == platform::OpenedSettings::Outcome::recovered) {
    std::fprintf(stderr, "tarnwick: saved progress could not be used: %s\n",
                 services.settingsProblem.c_str());
  } else if (!services.settingsProblem.empty()) {
    std::fprintf(stderr, "tarnwick: progress will not be saved this run: %s\n",
                 services.settingsProblem.c_str());
  }
  // The in-game import reads the files the player puts in the save folder's "import" folder.
  {
    std::error_code ignored;
    std::filesystem::create_directories(services.dataDir / "import", ignored);
    tarnwick::setImportFolder((services.dataDir / "import").string());
  }
  // The host may learn of the player's account on any thread; the game hears of it on its own.
  platform::host().setAccountListener([] {
    scene::performFunctionInGameThread(
        [] { scene::NotificationCenter::getInstance()->postNotification("email_setted"); });
  });
  platform::host().start();
  tarnwick::KeyboardPlay::instance().install();
  int code;
  {
    tarnwick::GameApplication app;
    if (!scriptFile.empty() || day > 0) {
      script.setDay(day);
      script.setQuitAtEnd(runner.options().headless && !scriptFile.empty());
      script.start();
    }
    code = runner.run(app);
    if (code == 0) code = script.exitCode();
  }
  platform::stopDesktopServices();
  return code;
}
