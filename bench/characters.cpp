// People in the houses.
//  1. A frame of 30 shipped characters (half walking, half idle): the animators sample their
//     clips and write the bones, then every skinned renderer gathers its bone matrices for the
//     draw list (what is uploaded; no GPU). Thread CPU time per frame and heap allocations per
//     frame, beside a bare loop that samples the same keys with inline lerps and multiplies the
//     same matrices.
//     The same 30 in whole world frames (physics carrying the limbs' kinematic bodies): the
//     heap allocations per frame.
//     People in furnished rooms, drawn offscreen with shadows: the frame's draw calls with the
//     people shown and with them hidden, so that their share shows (skinned people sharing the
//     mesh and a look share draws).
//  2. A physics step with 10 limp figures tumbling onto the ground, through the engine's
//     physics module (transforms synced in, bodies stepped, poses written back), beside the same
//     bodies and constraints in a bare Bullet world with the same settings.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/Goals.h"
#include "engine/anim/Animations.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Light.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/AssetDatabase.h"
#include "game/interior/CharacterFurniture.h"
#include "game/interior/FurnituresController.h"
#include "game/interior/InteriorComponents.h"
#include "tests/support/RagdollFigure.h"

namespace {

using namespace engine;

// Measures people in two states: animated, where clips are sampled and bone matrices gathered, and
// limp, where physics moves their limbs. Timed steps are read from the calling thread's CPU clock
// and reduced to a median, which a few slow frames barely move. Beside the engine's work stand
// bare versions of the same arithmetic or the same Bullet bodies. The two ragdoll benchmarks share
// gOurs and gBare, and the one that finishes second records their ratio. They also share the start
// poses and the limb table, so a change to how one builds its figures has to be mirrored in the
// other.
constexpr int kCharacters = 30;
constexpr int kRagdolls = 10;
constexpr int kFrames = 600;
constexpr float kFrame = 1.0f / 60;
constexpr float kDt = 0.02f;
constexpr int kRagdollSteps = 150;  // 3 s: falling, landing and tumbling, before they rest
constexpr double kAnimationGoalMicroseconds = 60;
constexpr double kAllocationGoal = 0;
constexpr double kRagdollGoalRatio = 1.3;
// Drawn one by one, every person costs a draw in the view and one in the shadow map.
constexpr double kPeopleDrawsPerPersonGoal = 1.0;

// Reads the CPU time of the calling thread, so time spent waiting or preempted is left out, and so
// is work done on other threads. Only differences between two readings mean anything: 2 s and 500
// ns comes back as 2000000.5.
double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) * 1e-3;
}

// Takes its own copy because nth_element reorders the values. With an even count it returns the
// upper of the two middle values, index 300 of 600, without averaging. The list must not be empty,
// as the element at index 0 would then be read from nothing.
double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// --- 1. Animated characters

struct Town {
    // The world has to stay the first member: the references below are initialised by adding
    // modules to it, and members are built in the order they are declared.
    World world;
    AssetDatabase& assets = world.AddModule<AssetDatabase>(CRANEHOUSE_BENCH_ASSETS);
    Animations& animations = world.AddModule<Animations>();
    std::vector<SkinnedMeshRenderer*> renderers;
    DrawList list;

    Town() {
        world.Log().SetStderrLevel(LogType::Error);
        world.AddModule<Physics>();
        world.AddModule<Graphics>();
        // The asset and component types are registered before the template is loaded and
        // instantiated, since both steps need to know the types that the template names.
        RegisterRenderAssets(assets);
        RegisterRenderComponents(world);
        game::RegisterInteriorComponents(world);
        auto person = assets.LoadTemplate("templates/characters/Person");
        if (!person) {
            world.Log().Error(person.ErrorMessage());
            return;
        }
        for (int i = 0; i < kCharacters; ++i) {
            SceneObject& copy = world.Instantiate(*person.Value());
            // Six to a row, one unit apart: character 13 stands at x = 1, z = 2.
            copy.GetTransform().SetPosition({float(i % 6), 0, float(i / 6)});
            // Odd indices walk and even ones stay idle, which gives 15 of each.
            if (i % 2) copy.GetComponent<Animator>()->SetBool("Move", true);
            copy.GetComponentsInChildren(renderers);
        }
    }
    // One measured frame: the animators write the bones first, and the renderers then read them
    // into matrices, so swapping the two would gather the previous frame's pose. The list is
    // cleared each time because otherwise the items of earlier frames would pile up in it.
    void Frame() {
        animations.OnUpdate();
        list.Clear();
        for (SkinnedMeshRenderer* renderer : renderers) renderer->Gather(list);
    }
};

