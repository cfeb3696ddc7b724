// ResourceRootTest.cpp: the resource folder of a build tree, an installation and the override.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/ResourceRoot.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// Checks where the program looks for its resources, using a throwaway tree that gains one
// candidate folder at a time. SetUp takes the override variable out of the environment and
// TearDown puts it back, so a value from outside neither changes the order under test nor gets
// lost.
class ResourceRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("tarnwick-resroot-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    const char* saved = std::getenv("TARNWICK_RESOURCE_DIR");
    hadOverride = saved != nullptr;
    // Copied, because the pointer from getenv may no longer be valid after unsetenv.
    if (saved) savedOverride = saved;
    unsetenv("TARNWICK_RESOURCE_DIR");
  }
  void TearDown() override {
    if (hadOverride) {
      setenv("TARNWICK_RESOURCE_DIR", savedOverride.c_str(), 1);
    } else {
      // The test itself sets the variable, so it has to go even if there was none before.
      unsetenv("TARNWICK_RESOURCE_DIR");
    }
    fs::remove_all(root);
  }
  fs::path root;
  bool hadOverride = false;
  std::string savedOverride;
};

TEST_F(ResourceRoot, OrderOfTheCandidates) {
  fs::path binary = root / "bin" / "tarnwick";
  EXPECT_EQ(resolveResourceRoot(binary), root / "resources") << "nothing there yet";

  fs::create_directories(root / "share" / "tarnwick");
  EXPECT_EQ(resolveResourceRoot(binary), root / "share" / "tarnwick");

  fs::create_directories(root / "resources");
  EXPECT_EQ(resolveResourceRoot(binary), root / "resources") << "the build tree comes first";

  setenv("TARNWICK_RESOURCE_DIR", "elsewhere", 1);
  EXPECT_EQ(resolveResourceRoot(binary), fs::path("elsewhere"));
  // The variable still exists here, only with no text, which is a different case from unsetenv.
  setenv("TARNWICK_RESOURCE_DIR", "", 1);
  EXPECT_EQ(resolveResourceRoot(binary), root / "resources") << "empty counts as unset";
}

TEST_F(ResourceRoot, ExecutablePathIsThisBinary) {
  fs::path self = executablePath(nullptr);
  EXPECT_TRUE(fs::exists(self));
  EXPECT_EQ(self.filename(), "app_tests");
}

}  // namespace
}  // namespace tarnwick
