#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace engine {

// One collider's presence in the collision world.
struct ColliderProxy {
    Collider* owner = nullptr;
    uint32_t id = 0;
    size_t index = 0;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    ColliderShape lastShape;
    bool hasShape = false;
    // What the last look at the collider's volume saw: the transform's world
    // version and the collider's own settings. While both stay, so does the volume.
    bool looked = false;
    uint32_t lookedVersion = 0;
    Collider::LocalShape lookedSettings;
    bool inWorld = false;  // in the collision world: it has had a finite shape
    GameObject* bodyObject = nullptr;  // object of the Rigidbody the collider belongs to
    uint64_t ancestry = 0;  // a digest of the parents bodyObject was found under
    // A character controller or a collider under an active Rigidbody. Movers search for overlaps
    // and do not block characters.
    bool mover = false;
};

namespace {

// Smallest radius or half extent given to Bullet, so a collider of size zero still has some
// volume.
constexpr float minExtent = 1e-4f;
// Longest ray cast. An infinite distance times a zero direction component would be NaN and spoil
// the ray's end point.
constexpr float farAway = 1e5f;

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(Bt(glm::max(s.halfExtents, glm::vec3(minExtent))));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, minExtent));
        case ColliderShape::Kind::Capsule: {
            float r = std::max(s.radius, minExtent);
            // Bullet measures a capsule between the centres of its end caps, while our height runs
            // end to end: height 2 with radius 0.5 leaves 1.
            float cylinder = std::max(s.height - 2.0f * r, 0.0f);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

bool Finite(const ColliderShape& s) {
    const float values[] = {s.position.x,   s.position.y,   s.position.z,   s.rotation.x, s.rotation.y,
                            s.rotation.z,   s.rotation.w,   s.halfExtents.x, s.halfExtents.y, s.halfExtents.z,
                            s.radius,       s.height};
    return std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); });
}

// Leaves out position and rotation, since a volume that only moves can keep its Bullet shape.
bool SameDimensions(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
           a.axis == b.axis;
}

