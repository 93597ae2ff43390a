#include "engine/run/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "controller/game_manager.h"
#include "controller/scene_bindings.h"
#include "engine/ads/ad_stand_in.h"
#include "engine/content/resolver.h"
#include "engine/content_index.h"
#include "engine/scratch_folder.h"
#include "engine/store/file_store.h"
#include "state/global_values.h"

namespace bw::engine {
namespace {

// The rectangles matter to the tap tests. "credits_close" has the same rect as "btn_learn", so
// with the panel open both lie under one point and only the stacking order decides. No button
// reaches below y 900, which leaves the lower part of the screen free for a tap that must hit
// nothing.
const char* const start_scene = R"({
  "scene": "start", "size": [1080, 1920], "objects": [
    {"name": "controller", "controller": {"click_sound": "sounds/ui/click"}},
    {"name": "ad_manager", "ad_manager": {}},
    {"name": "btn_learn", "rect": [100, 100, 400, 200],
     "button": {"click": [{"call": "load_learn_menu"}]}},
    {"name": "btn_quit", "rect": [100, 400, 400, 200],
     "button": {"click": [{"call": "quit_app"}]}},
    {"name": "credits_open", "rect": [100, 700, 400, 200],
     "button": {"click": [{"show": "credits"}]}},
    {"name": "ghost", "rect": [600, 100, 400, 200], "opacity": 0,
     "button": {"click": [{"call": "button_sound"}]}},
    {"name": "credits", "rect": [0, 0, 1080, 1920], "active": false, "children": [
      {"name": "credits_close", "rect": [100, 100, 400, 200],
       "button": {"click": [{"hide": "credits"}]}}]}
  ]})";

// Builds one button for each entry of menu_buttons, so the objects the controller looks up by name
// exist in the scene. Each button is 100 tall and starts 100 below the last (0 to 100, 100 to 200
// and so on), so none covers another in hit testing.
std::string menu_scene() {
  std::string objects =
      R"({"name": "controller", "controller": {"click_sound": "sounds/ui/click"}})";
  int y = 0;
  for (const MenuButton& entry : menu_buttons) {
    // Each entry brings its own leading comma. That works because the controller object always
    // comes first, and the JSON stays valid even with an empty table.
    objects += R"(, {"name": ")" + std::string(entry.object) + R"(", "rect": [0, )" +
               std::to_string(y) +
               R"(, 500, 100], "button": {"click": [{"call": "button_sound"}]}})";
    y += 100;
  }
  return R"({"scene": "learn_menu", "size": [1080, 1920], "objects": [)" + objects + "]}";
}

const char* const rate_scene = R"({
  "scene": "rate", "size": [1080, 1920], "objects": [
    {"name": "controller", "controller": {}},
    {"name": "btn_maybe", "rect": [0, 0, 500, 100],
     "button": {"click": [{"call": "rate_handler", "arg": "maybe"}]}}]})";

Event log(const char* line) { return {"log", line}; }
Event scene(const char* name) { return {"scene", name}; }

// The fixture holds no session of its own: each test builds one after it has prepared globals or
// options, since the constructor already acts on both.
class SessionTest : public ::testing::Test {
 protected:
  // Scenes may name sounds and pictures without files on disk. No store opener is given, so the
  // visit count starts from nothing in each session.
  static SessionOptions in_memory() {
    SessionOptions options;
    options.any_asset_exists = true;
    return options;
  }
  // The scenes are only registered here; nothing runs until a test opens one. All three are needed
  // together because taps and the visit count lead from one to another.
  void add_scenes(Session& session) {
    session.add_scene_json(start_scene);
    session.add_scene_json(menu_scene());
    session.add_scene_json(rate_scene);
  }
};

