// A tamed alpha becomes the keeper's mount: the keeper jumps across over a
// second, the alpha joins the mounts under the keeper without its wild
// behaviour, and the kind is remembered for the level.
#include "../player/KeeperScene.h"

#include "engine/content/EngineMethods.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Constants.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/dinosaurs/DinosaurUI.h"

namespace game::test {
namespace {

using K = SpecialDinosaurType;

// Pointers to the parts of one alpha that the tests look at. The Dinosaur component is removed
// once the keeper has mounted, so dino may be used only before that.
struct Alpha {
    GameObject* object = nullptr;
    Dinosaur* dino = nullptr;
    GameObject* eyes = nullptr;
    GameObject* hearts = nullptr;
    Transform* seat = nullptr;
    Animator* anim = nullptr;
};

// Adds a wild area, a species and a mount tutorial to the keeper scene, so that each test only has
// to place alphas, tame them and run time forward.
class AlphaMountTest : public KeeperScene {
protected:
    AlphaMountTest() {
        // The wild half walks on a navigation mesh too.
        GameObject* nav = GameObject::Create("WildNav");
        // The surface is 40 by 60 around x = 20, so it reaches from x = 0 to 40 with its top at y
        // = 0, the height at which the alphas are placed.
        nav->transform().SetPosition({20, -0.1f, 0});
        nav->AddComponent<NavMeshSurface>()->size = {40, 0.2f, 60};
        // The mesh is built from the surface, so this has to follow its setup and come before any
        // agent is made.
        NavMesh::Build();
        Layers::Set(PlayerLayer, "Player");
        species.type = DinosaurType::TRex;
        species.health = 10.0f;
        species.speed = 2.0f;
        species.runSpeed = 4.0f;
        species.acceleration = 4.0f;
        species.alertDistance = 1.0f;
        species.stopDstToPlayer = 6.0f;
        Preferences::SetInt(Constants::IsFirstVisitorLeaved, 1);
        // The tutorial binding names its method as text, which can be called only once the
        // engine's methods are registered.
        RegisterEngineMethods();
    }

    // The keeper riding its stored Velociraptor in the wild.
    void RidingInTheWild() {
        MakeKeeper({5, 1.2f, 0}, {K::Trex, K::Velociraptor, K::Oviraptor});
        // The mount tutorial shows a flag object.
        tutorialFlag = GameObject::Create("MountTutorial");
        // Starts hidden, so finding it active later means that the tutorial action has run.
        tutorialFlag->SetActive(false);
        Binding b;
        b.target = tutorialFlag;
        b.method = "GameObject.SetActive";
        b.argument = true;
        move->mountTutorialAction.bindings.push_back(b);
        StartPlay();
        Run(1.5);
        ASSERT_TRUE(move->riding);
        // The mount's name carries the number of its kind, not its place in the list: the
        // Velociraptor is second there but is kind 3.
        ASSERT_EQ(move->dinosaur.Get(), dinos->FindChild("Mount3"));
    }

    // Builds a complete wild alpha while its object is inactive, so that its data, seat, model and
    // brain are linked before anything wakes. The name also goes into the name of its patrol
    // pattern, which keeps two alphas apart in one scene.
    Alpha MakeAlpha(glm::vec3 at, K kind, const std::string& name = "Alpha") {
        Alpha a;
        a.object = GameObject::Create(name);
        a.object->SetActive(false);
        a.object->transform().SetPosition(at);
        a.dino = a.object->AddComponent<Dinosaur>();
        a.dino->baseData = &species;
        a.dino->isSpecialDino = true;
        a.dino->specialDinoType = kind;
        a.dino->jumpHeight = 2.0f;
        a.object->AddComponent<NavMeshAgent>()->radius = 0.4f;
        // The agent is the one left enabled of the three components that give the alpha a body in
        // the world. The obstacle and the character controller start switched off.
        a.object->AddComponent<NavMeshObstacle>()->SetEnabled(false);
        a.object->AddComponent<CharacterController>()->SetEnabled(false);
        auto* brain = a.object->AddComponent<DinosaurBrain>();
        // The pattern is a root object and not a child, so its points stay where they are while
        // the alpha walks between them.
        GameObject* pattern = GameObject::Create(name + "Pattern");
        for (int i = 0; i < 4; ++i) {
            GameObject* p = GameObject::Create("P" + std::to_string(i), pattern);
            // Gives the four corners of a square, 3 units out from the alpha along both x and z.
            p->transform().SetPosition(at + glm::vec3(i % 2 ? 3 : -3, 0, i < 2 ? 3 : -3));
        }
        brain->patternPointsParent = &pattern->transform();

        GameObject* model = GameObject::Create("Model", a.object);
        a.anim = model->AddComponent<Animator>();
        a.anim->SetController(&controller);
        auto* r = model->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(&skin);
        a.dino->rend = r;
        GameObject* seat = GameObject::Create("Seat", a.object);
        seat->transform().SetLocalPosition({0, 2.5f, 0});
        a.seat = &seat->transform();
        a.dino->mountPos = a.seat;
        a.eyes = GameObject::Create("Eyes", a.object);
        // A known size to compare with, since the eyes shrink while the keeper is jumping across.
        a.eyes->transform().SetLocalScale(glm::vec3(0.3f));
        a.dino->eyes = a.eyes;
        GameObject* ui = GameObject::Create("UI", a.object);
        a.hearts = GameObject::Create("Hearts", ui);
        auto* dui = ui->AddComponent<DinosaurUI>();
        dui->heartFollow = a.hearts;
        // Waking comes last, when every reference above has been set.
        a.object->SetActive(true);
        return a;
    }

