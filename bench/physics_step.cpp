// A house of hull blocks on a kinematic foundation, as a level builds it: cost of one step of
// 0.02 s once the house has had time to settle, through PhysicsWorld with a contact callback
// that reads every event, next to the same bodies in a bare Bullet world whose step is followed
// by a plain loop over its manifolds. Heights 0, 20, 40 and 60 blocks.
#include <LinearMath/btConvexHullComputer.h>
#include <benchmark/benchmark.h>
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
#include "tests/engine/physics/HullHouse.h"

namespace {

using namespace engine;
using engine::test::HullHouse;

// Two benchmarks build the same house, one through PhysicsWorld and one from raw Bullet objects.
// Each pass steps the house 400 times off the clock, then takes the median thread CPU time of 200
// further steps. The median over the passes goes into a global map under the block count, and
// whichever benchmark finishes second for that count finds both entries and reports their ratio. A
// change to the bodies, the settings or the step on one side has to be matched on the other, or
// the ratio compares different work.
constexpr float kDt = 0.02f;
constexpr int kSettleSteps = 400;  // 8 s: a resting house has long since gone to sleep
constexpr int kMeasuredSteps = 200;
// The target passed along with the ratio: 1.3 stands for PhysicsWorld taking 30 % longer than bare
// Bullet.
constexpr float kGoalRatio = 1.3f;

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values: 200 samples yield index 100, the 101st smallest, while five yield the true middle.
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
    // Both parts are brought to microseconds: 2 s and 500000 ns give 2000000 + 500 = 2000500.
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) * 1e-3;
}

// Calls `step` 200 times, so the caller's world moves on by 4 s. Room for the samples is reserved
// up front so that the vector does not grow between steps, and the median keeps a few disturbed
// steps from shifting the result.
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

// Medians in microseconds by block count, one map for each benchmark.
std::map<int, double> gOurs, gBare;

// Both benchmarks call this at their end. The first finds the other's entry absent and returns; a
// bare time of zero is refused too, as it would be the divisor.
void RecordRatio(int blocks) {
    if (!gOurs.count(blocks) || !gBare.count(blocks) || gBare[blocks] <= 0) return;
    benchsupport::Goal("physics step, " + std::to_string(blocks) +
                           " resting hull blocks: PhysicsWorld / bare Bullet",
                       gOurs[blocks] / gBare[blocks], kGoalRatio, "x");
}

void BM_PhysicsWorldHullHouse(benchmark::State& state) {
    const int blocks = int(state.range(0));
    int64_t events = 0;
    std::vector<double> medians;
    int asleep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PhysicsWorld world;
        (void)world.CreateBody(HullHouse::Foundation());
        std::vector<BodyHandle> bodies;
        for (int i = 0; i < blocks; ++i)
            bodies.push_back(world.CreateBody(HullHouse::Block(i)).Value());
        float separation = 0;
        // Set before settling, so events of the settling steps are counted as well. The sum of
        // separations makes the callback really read each point.
        world.SetContactCallback([&](const ContactPair& pair) {
            ++events;
            for (const auto& point : pair.points) separation += point.separation;
        });
        for (int i = 0; i < kSettleSteps; ++i) (void)world.Step(kDt);
        state.ResumeTiming();
        // One benchmark iteration covers all 200 steps, so the time printed by the library is for
        // the whole batch; the cost of one step is in the `median_step_us` counter.
        medians.push_back(MedianStepMicroseconds([&] { (void)world.Step(kDt); }));
        benchmark::DoNotOptimize(separation);
        state.PauseTiming();
        // Overwritten on each pass, so the counter shows the last house only.
        asleep = int(std::count_if(bodies.begin(), bodies.end(),
                                   [&](BodyHandle b) { return world.IsSleeping(b); }));
        state.ResumeTiming();
    }
    gOurs[blocks] = Median(medians);
    state.counters["median_step_us"] = gOurs[blocks];
    state.counters["asleep"] = asleep;
    // The divisor takes in the settling steps because the callback ran through them: 3000 events
    // in 5 passes of 600 steps make 1 per step.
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
    // The order of these members matters. The world is built from pointers to the four above it,
    // and shapes outlive the bodies that point to them because members are destroyed in reverse.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, float mass) {
        shapes.push_back(std::move(shape));
        btVector3 inertia(0, 0, 0);
        // Mass 0 keeps zero inertia, which Bullet takes as a body that forces do not move.
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        // With no motion state given, Bullet takes the starting pose from here.
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        // Bullet scales the velocity by (1 - damping)^dt, so this value gives exp(-0.05 dt): a
        // factor of about 0.999 for a step of 0.02 s.
        info.m_angularDamping = 1 - std::exp(-0.05f);
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 6.0f * kDeg2Rad;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }
    // The vectors are freed before the world is, so the bodies must leave it here, or the world's
    // own destructor would touch freed ones.
    ~BareWorld() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
};

