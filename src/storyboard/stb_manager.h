// The storyboard scene ("Zestrels_Storyboard"): the chosen fruit's story template is loaded and
// its pages play one after another; after the last one the game goes back to the menu, or to the
// TV screen when the story was started from there.
//
//   STBManagerMain   the scene's manager: loads the story, the home button, leaving the scene
//   STBManager       on the story template: plays its pages in order
//   STBFruitControll a page: one skeleton playing a chain of animations, captions revealed by
//                    its "Text" events; the nine fruits' pages derive from it (stb_fruit_pages.h)
#pragma once

#include <string>
#include <vector>

#include "components/spine_controll.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/routine/routine.h"
#include "platform/skeleton/skeleton_animation.h"

class STBManager;

class STBFruitControll : public zs::Component {
 public:
  // Set in the template.
  zs::Ref<SpineControll> m_SpineControll;
  std::string m_NameEventText = "Text";
  std::vector<zs::Ref<zs::GameObject>> m_ListText;

  int m_IndexText = 0;

  /// Run when the page has finished (set by STBManager).
  const zs::Action& p_OnCallEndSTB() const { return m_OnCallEndSTB; }
  void p_OnCallEndSTB(zs::Action a) { m_OnCallEndSTB = std::move(a); }

  /// Shows the page with its renderer off and switches the renderer on at the end of the
  /// frame, so the set-up pose is never drawn.
  virtual void ActiveSTB();
  /// Reveals the next caption (nothing in the base).
  virtual void ActiveText() {}

  /// Plays / queues on track 0 at the end of the current frame.
  void ChangeAnim(const std::string& _NameAnim, bool _Loop);
  void AddAnim(const std::string& _NameAnim, bool _Loop);
  /// Adds to the skeleton's end-of-cycle action (which gets the completed animation's name).
  void AddActionEndAnim(zs::Callback<std::string> _OnEndAnim);
  void EndSTB();
  /// Hides every caption.
  void SeActiveAllObjText();
  void ActiveRender(bool _Value);
  zs::SkeletonAnimation* SpineSkeAnim() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  /// The fields every page has; each page class calls it from its own Fields.
  template <class C>
  static void BaseFields(zs::FieldList<C>& f) {
    f.add("m_SpineControll", &STBFruitControll::m_SpineControll)
        .add("m_NameEventText", &STBFruitControll::m_NameEventText)
        .add("m_ListText", &STBFruitControll::m_ListText);
  }
  static void Fields(zs::FieldList<STBFruitControll>& f) { BaseFields(f); }

 protected:
  /// Runs `a` at the end of the current frame (while this page lives).
  void AtEndOfFrame(zs::Action a);
  /// Listens to the skeleton's events (captions) and, when `complete` is set, its completions.
  void ListenToSkeleton(zs::Callback<zs::TrackEntry&> complete);

  zs::Action m_OnCallEndSTB;
  zs::Ref<zs::Renderer> m_RdMesh;

 private:
  void StopListening();
  uint64_t m_ListenedSerial = 0;
  int m_ListenerId = 0;
  zs::Callback<zs::TrackEntry&> m_OnComplete;
};

/// A page playing a chain of animations back to back and ending after the last one.
/// The per-fruit classes only say which animation names their chain is made of.
class STBChainControll : public STBFruitControll {
 public:
  /// Name of the chain's last animation; worked out when the page starts.
  std::string m_NameAnimEnd;

  void ActiveSTB() override;
  void ActiveText() override;
  /// End-of-cycle action: the page ends when `_NameAnim` is the chain's last animation.
  void EndAllAnim(const std::string& _NameAnim);

 protected:
  /// The chain, as animation names, in playing order.
  virtual std::vector<std::string> ChainNames() const = 0;

 private:
  void StepChain();
  std::vector<std::string> m_Chain;
  bool m_Ended = false;
};

class STBManager : public zs::Component {
 public:
  std::vector<zs::Ref<STBFruitControll>> m_ListSTBControll;
  int m_indexActive = -1;
  zs::Ref<STBFruitControll> m_STBControllActive;
  zs::Action OnFinishCallback;

  /// Restarts from the first page.
  void Init();
  void ActiveNextSTB();
  void CheckEndAllSTB();
  void DeActiveSTB();
  STBFruitControll* GetSTBFruitControllActive(int _IndexStb) const;
  void EndSTB();
  void EndAllSTB();

  void Start() override { Init(); }
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<STBManager>& f);
};

class STBManagerMain : public zs::Component {
 public:
  static inline zs::Ref<STBManagerMain> ST_Instance;
  static inline const std::string SceneMenu = "Zestrels_Menu";
  static inline const std::string SceneTV = "Zestrels_TV";
  static inline const std::string SceneMenuCooking = "Zestrels_MenuCooking";
  static inline const std::string SceneTakecare = "Zestrels_Takecare";

  /// The story as instantiated in the scene (null until it has loaded, or when it did not).
  zs::Ref<zs::GameObject> m_Story;

  void EndAllSTB();
  void LoadMenu();
  void LoadTV();
  void LoadMenuCooking();
  void LoadTakecare();
  void LoadNextScene();
  void LoadNextSceneSTB();
  void ResetScene();
  void AddUIChooseGL();
  void Init();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<STBManagerMain>&) {}

 private:
  zs::Routine LoadData();
};
