// ResourceRoot.h: where the game's pictures, fonts, sounds and translations are found.
#pragma once

#include <filesystem>
#include <string>

namespace tarnwick {

// First match wins: the environment variable TARNWICK_RESOURCE_DIR (when not empty); the build
// tree's "resources" folder next to the binary's folder (build/bin/tarnwick finds
// build/resources); an installed "share/tarnwick" next to it (prefix/bin/tarnwick finds
// prefix/share/tarnwick). Without a match it is the "resources" folder next to the binary's
// folder, where a later lookup simply finds nothing. `executable` is the binary's path.
std::filesystem::path resolveResourceRoot(const std::filesystem::path& executable);

// The running binary's path (from /proc/self/exe, else `argv0` as given).
std::filesystem::path executablePath(const char* argv0);

}  // namespace tarnwick
