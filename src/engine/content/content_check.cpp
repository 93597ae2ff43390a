#include "engine/content/content_check.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>

#include "engine/access/announcer.h"
#include "engine/access/focus.h"
#include "engine/content/asset_probe.h"
#include "engine/content/bounded_read.h"
#include "engine/content/resolver.h"
#include "engine/content/word_table.h"
#include "engine/limits.h"
#include "engine/scene/operations.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "state/catalogue.h"
#include "state/catalogue_names.h"
#include "state/global_values.h"

namespace bw::engine {

namespace {

namespace fs = std::filesystem;

std::string kind_name(AssetKind kind) {
  switch (kind) {
    case AssetKind::picture:
      return "picture";
    case AssetKind::sound:
      return "sound";
    case AssetKind::font:
      return "font";
    case AssetKind::json:
      return "file";
  }
  return "asset";
}

class Checker {
 public:
  Checker(const std::string& root, const std::string& banner_keyword, AssetProbe* probe)
      : root_(root), resolver_(root), banner_keyword_(banner_keyword), probe_(probe) {}

  ContentReport run() {
    std::error_code error;
    if (!fs::is_directory(root_, error)) {
      report_.faults.push_back(root_ + ": no such content folder");
      return report_;
    }
    // Without its index the app finds nothing in the folder; every other fault would follow
    // from this one.
    if (!resolver_.index_error().empty()) {
      fault(resolver_.index_error());
      return report_;
    }
    load_scenes();
    check_required_scenes();
    check_catalogue();
    check_banner();
    open_assets();
    return report_;
  }

 private:
  void fault(std::string text) { report_.faults.push_back(std::move(text)); }

  void need(const std::string& path, AssetKind kind, const std::string& why) {
    ++report_.assets;
    if (const auto file = resolver_.resolve(path, kind)) {
      found_.emplace(*file, kind);
      return;
    }
    fault(why + ": missing " + kind_name(kind) + " \"" + path + "\" (looked for " +
          candidate_files(path, kind) + ")");
  }

  // Reads a file the resolver found, within the size the app reads.
  std::optional<std::string> read(const fs::path& file, const std::string& name) {
    BoundedRead read = read_bounded_file(file, limits::max_content_file_bytes);
    if (read.ok()) return std::move(read.text);
    fault(name + ": cannot be read: " + read.reason);
    return std::nullopt;
  }

  // The assets the scenes name, found by the loader through the same resolver.
  void note_scene_assets(const SceneDefinition& scene) {
    const auto note = [&](const std::string& path, AssetKind kind) {
      if (const auto file = resolver_.resolve(path, kind)) found_.emplace(*file, kind);
    };
    for (const SceneObject& object : scene.objects) {
      if (object.picture) {
        note(*object.picture, AssetKind::picture);
        // Judged by the smallest rectangle it is drawn in, where its budget is smallest.
        if (const auto file = resolver_.resolve(*object.picture, AssetKind::picture)) {
          const auto [kept, fresh] = picture_rects_.try_emplace(*file, object.rect);
          if (!fresh && object.rect.w * object.rect.h < kept->second.w * kept->second.h)
            kept->second = object.rect;
        }
      }
      if (object.text && !object.text->font.empty()) note(object.text->font, AssetKind::font);
      if (object.click_sound) note(*object.click_sound, AssetKind::sound);
    }
  }

  // Every asset found, opened once by the app's own decoders.
  void open_assets() {
    if (probe_ == nullptr) return;
    const fs::path& root = resolver_.root();
    for (const auto& [file, kind] : found_) {
      const auto rect = picture_rects_.find(file);
      const auto problem = kind == AssetKind::picture && rect != picture_rects_.end()
                               ? probe_->open_picture(file, rect->second.w, rect->second.h)
                               : probe_->open(file, kind);
      if (!problem) continue;
      std::error_code error;
      const fs::path relative = fs::relative(file, root, error);
      fault((error ? file : relative).generic_string() + ": the " + kind_name(kind) +
            " does not open: " + *problem);
    }
  }