void BM_AnimatedCharacters(benchmark::State& state) {
    std::vector<double> medians;
    double allocationsPerFrame = 0;
    for (auto _ : state) {
        // Each iteration builds a fresh town with the benchmark's timer paused. The reported
        // median comes from ThreadMicroseconds instead, so the timer state affects only the time
        // that Google Benchmark prints.
        state.PauseTiming();
        auto town = std::make_unique<Town>();
        for (int i = 0; i < 60; ++i) town->world.Step(kFrame);  // bound and warmed up
        town->Frame();  // the draw list and the bone matrices take their sizes
        std::vector<double> times;
        // Reserved up front because the allocation count below spans the whole loop: a push_back
        // that had to grow this vector would be counted as an allocation of the animation code.
        times.reserve(kFrames);
        state.ResumeTiming();
        const uint64_t before = benchsupport::HeapAllocations();
        for (int i = 0; i < kFrames; ++i) {
            const double start = ThreadMicroseconds();
            town->Frame();
            times.push_back(ThreadMicroseconds() - start);
        }
        // Overwritten by each iteration, so the figure reported after the loop is that of the last
        // town, while the time is the median of all the towns' medians.
        allocationsPerFrame = double(benchsupport::HeapAllocations() - before) / kFrames;
        state.PauseTiming();
        medians.push_back(Median(times));
        state.counters["skinned_items"] = double(town->list.items.size());
        town.reset();
        state.ResumeTiming();
    }
    const double median = Median(medians);
    state.counters["median_frame_us"] = median;
    state.counters["allocations/frame"] = allocationsPerFrame;
    benchsupport::Goal("30 animated characters: sampling + bone matrices, us per frame", median,
                       kAnimationGoalMicroseconds, "us");
    benchsupport::Goal("30 animated characters: heap allocations per frame", allocationsPerFrame,
                       kAllocationGoal, "");
}
BENCHMARK(BM_AnimatedCharacters)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same 30 in a whole world frame: their animators, the physics steps that carry the
// kinematic limbs after the bones (their joints idle), the tweens, the ticks.
void BM_AnimatedCharactersWorldFrame(benchmark::State& state) {
    auto town = std::make_unique<Town>();
    for (int i = 0; i < 600; ++i) town->world.Step(kFrame);  // every clip through a few loops
    std::vector<double> times;
    // The benchmark is registered with exactly kFrames iterations, so this capacity holds every
    // reading and recording the times adds nothing to the allocation count. Raising the iteration
    // count means raising this too.
    times.reserve(kFrames);
    const uint64_t before = benchsupport::HeapAllocations();
    for (auto _ : state) {
        const double start = ThreadMicroseconds();
        town->world.Step(kFrame);
        times.push_back(ThreadMicroseconds() - start);
    }
    const double allocations =
        double(benchsupport::HeapAllocations() - before) / double(state.iterations());
    state.counters["median_frame_us"] = Median(times);
    state.counters["allocations/frame"] = allocations;
    benchsupport::Goal("30 animated characters, whole world frame: heap allocations per frame",
                       allocations, kAllocationGoal, "");
}
BENCHMARK(BM_AnimatedCharactersWorldFrame)->Iterations(kFrames);

