// ParticleSystem: simple 2D particles (sparkles, splashes, smoke), drawn as sprites or as a
// soft round shape through the draw seam. Units: world units, seconds, degrees.
//
// A system plays for `duration` seconds (over and over when `loop`), emitting
// `rateOverTime` particles per second plus `bursts` at given times of each cycle, never more
// than `maxParticles` alive. Each particle starts in the emitter `shape`, moves outwards (or
// along +y for a point shape with `spread` 0) at a random speed of `startSpeed`, falls with
// `gravity`, and fades through `colorOverLifetime` (start and end colours multiplied onto
// `startColor`) until its `startLifetime` runs out. Random numbers come from the world's seeded
// generator, so a run with the same seed gives the same particles.
#pragma once

#include <vector>

#include "platform/core/enum.h"
#include "platform/render/sprite.h"

namespace zs {

namespace render_enums {
#define ZS_PARTICLE_SHAPE(X) X(Point) X(Circle) X(Box)
ZS_ENUM_NESTED(ParticleShape, ZS_PARTICLE_SHAPE)
#define ZS_PARTICLE_SPACE(X) X(Local) X(World)
ZS_ENUM_NESTED(SimulationSpace, ZS_PARTICLE_SPACE)
}  // namespace render_enums
using ParticleShape = render_enums::ParticleShape;
using SimulationSpace = render_enums::SimulationSpace;

struct ParticleBurst {
  float time = 0;  ///< seconds into each cycle
  int count = 10;
};

struct Particle {
  Vec3 position;  ///< local or world units (see simulationSpace)
  Vec2 velocity;  ///< units per second
  float age = 0, lifetime = 1;
  float size = 1;
  float rotation = 0, angularVelocity = 0;  ///< degrees, degrees per second
  Color color = Color::White();
};

class ParticleSystem : public Renderer {
 public:
  bool WantsUpdate() const override { return true; }
  void OnEnable() override;
  void Update() override;

  // ---- settings ----
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  Vec2 startLifetime{1, 1};    ///< min, max seconds
  Vec2 startSpeed{5, 5};       ///< min, max units per second
  Vec2 startSize{1, 1};        ///< min, max units
  Vec2 startRotation{0, 0};    ///< min, max degrees
  Vec2 angularVelocity{0, 0};  ///< min, max degrees per second
  Color startColor = Color::White();
  /// Multiplied onto startColor from birth (first) to death (second).
  Color colorStart = Color::White();
  Color colorEnd = Color::White();
  /// Acceleration, units per second squared (in the simulation space).
  Vec2 gravity{0, 0};
  float rateOverTime = 10;  ///< particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Circle;
  float radius = 1;    ///< Circle shape
  Vec2 boxSize{1, 1};  ///< Box shape
  /// Direction spread in degrees around +y for the Point and Box shapes (360: any direction).
  float spread = 360;
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  /// Null: a soft white disc.
  SpritePtr sprite;

  // ---- control ----
  /// Starts (or restarts after Stop) emitting from the start of a cycle; running: nothing.
  void Play();
  /// Stops emitting; `clear` removes the living particles too.
  void Stop(bool clear = false);
  void Pause();
  /// Removes every particle.
  void Clear();
  /// Emits `count` particles at once (within maxParticles).
  void Emit(int count);
  /// Playing: emitting, or not yet finished (a non-looping system plays until its last
  /// particle dies). False after Stop.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isPaused() const { return paused_; }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current cycle.
  float time() const { return time_; }

  /// Advances the simulation by `dt` seconds (Update does this with the frame delta).
  void Simulate(float dt);
  void Submit(DrawList& list) override;
  static void Fields(FieldList<ParticleSystem>& f);

 private:
  void Spawn();
  void EmitOver(float from, float to);  // bursts with from <= time < to, and the rate
  std::vector<Particle> particles_;
  float time_ = 0;
  float emitAccum_ = 0;
  bool playing_ = false, emitting_ = false, paused_ = false;
};

}  // namespace zs

ZS_ENUM_TRAITS(zs::render_enums::ParticleShape, ZS_PARTICLE_SHAPE)
ZS_ENUM_TRAITS(zs::render_enums::SimulationSpace, ZS_PARTICLE_SPACE)