  void load_scenes() {
    const fs::path folder = fs::path(root_) / "scenes";
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
      fault("scenes/: no scene folder");
      return;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string name = file.stem().string();
      const std::string shown = "scenes/" + file.filename().string();
      // As the app finds it: a link that leads out of the content root finds nothing.
      const auto found = is_safe_asset_path(name)
                             ? resolver_.resolve("scenes/" + name, AssetKind::json)
                             : std::nullopt;
      if (!found) {
        fault(shown +
              ": the app cannot open it (not a regular file inside the content folder, or "
              "a name that is no plain path)");
        continue;
      }
      const auto text = read(*found, shown);
      if (!text) continue;
      SceneLoadOptions options;
      options.file = shown;
      options.expected_name = name;
      options.assets = &resolver_;
      std::vector<std::string> asset_faults;
      options.asset_faults = &asset_faults;
      try {
        const auto& scene =
            scenes_.emplace(name, load_scene_definition(*text, options)).first->second;
        note_scene_assets(scene);
        ++report_.scenes;
        check_accessible(scene);
        check_texts(scene);
      } catch (const ContentError& e) {
        fault(e.what());
      }
      for (auto& f : asset_faults) fault(std::move(f));
    }
  }

  // Every control has a name for the keyboard and the screen reader, also those inside a
  // panel that opens later, and every announcement's placeholders are known.
  void check_accessible(const SceneDefinition& scene) {
    for (const SceneObject& object : scene.objects) {
      const std::string where = scene.file + ": object \"" + object.name + "\": field ";
      if (object.button) {
        if (auto why = label_fault(object.button->label))
          fault(where + "\"button.label\": " + *why);
      }
      if (object.announce) {
        if (auto why = announcement_fault(*object.announce)) fault(where + "\"announce\": " + *why);
      }
    }
  }

  // Every text laid out as the window lays it out, at the scene's own size: one the window
  // would not draw is a fault here too.
  void check_texts(const SceneDefinition& scene) {
    if (probe_ == nullptr) return;
    for (const SceneObject& object : scene.objects) {
      if (!object.text || object.text->value.empty()) continue;
      fs::path font;
      if (!object.text->font.empty()) {
        const auto file = resolver_.resolve(object.text->font, AssetKind::font);
        if (!file) continue;  // reported as a missing font
        font = *file;
      }
      if (auto why = probe_->text(font, *object.text, object.rect.w)) {
        fault(scene.file + ": object \"" + object.name + "\": field \"text\": " + *why);
      }
    }
  }

  void check_required_scenes() {
    for (const auto& name : scene_names()) {
      if (!scenes_.count(name) && !resolver_.exists("scenes/" + name, AssetKind::json)) {
        fault("scenes/" + name + ".json: missing; the app can move to scene \"" + name + "\"");
      }
    }
    // The objects of the scenes that serve every set; a diagram set's scenes are checked
    // with the set.
    for (const SceneContract& contract : scene_contracts()) {
      if (contract.per_diagram_set) continue;
      if (auto it = scenes_.find(std::string(contract.name)); it != scenes_.end()) {
        expect_contract(it->second, contract, 0, false);
      }
    }
    if (auto start = scenes_.find(scene::start);
        start != scenes_.end() && start->second.ad_manager < 0) {
      fault(
          "scenes/start.json: no object carries the banner component "
          "(\"ad_manager\": {})");
    }
  }

  void check_catalogue() {
    const std::string base = GlobalValues::resource_path + "/";
    for (const auto& set : catalogue_sets) {
      const std::string name(set.name);
      const std::int32_t count = word_count_of(set.name).value_or(0);
      const std::string why = "set \"" + name + "\"";
      check_word_table(name, count);
      for (std::int32_t n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        if (set.kind == SetKind::picture) {
          need(base + name + "/images/" + number, AssetKind::picture, why);
          need(base + name + "/text/" + number, AssetKind::picture, why);
        } else {
          need(base + name + "/read_text/" + number, AssetKind::picture, why);
        }
        need("sounds/" + name + "/" + number, AssetKind::sound, why);
      }
      if (const ViewSplit* split = view_split_of(set.name)) {
        need(base + name + std::string(split->first_suffix), AssetKind::picture, why + ", view 1");
        need(base + name + std::string(split->second_suffix), AssetKind::picture, why + ", view 2");
      }
      if (set.kind != SetKind::picture) check_diagram_scenes(name, count);
    }
  }

  void check_word_table(const std::string& set, std::int32_t count) {
    const std::string file = "words/" + set + ".json";
    const auto path = resolver_.resolve("words/" + set, AssetKind::json);
    if (!path) {
      fault(file + ": missing word table of set \"" + set + "\"");
      return;
    }
    const auto text = read(*path, file);
    if (!text) return;
    const ViewSplit* split = view_split_of(set);
    std::vector<std::string> faults;
    const WordTable table =
        read_word_table(*text, file, set, split != nullptr ? split->split : 0, faults);
    for (auto& f : faults) fault(std::move(f));
    if (table.has_words && table.words.size() != static_cast<std::size_t>(count)) {
      fault(file + ": " + std::to_string(table.words.size()) + " words; the catalogue says " +
            std::to_string(count));
      return;
    }
    if (!table.has_relations()) return;
    if (split == nullptr) {
      check_room_apart(table, file, 1, count, "the set");
    } else {
      check_room_apart(table, file, 1, split->split, "view 1");
      check_room_apart(table, file, split->split + 1, count, "view 2");
    }
  }

