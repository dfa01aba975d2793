#include "app/ContentSetup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"

namespace app {

void RegisterAllContent(engine::ComponentRegistry& registry) {
    static bool done = false;
    if (done) return;
    done = true;
    (void)registry;
    engine::ContentLoader::RegisterEngineMethods();
}

}  // namespace app
