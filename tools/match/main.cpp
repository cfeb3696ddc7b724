// main.cpp: merlon-match: plays two UCI engines against each other and reports the result.
#include <iostream>
#include <string>
#include <vector>

#include "tools/match/Match.h"
#include "tools/match/MatchOptions.h"

// Reads the options, runs the match and turns the outcome into an exit status: 0 for a completed
// match or requested help, 1 when the match fails, 2 for a bad command line.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    // Requested help goes to standard output, while help shown for missing arguments goes to the
    // error stream.
    merlon::match::printUsage(args.empty() ? std::cerr : std::cout);
    return args.empty() ? 2 : 0;
  }
  merlon::match::MatchOptions options;
  std::string error;
  if (!merlon::match::parseMatchOptions(args, options, error)) {
    std::cerr << "merlon-match: " << error << "\n";
    merlon::match::printUsage(std::cerr);
    return 2;
  }
  const merlon::match::MatchSummary summary = merlon::match::runMatch(options, std::cout);
  if (!summary.ok) {
    std::cerr << "merlon-match: " << summary.error << "\n";
    return 1;
  }
  return 0;
}