  // A quiz turn draws four words of a view that are not related to each other. Whatever
  // three it has drawn, a fourth must be left: the three words related to the most others
  // leave at least one.
  void check_room_apart(const WordTable& table, const std::string& file, std::int32_t first,
                        std::int32_t last, const std::string& where) {
    std::vector<std::int32_t> related_count;
    for (std::int32_t a = first; a <= last; ++a) {
      std::int32_t n = 0;
      for (std::int32_t b = first; b <= last; ++b) n += table.related(a, b) ? 1 : 0;
      related_count.push_back(n);
    }
    std::sort(related_count.begin(), related_count.end(), std::greater<>());
    std::int32_t most = 0;
    for (std::size_t i = 0; i < related_count.size() && i < 3; ++i) most += related_count[i];
    const std::int32_t words = last - first + 1;
    if (words - 3 - most < 1) {
      fault(file + ": field \"contains\": " + where + " relates too many of its " +
            std::to_string(words) + " words for four unrelated ones to be drawn in every turn");
    }
  }

  // The objects the learn browser and the quizzes name by word number, and the target
  // markers' bindings to the set's answer handler.
  void check_diagram_scenes(const std::string& set, std::int32_t count) {
    const bool two_view = view_split_of(set) != nullptr;
    for (const SceneContract& contract : scene_contracts()) {
      if (!contract.per_diagram_set) continue;
      const std::string prefix(contract.name.substr(0, contract.name.find("{set}")));
      if (auto it = scenes_.find(prefix + set); it != scenes_.end()) {
        expect_contract(it->second, contract, count, two_view);
      }
    }
    auto quiz = scenes_.find(scene::diagram_quiz_prefix + set);
    if (quiz == scenes_.end()) return;
    const SceneDefinition& scene = quiz->second;
    const std::string handler(answer_operation_of(set));
    for (std::int32_t n = 1; n <= count; ++n) {
      const std::string number = std::to_string(n);
      const auto index = scene.index_of("t" + number);
      if (!index) continue;  // a fault of the contract above
      const SceneObject& marker = scene.objects[*index];
      const std::string wanted = handler + "(" + number + ")";
      bool bound = false;
      if (marker.button) {
        for (const auto& binding : marker.button->bindings)
          bound = bound || binding.describe() == wanted;
      }
      if (!bound) {
        fault(scene.file + ": object \"t" + number + "\": expected a button bound to " + wanted);
      }
    }
    check_marker_taps(scene, set, count);
  }

  // The required objects of a contract, those with "{word}" for every word 1 ... count,
  // and in a two-view set's scenes its two-view objects too.
  void expect_contract(const SceneDefinition& scene, const SceneContract& contract,
                       std::int32_t count, bool two_view) {
    static constexpr std::string_view word = "{word}";
    for (std::int32_t n = 1; n <= count; ++n) {
      const std::string number = std::to_string(n);
      for (const std::string_view pattern : contract.required) {
        const auto at = pattern.find(word);
        if (at == std::string_view::npos) continue;
        std::string name(pattern);
        name.replace(at, word.size(), number);
        expect_object(scene, name, role_of(pattern, number));
      }
    }
    for (const std::string_view name : contract.required) {
      if (name.find(word) == std::string_view::npos)
        expect_object(scene, std::string(name), role_of(name, ""));
    }
    if (!two_view) return;
    for (const std::string_view name : contract.two_view) {
      expect_object(scene, std::string(name), role_of(name, ""));
    }
  }

  // What the catalogue calls an object, "{word}" replaced by its word number; "" if nothing.
  static std::string role_of(std::string_view pattern, const std::string& number) {
    for (const ObjectRole& entry : object_roles()) {
      if (entry.object != pattern) continue;
      std::string role(entry.role);
      if (const auto at = role.find("{word}"); at != std::string::npos) role.replace(at, 6, number);
      return role;
    }
    return "";
  }

