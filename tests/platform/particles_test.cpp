// Particle effects: emission only while live, determinism from the seed,
// start colour applying to new particles, motion in world space, bursts,
// the particle cap and a steady effect that allocates nothing.
#include "engine/particles.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"

namespace fizz {
namespace {

// Sets up particle tests. GoogleTest builds a new fixture for each test, so every test gets its
// own engine with no objects left from another. The log's echo is a global switch, which is why
// the destructor turns it on again.
class ParticlesTest : public ::testing::Test {
 protected:
  ParticlesTest() { Log::setEcho(false); }
  ~ParticlesTest() override { Log::setEcho(true); }

  // Adds an effect with a lifetime of 1 second, so ages in the tests can be read as shares of a
  // life. Rate 0 leaves the burst as the one source of particles. Settings a test makes on the
  // returned effect come after the component was added, so a test that needs them at activation
  // hides and shows the object again.
  ParticleEffect& effect(SceneObject& o, float rate = 60) {
    auto* fx = o.add<ParticleEffect>();
    fx->rate = rate;
    fx->lifetime = 1;
    return *fx;
  }
  // Steps the engine in fixed slices. The slack of 1e-4 absorbs float error in the running sum:
  // 0.25 s at 1/60 s gives 15 steps, and a sum that ends a hair below 0.25 does not add a
  // sixteenth.
  void run(float seconds, float dt = 1 / 60.0f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) e.step(dt);
  }