    // Damage equal to all the remaining health tames the alpha in one blow.
    void Tame(Alpha& a) { a.dino->TakeDamage(a.dino->health); }
    // Gives -1 when no kind has been stored for the current level.
    int StoredKind() const {
        return Preferences::GetInt(PreferenceKeys::RidingDinoIndex(PlayerData::CurrentLevel()), -1);
    }

    static constexpr int PlayerLayer = 7;
    DinosaurData species;
    Material skin;
    GameObject* tutorialFlag = nullptr;
};

TEST_F(AlphaMountTest, TheKeeperStandsStillWhileJumpingOntoTheTamedAlpha) {
    RidingInTheWild();
    Alpha a = MakeAlpha({9, 0, 3}, K::Trex);
    // One frame lets the new alpha start up before it is tamed.
    world.Step(Dt);
    // Fetched before taming, because the component is taken off the alpha once the jump is over.
    auto* agent = a.object->GetComponent<NavMeshAgent>();
    Tame(a);
    world.Step(Dt);
    EXPECT_TRUE(move->changingRideToSpecialDino);
    // Movement and its controller are both off during the jump, so neither steering nor collisions
    // can pull the keeper off its path.
    EXPECT_FALSE(move->enabled());
    EXPECT_FALSE(move->controller->enabled());
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(a.hearts->activeSelf());
    // The body has left the old mount's seat and hangs directly under the keeper for the jump.
    EXPECT_EQ(body->transform().parent(), &keeper->transform());
    // The old mount shrinks away where it stood, off the keeper.
    GameObject* raptor = dinos->FindChild("Mount3");
    EXPECT_EQ(raptor, nullptr);
    // Halfway through the one-second jump, where the change must still be marked as running and
    // the eyes have begun to shrink.
    Run(0.5);
    EXPECT_TRUE(move->changingRideToSpecialDino) << "a mount change must not start mid-jump";
    EXPECT_LT(a.eyes->transform().localScale().x, 0.3f);
}

// The new kind is stored for the level and the mount tutorial starts once,
// but never for a Velociraptor.
TEST_F(AlphaMountTest, TheTamedAlphaBecomesTheMountWithoutItsOwnBehaviour) {
    struct Case {
        K kind;
        int tutorialFlag;  // before
        bool tutorialRaised;
        int tutorialFlagAfter;
    };
    // A flag of 1 means the tutorial has been shown, so the last row must not raise it again. The
    // Velociraptor row leaves the flag at 0, so a later alpha of another kind can still start it.
    const Case cases[] = {{K::Trex, 0, true, 1}, {K::Oviraptor, 0, true, 1}, {K::Velociraptor, 0, false, 0}, {K::Trex, 1, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SpecialDinosaurTypeName(c.kind)) + " flag " + std::to_string(c.tutorialFlag));
        // From the second row on, the previous keeper and flag object are removed, and a frame is
        // stepped so that they are gone before RidingInTheWild builds new ones.
        if (keeper) {
            world.Destroy(keeper);
            world.Destroy(tutorialFlag);
            keeper = nullptr;
            world.Step(Dt);
        }
        Preferences::SetInt(Constants::MountTutorial, c.tutorialFlag);
        // The previous row stored its alpha's kind, so 3, the Velociraptor, is put back for the
        // keeper to start on.
        Preferences::SetInt(PreferenceKeys::RidingDinoIndex(PlayerData::CurrentLevel()), 3);
        RidingInTheWild();
        // Kept as a pointer because the old mount leaves the mounts' parent during the jump and
        // cannot be found there by name.
        GameObject* raptor = dinos->FindChild("Mount3");
        Alpha a = MakeAlpha({9, 0, 3}, c.kind);
        world.Step(Dt);
        Tame(a);
        // The jump takes a second, and the extra 0.2 s lets the mounting finish.
        Run(1.2);

        EXPECT_FALSE(move->changingRideToSpecialDino);
        EXPECT_EQ(move->dinosaur.Get(), a.object);
        EXPECT_EQ(a.object->transform().parent(), &dinos->transform());
        // The alpha sits exactly on the mounts' parent, so it moves with the keeper without any
        // offset.
        EXPECT_EQ(a.object->transform().localPosition(), glm::vec3(0.0f));
        EXPECT_TRUE(a.object->activeSelf());
        EXPECT_EQ(move->CurrentRidingDinoType(), c.kind);
        EXPECT_EQ(StoredKind(), static_cast<int>(c.kind));
        // This is the alpha's own jump height from MakeAlpha. The seat and the animator below are
        // likewise taken over from the alpha.
        EXPECT_EQ(move->jumpHeight, 2.0f);
        EXPECT_EQ(move->mountPos.Get(), a.seat);
        EXPECT_EQ(move->dinoAnim.Get(), a.anim);
        EXPECT_EQ(move->anim.Get(), a.anim);
        EXPECT_EQ(body->transform().parent(), a.seat);
        EXPECT_EQ(body->transform().localPosition().x, 0.0f);
        EXPECT_TRUE(move->riding);
        EXPECT_TRUE(move->enabled());
        EXPECT_TRUE(move->controller->enabled());

        // Left in place, the brain and the agent would go on steering the alpha by themselves, and
        // it would bring a second character controller under the keeper.
        EXPECT_EQ(a.object->GetComponent<Dinosaur>(), nullptr);
        EXPECT_EQ(a.object->GetComponent<DinosaurBrain>(), nullptr);
        EXPECT_EQ(a.object->GetComponent<NavMeshAgent>(), nullptr);
        EXPECT_EQ(a.object->GetComponent<CharacterController>(), nullptr);
        // The old mount is back under the keeper, hidden.
        ASSERT_NE(raptor, nullptr);
        EXPECT_EQ(raptor->transform().parent(), &dinos->transform());
        EXPECT_FALSE(raptor->activeSelf());

        EXPECT_EQ(tutorialFlag->activeSelf(), c.tutorialRaised);
        EXPECT_EQ(Preferences::GetInt(Constants::MountTutorial, 0), c.tutorialFlagAfter);

        // Riding on in the wild starts nothing more, and the seat stays.
        const float seatY = body->transform().localPosition().y;
        // Remembered so that the ride below can show that no further camera change is sent.
        const size_t zooms = zoomEvents.size();
        Steer({0, 1});
        Run(1.0);
        Release();
        EXPECT_EQ(zoomEvents.size(), zooms);
        EXPECT_FALSE(move->changingMount);
        EXPECT_EQ(body->transform().parent(), a.seat);
        EXPECT_FLOAT_EQ(body->transform().localPosition().y, seatY);
        world.Destroy(a.object);
    }
}

TEST_F(AlphaMountTest, AnAlphaTakenOnFootLeavesTheKeeperRidingNotJumpingOnTwice) {
    // At x = -1 the keeper is outside the wild area and so stays on foot, while its stored
    // Velociraptor waits hidden.
    MakeKeeper({-1, 1.2f, 0}, {K::Velociraptor});
    StartPlay();
    Run(0.5);
    ASSERT_FALSE(move->riding);
    // This alpha stands at x = 3, so the jump itself carries the keeper into the wild, where it
    // would normally get on its stored mount.
    Alpha a = MakeAlpha({3, 0, 0}, K::Triceratops);
    world.Step(Dt);
    Tame(a);
    Run(1.2);
    EXPECT_EQ(move->dinosaur.Get(), a.object);
    EXPECT_TRUE(move->riding);
    // One zoom for the whole change. A second would mean that arriving in the wild had started
    // another mounting on top of this one.
    ASSERT_EQ(zoomEvents.size(), 1u);
    EXPECT_EQ(zoomEvents[0], PlayerCameraState::LargeMount);
    EXPECT_TRUE(move->characterAnim->GetBool("isSitting"));
    // The stored mount was not in use, so it must stay hidden and not appear beside the alpha.
    EXPECT_FALSE(dinos->FindChild("Mount3")->activeSelf());
    const float seatY = body->transform().localPosition().y;
    // Long enough for an ordinary mounting to start and finish, if one had been triggered by
    // mistake.
    Run(1.5);
    EXPECT_EQ(zoomEvents.size(), 1u);
    EXPECT_FALSE(move->changingMount);
    EXPECT_EQ(body->transform().parent(), a.seat);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, seatY);
}