TEST_F(SessionTest, OpeningASceneSetsItUpWithinOneFrame) {
  Session session(in_memory());
  add_scenes(session);
  session.open("start");
  EXPECT_EQ(session.scene_name(), "start");
  // Opening runs exactly one frame, and the controller, the advert manager and the banner request
  // all belong to it.
  EXPECT_EQ(session.frame_count(), 1u);
  ASSERT_NE(session.controller(), nullptr);
  EXPECT_EQ(session.controller()->scene_name(), "start");
  EXPECT_EQ(session.controller()->btn_sound.path(), "sounds/ui/click");
  ASSERT_NE(session.controller()->adManager, nullptr);
  EXPECT_EQ(session.take_events(), (std::vector<Event>{scene("start"), log("Creating banner view"),
                                                       log("Loading banner ad.")}));
  // No count was stored, so the set-up of "start" writes the first visit as 1.
  EXPECT_EQ(session.store(), (std::map<std::string, std::int32_t>{{"Run_Counter", 1}}));
}

TEST_F(SessionTest, ASwitchRequestedByATapTakesEffectAtTheEndOfThatFrame) {
  Session session(in_memory());
  add_scenes(session);
  session.open("start");
  // Drops the events of the opening, so the comparison below sees only what the tap caused.
  session.take_events();
  // The tap runs the frame it lands in, so the switch is complete when it returns and no extra
  // frame is needed before the checks.
  ASSERT_TRUE(session.tap("btn_learn"));
  EXPECT_EQ(session.scene_name(), "learn_menu");
  EXPECT_EQ(session.controller()->scene_name(), "learn_menu");
  // The start screen's banner component goes with its scene, before the new one is made.
  EXPECT_EQ(session.take_events(),
            (std::vector<Event>{log("Destroying banner ad."), scene("learn_menu")}));
  EXPECT_FALSE(session.object("btn_learn"));
}

TEST_F(SessionTest, ARequestMadeDuringSetUpWaitsForTheNextFrame) {
  Session session(in_memory());
  add_scenes(session);
  // One visit short of the count at which "start" asks for "rate": opening turns 14 into 15.
  session.set_stored("Run_Counter", 14);
  session.open("start");
  // The set-up of "start" asked for "rate" and still ran to its end in "start".
  EXPECT_EQ(session.scene_name(), "start");
  EXPECT_EQ(session.store().at("Run_Counter"), 15);
  session.frames(1);
  EXPECT_EQ(session.scene_name(), "rate");
  ASSERT_TRUE(session.tap("btn_maybe"));
  EXPECT_EQ(session.scene_name(), "start");
  // The count was 15 in "start"; going to "rate" and coming back add one each, giving 17.
  EXPECT_EQ(session.store().at("Run_Counter"), 17);
}

TEST_F(SessionTest, TheBackKeyInTheFirstFrameActsOnTheNewScene) {
  Session session(in_memory());
  add_scenes(session);
  session.open("start");
  session.tap("btn_learn");
  // No frame is run between the tap and the key, so the key meets "learn_menu" in its very first
  // frame and must lead back to "start", not quit.
  session.back();
  EXPECT_EQ(session.scene_name(), "start");
  // The same key on "start" has no scene to return to and asks to quit.
  session.back();
  EXPECT_TRUE(session.quit_requested());
  EXPECT_EQ(session.take_events().back(), (Event{"quit", std::nullopt}));
}

TEST_F(SessionTest, TapsFindButtonsThroughHitTesting) {
  Session session(in_memory());
  add_scenes(session);
  session.open("start");
  session.take_events();

  // An inactive object cannot be tapped by name; its area falls to what lies below.
  EXPECT_FALSE(session.tap("credits_close"));
  EXPECT_TRUE(session.tap("credits_open"));
  EXPECT_TRUE(session.object("credits")->active_in_scene);
  // The panel's close button now lies over "btn_learn" and takes the tap.
  EXPECT_TRUE(session.tap("credits_close"));
  EXPECT_FALSE(session.object("credits")->active_in_scene);
  EXPECT_EQ(session.scene_name(), "start");

  // A transparent button still takes taps: its binding plays the click.
  EXPECT_TRUE(session.tap("ghost"));
  EXPECT_EQ(session.take_events(),
            (std::vector<Event>{{"stop", std::nullopt}, {"click", std::nullopt}}));

  // The credits panel is hidden again and the lowest button ends at y 900, so nothing lies under
  // this point. An unknown name is likewise answered with false, not an exception.
  EXPECT_FALSE(session.tap_at(1050, 1900));
  EXPECT_FALSE(session.tap("no_such_object"));
}

