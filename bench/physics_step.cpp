// A house of hull blocks on a kinematic foundation, as a level builds it: cost of one step of
// 0.02 s once the house has had time to settle, through PhysicsWorld with a contact callback
// that reads every event, next to the same bodies in a bare Bullet world whose step is followed
// by a plain loop over its manifolds. Heights 0, 20, 40 and 60 blocks.
#include <benchmark/benchmark.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Goals.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr float kDt = 0.02f;
constexpr int kSettleSteps = 300;   // 6 s: a resting house has long since gone to sleep
constexpr int kMeasuredSteps = 200;
constexpr float kFriction = 0.6f;
constexpr float kStorey = 0.5f;
constexpr float kGoalRatio = 1.3f;

struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 half;
};

// A wall block's hull: a box with its vertical edges bevelled, 16 points.
std::vector<Vec3> BlockHull(const Vec3& half) {
    std::vector<Vec3> points;
    const float bevel = 0.03f;
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f})
            for (float sz : {-1.f, 1.f}) {
                points.push_back({sx * (half.x - bevel), sy * half.y, sz * half.z});
                points.push_back({sx * half.x, sy * half.y, sz * (half.z - bevel)});
            }
    return points;
}

// Four walls to a storey, one block to a wall, stacked `blocks` high.
std::vector<Placement> House(int blocks) {
    std::vector<Placement> house;
    const Quat turned = AngleAxis(90, vec3::Up);
    const Vec3 longWall{1.5f, kStorey / 2, 0.2f};
    const Vec3 shortWall{1.05f, kStorey / 2, 0.2f};
    for (int i = 0; i < blocks; ++i) {
        const float y = kStorey / 2 + float(i / 4) * (kStorey + 0.001f);
        // Long and short walls swap sides every storey, so the corners interlock.
        const bool across = (i % 4 >= 2) != (i / 4 % 2 == 1);
        const bool isLong = i % 4 < 2;
        const float side = i % 2 == 0 ? 1.3f : -1.3f;
        house.push_back({across ? Vec3(side, y, 0) : Vec3(0, y, side),
                         across ? turned : kIdentity, isLong ? longWall : shortWall});
    }
    return house;
}

const Vec3 kFoundationHalf{3, 0.25f, 3};
const Vec3 kFoundationCentre{0, -0.25f, 0};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// CPU time of this thread: the machine is shared, wall time would count the others' work.
double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) * 1e-3;
}

template <typename StepFn>
double MedianStepMicroseconds(StepFn&& step) {
    std::vector<double> times;
    times.reserve(kMeasuredSteps);
    for (int i = 0; i < kMeasuredSteps; ++i) {
        const double start = ThreadMicroseconds();
        step();
        times.push_back(ThreadMicroseconds() - start);
    }
    return Median(times);
}

std::map<int, double> gOurs, gBare;

void RecordRatio(int blocks) {
    if (!gOurs.count(blocks) || !gBare.count(blocks) || gBare[blocks] <= 0) return;
    benchsupport::Goal("physics step, " + std::to_string(blocks) +
                           " resting hull blocks: PhysicsWorld / bare Bullet",
                       gOurs[blocks] / gBare[blocks], kGoalRatio, "x");
}