TEST_F(AlphaMountTest, ASecondAlphaTamedMidJumpWaitsForTheFirst) {
    RidingInTheWild();
    Alpha first = MakeAlpha({9, 0, 3}, K::Trex, "First");
    Alpha second = MakeAlpha({9, 0, -3}, K::Oviraptor, "Second");
    world.Step(Dt);
    Tame(first);
    Run(0.3);
    // Tamed 0.3 s into the first jump. The first ends at about 1.0 s and the second starts then,
    // so at 1.2 s the keeper already rides the first alpha and is jumping again.
    Tame(second);
    Run(0.9);
    EXPECT_EQ(move->dinosaur.Get(), first.object);
    EXPECT_TRUE(move->changingRideToSpecialDino) << "the second ride follows at once";
    // Brings the time to 2.4 s, past the end of the second jump at about 2.0 s.
    Run(1.2);
    EXPECT_FALSE(move->changingRideToSpecialDino);
    EXPECT_EQ(move->dinosaur.Get(), second.object);
    EXPECT_EQ(move->CurrentRidingDinoType(), K::Oviraptor);
    // The last alpha mounted is the one remembered, not the first one tamed.
    EXPECT_EQ(StoredKind(), static_cast<int>(K::Oviraptor));
    EXPECT_EQ(body->transform().parent(), second.seat);
    // The first stays a hidden mount under the keeper.
    EXPECT_EQ(first.object->transform().parent(), &dinos->transform());
    EXPECT_FALSE(first.object->activeSelf());
    EXPECT_EQ(first.object->GetComponent<Dinosaur>(), nullptr);
    // Both alphas lose their wild behaviour, including the one that was ridden only briefly.
    EXPECT_EQ(second.object->GetComponent<Dinosaur>(), nullptr);
    EXPECT_TRUE(move->enabled());
}

