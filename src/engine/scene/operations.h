#pragma once
// The operations that scene controls may call by name, with the argument each
// takes. Each is declared once, in the table of operations.cpp: adding one is
// one line there.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/scene/scene.h"

namespace bw {
class game_manager;
class AdManager;
}  // namespace bw

namespace bw::engine {

enum class ArgKind { none, string, integer };

// One operation a scene control may call: its name, the argument it takes, and
// the call.
struct OperationInfo {
  std::string_view name;
  ArgKind arg;
  bool on_banner_component;  // an operation of the scene's banner component
  // Calls it; the argument is of the operation's kind, and the banner component
  // is there when the operation is one of its own.
  void (*call)(game_manager &controller, AdManager *banner_component,
               const std::optional<Argument> &arg);
};

std::span<const OperationInfo> operation_table();
// The operation the target markers of a set's diagram quiz call with their word
// number.
std::string_view answer_operation_of(std::string_view diagram_set);
const OperationInfo *find_operation(std::string_view name);
std::string_view arg_kind_name(ArgKind kind);

// Calls the operation on the controller, or on the banner component, which may
// be missing (then nothing happens and false is returned). The argument must be
// of the operation's kind.
bool perform_operation(const OperationInfo &operation, const std::optional<Argument> &arg,
                       game_manager &controller, AdManager *banner_component);

}  // namespace bw::engine
