/*
 * Simulates an emitter's particles on the CPU and hands them to the draw list as textured quads.
 * Update passes the frame delta to Simulate, which ages, removes and moves the living particles,
 * then walks the emission clock through EmitOver, Emit and Spawn. Submit only reads the resulting
 * list. Three flags steer this: Simulate does nothing unless playing_ is set and paused_ is clear,
 * and timed emission needs emitting_ too.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/render/shape.h"

namespace zs {

namespace {
// The ends may come in either order. Equal ends return without drawing a random number, so
// changing {5, 5} to {5, 6} also shifts every later draw from the generator.
float Between(Vec2 range) {
  return range.x == range.y ? range.x : Random::Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

TexturePtr SoftDisc() {
  // Only the description is static. The texture is requested anew each time because Rasterize
  // caches it in the current world's assets.
  static ShapeDesc d = [] {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Circle;
    s.size = {32, 32};
    return s;
  }();
  return Shapes::Rasterize(d);
}
}  // namespace

template <>
struct FieldCodec<ParticleBurst> {
  // Numbers go through the field codecs, which refuse (and report) what does not fit.
  static bool Read(const Value& v, ParticleBurst& b, ReadContext& ctx) {
    // Only a value that is not an object fails the read; a bad time or count is reported and the
    // burst is still accepted.
    if (!v.isObject()) return false;
    if (const Value* t = v.find("time"); t && !FieldCodec<float>::Read(*t, b.time, ctx))
      ctx.Error("burst time is not a number");
    if (const Value* c = v.find("count"); c && !FieldCodec<int>::Read(*c, b.count, ctx))
      ctx.Error("burst count is not a number");
    b.count = std::max(0, b.count);
    return true;
  }
  static Value Write(const ParticleBurst& b, const WriteContext&) {
    Value v = Value::Object();
    v.set("time", b.time);
    v.set("count", b.count);
    return v;
  }
};

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) {
    // With playOnAwake, old particles and the cycle clock are dropped on every enable, not just
    // the first.
    Clear();
    time_ = 0;
    emitAccum_ = 0;
    playing_ = false;
    Play();
  }
}

void ParticleSystem::Play() {
  // Resuming from a pause keeps the clock and the emission remainder, so the cycle goes on where
  // it stood.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_ && emitting_) return;
  if (!emitting_) {
    time_ = 0;
    emitAccum_ = 0;
  }
  playing_ = emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
  // Clearing paused_ as well makes a later Play start a new cycle instead of taking its resume
  // branch.
  playing_ = emitting_ = paused_ = false;
  if (clear) Clear();
}

void ParticleSystem::Pause() {
  // Ignored when not playing: a pause flag set then would make the next Play merely clear it and
  // return.
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // The size is cast to int so that a negative maxParticles compares as negative and emits
  // nothing.
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  Particle p;
  Vec2 offset{}, dir{0, 1};
  switch (shape) {
    case ParticleShape::Point:
      break;
    case ParticleShape::Circle: {
      float a = Random::Range(0.f, 360.f) * kDeg2Rad;
      // A random value of 0.25 gives half the radius, and that inner disc holds a quarter of the
      // area.
      float r = radius * std::sqrt(Random::value());  // uniform over the disc
      dir = {std::cos(a), std::sin(a)};
      offset = dir * r;
      break;
    }
    case ParticleShape::Box:
      offset = {Random::Range(-boxSize.x / 2, boxSize.x / 2), Random::Range(-boxSize.y / 2, boxSize.y / 2)};
      break;
  }
  // Circle keeps its outward direction. For the others the angle is centred on +y: a spread of 60
  // gives 60 to 120 degrees.
  if (shape != ParticleShape::Circle && spread > 0) {
    float a = (90 + Random::Range(-spread / 2, spread / 2)) * kDeg2Rad;
    dir = {std::cos(a), std::sin(a)};
  }
  float speed = Between(startSpeed);
  // The floor keeps age / lifetime in Submit from dividing by zero.
  p.lifetime = std::max(1e-3f, Between(startLifetime));
  p.size = Between(startSize);
  p.rotation = Between(startRotation);
  p.angularVelocity = Between(angularVelocity);
  p.color = startColor;
  // World space applies the emitter's matrix once, at birth, so later emitter movement leaves the
  // particle alone. Normalizing keeps the emitter's scale out of the speed.
  if (simulationSpace == SimulationSpace::World) {
    Affine m = transform()->WorldMatrix();
    p.position = m.Apply({offset.x, offset.y, 0});
    p.velocity = m.ApplyVector(dir).Normalized() * speed;
  } else {
    p.position = {offset.x, offset.y, 0};
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::EmitOver(float from, float to) {
  for (auto& b : bursts) {
    float t = mathf::Clamp(b.time, 0, std::max(0.f, duration));
    // The half-open range makes a burst on a step boundary fire once: at time 1 it is skipped by
    // 0.5 to 1 and fired by 1 to 1.5.
    if (t >= from && t < to) Emit(b.count);
  }
  // Never more than the particles that may live: keeps the int below in range for any rate.
  emitAccum_ = std::min(emitAccum_ + std::max(0.f, rateOverTime) * (to - from), float(std::max(0, maxParticles)) + 1.f);
  // Whole particles are emitted and the fraction carries over. At 10 per second and steps of 0.016
  // s each step adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
  int n = emitAccum_ > 0 ? int(emitAccum_) : 0;
  emitAccum_ -= float(n);
  Emit(n);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0 || !playing_ || paused_) return;
  // Age and move the living particles first, so new ones start fresh.
  for (auto& p : particles_) p.age += dt;
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  for (auto& p : particles_) {
    // Velocity changes before position, so gravity already acts on the movement of the same step.
    p.velocity += gravity * dt;
    p.position += Vec3(p.velocity * dt);
    p.rotation += p.angularVelocity * dt;
  }
  if (emitting_) {
    float dur = std::max(1e-3f, duration);
    float rest = dt;
    // A long step crosses cycles one by one so every cycle's bursts fire.
    for (int guard = 0; rest > 0 && guard < 1000; ++guard) {
      // With duration 5, time_ 4.5 and dt 1, the first pass covers 4.5 to 5 and leaves 0.5; a
      // looping system then covers 0 to 0.5.
      float end = time_ + rest;
      if (end < dur) {
        EmitOver(time_, end);
        time_ = end;
        break;
      }
      EmitOver(time_, dur);
      rest = end - dur;
      if (!loop) {
        time_ = dur;
        emitting_ = false;
        break;
      }
      time_ = 0;
    }
  }
  // A system that has finished emitting stays playing until its last particle expires, as Simulate
  // would otherwise stop moving the rest.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Submit(DrawList& list) {
  if (!visible || particles_.empty()) return;
  TexturePtr tex = sprite ? sprite->texture : SoftDisc();
  Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
  bool local = simulationSpace == SimulationSpace::Local;
  Affine m = transform()->WorldMatrix();
  // One key serves the whole system, so its particles are not depth-sorted against each other by
  // key.
  DrawKey key = Key();
  for (const Particle& p : particles_) {
    float u = mathf::Clamp01(p.age / p.lifetime);
    Color c = p.color * Color::Lerp(colorStart, colorEnd, u);
    if (c.a <= 0) continue;
    // The half size is folded into the sine and cosine, so the corners below are the rotated
    // square itself. At rotation 0 they run from (-h, -h) counter-clockwise.
    float h = p.size / 2, r = p.rotation * kDeg2Rad, cs = std::cos(r) * h, sn = std::sin(r) * h;
    Vec2 corners[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
    DrawList::Quad q;
    for (int i = 0; i < 4; ++i) {
      Vec3 lp{p.position.x + corners[i].x, p.position.y + corners[i].y, p.position.z};
      q.p[i] = local ? m.Apply(lp) : lp;
    }
    q.uv[0] = {uv.x, uv.y};
    q.uv[1] = {uv.x + uv.w, uv.y};
    q.uv[2] = {uv.x + uv.w, uv.y + uv.h};
    q.uv[3] = {uv.x, uv.y + uv.h};
    q.color = c;
    list.AddQuad(key, material_, tex, q);
  }
}

void ParticleSystem::Fields(FieldList<ParticleSystem>& f) {
  // The strings are the names content uses for these settings, so renaming one breaks existing
  // content. Run state such as time_ is not listed.
  f.add("duration", &ParticleSystem::duration)
      .add("loop", &ParticleSystem::loop)
      .add("playOnAwake", &ParticleSystem::playOnAwake)
      .add("startLifetime", &ParticleSystem::startLifetime)
      .add("startSpeed", &ParticleSystem::startSpeed)
      .add("startSize", &ParticleSystem::startSize)
      .add("startRotation", &ParticleSystem::startRotation)
      .add("angularVelocity", &ParticleSystem::angularVelocity)
      .add("startColor", &ParticleSystem::startColor)
      .add("colorStart", &ParticleSystem::colorStart)
      .add("colorEnd", &ParticleSystem::colorEnd)
      .add("gravity", &ParticleSystem::gravity)
      .add("rateOverTime", &ParticleSystem::rateOverTime)
      .add("bursts", &ParticleSystem::bursts)
      .add("shape", &ParticleSystem::shape)
      .add("radius", &ParticleSystem::radius)
      .add("boxSize", &ParticleSystem::boxSize)
      .add("spread", &ParticleSystem::spread)
      .add("maxParticles", &ParticleSystem::maxParticles)
      .add("simulationSpace", &ParticleSystem::simulationSpace)
      .add("sprite", &ParticleSystem::sprite);
  RendererFields(f);
}

}  // namespace zs

ZS_COMPONENT_NAMED(zs::ParticleSystem, ParticleSystem)
