// SceneTestSupport.h: a fixture with a clean director, a recording renderer and a temporary
// resource folder where tests write the pictures they need.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scene/Director.h"
#include "scene/RecordingRenderer.h"

namespace scenetest {

// Writes a PNG file with a valid signature and header of the given size (no pixel data:
// enough for the recording renderer, which reads only the header).
void writePngHeader(const std::filesystem::path& path, int width, int height);

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `frames` frames of 1/60 s each.
  void step(int frames = 1);
  // Runs a new empty scene through its first frame; returns it, owned by the director.
  scene::Scene* runEmptyScene();
  // A picture of the given size in the resource folder; returns its name.
  std::string picture(const std::string& name, int width, int height);

  scene::Director* director_ = nullptr;
  scene::RecordingRenderer renderer_;
  std::filesystem::path root_;

 private:
  std::string savedRoot_;
};

}  // namespace scenetest
