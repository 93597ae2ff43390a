/*
 * Runs a test against an in-memory session that holds the generated scenes. SetUp resets the
 * static run state and then starts the session; after that, tests open scenes, drain events and
 * look up objects by name. A missing scene or object throws, which ends the test with a message.
 */
#include "support/session_test.h"

#include <algorithm>

#include "state/catalogue.h"
#include "state/global_values.h"

namespace bw::test {

void SessionTest::SetUp() {
  GlobalValues::reset_run_state();
  start_session();
}

void SessionTest::start_session(std::uint32_t seed, bool assets_exist,
                                const std::string& content_root) {
  engine::SessionOptions options;
  options.seed = seed;
  options.any_asset_exists = assets_exist;
  options.content_root = content_root;
  // Replaces any earlier session, so references taken from it through session() or controller()
  // end here.
  session_ = std::make_unique<engine::Session>(options);
  for (const auto& name : scene_names()) session_->add_scene_json(scene_json(name));
}

void SessionTest::restart() {
  // A copy, since start_session destroys the session that owns the store.
  const auto stored = session_->store();
  GlobalValues::reset_run_state();
  // Starts with the default seed and options, not those of the session before.
  start_session();
  for (const auto& [key, value] : stored) session_->set_stored(key, value);
}

game_manager& SessionTest::controller() {
  game_manager* current = session_->controller();
  if (current == nullptr) throw std::logic_error("no scene is open");
  return *current;
}

void SessionTest::open_quietly(const std::string& scene) {
  session_->open(scene);
  session_->take_events();
}

std::vector<std::string> SessionTest::take(std::initializer_list<const char*> kinds) {
  std::vector<std::string> lines;
  // Takes every pending event; those of other kinds are dropped and a later take cannot find them.
  for (const auto& event : session_->take_events()) {
    const bool wanted =
        kinds.size() == 0 ||
        std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return event.kind == k; });
    if (!wanted) continue;
    lines.push_back(event.value ? event.kind + " " + *event.value : event.kind);
  }
  return lines;
}

engine::ObjectView SessionTest::view(const std::string& name) const {
  const auto object = session_->object(name);
  if (!object) throw std::logic_error("the scene has no object named " + name);
  return *object;
}

}  // namespace bw::test
