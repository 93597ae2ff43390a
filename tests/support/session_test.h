#pragma once
// A fixture running the controller on the in-memory session, with every scene of the app
// added and the run state put back to its launch values.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/game_manager.h"
#include "engine/run/session.h"
#include "support/test_scenes.h"

namespace bw::test {

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Makes a new session with every scene of the app and an empty store; with a content
  // root, the session reads its word tables (and any asset it has) from there.
  void start_session(std::uint32_t seed = 1, bool assets_exist = true,
                     const std::string& content_root = {});
  // A new launch of the app: a new session and launch values, the store kept.
  void restart();
  // Adds a scene, replacing the one of the same name.
  void add_scene(const std::string& json) { session_->add_scene_json(json); }

  engine::Session& session() { return *session_; }
  game_manager& controller();

  // Opens a scene and drops the events of its opening.
  void open_quietly(const std::string& scene);

  // The events since the last take, as "kind value" lines, of the given kinds only (all
  // kinds when none are given).
  std::vector<std::string> take(std::initializer_list<const char*> kinds = {});

  engine::ObjectView view(const std::string& name) const;
  float opacity(const std::string& name) const { return view(name).opacity; }
  bool active(const std::string& name) const { return view(name).active; }
  std::optional<std::string> picture(const std::string& name) const { return view(name).picture; }

  std::unique_ptr<engine::Session> session_;
};

using Lines = std::vector<std::string>;

}  // namespace bw::test
