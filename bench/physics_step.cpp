// A small house of 60 boxes on a ground box, 1,000 steps of 0.02 s: through PhysicsWorld, with
// a contact callback that reads every event, next to the same boxes in a bare Bullet world.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr int kSteps = 1000;
constexpr float kDt = 0.02f;
constexpr Vec3 kBoxHalf{0.5f, 0.25f, 0.25f};
constexpr float kFriction = 0.6f;

struct Placement {
    Vec3 position;
    Quat rotation;
};

// Five storeys of four walls, three boxes to a wall.
std::vector<Placement> House() {
    std::vector<Placement> boxes;
    const Quat turned = AngleAxis(90, vec3::Up);
    for (int storey = 0; storey < 5; ++storey) {
        const float y = kBoxHalf.y + storey * (2 * kBoxHalf.y + 0.001f);
        for (int i = -1; i <= 1; ++i) {
            const float along = i * 1.01f;
            boxes.push_back({{along, y, 1.5f}, kIdentity});
            boxes.push_back({{along, y, -1.5f}, kIdentity});
            boxes.push_back({{1.8f, y, along}, turned});
            boxes.push_back({{-1.8f, y, along}, turned});
        }
    }
    return boxes;
}

void BM_PhysicsWorldHouse(benchmark::State& state) {
    const auto house = House();
    int64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<PhysicsWorld>();
        BodyDesc ground;
        ground.type = BodyType::Static;
        ground.colliders = {ColliderDesc{}};
        ground.colliders[0].halfExtents = {10, 0.5f, 10};
        ground.position = {0, -0.5f, 0};
        ground.friction = kFriction;
        (void)world->CreateBody(ground);
        for (const auto& p : house) {
            BodyDesc box;
            box.colliders = {ColliderDesc{}};
            box.colliders[0].halfExtents = kBoxHalf;
            box.position = p.position;
            box.rotation = p.rotation;
            box.friction = kFriction;
            (void)world->CreateBody(box);
        }
        float separation = 0;
        world->SetContactCallback([&](const ContactPair& pair) {
            ++events;
            for (const auto& point : pair.points) separation += point.separation;
        });
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) (void)world->Step(kDt);
        benchmark::DoNotOptimize(separation);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["events/run"] = double(events) / double(state.iterations());
    state.counters["step_us"] =
        benchmark::Counter(double(state.iterations()) * kSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsWorldHouse)->Unit(benchmark::kMillisecond);

// The same scene with nothing of ours in between: the same settings our world gives bodies.
struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    void Add(const btVector3& half, const btTransform& pose, float mass) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = kFriction;
        info.m_angularDamping = 1 - std::exp(-0.05f);
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 6.0f * kDeg2Rad;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    ~BareWorld() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
};

void BM_BareBulletHouse(benchmark::State& state) {
    const auto house = House();
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BareWorld>();
        bare->world.setGravity(btVector3(0, -9.81f, 0));
        bare->Add({10, 0.5f, 10}, btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}), 0);
        for (const auto& p : house) {
            const btQuaternion q(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
            bare->Add({kBoxHalf.x, kBoxHalf.y, kBoxHalf.z},
                      btTransform(q, {p.position.x, p.position.y, p.position.z}), 1);
        }
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) bare->world.stepSimulation(kDt, 0, kDt);
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters["step_us"] =
        benchmark::Counter(double(state.iterations()) * kSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareBulletHouse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