TEST_F(SessionTest, RunTimeHandlersComeAndGoWhileSceneBindingsStay) {
  Session session(in_memory());
  add_scenes(session);
  session.open("learn_menu");
  session.take_events();
  const auto muscular = session.object("btn_muscular");
  ASSERT_TRUE(muscular);
  // The two lists are kept apart: "clicks" describes bindings from the scene data, while
  // "handlers" counts what the controller attached at run time.
  EXPECT_EQ(muscular->clicks, (std::vector<std::string>{"button_sound()"}));
  EXPECT_EQ(muscular->handlers, 1u);

  // The scene data's binding runs first, then the handler the controller attached, which
  // asks for a scene this session does not have: the engine says so and stays.
  session.tap("btn_muscular");
  EXPECT_EQ(session.scene_name(), "learn_menu");
  EXPECT_EQ(GlobalValues::selected_set_name, "muscles");
  const auto events = session.take_events();
  // One tap gives three events in order: the click binding's two, the second being "click", then
  // the log about the scene that could not be found.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1], (Event{"click", std::nullopt}));
  EXPECT_EQ(events[2].kind, "log");
  EXPECT_NE(events[2].value->find("learn_muscles"), std::string::npos);
}

TEST_F(SessionTest, CallChecksTheOperationAndItsArgument) {
  Session session(in_memory());
  add_scenes(session);
  session.open("start");
  // Four ways to be refused: an unknown name, a required argument left out, an argument of the
  // wrong type, and an argument for an operation that takes none.
  EXPECT_THROW(session.call("no_such_operation"), std::invalid_argument);
  EXPECT_THROW(session.call("load_test_menu"), std::invalid_argument);
  EXPECT_THROW(session.call("load_test_menu", std::int32_t{3}), std::invalid_argument);
  EXPECT_THROW(session.call("load_learn_menu", std::string("x")), std::invalid_argument);
  session.call("load_test_menu", std::string("read"));
  EXPECT_EQ(GlobalValues::selected_test_type, "read");
  // Empties the list so that the banner's log line is the only event left to compare.
  session.take_events();
  session.call("DestroyAd");
  EXPECT_EQ(session.take_events(), (std::vector<Event>{log("Destroying banner ad.")}));
}

TEST_F(SessionTest, EverySessionIsANewLaunch) {
  // Both values are set before the session exists, as an earlier session in the same process could
  // have left them; the constructor has to put them back.
  GlobalValues::selected_set_name = "hard";
  GlobalValues::sound_status = 0;
  Session session(in_memory());
  EXPECT_EQ(GlobalValues::selected_set_name, "");
  EXPECT_EQ(GlobalValues::sound_status, 1);
}