// AddProxy sets the user pointer. The temporary probe objects used by queries have none, so this
// returns null for them.
ColliderProxy* ProxyOf(const btCollisionObject* o) { return static_cast<ColliderProxy*>(o->getUserPointer()); }
ColliderProxy* ProxyOf(const btBroadphaseProxy* p) {
    return ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// The larger id fills the high half, so the key is the same whichever side comes first: ids 3 and
// 5 give 5 * 2^32 + 3 both ways.
uint64_t PairKey(const ColliderProxy* a, const ColliderProxy* b) {
    uint64_t lo = std::min(a->id, b->id), hi = std::max(a->id, b->id);
    return (hi << 32) | lo;
}

// Shifting as unsigned keeps AllLayers (-1) a plain row of 32 set bits. The layer must be 0 to 31.
bool LayerInMask(int layer, int mask) { return (static_cast<unsigned>(mask) >> layer) & 1u; }

bool HitsTriggers(QueryTriggerInteraction t) {
    return t == QueryTriggerInteraction::Collide || (t == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Whether a query with this mask and trigger rule sees the collider.
bool QuerySees(const ColliderProxy& p, int layerMask, bool triggers) {
    return (triggers || !p.owner->ActsAsTrigger()) && LayerInMask(p.owner->gameObject().layer(), layerMask);
}

// Walks up from the collider's own object to the nearest active Rigidbody. A disabled one is
// passed over, so the collider may belong to a body further up.
GameObject* FindBodyObject(const Collider& c) {
    for (GameObject* o = &c.gameObject(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled()) return o;
    return nullptr;
}

enum class TriggerKind { Enter, Stay, Exit };

void SendTo(GameObject* receiver, TriggerKind kind, Collider& other) {
    if (!receiver || !receiver->activeInHierarchy()) return;
    // By index: a handler may add components to its object.
    auto& list = receiver->components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        // A handler called earlier in this loop may have ended this component.
        if (!c->IsAlive()) continue;
        switch (kind) {
            case TriggerKind::Enter: c->OnTriggerEnter(other); break;
            case TriggerKind::Stay: c->OnTriggerStay(other); break;
            case TriggerKind::Exit: c->OnTriggerExit(other); break;
        }
        // Once a handler deactivates the receiver, its remaining components hear nothing.
        if (!receiver->activeInHierarchy()) return;
    }
}

// An event about to be sent: the colliders and their bodies' objects are
// captured when the event is found, since a handler may unregister either side.
// The bodies are held by Ref: an exit may be sent after a body's object is gone.
struct TriggerEvent {
    TriggerKind kind;
    uint64_t key;
    Collider* a;
    Collider* b;
    Ref<GameObject> bodyA;
    Ref<GameObject> bodyB;
};

// The chain of a collider's parents folded into one number, kept inline in the
// proxy so that checking it every step costs no extra memory access.
uint64_t AncestryOf(const Collider& c) {
    // The digest depends on the order of the parents, because each one is mixed in before the
    // next. It starts above the collider's own object and sees only reparenting; a body switched
    // on or off within the same chain must be announced through BodiesChanged.
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const GameObject* o = c.gameObject().parent(); o; o = o->parent()) {
        h ^= reinterpret_cast<uintptr_t>(o);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
    }
    return h;
}

bool AncestryChanged(const ColliderProxy& p) { return AncestryOf(*p.owner) != p.ancestry; }

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(World& w) : world(w), dispatcher(&config), collisionWorld(&dispatcher, &broadphase, &config) {
        // Moving a volume must not search for broadphase pairs: none are kept.
        broadphase.m_deferedcollide = true;
    }

    // An overlap, with the bodies its two sides had when it began: its exit
    // goes to those, even when a side has changed bodies since.
    struct Pair {
        uint64_t key;
        ColliderProxy* a;
        ColliderProxy* b;
        Ref<GameObject> bodyA;
        Ref<GameObject> bodyB;
        bool operator<(const Pair& o) const { return key < o.key; }
    };

    World& world;
    // collisionWorld keeps pointers to the three members before it, so it must be declared after
    // them: members are built in this order and destroyed in reverse.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld collisionWorld;

    // Held by pointer so that a proxy's address survives growth and swaps of the vector;
    // colliders, Bullet's user pointers and pairs refer to it.
    std::vector<std::unique_ptr<ColliderProxy>> proxies;
    uint32_t nextId = 1;
    // Makes the next SyncAll look up every collider's body again, even where no parent changed.
    bool bodiesDirty = true;
    std::vector<Pair> pairs;  // sorted by key
    // Overlaps found in this step. It trades storage with pairs every step, which saves
    // allocations.
    std::vector<Pair> found;
    std::vector<TriggerEvent> events;
    // Squared distance and proxy for each contact of the running sphere query.
    std::vector<std::pair<float, ColliderProxy*>> overlapScratch;

    // ------------------------------------------------------------ proxies

    void RefreshBody(ColliderProxy& p) {
        GameObject* body = FindBodyObject(*p.owner);
        // A collider that changes bodies is a new party to its overlaps: the
        // old ones end (exits to the old body), new ones begin.
        if (body != p.bodyObject) p.id = nextId++;
        p.bodyObject = body;
        // Stored together with the body, so AncestryChanged compares against the chain in which
        // this body was found.
        p.ancestry = AncestryOf(*p.owner);
        p.mover = p.owner->IsCharacterController() || p.bodyObject != nullptr;
    }

    // Whether the collider's volume may differ from the last look at it; the
    // look is noted.
    static bool MayHaveMoved(ColliderProxy& p) {
        const uint32_t version = p.owner->transform().worldVersion();
        const Collider::LocalShape settings = p.owner->ShapeSettings();
        if (p.looked && version == p.lookedVersion &&
            std::memcmp(&settings, &p.lookedSettings, sizeof settings) == 0)
            return false;
        p.looked = true;
        p.lookedVersion = version;
        p.lookedSettings = settings;
        return true;
    }

    void Sync(ColliderProxy& p) {
        if (!MayHaveMoved(p)) return;
        ColliderShape s = p.owner->WorldShape();
        // Most volumes stand still; the last shape is finite, so an equal one is too.
        if (p.hasShape && s == p.lastShape) return;
        Place(p, s);
    }

    void Place(ColliderProxy& p, const ColliderShape& s) {
        // A NaN or infinite volume would corrupt the broadphase tree for every
        // query; the collider keeps its last good place (or stays out until it has one).
        if (!Finite(s)) return;
        // A new Bullet shape is built only when the kind or a dimension changed; a plain move goes
        // straight to the transform.
        if (!p.hasShape || !SameDimensions(s, p.lastShape)) {
            p.shape = MakeShape(s);
            p.object.setCollisionShape(p.shape.get());
        }
        // Must precede the calls below, which compute the object's bounds from this transform.
        p.object.setWorldTransform(btTransform(Bt(s.rotation), Bt(s.position)));
        p.lastShape = s;
        p.hasShape = true;
        if (p.inWorld) {
            collisionWorld.updateSingleAabb(&p.object);
        } else {
            // No broadphase pairs are kept (mask 0): every test asks the tree itself.
            collisionWorld.addCollisionObject(&p.object, 1, 0);
            p.inWorld = true;
        }
    }

    // A collider whose transform kept its world version kept its parents too
    // (a new parent anywhere above moves the version on).
    void SyncAll() {
        for (auto& p : proxies) {
            if (!bodiesDirty && p->looked && p->lookedVersion == p->owner->transform().worldVersion()) {
                Sync(*p);  // its own settings may still have changed
                continue;
            }
            if (bodiesDirty || AncestryChanged(*p)) RefreshBody(*p);
            Sync(*p);
        }
        bodiesDirty = false;
    }

    // The collider must not have a proxy yet, which Add checks. One whose shape is not finite
    // still gets a proxy, but enters the Bullet world only at the first sync that finds a finite
    // shape.
    ColliderProxy& AddProxy(Collider& c) {
        auto p = std::make_unique<ColliderProxy>();
        p->owner = &c;
        p->id = nextId++;
        p->index = proxies.size();
        p->object.setUserPointer(p.get());
        RefreshBody(*p);
        Sync(*p);
        proxies.push_back(std::move(p));
        return *proxies.back();
    }

    // Takes the proxy out; returns the exits of the overlaps it was part of.
    std::vector<TriggerEvent> RemoveProxy(ColliderProxy& p) {
        std::vector<TriggerEvent> gone;
        // The exits are recorded while both proxies still exist, because EventOf reads their
        // owners. remove_if keeps the order of the remaining pairs, so the list stays sorted for
        // IsCurrent.
        auto keep = std::remove_if(pairs.begin(), pairs.end(), [&](const Pair& pr) {
            if (pr.a != &p && pr.b != &p) return false;
            gone.push_back(EventOf(TriggerKind::Exit, pr));
            return true;
        });
        pairs.erase(keep, pairs.end());
        // Bullet holds a raw pointer to the object, so it has to let go before the proxy is
        // destroyed below.
        if (p.inWorld) collisionWorld.removeCollisionObject(&p.object);
        size_t i = p.index;
        // From here on the collider counts as unregistered, so an exit handler that removes it
        // again does nothing.
        p.owner->proxy_ = nullptr;
        // The last proxy fills the gap and takes over its index: removing slot 1 of 4 moves slot 3
        // to slot 1. If the removed proxy is itself the last, there is nothing to move.
        if (i + 1 != proxies.size()) {
            proxies[i] = std::move(proxies.back());
            proxies[i]->index = i;
        }
        proxies.pop_back();
        return gone;
    }

    // ------------------------------------------------------------ triggers

    bool PairCounts(const ColliderProxy& a, const ColliderProxy& b) const {
        // An overlap counts when at least one side is a trigger and at least one side is a mover.
        // Colliders on one object or of one body do not report each other, and neither do layers
        // set to ignore each other.
        if (&a == &b) return false;
        if (!a.owner->ActsAsTrigger() && !b.owner->ActsAsTrigger()) return false;
        if (!a.mover && !b.mover) return false;
        GameObject& oa = a.owner->gameObject();
        GameObject& ob = b.owner->gameObject();
        if (&oa == &ob) return false;
        // The first test matters: two colliders without a body both hold null here and would
        // otherwise pass for parts of the same body.
        if (a.bodyObject && a.bodyObject == b.bodyObject) return false;
        return Physics::LayersCollide(oa.layer(), ob.layer());
    }

    // Collects the overlaps of one mover during a contact test. Bullet asks needsCollision first,
    // which spares the exact test for pairs that do not count.
    struct PairFinder : btCollisionWorld::ContactResultCallback {
        Impl& impl;
        ColliderProxy& self;
        PairFinder(Impl& i, ColliderProxy& s) : impl(i), self(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl.PairCounts(self, *ProxyOf(proxy));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > 0) return 0;  // near, not touching
            // The tested object may arrive on either side of the contact, so the other proxy is
            // whichever is not self.
            ColliderProxy* other = ProxyOf(w0->getCollisionObject());
            if (other == &self) other = ProxyOf(w1->getCollisionObject());
            // The lower id always goes first, so a pair found from either side yields the same
            // record. Bullet may report several contacts for one pair; FindPairs drops the
            // repeats.
            ColliderProxy* lo = self.id < other->id ? &self : other;
            ColliderProxy* hi = lo == &self ? other : &self;
            impl.found.push_back({PairKey(&self, other), lo, hi, Ref<GameObject>(lo->bodyObject), Ref<GameObject>(hi->bodyObject)});
            return 0;
        }
    };

    // Searching from movers alone misses nothing, because PairCounts demands at least one. Two
    // movers find each other twice, which the unique pass below reduces to one entry.
    void FindPairs() {
        found.clear();
        for (size_t i = 0; i < proxies.size(); ++i) {
            ColliderProxy& p = *proxies[i];
            if (!p.mover || !p.inWorld) continue;
            PairFinder finder(*this, p);
            collisionWorld.contactTest(&p.object, finder);
        }
        // Sorting brings equal keys together for unique and gives Step the order its merge needs.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                    found.end());
    }

    // A binary search, valid because pairs stays sorted by key. An overlap that RemoveProxy took
    // out while events are being sent is no longer found here.
    bool IsCurrent(uint64_t key) const {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
        return it != pairs.end() && it->key == key;
    }

    static TriggerEvent EventOf(TriggerKind kind, const Pair& p) {
        return {kind, p.key, p.a->owner, p.b->owner, p.bodyA, p.bodyB};
    }

    // Sends to both sides; an enter or stay stops when a handler of the first
    // side ended the overlap.
    void Send(const TriggerEvent& e) {
        // Each side reaches the collider's own object and then its body's object if that is
        // another one, so a parent with a Rigidbody hears about its children's colliders.
        auto sendSide = [&](Collider& self, GameObject* body, Collider& other) {
            GameObject* own = &self.gameObject();
            SendTo(own, e.kind, other);
            if (body && body != own) SendTo(body, e.kind, other);
        };
        // Checked before either side is told, and again in between, because the first side's
        // handlers may have ended one of the colliders.
        if (!e.a->IsAlive() || !e.b->IsAlive()) return;
        // The trigger's side hears first.
        bool bFirst = e.b->ActsAsTrigger() && !e.a->ActsAsTrigger();
        // With a trigger on both sides, the collider with the lower id hears first.
        Collider& first = bFirst ? *e.b : *e.a;
        Collider& second = bFirst ? *e.a : *e.b;
        sendSide(first, (bFirst ? e.bodyB : e.bodyA).Get(), second);
        if (!e.a->IsAlive() || !e.b->IsAlive()) return;
        // An exit is exempt from this check, since its overlap has already left the list.
        if (e.kind != TriggerKind::Exit && !IsCurrent(e.key)) return;
        sendSide(second, (bFirst ? e.bodyA : e.bodyB).Get(), first);
    }

    void Step() {
        SyncAll();
        // The broadphase keeps no pairs, so its pair pass is skipped; its
        // trees are still tidied a little every step.
        for (auto& set : broadphase.m_sets) set.optimizeIncremental(1 + set.m_leaves / 64);
        FindPairs();

        events.clear();
        // Exits for overlaps that ended, then enters, then a stay for every overlap.
        size_t i = 0, j = 0;
        // Walks both sorted lists together: a key only in pairs has ended, a key only in found has
        // begun, and a key in both continues. With pairs 2, 5 and found 5, 9 this yields an exit
        // for 2 and an enter for 9.
        while (i < pairs.size() || j < found.size()) {
            if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key)) {
                events.push_back(EventOf(TriggerKind::Exit, pairs[i++]));
            } else if (i == pairs.size() || found[j].key < pairs[i].key) {
                events.push_back(EventOf(TriggerKind::Enter, found[j++]));
            } else {
                ++i;
                ++j;
            }
        }
        // Goes through new overlaps too, so an overlap gets its first stay in the same step as its
        // enter.
        for (auto& f : found) events.push_back(EventOf(TriggerKind::Stay, f));
        // Done before sending, so that IsCurrent and RemoveProxy work on the new overlaps while
        // handlers run.
        pairs.swap(found);

        // Handlers may enable, disable or move colliders; an overlap that ended
        // meanwhile (its exit already sent) gets no more enter or stay.
        std::vector<TriggerEvent> batch;
        // Sent from a local list, so the loop does not depend on the shared member while handlers
        // run.
        batch.swap(events);
        for (auto& e : batch)
            if (e.kind == TriggerKind::Exit || IsCurrent(e.key)) Send(e);
        batch.clear();
        // Hands the storage back for the next step, unless events was filled in the meantime.
        if (events.empty()) events.swap(batch);
    }

    // ------------------------------------------------------------ queries

    struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
        int mask;
        bool triggers;
        RayFilter(const btVector3& from, const btVector3& to, int m, bool t)
            : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
        // Colliders the query does not see are dropped before the ray is tested against them, so
        // they cannot hide one behind them.
        bool needsCollision(btBroadphaseProxy* proxy) const override { return QuerySees(*ProxyOf(proxy), mask, triggers); }
    };

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance, int mask,
                 QueryTriggerInteraction t) {
        float len = glm::length(direction);
        // Written as negated comparisons so that NaN is refused along with zero and negative
        // values.
        if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
        glm::vec3 dir = direction / len;
        float dist = std::min(maxDistance, farAway);
        bool triggers = HitsTriggers(t);
        btVector3 from = Bt(origin), to = Bt(origin + dir * dist);
        // Bullet reports a ray that starts inside a volume at distance zero;
        // such volumes are skipped by casting again past them.
        std::vector<const btCollisionObject*> inside;
        // Adds to the mask and trigger rule a list of volumes already found to contain the origin.
        struct Filter : RayFilter {
            const std::vector<const btCollisionObject*>* skip;
            Filter(const btVector3& f, const btVector3& tt, int m, bool tr, const std::vector<const btCollisionObject*>* s)
                : RayFilter(f, tt, m, tr), skip(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (std::find(skip->begin(), skip->end(), o) != skip->end()) return false;
                return RayFilter::needsCollision(proxy);
            }
        };
        // Each volume around the origin uses up one cast, so a ray that starts inside eight or
        // more of them reports no hit.
        for (int attempt = 0; attempt < 8; ++attempt) {
            Filter cb(from, to, mask, triggers, &inside);
            collisionWorld.rayTest(from, to, cb);
            if (!cb.hasHit()) return false;
            // The fraction covers the clamped ray: 0.25 of a 40 unit ray is a hit at 10.
            float d = cb.m_closestHitFraction * dist;
            // Distance zero alone does not prove that the origin is inside, so the volume is
            // probed before it is skipped.
            if (d <= 1e-6f && ContainsPoint(*cb.m_collisionObject, origin)) {
                inside.push_back(cb.m_collisionObject);
                continue;
            }
            if (hit) {
                hit->point = Glm(cb.m_hitPointWorld);
                hit->normal = glm::normalize(Glm(cb.m_hitNormalWorld));
                hit->distance = d;
                hit->collider = ProxyOf(cb.m_collisionObject)->owner;
            }
            return true;
        }
        return false;
    }

    // A tiny sphere at the point overlapping the object.
    bool ContainsPoint(const btCollisionObject& object, const glm::vec3& point) {
        // Probe and shape live on the stack and are never added to the collision world; the pair
        // test needs only the two objects.
        btSphereShape probeShape(1e-4f);
        btCollisionObject probe;
        probe.setCollisionShape(&probeShape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(point)));
        struct Cb : btCollisionWorld::ContactResultCallback {
            bool any = false;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                if (cp.getDistance() <= 0) any = true;
                return 0;
            }
        } cb;
        collisionWorld.contactPairTest(&probe, const_cast<btCollisionObject*>(&object), cb);
        return cb.any;
    }

    int OverlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> buffer, int mask,
                      QueryTriggerInteraction t) {
        // Refuses a NaN radius as well as a negative one.
        if (!(radius >= 0.0f) || buffer.empty()) return 0;
        // A radius of zero thus works as a test for a single point.
        btSphereShape sphere(std::max(radius, 1e-6f));
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(centre)));
        struct Cb : btCollisionWorld::ContactResultCallback {
            Impl& impl;
            int mask;
            bool triggers;
            glm::vec3 centre;
            Cb(Impl& i, int m, bool t, const glm::vec3& c) : impl(i), mask(m), triggers(t), centre(c) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return QuerySees(*ProxyOf(proxy), mask, triggers);
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper* w1, int, int) override {
                if (cp.getDistance() > 0) return 0;
                // The probe carries no user pointer, so the side that has one is the collider.
                const btCollisionObject* o = w0->getCollisionObject()->getUserPointer() ? w0->getCollisionObject()
                                                                                         : w1->getCollisionObject();
                ColliderProxy* p = ProxyOf(o);
                // Nearness is measured to the collider's position, not its surface, so a large box
                // with a distant centre sorts after a small one close by.
                glm::vec3 d = p->lastShape.position - centre;
                impl.overlapScratch.push_back({glm::dot(d, d), p});
                return 0;
            }
        } cb(*this, mask, HitsTriggers(t), centre);
        overlapScratch.clear();
        collisionWorld.contactTest(&probe, cb);
        // Equal distances are ordered by id. That makes the result repeatable and puts several
        // contacts of one collider side by side, which unique relies on.
        std::sort(overlapScratch.begin(), overlapScratch.end(), [](auto& x, auto& y) {
            return x.first != y.first ? x.first < y.first : x.second->id < y.second->id;
        });
        overlapScratch.erase(std::unique(overlapScratch.begin(), overlapScratch.end(),
                                         [](auto& x, auto& y) { return x.second == y.second; }),
                             overlapScratch.end());
        // Cut only after sorting, so a buffer of 3 with 5 overlaps receives the 3 nearest.
        size_t n = std::min(buffer.size(), overlapScratch.size());
        for (size_t i = 0; i < n; ++i) buffer[i] = overlapScratch[i].second->owner;
        return static_cast<int>(n);
    }

    // ------------------------------------------------------------ character

    // Colliders a character controller is blocked by.
    static bool Blocks(const ColliderProxy& self, const ColliderProxy& other) {
        // Movers do not block, so a character passes through other characters and through
        // colliders that belong to a Rigidbody.
        if (&self == &other || other.owner->ActsAsTrigger() || other.mover) return false;
        GameObject& os = self.owner->gameObject();
        GameObject& oo = other.owner->gameObject();
        return &os != &oo && Physics::LayersCollide(os.layer(), oo.layer());
    }

    // The earliest blocking contact of a sweep. The fraction runs from 0 at the start to 1 at the
    // end, and the normal has meaning only when hit is true.
    struct SweepHit {
        bool hit = false;
        float fraction = 1.0f;
        glm::vec3 normal{0.0f};
    };

    // Keeps the nearest contact that opposes the motion. Normals are brought into world space
    // first, since Bullet may deliver them in the struck object's own space.
    struct SweepCb : btCollisionWorld::ConvexResultCallback {
        const ColliderProxy& self;
        btVector3 dir;
        SweepHit best;
        SweepCb(const ColliderProxy& s, const btVector3& d) : self(s), dir(d) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(self, *ProxyOf(proxy)); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Surfaces the motion leaves or grazes do not stop it.
            if (n.dot(dir) >= -1e-4f) return 1.0f;
            if (r.m_hitFraction < best.fraction || !best.hit) {
                best.hit = true;
                best.fraction = r.m_hitFraction;
                best.normal = glm::normalize(Glm(n));
            }
            // Tells Bullet how near the best hit is, so it can disregard anything farther along
            // the sweep.
            m_closestHitFraction = best.fraction;
            return best.fraction;
        }
    };

    // Both ends use the identity rotation, so the capsule stays upright however its object is
    // turned.
    SweepHit Sweep(const ColliderProxy& self, const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to) {
        SweepCb cb(self, Bt(to - from));
        btTransform a(btQuaternion::getIdentity(), Bt(from)), b(btQuaternion::getIdentity(), Bt(to));
        collisionWorld.convexSweepTest(&shape, a, b, cb);
        return cb.best;
    }

    // State carried through the passes of one character move: each Slide advances pos and adds to
    // flags.
    struct Motion {
        const ColliderProxy& self;
        const btConvexShape& shape;
        float cosSlope;
        glm::vec3 pos;
        uint8_t flags = CollisionNone;
    };

    // Sorts a contact by how far its normal points up. At a 45 degree limit cosSlope is about
    // 0.707, so a normal with y 0.8 is ground, 0.5 a side and -0.5 a ceiling.
    uint8_t Classify(const glm::vec3& n, float cosSlope) const {
        if (n.y >= cosSlope) return CollisionBelow;
        if (n.y < -0.1f) return CollisionAbove;
        return CollisionSides;
    }

    // Moves along delta, sliding along what it meets. In the horizontal pass
    // slopes too steep to walk act as walls, so they are not climbed.
    void Slide(Motion& m, glm::vec3 delta, bool horizontal) {
        // At most five sweeps; whatever motion is left after them is dropped, which bounds the
        // work in a tight corner.
        for (int iter = 0; iter < 5; ++iter) {
            float len = glm::length(delta);
            if (len < 1e-6f) return;
            SweepHit h = Sweep(m.self, m.shape, m.pos, m.pos + delta);
            if (!h.hit) {
                m.pos += delta;
                return;
            }
            // Stops a hair short of the surface so that the next sweep does not begin in contact.
            // A length of 2 hit at fraction 0.5 travels 0.9999; max keeps a hit at the very start
            // from moving it backwards.
            float travel = std::max(0.0f, h.fraction * len - 1e-4f);
            m.pos += delta * (travel / len);
            uint8_t kind = Classify(h.normal, m.cosSlope);
            m.flags |= kind;
            glm::vec3 n = h.normal;
            if (horizontal && kind != CollisionBelow) {
                // Flattening the normal makes a steep slope deflect the motion sideways like a
                // wall. A nearly vertical normal leaves no sideways direction, so the pass ends
                // there.
                n.y = 0.0f;
                if (glm::length(n) < 1e-4f) return;
                n = glm::normalize(n);
            }
            // Keeps the untravelled share, then removes the part that runs into the surface: (1,
            // 0, 1) left over against a wall with normal (-1, 0, 0) becomes (0, 0, 1). A walkable
            // slope keeps its tilted normal, so there the motion turns uphill.
            delta *= (1.0f - travel / len);
            delta -= glm::dot(delta, n) * n;
        }
    }

    // Pushes the capsule out of static colliders it overlaps (after a
    // teleport, or a collider that appeared around it).
    // The probe is the capsule grown by the skin, so a capsule resting closer
    // than the skin is lifted back to it.
    void Depenetrate(ColliderProxy& self, btConvexShape& grown, glm::vec3& pos) {
        btCollisionObject probe;
        probe.setCollisionShape(&grown);
        struct Cb : btCollisionWorld::ContactResultCallback {
            ColliderProxy& self;
            btCollisionObject& probe;
            btVector3 push{0, 0, 0};
            Cb(ColliderProxy& s, btCollisionObject& p) : self(s), probe(p) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(self, *ProxyOf(proxy)); }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                float depth = -cp.getDistance();
                if (depth <= 0) return 0;
                btVector3 n = cp.m_normalWorldOnB;
                // Bullet's normal points from the second object to the first, so it is flipped
                // when the probe is second. It then always points the way the capsule has to go.
                if (w0->getCollisionObject() != &probe) n = -n;
                // Largest push per axis direction, so two contacts along one face do not add up.
                for (int a = 0; a < 3; ++a) {
                    // The first sign seen on an axis wins: a contact pushing the opposite way on
                    // that axis is ignored in this round.
                    float v = n[a] * depth;
                    if (v > 0 && v > push[a] && push[a] >= 0) push[a] = v;
                    if (v < 0 && v < push[a] && push[a] <= 0) push[a] = v;
                }
                return 0;
            }
        };
        // Each round tests again from the new place, since one push can run into another collider.
        // After four rounds the position is taken as it is.
        for (int iter = 0; iter < 4; ++iter) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(pos)));
            Cb cb(self, probe);
            collisionWorld.contactTest(&probe, cb);
            if (cb.push.length2() < 1e-10f) return;
            // Slightly more than the measured depth, so that rounding does not leave a sliver of
            // overlap for the next round.
            pos += Glm(cb.push) * 1.001f;
        }
    }

    uint8_t MoveCharacter(CharacterController& cc, const glm::vec3& motion, bool& grounded) {
        ColliderProxy* self = cc.proxy_;
        if (!self) return CollisionNone;
        // The flag stays set here, since only this proxy is refreshed; the others still wait for
        // SyncAll.
        if (bodiesDirty || AncestryChanged(*self)) RefreshBody(*self);
        // Picks up a transform set since the last step, so the move starts from where the object
        // was put.
        Sync(*self);
        if (!self->inWorld) return CollisionNone;
        const ColliderShape& s = self->lastShape;
        float skin = std::max(cc.skinWidth, 1e-3f);
        float r = std::max(s.radius, minExtent);
        // Sweeping a capsule grown by the skin keeps the real one that far from surfaces. Radius
        // 0.5, height 2 and skin 0.08 give radius 0.58 around a cylinder of 1, which is 2.16 end
        // to end.
        btCapsuleShape sweepShape(r + skin, std::max(s.height - 2.0f * r, 0.0f));
        glm::vec3 start = s.position;
        glm::vec3 pos = start;
        // Any push out of an overlap becomes part of the move, because the displacement below is
        // measured from start.
        Depenetrate(*self, sweepShape, pos);

        float slope = std::clamp(cc.slopeLimit, 0.0f, 90.0f);
        // The small reduction lets a slope exactly at the limit still count as ground despite
        // rounding.
        Motion m{*self, sweepShape, std::cos(glm::radians(slope)) - 1e-4f, pos};
        glm::vec3 horizontal(motion.x, 0.0f, motion.z);
        bool moveHorizontally = glm::length(horizontal) > 1e-6f;

        // Lift by the step height first so that low steps are walked over,
        // then go down again by the lift plus the vertical motion.
        float lift = 0.0f;
        // Only a character that was on the ground and is not moving up is lifted, so steps are not
        // climbed in mid-air or during a jump.
        if (grounded && moveHorizontally && cc.stepOffset > 0.0f && motion.y <= 0.0f) {
            float before = m.pos.y;
            // A ceiling touched while lifting is not something the caller ran into, so the flags
            // are put back.
            uint8_t keep = m.flags;
            Slide(m, glm::vec3(0.0f, cc.stepOffset, 0.0f), false);
            m.flags = keep;
            // The height really gained, which is below stepOffset under a low ceiling. Using
            // stepOffset instead would push the way down too far.
            lift = m.pos.y - before;
        }
        if (moveHorizontally) Slide(m, horizontal, true);
        if (motion.y > 0.0f) Slide(m, glm::vec3(0.0f, motion.y, 0.0f), false);
        // With a lift of 0.3 and a vertical motion of -0.01 the capsule goes down 0.31, so on
        // level ground the lift cancels out.
        float down = lift + std::max(-motion.y, 0.0f);
        if (down > 0.0f) Slide(m, glm::vec3(0.0f, -down, 0.0f), false);
        grounded = (m.flags & CollisionBelow) != 0;

        glm::vec3 moved = m.pos - start;
        Transform& tr = cc.transform();
        // Adds the displacement instead of assigning m.pos, which is the capsule's centre and may
        // be offset from the object.
        tr.SetPosition(tr.position() + moved);
        // Lets queries and other moves see the new place without waiting for the next step.
        Sync(*self);
        return m.flags;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) { order = -100; }