  // A turn shows the markers of one view and hides the rest, and a hidden marker gives a tap
  // to a shown one beneath it; so with the markers of a word's view shown, a tap on the
  // centre of its marker must reach it, whatever lies over it.
  void check_marker_taps(const SceneDefinition& definition, const std::string& set,
                         std::int32_t count) {
    const ViewSplit* split = view_split_of(set);
    const auto view_of = [&](std::int32_t n) { return split && n > split->split ? 2 : 1; };
    Scene scene(std::make_shared<const SceneDefinition>(definition), 1);
    for (std::int32_t n = 1; n <= count; ++n) {
      const std::string name = "t" + std::to_string(n);
      const auto index = scene.index_of(name);
      if (!index) continue;
      for (std::int32_t m = 1; m <= count; ++m) {
        if (const auto other = scene.index_of("t" + std::to_string(m))) {
          scene.objects()[*other].opacity = view_of(m) == view_of(n) ? 1.0f : 0.0f;
        }
      }
      const SceneObject& marker = scene.objects()[*index];
      const Rect& rect = marker.rect;
      const auto hit = scene.button_at(rect.centre_x(), rect.centre_y());
      if (hit != index) {
        fault(definition.file + ": a tap on the centre of \"" + name + "\" goes to " +
              (hit ? "\"" + scene.objects()[*hit].name + "\"" : std::string("nothing")) +
              "; markers of one view must not cover each other");
      }
      // Where two tap areas of one view overlap, a tap meant for one may go to the other.
      for (std::int32_t m = n + 1; m <= count; ++m) {
        const auto other = scene.index_of("t" + std::to_string(m));
        if (!other || view_of(m) != view_of(n)) continue;
        const SceneObject& neighbour = scene.objects()[*other];
        if (!marker.button || !neighbour.button) continue;
        if (!tap_areas_overlap(marker, neighbour)) continue;
        fault(definition.file + ": the tap areas of \"" + name + "\" and \"" + neighbour.name +
              "\" overlap; a tap between them could go to either");
      }
    }
  }

  // A round tap area is its disc, any other its rectangle (a disc is taken by its bounding
  // square against a rectangle, which errs towards a fault).
  static bool tap_areas_overlap(const SceneObject& a, const SceneObject& b) {
    const float ra = a.button->reach;
    const float rb = b.button->reach;
    if (ra > 0 && rb > 0) {
      const float dx = a.rect.centre_x() - b.rect.centre_x();
      const float dy = a.rect.centre_y() - b.rect.centre_y();
      return dx * dx + dy * dy < (ra + rb) * (ra + rb);
    }
    const auto area = [](const SceneObject& o) {
      const float r = o.button->reach;
      return r > 0 ? Rect{o.rect.centre_x() - r, o.rect.centre_y() - r, 2 * r, 2 * r} : o.rect;
    };
    const Rect p = area(a);
    const Rect q = area(b);
    return p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
  }

  const SceneObject* expect_object(const SceneDefinition& scene, const std::string& name,
                                   const std::string& role) {
    const auto index = scene.index_of(name);
    if (!index) {
      fault(scene.file + ": missing object \"" + name + "\"" +
            (role.empty() ? "" : " (" + role + ")"));
      return nullptr;
    }
    const SceneObject& object = scene.objects[*index];
    for (int i = static_cast<int>(*index); i >= 0;
         i = scene.objects[static_cast<std::size_t>(i)].parent) {
      if (!scene.objects[static_cast<std::size_t>(i)].active) {
        fault(scene.file + ": object \"" + name +
              "\" is inactive when the scene opens, so the app cannot find it");
        break;
      }
    }
    return &object;
  }

  void check_banner() {
    need("ads/" + banner_keyword_, AssetKind::picture, "the start screen's banner");
  }

  std::string root_;
  Resolver resolver_;
  std::string banner_keyword_;
  AssetProbe* probe_;
  std::map<std::string, SceneDefinition> scenes_;
  std::set<std::pair<fs::path, AssetKind>> found_;
  std::map<fs::path, Rect> picture_rects_;
  ContentReport report_;
};

}  // namespace

ContentReport check_content(const std::string& content_root, const std::string& banner_keyword,
                            AssetProbe* probe) {
  return Checker(content_root, banner_keyword, probe).run();
}

int run_content_check(const std::string& content_root, const std::string& banner_keyword,
                      std::ostream& out, std::ostream& err, AssetProbe* probe) {
  const ContentReport report = check_content(content_root, banner_keyword, probe);
  for (const auto& fault : report.faults) err << fault << '\n';
  if (!report.faults.empty()) {
    err << report.faults.size() << (report.faults.size() == 1 ? " fault" : " faults")
        << " in the content at " << content_root << '\n';
    return 1;
  }
  out << "content at " << content_root << ": " << report.scenes << " scenes and " << report.assets
      << " assets checked, no fault\n";
  return 0;
}

}  // namespace bw::engine
