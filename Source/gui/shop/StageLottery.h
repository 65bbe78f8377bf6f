#pragma once
// The lottery (slot 8): a draw from the prize drum is bought like an item
// (shop kind 4, item 0); while the server answers, a ball rolls through its
// start, middle (looping) and end animations and the drum's three arrows
// light in turn; once the answer is in and the ball has rolled at least
// 150 frames it stops and the won item shows with its rarity and bonuses.
// The ball is the model "lottery_ball" at the scene node "lottery_node";
// an animation its model lacks is timed by its frame length instead.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelAnimationController.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiPrevRoot.h"
#include "gui/shop/ShopCommon.h"
#include "gui/shop/ShopStage.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"

class CStageLottery : public CShopStage<CStageLottery>, public IItemEventScreen {
 public:
  static constexpr int kMinRollFrames = 150;
  // Drum states.
  static constexpr int kIdle = 0, kShown = 1, kRolling = 2, kResultIn = 3, kEnded = 4, kTaking = 5, kFailed = 6;
  // Ball phases.
  static constexpr int kStart = 0, kMiddle = 1, kEnd = 2, kFinish = 3, kNoBall = 4;

  explicit CStageLottery(IShopClient* client = nullptr);
  ~CStageLottery() override;
  void SetClient(IShopClient* client) { m_pClient = client ? client : &ProgramShopClient(); }

  int OnMouseDragMove(const BREL_UEvent& e) override;
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Update() override;
  void OnClose() override;
  void Rebuild3DScene() override { LoadPlayerModel(); }
  const char* GetName() override { return "gui_lottery"; }
  const char* GetSceneFile() override { return "./Resource/gui/3D/scn_shop.xml"; }

  void OnLotteryResult(int32_t character, uint32_t currency, uint32_t a, int32_t b, uint32_t balance,
                       const ItemBlockBytes* record, const int32_t* values, size_t count) override;
  void OnLotteryError(int32_t character, uint32_t itemId, uint32_t error) override;

  // Operations.
  void Rotate();
  void Take();
  void ChangePage(int page);

  // Inspection.
  int DrumState() const { return m_nDrum; }
  int BallPhase() const { return m_nPhase; }
  int Frame() const { return m_nFrame; }
  bool Busy() const { return m_bBusy; }
  bool BallLooping() const { return m_anim.loop; }
  int32_t WonItem() const { return m_nWon; }
  const CItemTurntable& PrizePreview() const { return m_prize; }
  int BonusCount() const { return m_nBonusCount; }
  int BonusLevel(int i) const { return m_aLevel[i & 1]; }
  int32_t DrawPrice() const { return m_nPrice; }
  int32_t DrawAmount() const { return m_nAmount; }
  int ArrowPhase() const { return m_nArrow; }
  int LabelPage() const { return m_nPage; }
  BrelModelNode* Ball() const { return m_pBall; }

 private:
  // A ball animation, timed in frames.
  struct SBallAnimation {
    std::string name;
    int length = 0, frame = 0;
    bool loop = false, active = false;
    // The ball model's own controller when it has the animation; otherwise
    // the frames above time it.
    BrelAnimationController* controller = nullptr;
    bool Stopped() const {
      if (!active || loop) return false;
      return controller ? controller->IsStop() : frame >= length;
    }
  };
  void InitView();
  void RefreshLabels();
  void ShowLabelPage();
  void LoadPlayerModel();
  void CreateBall();
  void DestroyBall();
  void PlayBall(const char* name, bool loop);
  void StopBallLoop();
  void PlayBallAnimation();
  void RefreshArrows(int n);
  void ShowPrize();
  void SetPrizeShown(bool shown);
  void ShowResult();
  void ResetDraw();
  void RequestBalance();
  static bool Chinese();

  bool OnTakePR(const BRELGUI::CEventArgs& e);
  bool OnRotatePR(const BRELGUI::CEventArgs& e);
  bool OnPageChange(const BRELGUI::CEventArgs& e);
  bool OnBack(const BRELGUI::CEventArgs& e);
  bool OnOverCharacter(const BRELGUI::CEventArgs&) {
    m_bOverCharacter = true;
    return true;
  }
  bool OnLeaveCharacter(const BRELGUI::CEventArgs&) {
    m_bOverCharacter = false;
    return true;
  }

  IShopClient* m_pClient;
  int m_nPage = 0;
  int m_nDrum = kIdle;
  int32_t m_nWon = 0;
  int m_nBonusCount = 0;
  int m_aIndex[2] = {}, m_aLevel[2] = {};
  int m_nArrow = -1;
  int m_nFrame = 0;
  CGuiCharacter* m_pCharacter = nullptr;
  SBallAnimation m_anim;
  BrelModelNode* m_pBall = nullptr;  // owned; shown once the camera shows the drum
  bool m_bBallShown = false;
  bool m_bPreviewShown = false;
  CItemTurntable m_prize;  // the won item, drawn while the prize shows
  shop::CPreviewIcon m_prizeIcon{"lottery_prize_icon"};
  int m_nPhase = kNoBall;
  bool m_bOverCharacter = false;
  bool m_bBusy = false;
  bool m_bDone = false;
  int32_t m_nPrice = 0, m_nAmount = 0;
  int m_nCurrency = 0;
};
