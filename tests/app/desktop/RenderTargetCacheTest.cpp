// The GL storage behind preview textures, on a counting stand-in for GL: one
// target per live texture, found by identity, freed once the texture is gone.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <set>

#include "app/desktop/RenderTargetCache.h"

using namespace app::desktop;

namespace {

struct Storage {
    unsigned next = 1;
    std::set<unsigned> alive;  // colour names made and not freed
    int made = 0;
};

RenderTargetCache::Backend Counting(Storage& s) {
    return {[&s](int w, int h, bool depth) {
                RenderTarget t{s.next, s.next + 1, depth ? s.next + 2 : 0, w, h};
                s.next += 3;
                s.alive.insert(t.colour);
                ++s.made;
                return t;
            },
            [&s](const RenderTarget& t) { EXPECT_EQ(s.alive.erase(t.colour), 1u) << "freed once"; }};
}

std::shared_ptr<engine::RenderTexture> Texture(int w = 64, int h = 32) {
    engine::RenderTexture description;
    description.width = w;
    description.height = h;
    return engine::RenderTexture::CreateLike(description);
}

}  // namespace

// What a second preview in the same image does: the first texture is released
// and dropped, a new one drawn. One target is left, and the first one's is freed.
TEST(DesktopRenderTargets, AReplacedPreviewLeavesOneTargetAlive) {
    Storage s;
    RenderTargetCache cache(Counting(s));
    auto first = Texture();
    const unsigned firstColour = cache.For(*first).colour;
    EXPECT_EQ(&cache.For(*first), &cache.For(*first)) << "the same texture keeps its storage";
    EXPECT_EQ(s.made, 1);

    for (int i = 0; i < 5; ++i) {
        first->Release();
        first = Texture();
        cache.Sweep();
        cache.For(*first);
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(s.alive.size(), 1u);
    EXPECT_EQ(s.alive.count(firstColour), 0u);
    ASSERT_NE(cache.Find(*first), nullptr);
    EXPECT_EQ(*s.alive.begin(), cache.Find(*first)->colour);
}

TEST(DesktopRenderTargets, SweepFreesWhatIsGoneOrReleasedAndKeepsTheRest) {
    struct Case {
        const char* what;
        void (*change)(std::shared_ptr<engine::RenderTexture>&);
        bool kept;
    };
    const Case cases[] = {
        {"alive and created", [](std::shared_ptr<engine::RenderTexture>&) {}, true},
        {"released", [](std::shared_ptr<engine::RenderTexture>& t) { t->Release(); }, false},
        {"destroyed", [](std::shared_ptr<engine::RenderTexture>& t) { t.reset(); }, false},
        {"released and created again", [](std::shared_ptr<engine::RenderTexture>& t) { t->Release(); t->Create(); }, true},
    };
    for (const Case& c : cases) {
        Storage s;
        RenderTargetCache cache(Counting(s));
        auto texture = Texture();
        auto other = Texture();
        cache.For(*texture);
        cache.For(*other);
        c.change(texture);
        cache.Sweep();
        EXPECT_EQ(cache.size(), c.kept ? 2u : 1u) << c.what;
        EXPECT_EQ(s.alive.size(), cache.size()) << c.what;
        EXPECT_NE(cache.Find(*other), nullptr) << c.what;
        if (texture) {
            EXPECT_EQ(cache.Find(*texture) != nullptr, c.kept) << c.what;
        }
    }
}

// A new texture made where a freed one lived is another texture: it does not
// inherit the old storage, and the old storage is still freed.
TEST(DesktopRenderTargets, TexturesAreKnownByIdentityNotAddress) {
    Storage s;
    RenderTargetCache cache(Counting(s));
    alignas(engine::RenderTexture) unsigned char place[sizeof(engine::RenderTexture)];
    auto* old = new (place) engine::RenderTexture();
    old->Create();
    const unsigned oldColour = cache.For(*old).colour;
    old->~RenderTexture();
    auto* fresh = new (place) engine::RenderTexture();
    fresh->Create();
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(place));
    EXPECT_EQ(cache.Find(*fresh), nullptr) << "nothing drawn into it yet";
    EXPECT_NE(cache.For(*fresh).colour, oldColour);
    cache.Sweep();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(s.alive.count(oldColour), 0u);
    fresh->~RenderTexture();
}

TEST(DesktopRenderTargets, AResizedTextureGetsNewStorageAndEverythingIsFreedAtTheEnd) {
    Storage s;
    auto texture = Texture(64, 32);
    {
        RenderTargetCache cache(Counting(s));
        const RenderTarget small = cache.For(*texture);
        EXPECT_EQ(small.width, 64);
        EXPECT_EQ(small.height, 32);
        EXPECT_NE(small.depth, 0u) << "a texture with depth gets a depth buffer";
        texture->width = 128;
        const RenderTarget big = cache.For(*texture);
        EXPECT_EQ(big.width, 128);
        EXPECT_EQ(s.alive.count(small.colour), 0u);
        texture->depth = 0;
        EXPECT_EQ(cache.For(*texture).depth, 0u);
        EXPECT_EQ(s.alive.size(), 1u);
        cache.For(*Texture());
    }
    EXPECT_TRUE(s.alive.empty()) << "the cache frees what it holds when it goes";
}

// Canvas items that show a preview get its picture, turned right way up;
// those whose texture nothing has drawn into yet are left out, the rest stay.
TEST(DesktopRenderTargets, ResolveGivesPreviewItemsTheirPictureAndDropsTheUndrawn) {
    Storage s;
    RenderTargetCache cache(Counting(s));
    auto drawn = Texture(), undrawn = Texture(), released = Texture();
    cache.For(*drawn);
    cache.For(*released);
    released->Release();
    std::vector<UiDraw> items(4);
    items[0].text = "plain";
    items[1].previewTexture = drawn.get();
    items[2].previewTexture = undrawn.get();
    items[3].previewTexture = released.get();

    cache.Resolve(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "plain");
    EXPECT_EQ(items[0].texture, 0u);
    EXPECT_EQ(items[1].texture, cache.Find(*drawn)->colour);
    EXPECT_EQ(items[1].uvMin, glm::vec2(0, 1));
    EXPECT_EQ(items[1].uvMax, glm::vec2(1, 0));
}