TEST_F(AlphaMountTest, AnAlphaGoneMidJumpLeavesTheKeeperOnFootAndFreeToMountAgain) {
    RidingInTheWild();
    // Fetched while it is still under the mounts' parent, since a search by name finds nothing
    // there during the jump.
    GameObject* raptor = dinos->FindChild("Mount3");
    Alpha a = MakeAlpha({9, 0, 3}, K::Trex);
    world.Step(Dt);
    Tame(a);
    Run(0.5);
    // Destroyed at half the jump, so the keeper loses the seat it is heading for.
    world.Destroy(a.object);
    world.Step(Dt);  // gone at the end of this frame
    // The change has to be called off completely. If the flag stayed set, or movement stayed
    // disabled, the keeper could neither walk nor mount again.
    EXPECT_FALSE(move->changingRideToSpecialDino);
    EXPECT_TRUE(move->enabled());
    EXPECT_TRUE(move->controller->enabled());
    EXPECT_FALSE(move->riding);
    // The kind returns to that of the old mount, because the alpha was never actually ridden.
    EXPECT_EQ(move->CurrentRidingDinoType(), K::Velociraptor);
    EXPECT_EQ(body->transform().parent(), &keeper->transform());
    // The old mount had been detached for the jump and must be back under the mounts' parent, or
    // the keeper would have nothing to get on again.
    EXPECT_EQ(raptor->transform().parent(), &dinos->transform());
    // Still in the wild: the keeper gets back on the old mount.
    Run(1.5);
    EXPECT_TRUE(move->riding);
    EXPECT_EQ(move->dinosaur.Get(), raptor);
    EXPECT_TRUE(raptor->activeSelf());
    // The body is on the seat of the mount now in use, so the lost alpha's seat is no longer
    // referred to.
    EXPECT_EQ(body->transform().parent(), move->mountPos.Get());
}

}  // namespace
}  // namespace game::test