TEST_F(SessionTest, TheDumpListsSceneGlobalsStoreObjectsAndEvents) {
  Session session(in_memory());
  add_scenes(session);
  session.open("start");
  const auto dump = nlohmann::json::parse(session.dump_json());
  EXPECT_EQ(dump["scene"], "start");
  EXPECT_EQ(dump["size"], nlohmann::json::parse("[1080, 1920]"));
  EXPECT_EQ(dump["globals"]["word_count"], 0);
  EXPECT_EQ(dump["globals"]["sound_status"], 1);
  EXPECT_EQ(dump["globals"]["selected_test_type"], "");
  EXPECT_EQ(dump["store"], nlohmann::json::parse(R"({"Run_Counter": 1})"));
  const auto& objects = dump["objects"];
  // Children are listed as well, straight after their parent: seven top-level objects plus
  // "credits_close" make eight, with the child at index 7.
  ASSERT_EQ(objects.size(), 8u);
  EXPECT_EQ(objects[2]["name"], "btn_learn");
  // The raw string needs its own delimiter j, because the text contains a closing parenthesis
  // followed by a quote, which would end a plain one.
  EXPECT_EQ(objects[2]["clicks"], nlohmann::json::parse(R"j(["load_learn_menu()"])j"));
  EXPECT_EQ(objects[2]["enabled"], true);
  EXPECT_EQ(objects[2]["rect"], nlohmann::json::parse("[100, 100, 400, 200]"));
  // Only objects with a button carry "enabled"; the controller has none.
  EXPECT_FALSE(objects[0].contains("enabled"));
  EXPECT_EQ(objects[7]["name"], "credits_close");
  EXPECT_EQ(objects[7]["active"], false) << "active in the scene, under an inactive panel";
  EXPECT_EQ(dump["events"][0], nlohmann::json::parse(R"({"kind": "scene", "name": "start"})"));
  EXPECT_EQ(dump["events"][1],
            nlohmann::json::parse(R"({"kind": "log", "text": "Creating banner view"})"));
  // Events are given once.
  EXPECT_TRUE(nlohmann::json::parse(session.dump_json())["events"].empty());
}

TEST_F(SessionTest, AFileStoreCarriesTheVisitCountAcrossLaunches) {
  const auto folder = bw::testing::scratch_folder("session_store");
  // A folder left by an interrupted run would hold an old count, and the first launch would then
  // not read 1.
  std::filesystem::remove_all(folder);
  for (int launch = 1; launch <= 2; ++launch) {
    SessionOptions options = in_memory();
    options.open_store = file_store_in(folder);
    // The session ends with each pass of the loop, so the second one can know the count only from
    // the folder: 1 on the first launch, 2 on the second.
    Session session(options);
    add_scenes(session);
    session.open("start");
    EXPECT_EQ(session.store().at("Run_Counter"), launch);
  }
  std::filesystem::remove_all(folder);
}

// A store as a browser supplies one: values read before the session starts, every write
// handed on at once (to IndexedDB there, to a list here).
class HandedStore final : public KeyValueStore {
 public:
  // Keeps a reference to the caller's list, which therefore has to outlive the store and the
  // session that owns it.
  explicit HandedStore(std::vector<std::pair<std::string, std::int32_t>>& writes)
      : writes_(writes) {}
  std::int32_t stored_int(const std::string& key, std::int32_t fallback) const override {
    return memory_.stored_int(key, fallback);
  }
  // Updates the memory copy as well as the list, so a later read in the same session returns the
  // new value.
  void store_int(const std::string& key, std::int32_t value) override {
    memory_.store_int(key, value);
    writes_.emplace_back(key, value);
  }
  std::map<std::string, std::int32_t> entries() const override { return memory_.entries(); }

 private:
  MemoryStore memory_;
  std::vector<std::pair<std::string, std::int32_t>>& writes_;
};

TEST_F(SessionTest, TheFrontendsStoreIsOpenedOnceWithTheSessionsLogAndTakesEveryWrite) {
  std::vector<std::pair<std::string, std::int32_t>> writes;
  // Counts calls of the opener, which must run once per session and not once per scene.
  int opened = 0;
  SessionOptions options = in_memory();
  options.open_store = [&](const StoreLog& log) -> std::unique_ptr<KeyValueStore> {
    ++opened;
    log("store: what the frontend found");
    auto store = std::make_unique<HandedStore>(writes);
    // This write goes through the store too, so 14 is the first entry of the expected list.
    store->store_int("Run_Counter", 14);
    return store;
  };
  Session session(options);
  add_scenes(session);
  session.open("start");
  session.frames(1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(session.scene_name(), "rate") << "the visit count came from the handed store";
  ASSERT_TRUE(session.tap("btn_maybe"));
  // After the opener's 14 come one write for "start", one for "rate" and one for the return to
  // "start". A write that was held back or merged would shorten the list.
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {"Run_Counter", 14}, {"Run_Counter", 15}, {"Run_Counter", 16}, {"Run_Counter", 17}};
  EXPECT_EQ(writes, expected);
  const auto events = session.take_events();
  ASSERT_FALSE(events.empty());
  // The opener's message comes before the events of the first scene, because the store is opened
  // before any scene is.
  EXPECT_EQ(events.front(), log("store: what the frontend found"));
}