// Takes the objects out of Bullet while both still exist, since the proxies are destroyed before
// the collision world. Colliders that outlive this world lose their pointers to it, so their own
// destructors do not call back. No exits are sent.
PhysicsWorld::~PhysicsWorld() {
    for (auto& p : impl_->proxies) {
        if (p->inWorld) impl_->collisionWorld.removeCollisionObject(&p->object);
        p->owner->proxy_ = nullptr;
        p->owner->physics_ = nullptr;
    }
}

// The step's duration is ignored, as overlaps depend only on where things are now.
void PhysicsWorld::FixedStep(float) { impl_->Step(); }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    // Syncs every collider before each query, so many queries in a row pay for it each time.
    if (Physics::autoSyncTransforms) SyncTransforms();
    return impl_->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> buffer, int layerMask,
                                QueryTriggerInteraction triggers) {
    if (Physics::autoSyncTransforms) SyncTransforms();
    return impl_->OverlapSphere(centre, radius, buffer, layerMask, triggers);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

size_t PhysicsWorld::ColliderCount() const { return impl_->proxies.size(); }
size_t PhysicsWorld::TriggerPairCount() const { return impl_->pairs.size(); }

void PhysicsWorld::Add(Collider& collider) {
    if (collider.proxy_) return;
    collider.physics_ = this;
    collider.proxy_ = &impl_->AddProxy(collider);
}

// By the time exits are sent the proxy is gone; the events carry what Send needs. Collider's
// destructor passes false, so handlers are not given a collider that is being destroyed.
void PhysicsWorld::Remove(Collider& collider, bool sendExits) {
    if (!collider.proxy_) return;
    std::vector<TriggerEvent> exits = impl_->RemoveProxy(*collider.proxy_);
    if (sendExits)
        for (auto& e : exits) impl_->Send(e);
}

// Only sets the flag, so several changes in a row cost a single lookup at the next sync.
void PhysicsWorld::BodiesChanged() { impl_->bodiesDirty = true; }

uint8_t PhysicsWorld::MoveCharacter(CharacterController& controller, const glm::vec3& motion, bool& grounded) {
    return impl_->MoveCharacter(controller, motion, grounded);
}

}  // namespace engine