void BM_BareBulletHullHouse(benchmark::State& state) {
    const int blocks = int(state.range(0));
    std::vector<double> medians;
    int asleep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // On the heap so that it can be torn down below while the timer is paused.
        auto bare = std::make_unique<BareWorld>();
        bare->world.setGravity(btVector3(0, -9.81f, 0));
        const BodyDesc base = HullHouse::Foundation();
        const Vec3 baseHalf = base.colliders[0].halfExtents;
        btRigidBody& foundation =
            bare->Add(std::make_unique<btBoxShape>(btVector3(baseHalf.x, baseHalf.y, baseHalf.z)),
                      btTransform(btQuaternion::getIdentity(),
                                  {base.position.x, base.position.y, base.position.z}),
                      0);
        foundation.setCollisionFlags(foundation.getCollisionFlags() |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
        for (int i = 0; i < blocks; ++i) {
            const BodyDesc p = HullHouse::Block(i);
            // Faces pulled in by the margin Bullet adds around a hull, as our bodies have them.
            const std::vector<Vec3>& points = p.colliders[0].points;
            btConvexHullComputer computer;
            // `compute` moves the faces inwards by 0.04, or by a quarter of the hull's inner
            // radius if that is less, and returns the distance used. An inner radius of 0.1 gives
            // 0.025. Setting that as the margin brings the outer surface back to where the block's
            // faces were.
            const float margin = float(
                computer.compute(&points[0].x, sizeof(Vec3), int(points.size()), 0.04f, 0.25f));
            auto hull = std::make_unique<btConvexHullShape>();
            for (int v = 0; v < computer.vertices.size(); ++v)
                hull->addPoint(computer.vertices[v], false);
            hull->setMargin(margin);
            // The points were added without updating the box, so it is computed once here, after
            // the margin it includes is known.
            hull->recalcLocalAabb();
            const btQuaternion q(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
            btRigidBody& body = bare->Add(
                std::move(hull), btTransform(q, {p.position.x, p.position.y, p.position.z}), 1);
            btVector3 lo, hi;
            body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
            const float thinnest = float(((hi - lo) * 0.5f).minAxis() == 1 ? (hi - lo).y() * 0.5f
                                                                           : (hi - lo).z() * 0.5f);
            // Bullet sweeps the body only when it moves farther than this in one step. A half
            // thickness of 0.2 gives a threshold of 0.2 and a swept sphere of radius 0.16, which
            // stays inside the block.
            body.setCcdMotionThreshold(thinnest);
            body.setCcdSweptSphereRadius(thinnest * 0.8f);
        }
        float separation = 0;
        auto step = [&] {
            gDeactivationTime = PhysicsSettings{}.sleepDelay;  // as our world sets it
            // Zero substeps makes Bullet advance by exactly the time passed in, one step per call,
            // with no remainder carried over or interpolated.
            bare->world.stepSimulation(kDt, 0, kDt);
            // The least contact reporting: every touching point of every manifold.
            for (int m = 0; m < bare->dispatcher.getNumManifolds(); ++m) {
                const btPersistentManifold* manifold =
                    bare->dispatcher.getManifoldByIndexInternal(m);
                // Bullet also keeps points whose surfaces are still apart. Distance is negative
                // for penetration, so the limit accepts overlaps and gaps up to 0.01.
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
        // Starts at 1 because body 0 is the foundation, which was added first.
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
