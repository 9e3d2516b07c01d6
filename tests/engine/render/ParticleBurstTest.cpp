/*
 * Drives ParticleBurst on the CPU alone and checks its Particles() list after each call. Settings
 * enter through the constructor or SetSettings; Play and Emit add particles, and Update moves,
 * fades and expires them. The tests pin the launch cone, the change over a lifetime, the cap on
 * the count, the refusal of bad settings and the repeatable random sequence. Order matters in the
 * seed test: each burst draws from where the previous one stopped, so one burst more or less
 * shifts every later comparison.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleBurst.h"

namespace engine {
namespace {

TEST(ParticleBurst, EmitsIntoTheConeAlongTheTurnedDirection) {
    ParticleSettings s;
    s.direction = {0, 0, 1};
    s.coneAngle = 20;
    s.burstCount = 200;
    ParticleBurst burst(s);
    const Quat turn = Euler(0, 90, 0);  // +z becomes +x
    burst.SetPose({1, 2, 3}, turn);
    burst.Play();
    ASSERT_EQ(burst.Particles().size(), 200u);
    float widest = 0;
    for (const Particle& p : burst.Particles()) {
        EXPECT_EQ(p.position, Vec3(1, 2, 3));
        widest = std::max(widest, Angle(p.velocity, vec3::Right));
        const float speed = glm::length(p.velocity);
        // The test sets no speed, so this band of 3.5 to 6.5 rests on the defaults of
        // ParticleSettings and moves with them.
        EXPECT_TRUE(speed >= 5 * 0.7f - 1e-3f && speed <= 5 * 1.3f + 1e-3f) << speed;
    }
    // Both bounds are needed: the upper one alone would pass if all 200 particles flew straight
    // along the axis.
    EXPECT_LE(widest, 20.01f);
    EXPECT_GT(widest, 15) << "the spread fills the cone";
}

TEST(ParticleBurst, FallsFadesAndExpires) {
    ParticleSettings s;
    s.startSpeed = 0;
    s.lifetime = 1;
    s.lifetimeVariation = 0;
    s.startSize = 1;
    s.endSize = 0;
    s.startColor = {1, 1, 1, 1};
    s.endColor = {1, 1, 1, 0};
    ParticleBurst burst(s);
    burst.Emit(3);
    // Half of the one second lifetime: size 1 to 0 and alpha 1 to 0 both stand at 0.5. With no
    // start speed, the downward velocity comes from falling alone, about 9.81 * 0.5 = 4.9.
    burst.Update(0.5f);
    ASSERT_EQ(burst.Particles().size(), 3u);
    const Particle& p = burst.Particles()[0];
    EXPECT_LT(p.velocity.y, -4.8f);
    EXPECT_LT(p.position.y, 0);
    EXPECT_NEAR(p.size, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    // The age is now 1.1, past the lifetime of 1; with no variation, all three expire together.
    burst.Update(0.6f);
    EXPECT_FALSE(burst.IsAlive());
}

TEST(ParticleBurst, CapsTheCountAndRefusesBadSettings) {
    ParticleSettings s;
    s.maxParticles = 10;
    ParticleBurst burst(s);
    burst.Emit(25);
    EXPECT_EQ(burst.Particles().size(), 10u);

    struct Case {
        // Each case spoils one field of otherwise default settings, so the refusal can only be
        // about that field.
        void (*spoil)(ParticleSettings&);
        const char* mentions;
    };
    const Case cases[] = {
        {[](ParticleSettings& p) { p.lifetime = 0; }, "lifetime 0"},
        {[](ParticleSettings& p) { p.direction = Vec3(0); }, "direction"},
        {[](ParticleSettings& p) { p.coneAngle = 200; }, "cone angle 200"},
        {[](ParticleSettings& p) { p.startSpeed = NAN; }, "finite"},
        {[](ParticleSettings& p) { p.burstCount = -1; }, "counts"},
    };
    for (const Case& c : cases) {
        ParticleSettings bad;
        c.spoil(bad);
        auto result = burst.SetSettings(bad);
        ASSERT_FALSE(result.Ok()) << c.mentions;
        EXPECT_NE(result.ErrorMessage().find(c.mentions), std::string::npos)
            << result.ErrorMessage();
    }
    EXPECT_EQ(burst.Settings().maxParticles, 10) << "refused settings leave the old ones";
}

// The seed decides the particles however it is given: at construction, by new settings before
// or after a first burst; settings with the same seed continue the sequence.
TEST(ParticleBurst, TheSeedDecidesTheParticlesHoweverItIsSet) {
    auto velocities = [](ParticleBurst& burst) {
        // Clear leaves just the new burst in the list, but does not rewind the random sequence.
        burst.Clear();
        burst.Play();
        std::vector<Vec3> v;
        for (const Particle& p : burst.Particles()) v.push_back(p.velocity);
        return v;
    };
    ParticleSettings seven;
    seven.seed = 7;
    seven.emitRadius = 0.5f;  // draws for the offsets too
    ParticleSettings one = seven;
    one.seed = 1;
    ParticleBurst reference(seven);
    // Declarators are initialised from left to right, so `first` really is the opening burst and
    // `second` the one after it.
    const auto first = velocities(reference), second = velocities(reference);
    ASSERT_NE(first, second) << "a burst goes on with its sequence";

    ParticleBurst setBefore(one);
    ASSERT_TRUE(setBefore.SetSettings(seven).Ok());
    EXPECT_EQ(velocities(setBefore), first);

    ParticleBurst setAfter(one);
    const auto fromOne = velocities(setAfter);
    EXPECT_NE(fromOne, first) << "another seed, other particles";
    ASSERT_TRUE(setAfter.SetSettings(seven).Ok());
    EXPECT_EQ(velocities(setAfter), first) << "a new seed starts its sequence afresh";

    ParticleBurst sameSeed(seven);
    // Uses up the opening burst, so the next one has to equal `second`.
    velocities(sameSeed);
    ParticleSettings resized = seven;
    resized.endSize = 0.5f;  // not drawn at emission
    ASSERT_TRUE(sameSeed.SetSettings(resized).Ok());
    EXPECT_EQ(velocities(sameSeed), second) << "other settings, same seed: the sequence goes on";
}

}  // namespace
}  // namespace engine