TEST(SessionContent, AMissingAssetDoesNotKeepTheSceneFromOpening) {
  const auto root = bw::testing::scratch_folder("session_content");
  std::filesystem::create_directories(root / "scenes");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the folder is indexed.
  std::ofstream(root / "scenes" / "menu.json") << R"({"scene": "menu", "size": [100, 100],
      "objects": [{"name": "gm", "controller": {}},
                  {"name": "icon", "rect": [0, 0, 10, 10], "image": "ui/gone"}]})";
  std::ofstream(root / "scenes" / "broken.json") << R"({"scene": "broken", "size": [100, 100]})";
  // Has to follow the writing of both files, since the index describes what the folder contains.
  bw::testing::index_content(root);
  SessionOptions options;
  options.content_root = root.string();
  Session session(options);
  session.open("menu");
  EXPECT_EQ(session.scene_name(), "menu");
  // The object keeps the name of its picture although no file was found for it.
  EXPECT_EQ(session.object("icon")->picture, "ui/gone");
  auto events = session.take_events();
  ASSERT_GE(events.size(), 2u);
  // The log about the picture comes before the event for the scene, so the problem is reported
  // while the scene is still loading.
  EXPECT_EQ(events[0].kind, "log");
  EXPECT_NE(events[0].value->find("ui/gone.png"), std::string::npos) << *events[0].value;
  EXPECT_EQ(events[1], scene("menu"));

  // A scene that does not load at all leaves the app where it was, and says why.
  session.open("broken");
  EXPECT_EQ(session.scene_name(), "menu");
  events = session.take_events();
  // Two log lines are expected: first the file that could not be read as a scene, then the scene
  // that is therefore unknown. No "scene" event appears, as no switch took place.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NE(events[0].value->find("scenes/broken.json"), std::string::npos) << *events[0].value;
  EXPECT_NE(events[1].value->find("no scene \"broken\""), std::string::npos) << *events[1].value;
  std::filesystem::remove_all(root);
}

TEST(AdStandIn, TheBannerArrivesInALaterFrameAndGoesWithItsView) {
  const Resolver no_content;
  AdStandIn ads(no_content, /*any_banner=*/true);
  // Fixes the frame in which the request below is made, so that 5 is the asking frame and 6 the
  // first in which the banner may arrive.
  ads.set_frame(5);
  const auto view =
      ads.create_banner("unit", platform::BannerSize::full_width, platform::BannerPosition::bottom);
  auto request = ads.new_ad_request();
  EXPECT_TRUE(request.keywords.empty());
  request.keywords.push_back("learning");
  ads.load_banner(view, request);
  EXPECT_FALSE(ads.shown());
  EXPECT_TRUE(ads.busy());
  EXPECT_FALSE(ads.run_frame(5)) << "a fetch never completes in the frame that asked";
  EXPECT_TRUE(ads.run_frame(6));
  ASSERT_TRUE(ads.shown());
  // The picture is chosen by the request's keyword: "learning" gives "ads/learning".
  EXPECT_EQ(ads.shown()->picture, "ads/learning");
  EXPECT_EQ(ads.shown()->unit_id, "unit");
  ads.destroy_banner(view);
  EXPECT_FALSE(ads.shown());
}