// The bare thing: per character, 11 bones of 2-5 keys each, a lerp (nlerp for rotations) per
// bone, a local matrix and its product with the parent's, for all 30.
void BM_BareSamplingLoop(benchmark::State& state) {
    constexpr int kBones = 11, kKeys = 5;
    struct Key {
        float time;
        Quat rotation;
    };
    std::vector<Key> keys(size_t(kBones * kKeys));
    // Each bone owns kKeys consecutive entries spaced 0.2 s apart, so its track runs from 0 to 0.8
    // s. Entry 13 is key 3 of bone 2: time 0.6, rotated by 30 degrees about x and 1 about z.
    for (int i = 0; i < kBones * kKeys; ++i)
        keys[size_t(i)] = {0.2f * float(i % kKeys), Euler(float(i % 7) * 5, 0, float(i % 3))};
    std::vector<Mat4> world(size_t(kCharacters * kBones));
    std::vector<double> times;
    times.reserve(kFrames);
    float clock = 0;
    for (auto _ : state) {
        const double start = ThreadMicroseconds();
        clock += kFrame;
        for (int c = 0; c < kCharacters; ++c) {
            // Wrapping at 0.8 s, the time of the last key, keeps t inside the track. The 0.1 s
            // offset per character puts neighbours at different points of the loop, so they don't
            // all take the same path through the key search.
            const float t = std::fmod(clock + 0.1f * float(c), 0.8f);
            for (int b = 0; b < kBones; ++b) {
                const Key* k = &keys[size_t(b * kKeys)];
                // Finds the key at or before t, stopping at the last but one so that k[i + 1]
                // always exists. For t = 0.5 the search ends at i = 2 (0.4 s), and share becomes
                // (0.5 - 0.4) / 0.2 = 0.5.
                int i = 0;
                while (i + 2 < kKeys && k[i + 1].time <= t) ++i;
                const float share = (t - k[i].time) / (k[i + 1].time - k[i].time);
                const Quat q = glm::normalize(glm::mix(k[i].rotation, k[i + 1].rotation, share));
                const Mat4 local = TRS(Vec3(0, 0.1f, 0), q, Vec3(1));
                Mat4& out = world[size_t(c * kBones + b)];
                // The bones form one chain in which the parent of bone b is bone b - 1. Its matrix
                // was written in the previous pass, so the bones must be visited in rising order.
                out = b == 0 ? local : world[size_t(c * kBones + b - 1)] * local;
            }
        }
        benchmark::DoNotOptimize(world.data());
        times.push_back(ThreadMicroseconds() - start);
    }
    state.counters["median_frame_us"] = Median(times);
}
BENCHMARK(BM_BareSamplingLoop)->Iterations(kFrames);

