// A test component with one field of every kind the content files can hold.
#pragma once

#include <string>
#include <vector>

#include "platform/content/fields.h"
#include "platform/core/world.h"

// Awake copies what it can see at that moment into plain members, so a test can tell whether field
// values and other objects were in place before Awake ran. Fields pairs each content key with its
// member; the members Awake fills are not in that list.
#define PROBE_MOOD_LIST(X) X(Calm) X(Happy) X(Grumpy)
ZS_ENUM(ProbeMood, PROBE_MOOD_LIST)

class Probe : public zs::Component {
 public:
  bool m_Flag = false;
  int m_Count = 0;
  float m_Speed = 0;
  std::string m_Label;
  zs::Vec2 m_V2;
  zs::Vec3 m_V3;
  zs::Color m_Tint;
  zs::Color m_Hex;
  ProbeMood m_Mood = ProbeMood::Calm;
  zs::Ref<zs::GameObject> m_Target;
  zs::Ref<Probe> m_Peer;
  std::vector<zs::Ref<zs::GameObject>> m_Items;
  std::vector<float> m_Weights;

  // What Awake saw.
  bool awoke = false;
  std::string awakeLabel;
  bool awakeHadTarget = false;
  bool awakeFoundOther = false;

  void Awake() override {
    awoke = true;
    // A copy, because m_Label may change after Awake and a later read would hide what Awake saw.
    awakeLabel = m_Label;
    awakeHadTarget = bool(m_Target);
    // World::Find skips inactive objects, so an inactive "Other" leaves this false.
    awakeFoundOther = zs::World::Get().Find("Other") != nullptr;
  }

  static void Fields(zs::FieldList<Probe>& f) {
    f.add("m_Flag", &Probe::m_Flag)
        .add("m_Count", &Probe::m_Count)
        .add("m_Speed", &Probe::m_Speed)
        .add("m_Label", &Probe::m_Label)
        .add("m_V2", &Probe::m_V2)
        .add("m_V3", &Probe::m_V3)
        .add("m_Tint", &Probe::m_Tint)
        .add("m_Hex", &Probe::m_Hex)
        .add("m_Mood", &Probe::m_Mood)
        .add("m_Target", &Probe::m_Target)
        .add("m_Peer", &Probe::m_Peer)
        .add("m_Items", &Probe::m_Items)
        .add("m_Weights", &Probe::m_Weights);
  }
};
