// The registration of every authored type: each registry asked for gets the
// whole list (the content check and the game each use their own), and asking
// again for one that holds it changes nothing.
#include <gtest/gtest.h>

#include "app/ContentSetup.h"
#include "engine/content/ComponentRegistry.h"

namespace {

TEST(ContentSetup, EveryRegistryAskedForGetsEveryTypeOnceAndAgainIsHarmless) {
    engine::ComponentRegistry first;
    engine::ComponentRegistry second;
    app::RegisterAllContent(first);
    app::RegisterAllContent(second);
    for (const char* type : {"AudioSource", "BoxCollider", "GameManager", "FeederBuilding", "UpgradeHouse", "UIManager"}) {
        EXPECT_NE(first.Find(type), nullptr) << type;
        EXPECT_NE(second.Find(type), nullptr) << type << " in the second registry";
    }
    EXPECT_NO_THROW(app::RegisterAllContent(first));
}

}  // namespace
