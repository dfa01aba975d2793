#include "app/CommandRegistry.h"

namespace app {
std::vector<CommandDef>& CommandRegistry::All() {
    static std::vector<CommandDef> all;
    return all;
}
}  // namespace app