TEST(AdStandIn, AKeywordWithoutAHouseBannerShowsNothing) {
  const Resolver no_content;
  AdStandIn ads(no_content, /*any_banner=*/false);
  const auto view =
      ads.create_banner("unit", platform::BannerSize::full_width, platform::BannerPosition::bottom);
  // With any_banner false and a resolver without content, no picture exists for the keyword, so
  // the finished fetch leaves nothing on screen.
  ads.load_banner(view, {{"learning"}});
  ads.run_frame(1);
  EXPECT_FALSE(ads.shown());
  int done = 0;
  ads.initialize_ads([&] { ++done; });
  // The start-up callback follows the same rule as a fetch: asked for in frame 1, it stays pending
  // in frame 1 and runs in frame 2.
  ads.run_frame(1);
  EXPECT_EQ(done, 0);
  ads.run_frame(2);
  EXPECT_EQ(done, 1);
}

// The quit button fills the bottom 320 units across the full width, so it lies partly under the
// banner and partly above it; one button thus shows both outcomes.
TEST_F(SessionTest, TheBannerTakesTheTapsOnItAndTheSceneBelowGetsNone) {
  Session session(in_memory());
  session.add_scene_json(R"({
    "scene": "start", "size": [1080, 1920], "objects": [
      {"name": "controller", "controller": {}},
      {"name": "ad_manager", "ad_manager": {}},
      {"name": "btn_quit", "rect": [0, 1600, 1080, 320],
       "button": {"click": [{"call": "quit_app"}]}}]})");
  session.open("start");
  session.frames(10);  // the banner has been fetched and is shown
  // The banner sits at the bottom edge, so its top is the scene height less its own height.
  const float banner_top = 1920 - banner_height(1080);
  EXPECT_FALSE(session.tap_at(540, banner_top + 10));
  // A point in the far bottom corner shows that the banner covers the whole width and reaches the
  // last row.
  EXPECT_FALSE(session.tap_at(5, 1919));
  EXPECT_FALSE(session.quit_requested());
  // Ten units above the banner the same button reacts, so the earlier misses were due to the
  // banner and not to the button.
  EXPECT_TRUE(session.tap_at(540, banner_top - 10));
  EXPECT_TRUE(session.quit_requested());
}

}  // namespace
}  // namespace bw::engine

namespace bw::engine {
namespace {

using nlohmann::json;

// A learning screen in small: a title bar above a stage that a pinch zooms, a label and a
// spot on the stage, a caption below it.
const char* const stage_scene = R"({
  "scene": "learn_bones", "size": [1080, 1920], "objects": [
    {"name": "controller", "controller": {}},
    {"name": "title_bar", "rect": [0, 0, 1080, 200], "box": {"fill": "#2072DC"}},
    {"name": "stage", "rect": [0, 200, 1080, 1000], "zoom": true},
    {"name": "label", "rect": [100, 300, 200, 60], "box": {"fill": "#FFFFFF", "radius": 10,
     "border": "#23324A", "border_width": 3},
     "text": {"value": "skull", "size": 32, "color": "#23324A"}},
    {"name": "spot", "rect": [500, 650, 80, 100],
     "button": {"click": [{"call": "button_sound"}]}},
    {"name": "caption", "rect": [40, 1300, 1000, 120],
     "text": {"value": "skull", "size": 84, "color": "#23324A"}}
  ]})";

// Returns the first item with that name, as a reference into the list: the list must live as long
// as the result is used. An absent name throws, which fails the test with the name in the message.
const DrawItem& item_named(const DrawList& list, const std::string& name) {
  for (const DrawItem& item : list.items) {
    if (item.name == name) return item;
  }
  throw std::runtime_error("nothing drawn of " + name);
}

class StageZoomSession : public SessionTest {
 protected:
  // The ordinary scenes are added too, so a test can leave the stage for "start" and come back.
  void SetUp() override {
    session.add_scene_json(stage_scene);
    add_scenes(session);
    session.open("learn_bones");
  }
  Session session{in_memory()};
};