void BM_PhysicsWorldHullHouse(benchmark::State& state) {
    const int blocks = int(state.range(0));
    const auto house = House(blocks);
    int64_t events = 0;
    std::vector<double> medians;
    int asleep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PhysicsWorld world;
        BodyDesc foundation;
        foundation.type = BodyType::Kinematic;
        foundation.colliders = {ColliderDesc{}};
        foundation.colliders[0].halfExtents = kFoundationHalf;
        foundation.position = kFoundationCentre;
        foundation.friction = kFriction;
        (void)world.CreateBody(foundation);
        std::vector<BodyHandle> bodies;
        for (const auto& p : house) {
            BodyDesc block;
            block.colliders = {ColliderDesc{}};
            block.colliders[0].type = ShapeType::ConvexHull;
            block.colliders[0].points = BlockHull(p.half);
            block.position = p.position;
            block.rotation = p.rotation;
            block.friction = kFriction;
            block.continuous = true;
            bodies.push_back(world.CreateBody(block).Value());
        }
        float separation = 0;
        world.SetContactCallback([&](const ContactPair& pair) {
            ++events;
            for (const auto& point : pair.points) separation += point.separation;
        });
        for (int i = 0; i < kSettleSteps; ++i) (void)world.Step(kDt);
        state.ResumeTiming();
        medians.push_back(MedianStepMicroseconds([&] { (void)world.Step(kDt); }));
        benchmark::DoNotOptimize(separation);
        state.PauseTiming();
        asleep = int(std::count_if(bodies.begin(), bodies.end(),
                                   [&](BodyHandle b) { return world.IsSleeping(b); }));
        state.ResumeTiming();
    }
    gOurs[blocks] = Median(medians);
    state.counters["median_step_us"] = gOurs[blocks];
    state.counters["asleep"] = asleep;
    state.counters["events/step"] =
        double(events) / double(state.iterations()) / (kSettleSteps + kMeasuredSteps);
    RecordRatio(blocks);
}
BENCHMARK(BM_PhysicsWorldHullHouse)
    ->Arg(0)
    ->Arg(20)
    ->Arg(40)
    ->Arg(60)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The same bodies with nothing of ours in between, with the settings our world gives them.
struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose,
                     float mass) {
        shapes.push_back(std::move(shape));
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
        return *bodies.back();
    }
    ~BareWorld() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
};

void BM_BareBulletHullHouse(benchmark::State& state) {
    const int blocks = int(state.range(0));
    const auto house = House(blocks);
    std::vector<double> medians;
    int asleep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BareWorld>();
        bare->world.setGravity(btVector3(0, -9.81f, 0));
        btRigidBody& foundation = bare->Add(
            std::make_unique<btBoxShape>(btVector3(kFoundationHalf.x, kFoundationHalf.y,
                                                   kFoundationHalf.z)),
            btTransform(btQuaternion::getIdentity(),
                        {kFoundationCentre.x, kFoundationCentre.y, kFoundationCentre.z}),
            0);
        foundation.setCollisionFlags(foundation.getCollisionFlags() |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
        for (const auto& p : house) {
            // Faces pulled in by the margin Bullet adds around a hull, as our bodies have them.
            const std::vector<Vec3> points = BlockHull(p.half);
            btConvexHullComputer computer;
            const float margin = float(computer.compute(&points[0].x, sizeof(Vec3),
                                                        int(points.size()), 0.04f, 0.25f));
            auto hull = std::make_unique<btConvexHullShape>();
            for (int v = 0; v < computer.vertices.size(); ++v)
                hull->addPoint(computer.vertices[v], false);
            hull->setMargin(margin);
            hull->recalcLocalAabb();
            const btQuaternion q(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
            btRigidBody& body = bare->Add(
                std::move(hull), btTransform(q, {p.position.x, p.position.y, p.position.z}), 1);
            body.setCcdMotionThreshold(p.half.z);
            body.setCcdSweptSphereRadius(p.half.z * 0.8f);
        }
        float separation = 0;
        auto step = [&] {
            bare->world.stepSimulation(kDt, 0, kDt);
            // The least contact reporting: every touching point of every manifold.
            for (int m = 0; m < bare->dispatcher.getNumManifolds(); ++m) {
                const btPersistentManifold* manifold =
                    bare->dispatcher.getManifoldByIndexInternal(m);
                for (int p = 0; p < manifold->getNumContacts(); ++p)
                    if (manifold->getContactPoint(p).getDistance() <= 0.01f)
                        separation += manifold->getContactPoint(p).getDistance();
            }
        };
        for (int i = 0; i < kSettleSteps; ++i) step();
        state.ResumeTiming();
        medians.push_back(MedianStepMicroseconds(step));
        benchmark::DoNotOptimize(separation);
        state.PauseTiming();
        asleep = 0;
        for (size_t i = 1; i < bare->bodies.size(); ++i)
            asleep += bare->bodies[i]->getActivationState() == ISLAND_SLEEPING;
        bare.reset();
        state.ResumeTiming();
    }
    gBare[blocks] = Median(medians);
    state.counters["median_step_us"] = gBare[blocks];
    state.counters["asleep"] = asleep;
    RecordRatio(blocks);
}
BENCHMARK(BM_BareBulletHullHouse)
    ->Arg(0)
    ->Arg(20)
    ->Arg(40)
    ->Arg(60)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN_WITH_GOALS();
