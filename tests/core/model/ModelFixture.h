#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Session.h"
#include "support/CircuitBuilder.h"
#include "support/RecordingMessages.h"

namespace kes::test {

// Records what the model asks of the view.
class RecordingView final : public IViewHooks {
 public:
  void RedrawSchematic() override { ++redraws; }
  void DrawWireSegment(int x1, int y1, int x2, int y2) override {
    segments.push_back({x1, y1, x2, y2});
  }
  void MainButtonsChanged(bool del, bool shot) override {
    deleteEnabled = del;
    screenShotEnabled = shot;
  }
  int redraws = 0;
  std::vector<std::vector<int>> segments;
  bool deleteEnabled = false;
  bool screenShotEnabled = false;
};

class ModelTest : public ::testing::Test {
 protected:
  ModelTest() {
    ctx.SetMessageService(&messages);
    ctx.SetTextSource(&texts);
    ctx.SetViewHooks(&view);
  }

  std::vector<std::string> PartKeys() const {
    std::vector<std::string> keys;
    for (const clsPart& p : ctx.Parts()) keys.push_back(p.Key);
    return keys;
  }
  std::vector<std::string> NodeKeys() const {
    std::vector<std::string> keys;
    for (const clsNode& n : ctx.Nodes()) keys.push_back(n.Key);
    return keys;
  }
  // Adds parts with the given keys in order (class from the key's letters before its digits, or
  // "R" for other names).
  void AddKeyed(const std::vector<std::pair<std::string, std::string>>& classAndKey) {
    for (const auto& [cls, key] : classAndKey) {
      ASSERT_NE(ctx.Parts().AddNew(cls, false, 0, 0, 0, key), nullptr) << key;
    }
  }

  RecordingMessages messages;
  FakeTexts texts;
  RecordingView view;
  Session ctx;
  Builder b{ctx};
};

}  // namespace kes::test