  Engine e;
};

TEST_F(ParticlesTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  auto& o = e.createObject("Flame");
  auto& fx = effect(o, 30);
  fx.lifetime = 0.5f;
  run(0.25f);
  // 30 a second for 0.25 s is 7.5 particles. The margin of 1 takes either whole count beside it, 7
  // or 8.
  EXPECT_NEAR(static_cast<double>(fx.particles().size()), 7.5, 1);
  run(1);
  // By now births and deaths balance: 30 a second living 0.5 s each is 15.
  EXPECT_NEAR(static_cast<double>(fx.particles().size()), 15, 1) << "steady: rate x lifetime";
  for (const Particle& p : fx.particles()) EXPECT_LT(p.age, 0.5f);
}

TEST_F(ParticlesTest, InactiveEffectsShowNothing) {
  // All three levels are passed, so a row can switch off whichever it tests. The lambdas capture
  // nothing, which lets them convert to a plain function pointer.
  struct Case {
    const char* why;
    void (*hide)(SceneObject& parent, SceneObject& o, ParticleEffect& fx);
  } cases[] = {
      {"object hidden", [](SceneObject&, SceneObject& o, ParticleEffect&) { o.setActive(false); }},
      {"parent hidden", [](SceneObject& parent, SceneObject&, ParticleEffect&) { parent.setActive(false); }},
      {"component disabled", [](SceneObject&, SceneObject&, ParticleEffect& fx) { fx.setEnabled(false); }},
  };
  for (const auto& c : cases) {
    auto& parent = e.createObject("Machine");
    auto& o = e.createObject("particle1", &parent);
    auto& fx = effect(o);
    run(0.5f);
    // Without live particles first, the check for an empty list below would prove nothing.
    ASSERT_FALSE(fx.particles().empty()) << c.why;
    c.hide(parent, o, fx);
    // No step lies between hiding and this check, so the clearing has to happen inside the call
    // that hides.
    EXPECT_TRUE(fx.particles().empty()) << c.why << ": cleared at once";
    run(0.5f);
    EXPECT_TRUE(fx.particles().empty()) << c.why << ": no emission";
    e.destroy(parent);
    // Destruction takes effect at the end of a frame. A step of zero seconds gets there without
    // moving time on, so the next row starts without this Machine.
    e.step(0);
  }
}

TEST_F(ParticlesTest, EmissionStartsWhenShownAndBurstsThen) {
  auto& o = e.createObject("taskparticle");
  o.setActive(false);
  // The object is already hidden when the effect is added, so nothing can burst before it is
  // shown.
  auto& fx = effect(o, 0);
  fx.burst = 12;
  run(0.5f);
  EXPECT_TRUE(fx.particles().empty());
  o.setActive(true);
  // Checked before any step: the burst is emitted within setActive itself, not by the next update.
  EXPECT_EQ(fx.particles().size(), 12u) << "the burst comes with the activation";
  run(0.5f);
  EXPECT_EQ(fx.particles().size(), 12u) << "rate 0: nothing more";
  // 0.5 s and 0.6 s since the burst make 1.1 s, past the lifetime of 1 s.
  run(0.6f);
  EXPECT_TRUE(fx.particles().empty());
  o.setActive(false);
  o.setActive(true);
  EXPECT_EQ(fx.particles().size(), 12u) << "each activation bursts again";
}

TEST_F(ParticlesTest, StartColourChangesOnlyNewParticles) {
  auto& o = e.createObject("particle1");
  auto& fx = effect(o);
  fx.startColor = {1, 1, 1, 1};
  run(0.25f);
  // About 15 particles at 60 a second. The whole test lasts 0.5 s against a lifetime of 1 s, so
  // none of them dies and the first `before` entries stay the old ones. The index then tells which
  // colour to expect.
  const std::size_t before = fx.particles().size();
  ASSERT_GT(before, 0u);
  const Color orange{1, 0.55f, 0, 1};
  fx.startColor = orange;
  run(0.25f);
  const auto& ps = fx.particles();
  ASSERT_GT(ps.size(), before);
  for (std::size_t i = 0; i < ps.size(); ++i)
    EXPECT_EQ(ps[i].color, (i < before ? Color{1, 1, 1, 1} : orange)) << "particle " << i << " (oldest first)";
}

TEST_F(ParticlesTest, ParticlesMoveInWorldSpaceFromTheEmitter) {
  auto& parent = e.createObject("Machine");
  parent.transform().setLocalPosition({2, 1, 0});
  auto& o = e.createObject("Nozzle", &parent);
  o.transform().setLocalPosition({0.5f, 0, 0});
  auto& fx = effect(o, 0);
  fx.burst = 1;
  fx.speed = 2;
  fx.direction = 0;  // along world +x
  fx.gravity = 4;
  // Hiding and showing again fires the burst with the settings made above, at the world position
  // (2 + 0.5, 1).
  o.setActive(false);
  o.setActive(true);
  ASSERT_EQ(fx.particles().size(), 1u);
  EXPECT_FLOAT_EQ(fx.particles()[0].position.x, 2.5f);
  EXPECT_FLOAT_EQ(fx.particles()[0].position.y, 1);
  parent.transform().setLocalPosition({-5, -5, 0});  // emitted particles stay in the world
  // Ten steps of 0.05 s make half a second: x goes from 2.5 to 3.5 at speed 2, and the vertical
  // speed from 0 to -2 under gravity 4.
  for (int i = 0; i < 10; ++i) e.step(0.05f);
  const Particle& p = fx.particles()[0];
  EXPECT_NEAR(p.position.x, 2.5f + 2 * 0.5f, 1e-4);
  EXPECT_NEAR(p.velocity.y, -4 * 0.5f, 1e-4);
  // Exact free fall over 0.5 s is 0.5 units. The looser bound of 0.4 leaves room for the error of
  // stepping in slices.
  EXPECT_LT(p.position.y, 1 - 0.4f) << "gravity pulls down";
}

TEST_F(ParticlesTest, SpreadKeepsParticlesInsideTheCone) {
  auto& o = e.createObject("Confetti");
  auto& fx = effect(o, 0);
  fx.burst = 200;
  // The cap equals the burst, so it cannot cut the burst short.
  fx.maxParticles = 200;
  fx.direction = 90;
  fx.spread = 60;
  o.setActive(false);
  o.setActive(true);
  // Both start values lie outside the -180 to 180 degrees that atan2 yields, so the first particle
  // replaces them.
  float minAngle = 360, maxAngle = -360;
  for (const Particle& p : fx.particles()) {
    const float a = std::atan2(p.velocity.y, p.velocity.x) * kRadToDeg;
    minAngle = std::min(minAngle, a);
    maxAngle = std::max(maxAngle, a);
    EXPECT_NEAR(p.velocity.length(), fx.speed, 1e-4);
  }
  // The spread is the full opening of the cone: 60 around the direction 90 is 30 to either side,
  // hence 60 to 120.
  EXPECT_GE(minAngle, 60 - 1e-3);
  EXPECT_LE(maxAngle, 120 + 1e-3);
  // If the spread were ignored, every particle would fly at 90 and pass the two bounds above; this
  // check rules that out.
  EXPECT_GT(maxAngle - minAngle, 50) << "the cone is used";
}

TEST_F(ParticlesTest, SizeAndAlphaFollowTheLife) {
  auto& o = e.createObject("Puff");
  auto& fx = effect(o, 0);
  fx.burst = 1;
  fx.size = 0.4f;
  fx.sizeEnd = 0.0f;
  fx.fadeOut = 0.5f;
  fx.startColor = {1, 1, 1, 0.8f};
  o.setActive(false);
  o.setActive(true);
  e.step(0.25f);
  // Size runs linearly from 0.4 to 0 over the life of 1 s: a quarter in, it is 0.3, and at 0.75 s
  // it is 0.1.
  EXPECT_FLOAT_EQ(fx.particles()[0].size, 0.3f);
  EXPECT_FLOAT_EQ(fx.particles()[0].color.a, 0.8f) << "not yet in the fade";
  e.step(0.5f);
  EXPECT_FLOAT_EQ(fx.particles()[0].size, 0.1f);
  // A fadeOut of 0.5 covers the last half of the life. At 0.75 s half of that stretch is left, so
  // the start alpha of 0.8 is halved.
  EXPECT_FLOAT_EQ(fx.particles()[0].color.a, 0.8f * 0.5f);
}

TEST_F(ParticlesTest, TheCapHoldsAndASteadyEffectAllocatesNothing) {
  auto& o = e.createObject("Stream");
  auto& fx = effect(o, 1000);
  fx.maxParticles = 50;
  fx.lifetime = 10;
  o.setActive(false);
  o.setActive(true);
  // 1000 a second for 0.5 s would be 500 particles, and none dies within its 10 s, so the count
  // stops at the cap of 50.
  run(0.5f);
  EXPECT_EQ(fx.particles().size(), 50u);
  fx.lifetime = 0.2f;  // old ones keep their own lifetime; the pool stays full
  // Taken once the pool is full. A vector that reallocates changes its capacity or its address, so
  // both staying the same over the next 2 s shows that the pool was not regrown.
  const Particle* storage = fx.particles().data();
  const std::size_t capacity = fx.particles().capacity();
  run(2);
  EXPECT_EQ(fx.particles().data(), storage);
  EXPECT_EQ(fx.particles().capacity(), capacity);
  EXPECT_LE(fx.particles().size(), 50u);
}

// Needs engines with chosen seeds, which the fixture's default engine cannot give, so the echo is
// switched here by hand.
TEST(ParticlesDeterminism, TheSameSeedGivesTheSameParticles) {
  Log::setEcho(false);
  auto runEffect = [](std::uint64_t seed) {
    EngineConfig config;
    config.seed = seed;
    Engine e(config);
    auto& o = e.createObject("particle");
    auto* fx = o.add<ParticleEffect>();
    fx->rate = 40;
    fx->spread = 90;
    fx->gravity = 2;
    for (int i = 0; i < 45; ++i) e.step(1 / 60.0f);
    std::vector<Vec3> positions;
    for (const Particle& p : fx->particles()) positions.push_back(p.position);
    return positions;
  };
  const auto a = runEffect(7);
  const auto b = runEffect(7);
  const auto c = runEffect(8);
  // Two empty runs would also compare equal, so there must be particles before the comparison
  // means anything.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  Log::setEcho(true);
}

TEST_F(ParticlesTest, CopiesTakeTheSettingsButNotTheParticles) {
  auto& o = e.createObject("particle");
  auto& fx = effect(o);
  fx.startColor = {0.5f, 0, 1, 1};
  run(0.5f);
  // The source stands at x 0 and the copy at x 3, so a position tells which of the two emitted a
  // particle.
  SceneObject& copy = e.instantiate(o, {3, 0, 0});
  auto* cfx = copy.get<ParticleEffect>();
  ASSERT_NE(cfx, nullptr);
  EXPECT_EQ(cfx->startColor, fx.startColor);
  EXPECT_TRUE(cfx->particles().empty());
  e.step(0.1f);
  ASSERT_FALSE(cfx->particles().empty());
  EXPECT_EQ(cfx->particles().back().position.x, 3) << "new particles start at the copy";
}

// --- Scene files ----------------------------------------------------------------------

class ParticleJsonTest : public ParticlesTest {
 protected:
  // Reads one object with one component; returns its effect (nullptr on errors).
  ParticleEffect* read(const std::string& component) {
    // A new context for each read keeps the errors of an earlier one out of the checks.
    ctx_ = std::make_unique<LoadContext>(e, "scenes/processing.json");
    roots_ = readSceneJson(e, R"({"objects": [{"name": "fireParticle1", "components": [)" + component + "]}]}",
                           *ctx_);
    // The returned effect belongs to roots_, so it is valid until the next read replaces them.
    return roots_.empty() ? nullptr : roots_[0]->get<ParticleEffect>();
  }
  std::unique_ptr<LoadContext> ctx_;
  // Members of the derived class are destroyed before those of its base, so these objects go
  // before the engine they were built with.
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

TEST_F(ParticleJsonTest, SceneFilesSetEverySetting) {
  ParticleEffect* fx = read(R"({"type": "ParticleEffect", "enabled": false, "startColor": "#ff800080",
      "rate": 25, "lifetime": 0.8, "speed": 3, "direction": 270, "spread": 20, "gravity": 9.5, "size": 0.3,
      "sizeEnd": 0.1, "fadeOut": 0.25, "art": "art/fx/flame.svg", "layer": "Effects", "order": 4,
      "maxParticles": 64, "burst": 10})");
  ASSERT_NE(fx, nullptr) << ctx_->errors().front().message();
  EXPECT_FALSE(fx->enabled());
  // The colour is read as red, green, blue, alpha in two hex digits each: 80 is 128, here for
  // green and alpha.
  EXPECT_FLOAT_EQ(fx->startColor.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(fx->startColor.a, 128 / 255.0f);
  EXPECT_EQ(fx->rate, 25);
  EXPECT_EQ(fx->lifetime, 0.8f);
  EXPECT_EQ(fx->speed, 3);
  EXPECT_EQ(fx->direction, 270);
  EXPECT_EQ(fx->spread, 20);
  EXPECT_EQ(fx->gravity, 9.5f);
  EXPECT_EQ(fx->size, 0.3f);
  EXPECT_EQ(fx->sizeEnd, 0.1f);
  EXPECT_EQ(fx->fadeOut, 0.25f);
  EXPECT_EQ(fx->art.path, "art/fx/flame.svg");
  EXPECT_EQ(fx->sortingLayer, "Effects");
  EXPECT_EQ(fx->sortingOrder, 4);
  EXPECT_EQ(fx->maxParticles, 64);
  EXPECT_EQ(fx->burst, 10);

  // This read frees the objects of the first one, so `fx` must not be used from here on.
  ParticleEffect* plain = read(R"({"type": "ParticleEffect", "size": 0.5})");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->sizeEnd.has_value()) << "no sizeEnd: the size throughout";
}

TEST_F(ParticleJsonTest, BadSettingsAreReportedWithTheirPointer) {
  // Each `json` is one key and value, spliced into the component after its type. The speed 1e39
  // fits a double, so it passes the parser, but lies above the float maximum of about 3.4e38 and
  // has to be caught when the setting is read.
  struct Case {
    const char* json;
    const char* key;
    const char* why;
  } cases[] = {
      {R"("rate": -1)", "rate", "negative rate"},
      {R"("rate": "many")", "rate", "rate not a number"},
      {R"("lifetime": 0)", "lifetime", "particles that never live"},
      {R"("spread": 400)", "spread", "a cone wider than a circle"},
      {R"("fadeOut": 2)", "fadeOut", "fade longer than the life"},
      {R"("size": -0.1)", "size", "negative size"},
      {R"("sizeEnd": "small")", "sizeEnd", "sizeEnd not a number"},
      {R"("speed": 1e39)", "speed", "a value no float holds"},
      {R"("maxParticles": 1.5)", "maxParticles", "a fractional count"},
      {R"("maxParticles": 100000)", "maxParticles", "an absurd pool"},
      {R"("burst": -3)", "burst", "negative burst"},
      {R"("order": "front")", "order", "order not a number"},
      {R"("startColor": "orange")", "startColor", "a colour name"},
      {R"("art": 3)", "art", "art not a path"},
      {R"("layer": 5)", "layer", "layer not a name"},
      {R"("colour": [1, 0, 0])", "colour", "misspelt key"},
  };
  for (const auto& c : cases) {
    ParticleEffect* fx = read(std::string(R"({"type": "ParticleEffect", )") + c.json + "}");
    // One bad setting is enough to refuse the read: no root comes back, not an object with that
    // setting left out.
    EXPECT_EQ(fx, nullptr) << c.why;
    ASSERT_FALSE(ctx_->errors().empty()) << c.why;
    const SceneError& err = ctx_->errors().front();
    EXPECT_EQ(err.pointer, std::string("/objects/0/components/0/") + c.key) << c.why << ": " << err.message();
    EXPECT_EQ(err.file, "scenes/processing.json");
  }
}

}  // namespace
}  // namespace fizz