// Furnished rooms side by side, every set with people once, seen from above with shadows.
void BM_PeopleInFurnishedRoomsDrawCalls(benchmark::State& state) {
    World world;
    world.Log().SetStderrLevel(LogType::Error);
    AssetDatabase& assets = world.AddModule<AssetDatabase>(CRANEHOUSE_BENCH_ASSETS);
    world.AddModule<Physics>();
    world.AddModule<Animations>();
    Graphics& graphics = world.AddModule<Graphics>();
    RegisterRenderAssets(assets);
    RegisterRenderComponents(world);
    game::RegisterInteriorComponents(world);
    auto context = GraphicsContext::CreateOffscreen(540, 960);
    // Draw calls can't be counted without a GL context, so the benchmark is skipped with an error
    // before any room is built.
    if (!context || !graphics.AttachContext(std::move(context).Value())) {
        state.SkipWithError("no offscreen GL ES 3 context");
        return;
    }
    const char* sets[] = {"Bedroom",   "LivingRoom",    "Kitchen",      "Study",
                          "Nursery",   "GarageStorage", "TowerLibrary", "BigLounge",
                          "BigDining", "MediumReading", "SmallLamp",    "SmallTriNook"};
    std::vector<game::CharacterFurniture*> people;
    int placed = 0;
    for (const char* name : sets) {
        auto stored = assets.Load<game::FurnituresController>(std::string("templates/furniture/") +
                                                              name);
        if (!stored) continue;
        auto& set = world.Instantiate(*stored.Value());
        // Four rooms to a row, 3.5 units apart and centred on x = 0: -5.25, -1.75, 1.75 and 5.25.
        // The index is placed rather than the position in the list, so a set that fails to load
        // leaves no gap.
        set.GetTransform().SetPosition({float(placed % 4) * 3.5f - 5.25f, 0, float(placed / 4) * 3.5f});
        set.StartRoomGeneration(0);
        set.Owner().GetComponentsInChildren(people);
        ++placed;
    }
    SceneObject& eye = world.CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 14, -6});
    // Aims at z = 3.5, the middle of the three rows at 0, 3.5 and 7. The shadow area below is
    // centred on the same spot.
    eye.GetTransform().SetRotation(LookRotation(Vec3(0, 0, 3.5f) - Vec3(0, 14, -6)));
    eye.AddComponent<Camera>().SetFieldOfView(50);
    SceneObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(Euler(50, 30, 0));
    sun.AddComponent<Light>().SetShadowArea(Bounds({0, 0, 3.5f}, {16, 4, 12}));
    for (int i = 0; i < 240; ++i) world.Step(kFrame);  // every piece grown in
    // Steps the world by one frame and then reads the statistics, so a change made just before the
    // call is included in the count.
    auto drawCalls = [&] {
        world.Step(kFrame);
        return double(graphics.Stats().drawCalls);
    };
    double with = 0, without = 0;
    for (auto _ : state) {
        with = drawCalls();
        // Hiding the people leaves the furniture as it was, so the difference between the two
        // counts is what the people add, shadow draws included. They are shown again afterwards
        // because the next iteration starts by counting with them visible.
        for (auto* person : people) person->Owner().SetActive(false);
        without = drawCalls();
        for (auto* person : people) person->Owner().SetActive(true);
    }
    // With 130 draws shown, 100 hidden and 40 people, the share is 0.75 per person. The lower
    // bound of 1 keeps the division defined when no people were found.
    const double share = (with - without) / std::max<size_t>(1, people.size());
    state.counters["people"] = double(people.size());
    state.counters["draw_calls"] = with;
    state.counters["draw_calls_without_people"] = without;
    benchsupport::Goal("people in furnished rooms: their draw calls per person (view + shadows)",
                       share, kPeopleDrawsPerPersonGoal, "");
}
BENCHMARK(BM_PeopleInFurnishedRoomsDrawCalls)->Iterations(3);

// --- 2. Ragdolls

double gOurs = 0, gBare = 0;

// Called at the end of both ragdoll benchmarks. The first call finds the other median still at
// zero and records nothing, as does a run in which a filter selects only one of them.
void RecordRatio() {
    if (gOurs > 0 && gBare > 0)
        benchsupport::Goal("physics step, 10 ragdolls: engine / bare Bullet", gOurs / gBare,
                           kRagdollGoalRatio, "x");
}

// Two rows of five, 1.2 units apart, each figure starting 0.3 higher than the one before so that
// they land at different times. Figure 7 starts at (2.4, 3.6, 1.2).
Vec3 FigureOrigin(int figure) {
    return {float(figure % 5) * 1.2f, 1.5f + 0.3f * float(figure), float(figure / 5) * 1.2f};
}
Quat FigureTurn(int figure) {
    return Euler(60.0f + 20.0f * float(figure), 30.0f * float(figure), 10);
}

