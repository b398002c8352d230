#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/levels/level.h"

namespace engine {
class GameObject;
class Log;
}  // namespace engine

namespace vendle {

/// What a level piece offers to links, set on its root by its template: the signal it gives
/// and how many inputs a link may feed. Which mechanism stands behind each end the piece's
/// own components say; the link tool and the builder of a level read only this.
class LinkEnds final : public engine::Component {
 public:
  enum class Output {
    kNone,
    /// A button's, a lever's or a clock's signal.
    kSignal,
    /// A gate's result, which no gate takes as a source.
    kGate,
  };

  Output output = Output::kNone;
  /// 1 for a switchable or a lamp, 2 for a gate's two sources.
  uint32_t inputs = 0;
  /// The inputs are a gate's sources.
  bool gateInputs = false;
};

/// The ends of a piece (on its root), or nullptr for a piece that takes and gives no link.
const LinkEnds* LinkEndsOf(const engine::GameObject& piece);

/// Why `source` cannot feed input `input` of `target`, as a sentence naming both; nullopt
/// when it can.
std::optional<std::string> RefusedLink(const engine::GameObject& target, uint32_t input,
                                       const engine::GameObject& source);

/// The links of a level that its built pieces can make: `built` holds the object of each
/// entry of `level.levelObjects` in order (nullptr where none was built). A link naming a
/// piece that is not there, one the ends refuse and a second link to one input are left out;
/// the message of each ("Link 3 left out: ...") is logged as an error and added to `failures`.
std::vector<LevelLink> LinksToMake(std::span<engine::GameObject* const> built, const Level& level,
                                   engine::Log& log, std::vector<std::string>& failures);

}  // namespace vendle
