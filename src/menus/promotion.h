// App promotion on the main menu: one picture of another app of ours that, after the parental
// gate, opens that app's store page; and a swipe carousel of banner cards that open their pages.
//
// AppPromote: with LoadConfigFromServer, fetches the app list (JSON, key "ListApp"; address and
// caps from the text resource "Config/App_Promote_Config"), picks one entry at random, fetches its
// picture from <ImgUrl>2x/ (screens under 1300 pixels wide) or <ImgUrl>4x/, then <ImgName>, shows
// it at half its pixel size and arms its button. A tap (once the list has arrived) blocks the menu
// and opens the gate; passing it opens the store page and frees the menu.
// Everything fetched goes through the HTTP service (https only, capped, traced).
//
// Banner (a carousel card): a press and release on it opens urlAndroid unless the carousel was
// swiping. Raycaster (beside the carousel): a press and release on the same main card opens it.
// AppPromoteManager: the picture or the "more" icon. ScrollMoreController: the "more" panel,
// which stays closed.
#pragma once

#include <string>
#include <vector>

#include "components/swipe_controller.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/net/http.h"
#include "platform/ui/graphic.h"

class AppPromote : public zs::Component {
 public:
  /// One promotable app, as read from an element of "ListApp".
  struct AppConfig {
    std::string appName, urlImg, nameImg, urlStore, urlAppleStore;
  };
  static inline const std::string SettingsPath = "Config/App_Promote_Config";
  static inline const std::string ClipTap = "Stop-engine-Wav";
  static inline const std::string ErrorCannotLoad = "Cannot Load AppPromote";
  /// Screens at least this wide (pixels) take the "4x/" pictures.
  static constexpr int kWideScreen = 1300;
  // Defaults of the settings.
  static constexpr size_t kMaxDocumentBytes = size_t(64) << 10;
  static constexpr size_t kMaxImageBytes = size_t(4) << 20;
  static constexpr int kMaxImageSide = 2048;
  static constexpr float kTimeoutSeconds = 10;

  zs::Ref<zs::GameObject> CanvasPromote;
  zs::Ref<zs::Image> Img;
  bool AutoShowAppPromote = false;
  bool LoadConfigFromServer = true;
  std::string urlConfig, urlImg, urlApp, urlAppleApp, urlAmazonApp;
  bool getConfigDone = false;
  bool getImageDone = false;
  std::vector<AppConfig> listAppPromote;

  void ShowAppPromote(bool status);
  void SetupEventButton();
  void OnPromoteClick();
  void ParseData(const std::string& data);
  void RandomAppPromote();
  void OpenURL();
  void OpenAppleURL();
  void OpenAmazonURL();
  /// The picture's address for an entry on a screen `screenWidth` pixels wide.
  static std::string PictureUrl(const AppConfig& app, int screenWidth);

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AppPromote>& f);

 private:
  void LoadSettings();
  void OnListArrived(const zs::HttpResponse& r);
  void OnPictureArrived(const zs::HttpResponse& r);
  void Open(const std::string& url);
  size_t m_MaxDocumentBytes = kMaxDocumentBytes, m_MaxImageBytes = kMaxImageBytes;
  float m_TimeoutSeconds = kTimeoutSeconds;
  bool m_Armed = false;
};

class AppPromoteManager : public zs::Component {
 public:
  zs::Ref<zs::Image> image;
  zs::Ref<zs::GameObject> more;
  void ShowImage();
  void ShowIconMore();
  void Start() override { ShowImage(); }
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AppPromoteManager>& f);
};

class Banner : public zs::Component {
 public:
  zs::Ref<SwipeController> p_swipeController;
  std::string urlAndroid, urlIos, urlAmazon;
  /// A press started on this card.
  bool flag = false;
  void OpenApplication();
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const zs::PointerEventData&) override { flag = true; }
  void OnPointerUp(const zs::PointerEventData&) override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<Banner>& f);
};

class Raycaster : public zs::Component {
 public:
  static constexpr float kRayLength = 1000;
  zs::Ref<SwipeController> m_swipeController;
  /// The object hit at the last press.
  zs::Ref<zs::Transform> hitObject;
  void Update() override;
  static void Fields(zs::FieldList<Raycaster>& f);

 private:
  static zs::Transform* HitUnderPointer();
};

class ScrollMoreController : public zs::Component {
 public:
  static inline zs::Ref<ScrollMoreController> ST_Instance;
  zs::Action OnClose;
  zs::Ref<zs::GameObject> screenRenderTexture, uiCanvas, camera3d, buttonClose, cardGroup, moreButton, blackPanel,
      leftBtn, rightBtn;
  bool hide = false;
  void HideScrollMore();
  void ShowScrollMore() {}
  void CloseMore();
  void Awake() override;
  void Start() override { HideScrollMore(); }
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<ScrollMoreController>& f);
};