TEST_F(StageZoomSession, APinchZoomsWhatIsDrawnOnTheStageAndClipsItThere) {
  // Equal start and end points make this a pure zoom about (540, 700), with no drag.
  session.zoom({540, 700}, {540, 700}, 2.0f);
  // Kept in a variable because the label below refers into it.
  const DrawList list = session.draw_list();
  const DrawItem& label = item_named(list, "label");
  // The label is twice as large and twice as far from the pinch, its text and outline too.
  EXPECT_EQ(label.rect, (Rect{-340, -100, 400, 120}));
  EXPECT_EQ(label.clip, (Rect{0, 200, 1080, 1000}));
  EXPECT_FLOAT_EQ(label.text->size, 64);
  EXPECT_FLOAT_EQ(label.box->radius, 20);
  EXPECT_FLOAT_EQ(label.box->border_width, 6);
  // What lies off the stage stays as it was.
  for (const char* name : {"title_bar", "caption"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(item_named(list, name).clip);
  }
  EXPECT_EQ(item_named(list, "caption").rect, (Rect{40, 1300, 1000, 120}));
  const json dump = json::parse(session.dump_json());
  // The pan is measured from the stage's corner at (0, 200), not from the screen's: the pinch lies
  // at (540, 500) on the stage, and doubling pushes it away by that much, hence -540 and -500.
  EXPECT_EQ(dump["zoom"], json::parse(R"({"scale": 2, "pan": [-540, -500]})"));
}

TEST_F(StageZoomSession, ATapOnAZoomedStageMeansWhatIsShownUnderIt) {
  session.zoom({540, 700}, {540, 700}, 2.0f);
  // The spot (500..580 x 650..750) is shown at 460..620 x 600..800.
  EXPECT_TRUE(session.tap_at(470, 610));
  EXPECT_FALSE(session.tap_at(450, 610)) << "just beside the spot as it is shown";
  // Dragged to the left: the spot is shown at 320..480 across.
  session.zoom({540, 700}, {400, 700}, 1.0f);
  // A factor of 1 keeps the scale of 2 and moves by 400 - 540 = -140, so 460 to 620 becomes 320 to
  // 480. The point 470 is still inside, while 540, inside before the drag, is now outside.
  EXPECT_TRUE(session.tap_at(470, 700));
  EXPECT_FALSE(session.tap_at(540, 700));
}

TEST_F(StageZoomSession, TheZoomEndsWithTheWordOrTheSceneAndNeedsAStage) {
  struct Case {
    const char* what;
    std::function<void()> then;
  };
  const Case cases[] = {
      {"another word", [] { ++GlobalValues::current_word_no; }},
      {"another scene", [this] { session.request_scene("start"); }},
      {"a new screen shape", [this] { session.set_screen_shape(2.1f); }},
  };
  // Each case starts from a freshly opened stage, so the zoom left by one cannot hide a failure in
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session.open("learn_bones");
    session.zoom({540, 700}, {540, 700}, 3.0f);
    // Makes sure the pinch took hold; otherwise the checks after the change would pass without
    // proving anything.
    ASSERT_FALSE(item_named(session.draw_list(), "label").rect == session.object("label")->rect);
    c.then();
    // The requested scene is entered only at the end of a frame, so one has to run before the
    // result can be checked.
    session.run_frame();
    // The scene case ends on "start", which has no label; returning to the stage shows that the
    // old zoom does not come back with it.
    if (session.scene_name() != "learn_bones") session.open("learn_bones");
    // Drawn where the scene has it (on a taller screen, moved down with the body).
    EXPECT_EQ(item_named(session.draw_list(), "label").rect, session.object("label")->rect);
    EXPECT_EQ(json::parse(session.dump_json())["zoom"]["scale"], 1);
  }
  // Off the stage, and on a scene without one, a pinch does nothing.
  session.zoom({540, 100}, {540, 100}, 2.0f);
  // The pinch at y 100 fell on the title bar, above the stage, so the scale is still 1.
  EXPECT_EQ(json::parse(session.dump_json())["zoom"]["scale"], 1);
  session.open("start");
  session.zoom({540, 700}, {540, 700}, 2.0f);
  // A scene without a stage leaves the key out of the dump altogether, unlike an unzoomed stage,
  // which reports a scale of 1.
  EXPECT_FALSE(json::parse(session.dump_json()).contains("zoom"));
}

}  // namespace
}  // namespace bw::engine