void BM_RagdollsThroughTheEngine(benchmark::State& state) {
    std::vector<double> medians;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        auto& physics = world->AddModule<Physics>();
        auto& ground = world->CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        // A slab 1 unit thick centred at y = -0.5, which puts its top surface at y = 0. The bare
        // world builds the same slab from half extents.
        ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
        for (int f = 0; f < kRagdolls; ++f) {
            auto limbs = enginetest::BuildFigure(*world, FigureOrigin(f));
            limbs[0]->GetTransform().SetRotation(FigureTurn(f));
        }
        world->Step(kFrame);  // joints made
        std::vector<double> times;
        state.ResumeTiming();
        for (int i = 0; i < kRagdollSteps; ++i) {
            const double start = ThreadMicroseconds();
            // Calls the physics module directly instead of stepping the world, so animation, ticks
            // and rendering stay out of the measurement and each reading covers one fixed step of
            // kDt.
            physics.OnFixedStep(kDt);
            times.push_back(ThreadMicroseconds() - start);
        }
        state.PauseTiming();
        state.counters["joints"] = double(physics.Bodies().JointCount());
        medians.push_back(Median(times));
        world.reset();
        state.ResumeTiming();
    }
    gOurs = Median(medians);
    state.counters["median_step_us"] = gOurs;
    RecordRatio();
}
BENCHMARK(BM_RagdollsThroughTheEngine)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same limbs: primitive shapes centred on each collider's centre (where our bodies keep
// their centre of mass), the same masses, damping, sleep settings and solver passes, and the
// same joints with the same frames and limits.
struct BareRagdolls {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet keeps plain pointers to these objects and does not own them. Members are destroyed in
    // reverse order, so joints go before the bodies they link, and bodies before their shapes.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    static btTransform Bt(const Vec3& p, const Quat& q) {
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }

    // Takes ownership of the shape and places the body in the world. A mass of 0 makes a static
    // body in Bullet, so inertia is left at zero; the ground relies on this.
    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, float mass) {
        shapes.push_back(std::move(shape));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        // Bullet treats damping as the share of speed lost per second, so 1 - exp(-0.05), about
        // 0.049, gives a decay of exp(-0.05 * t).
        info.m_angularDamping = 1 - std::exp(-0.05f);
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 6.0f * kDeg2Rad;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    BareRagdolls() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 10;
        Add(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)),
            Bt({0, -0.5f, 0}, Quat(1, 0, 0, 0)), 0);
        const auto& table = enginetest::FigureLimbs();
        for (int f = 0; f < kRagdolls; ++f) {
            std::vector<Vec3> position(table.size());
            std::vector<Quat> rotation(table.size());
            std::vector<btRigidBody*> rigid(table.size());
            for (size_t i = 0; i < table.size(); ++i) {
                const enginetest::Limb& limb = table[i];
                // The root takes the figure's start pose. Other limbs derive theirs from the
                // parent's entry, so the table must list a parent before its children. They copy
                // its rotation too, which turns the figure as one rigid piece.
                if (limb.parent < 0) {
                    position[i] = FigureOrigin(f), rotation[i] = FigureTurn(f);
                } else {
                    const size_t p = size_t(limb.parent);
                    position[i] = position[p] + rotation[p] * limb.offset;
                    rotation[i] = rotation[p];
                }
                std::unique_ptr<btCollisionShape> shape;
                switch (limb.shape) {
                    case enginetest::LimbShape::Box:
                        shape = std::make_unique<btBoxShape>(
                            btVector3(limb.size.x, limb.size.y, limb.size.z) * 0.5f);
                        break;
                    case enginetest::LimbShape::Capsule:
                        // The limb's size holds the radius and the full height, while Bullet wants
                        // the length between the two cap centres. Radius 0.1 and height 0.5
                        // therefore give 0.5 - 2 * 0.1 = 0.3.
                        shape = std::make_unique<btCapsuleShape>(limb.size.x,
                                                                 limb.size.y - 2 * limb.size.x);
                        break;
                    case enginetest::LimbShape::Sphere:
                        shape = std::make_unique<btSphereShape>(limb.size.x);
                        break;
                }
                const Vec3 centre = position[i] + rotation[i] * limb.center;
                rigid[i] = &Add(std::move(shape), Bt(centre, rotation[i]), limb.mass);
                if (limb.parent < 0) continue;
                // The joint frame at the limb's origin, as the Joint component makes it.
                const Vec3 x = glm::normalize(limb.axis);
                const bool hinge = limb.joint == JointType::Hinge;
                const Vec3 across = hinge ? Vec3(0, -1, 0) : Vec3(1, 0, 0);
                // Removes from the helper direction the part that lies along the axis, leaving a
                // unit vector at right angles to it. The axis must not be parallel to the helper
                // (y for hinges, x for the others), or a zero vector would be normalised.
                const Vec3 y = glm::normalize(across - x * glm::dot(across, x));
                glm::mat3 basis;
                // Bullet turns a hinge about its frame's z axis and twists a cone-twist joint
                // about x, so the limb's axis goes into a different column for each. Both orders
                // are right-handed, which quat_cast needs to yield a proper rotation.
                if (hinge)
                    basis[2] = x, basis[0] = y, basis[1] = glm::cross(x, y);
                else
                    basis[0] = x, basis[1] = y, basis[2] = glm::cross(x, y);
                const Quat local = glm::quat_cast(basis);
                const size_t p = size_t(limb.parent);
                const Vec3 parentCentre = position[p] + rotation[p] * table[p].center;
                // Each body's origin is its collider's centre, so in the child's space the limb's
                // origin lies at -center. The parent's frame is the same world pose brought into
                // the parent body's space, so the two frames coincide at the start and the joint
                // begins without error.
                const btTransform inB = Bt(-limb.center, local);
                const btTransform inA =
                    Bt(parentCentre, rotation[p]).inverse() * Bt(position[i], rotation[i] * local);
                const JointLimits& l = limb.limits;
                if (hinge) {
                    auto c = std::make_unique<btHingeConstraint>(*rigid[p], *rigid[i], inA, inB);
                    // Negated and swapped, so that the smaller angle still comes first: limits of
                    // -10 and 120 become -120 and 10.
                    c->setLimit(-l.high * kDeg2Rad, -l.low * kDeg2Rad);
                    joints.push_back(std::move(c));
                } else {
                    auto c =
                        std::make_unique<btConeTwistConstraint>(*rigid[p], *rigid[i], inA, inB);
                    c->setLimit(l.swing1 * kDeg2Rad, l.swing2 * kDeg2Rad, l.twist * kDeg2Rad);
                    joints.push_back(std::move(c));
                }
                // Joints get 30 solver passes, while contacts keep the world's 10. The flag on the
                // next line turns off collisions between the two linked bodies, whose shapes may
                // overlap at the joint.
                joints.back()->setOverrideNumSolverIterations(30);
                world.addConstraint(joints.back().get(), true);
            }
        }
    }
    // The world is declared before the joints and bodies and so outlives them. They are taken out
    // of it here, joints first, so that it is not left holding pointers to freed objects.
    ~BareRagdolls() {
        for (auto& joint : joints) world.removeConstraint(joint.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
};

void BM_RagdollsInBareBullet(benchmark::State& state) {
    std::vector<double> medians;
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BareRagdolls>();
        std::vector<double> times;
        state.ResumeTiming();
        for (int i = 0; i < kRagdollSteps; ++i) {
            const double start = ThreadMicroseconds();
            // This is a global shared by all Bullet worlds in the process, so it is set again
            // before each step rather than once at the start.
            gDeactivationTime = PhysicsSettings{}.sleepDelay;
            // With zero substeps Bullet advances by exactly the time given, in a single step,
            // without accumulating or interpolating.
            bare->world.stepSimulation(kDt, 0, kDt);
            times.push_back(ThreadMicroseconds() - start);
        }
        state.PauseTiming();
        medians.push_back(Median(times));
        bare.reset();
        state.ResumeTiming();
    }
    gBare = Median(medians);
    state.counters["median_step_us"] = gBare;
    RecordRatio();
}
BENCHMARK(BM_RagdollsInBareBullet)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN_WITH_GOALS();
