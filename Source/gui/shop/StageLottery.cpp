/*
 * Runs the prize draw screen as a per-frame state machine. Rotate sends the purchase and starts
 * the ball; the server's answer arrives through OnLotteryResult or OnLotteryError, which just
 * record the outcome and move the drum state. Update then carries the draw on: it ends the ball's
 * loop, steps the ball's phases and calls ShowResult. Two states run side by side, m_nDrum for the
 * draw and m_nPhase for the ball, while m_bBusy blocks input from the request until the result
 * shows. Setting m_bDone asks the next pass through the end of Update to clean up and return the
 * drum to idle.
 */
#include "gui/shop/StageLottery.h"

#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiEvents.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/StageModel.h"

using namespace shop;

namespace {

// Frame lengths of the ball's animations.
int BallLength(const std::string& name) {
  if (name == "lottery_ball_sta") return 20;
  if (name == "lottery_ball_mid") return 40;
  if (name == "lottery_ball_end") return 25;
  return 30;  // "lottery_ball_fin"
}

// RefreshArrows indexes this array with its phase, so the order here is the order in which the
// arrows light.
const char* const kArrows[3] = {"lottery_arrow_yellow_01", "lottery_arrow_yellow_02", "lottery_arrow_yellow_03"};
// Indexed by the word ShowPrize picks from the bonus levels: 0 without a usable bonus, then 1 to 3
// as the sum rises.
const char* const kWords[4] = {"lottery_words_normal", "lottery_words_rare", "lottery_words_v_rare", "lottery_words_e_rare"};

}  // namespace

// A null client falls back to the program's own, as in SetClient, so the later sends need no null
// check. The bound strings are the keys for the handlers and must match the event names the layout
// uses.
CStageLottery::CStageLottery(IShopClient* client)
    : CShopStage<CStageLottery>("lottery"), m_pClient(client ? client : &ProgramShopClient()) {
  Bind("OnTakePR", &CStageLottery::OnTakePR);
  Bind("OnRotatePR", &CStageLottery::OnRotatePR);
  Bind("OnPageChange", &CStageLottery::OnPageChange);
  Bind("OnBackButtonMouseUp", &CStageLottery::OnBack);
  Bind("OnMouseOverCharacter", &CStageLottery::OnOverCharacter);
  Bind("OnMouseLeaveCharacter", &CStageLottery::OnLeaveCharacter);
}

CStageLottery::~CStageLottery() {
  // The ball hangs in the scene but belongs to this class, so it is taken down here. OnClose nulls
  // m_pCharacter, which makes the delete below harmless after a close.
  DestroyBall();
  delete m_pCharacter;
}

// Text that does not start with a number reads as 0 and gives false. The answer decides whether
// taking a prize plays the ball's finish animation or ends the draw at once.
bool CStageLottery::Chinese() { return std::atoi(TextUtf8(109).c_str()) == 2052; }

// ---- Opening ----

void CStageLottery::InitView() {
  if (g_pGUISystem) g_pGUISystem->m_nShopKind = 4;
  m_nPhase = kNoBall;
  m_nPage = 0;
  m_nDrum = kIdle;
  m_bOverCharacter = m_bBusy = m_bDone = false;
  m_nWon = 0;
  RefreshLabels();
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(2, "camera_show", true);
  m_anim = SBallAnimation{};
  m_bBallShown = false;
  // The ball is created hidden; OnCameraAnimaionOver turns its rendering on when camera 2, started
  // above, has finished.
  CreateBall();
  LoadPlayerModel();
  ShowLabelPage();
}

void CStageLottery::RefreshLabels() {
  SetImage("lottery_label_01", "set:lottery_04 image:lottery_label_01temp");
  EnableWidget("lottery_label_empty", false);
  EnableWidget("exchange_label_empty", false);
  // The user data is the page number that OnPageChange reads from the clicked widget and hands to
  // ChangePage.
  SetUserData("lottery_label_empty", 0);
  SetUserData("exchange_label_empty", 1);
  ShowWidget("gui_rotate_msg_01", false);
  for (const char* a : kArrows) ShowWidget(a, false);
  EnableWidget("lottery_rotate", true);
  SetImage("lottery_emblem", kNoImage);
  ShowWidget("lottery_ball_bg", false);
  // The draw's price: the first priced draw kind from 60010 up, in steps of ten.
  const SCharacterRecord* r = Character();
  const int vip = r ? CharacterFields::Vip(*r) : 0;
  const SItemPrice* price = nullptr;
  // The price list index is twice the character's VIP value, so VIP 1 reads list 2. Items that are
  // missing, have too few lists or have an empty one are passed over, and the search stops at the
  // first hit.
  for (int32_t id = 60010; id < 100000 && !price; id += 10) {
    const SItemRecord* item = Item(id);
    const size_t list = static_cast<size_t>(vip) * 2;
    if (item && list < item->Prices.size() && !item->Prices[list].empty()) price = &item->Prices[list].front();
  }
  m_nPrice = 0;
  if (!price) {
    // Nothing to sell: no draw can start.
    EnableWidget("lottery_rotate", false);
    ShowWidget("lottery_coin", false);
    ShowWidget("lottery_star", false);
    SetText("lottery_left_text_01", "0");
    return;
  }
  const std::vector<int64_t> n = PriceNumbers(price->PRICE);
  // The numbers come in pairs of price and amount, and the last full pair wins: 500, 1, 900, 2
  // gives price 900 and amount 2. An odd number at the end is ignored.
  for (size_t i = 0; i + 1 < n.size(); i += 2) {
    m_nPrice = static_cast<int32_t>(n[i]);
    m_nAmount = static_cast<int32_t>(n[i + 1]);
  }
  m_nCurrency = price->PAYMENT;
  ShowWidget("lottery_coin", price->PAYMENT == 2);
  ShowWidget("lottery_star", price->PAYMENT == 1);
  SetText("lottery_left_text_01", std::to_string(m_nPrice));
}

void CStageLottery::ShowLabelPage() {
  ShowWidget("lottery_label_01", m_nPage != 1);
  ShowWidget("lottery_label_02", m_nPage == 1);
}

void CStageLottery::ChangePage(int page) {
  // The page can change just while the drum is idle, so it stays put during a roll and also while
  // a won prize waits to be taken.
  if (m_bBusy || m_nDrum != kIdle) return;
  m_nPage = page & 0xFF;
  ShowLabelPage();
}

void CStageLottery::LoadPlayerModel() {
  SCharacterRecord* r = Character();
  if (!r) return;
  uint32_t parts[12];
  const uint32_t none[12] = {};
  for (int j = 0; j < 12; ++j) {
    const uint32_t serial = CharacterFields::EquippedLook(*r, j);
    // A part falls back to the character's base look when nothing is equipped there (serial 0) or
    // when the serial is not in the inventory.
    auto it = serial ? r->m_mapInventory.find(serial) : r->m_mapInventory.end();
    parts[j] = it != r->m_mapInventory.end() ? it->second.GetItemId() : CharacterFields::BaseLook(*r, j);
  }
  m_pCharacter = BuildShopCharacter(*this, m_pCharacter, none, parts);
  m_prize.Hang(*this, "show_shop_node");
}

// ---- States ----

void CStageLottery::SetState(int state) {
  // States 2 and 3 open the screen afresh; 0, 1 and 4 close it and delete the ball. State 0 also
  // reloads the player's figure before it falls through to the shared closing steps.
  CStage::SetState(state);
  switch (state) {
    case 0:
      LoadPlayerModel();
      SetWidgetChildrenVisible("gui_lottery", false);
      [[fallthrough]];
    case 1:
    case 4:
      SetPrizeShown(false);
      m_prizeIcon.Show(0, m_prize);
      m_anim = SBallAnimation{};
      m_bBallShown = false;
      DestroyBall();
      SetWidgetChildrenVisible("gui_lottery", false);
      break;
    case 2:
    case 3:
      SetWidgetChildrenVisible("gui_lottery", true);
      InitView();
      break;
    default:
      break;
  }
}

void CStageLottery::OnCameraAnimaionOver(int camera) {
  if (camera == 2) {
    m_bBallShown = true;
    if (m_pBall) m_pBall->EnableRender(true);
  } else FinishCameraMove(*this, GUI_STAGE_LOTTERY, camera);
}

void CStageLottery::OnClose() {
  // The figure is detached before it is deleted so that its parent keeps no pointer to freed
  // memory.
  if (m_pCharacter && m_pCharacter->GetParent()) m_pCharacter->GetParent()->RemoveChild(m_pCharacter);
  delete m_pCharacter;
  m_pCharacter = nullptr;
  if (m_nWon && Item(m_nWon)) UnloadIcon(static_cast<uint32_t>(m_nWon));
  m_prizeIcon.Show(0, m_prize);
  m_prize.Show(0);
  m_prize.Unhang();
}

int CStageLottery::OnMouseDragMove(const BREL_UEvent& e) {
  if (e.code != 0) return 1;
  if (m_bOverCharacter) {
    if (m_pCharacter) TurnFigure(*m_pCharacter, e);
    BREL_Print("OnMouseDragMove.\n");
  }
  return 1;
}

// ---- The draw ----

void CStageLottery::CreateBall() {
  // Dropping an earlier ball first lets InitView run repeatedly without leaking one.
  DestroyBall();
  m_pBall = new BrelModelNode("lottery_ball");
  m_pBall->Dependent(false);  // the screen deletes its ball, not the scene it hangs in
  // The ball becomes a sibling of the node and copies its matrix. Without the node it has no
  // parent, and PlayBall then times the animations by frame count.
  if (BrelNode* at = stage_model::FindSceneNode(*this, "lottery_node")) {
    if (BrelHierarchy* parent = at->GetParent()) parent->AddChild(m_pBall);
    m_pBall->SetMatrix(at->GetMatrix());
  }
  m_pBall->SetRenderLayer(810);
  m_pBall->Scale(0.4f);
  m_pBall->EnableRender(false);
}

void CStageLottery::DestroyBall() {
  if (!m_pBall) return;
  if (BrelHierarchy* parent = m_pBall->GetParent()) parent->RemoveChild(m_pBall);
  delete m_pBall;
  m_pBall = nullptr;
  // The animation state may hold a controller that came from the deleted model, so it has to go
  // with it.
  m_anim = SBallAnimation{};
}

void CStageLottery::PlayBall(const char* name, bool loop) {
  // Set before the ball is checked, so the phases still advance by frame count when there is no
  // ball. It also drops the old controller pointer before the model's animations are removed.
  m_anim = SBallAnimation{name, BallLength(name), 0, loop, true};
  if (!m_pBall) return;
  m_pBall->RemoveAllAnimations();
  BrelAnimationController* c = m_pBall->CreateAnimation(name);
  c->Loop(loop)->Play(0.0f);
  // Only a ball in the scene with the animation in its model times itself.
  if (m_pBall->GetParent() && c->GetTimeMax() > 0.0f) m_anim.controller = c;
}

void CStageLottery::Rotate() {
  if (m_bBusy) return;
  // The button stays disabled past the result, until Update handles m_bDone; m_bBusy is cleared
  // earlier, in ShowResult, so that the prize can be taken.
  EnableWidget("lottery_rotate", false);
  m_nDrum = kRolling;
  PlayBall("lottery_ball_sta", false);
  m_nPhase = kStart;
  if (GuiServices().PlayRollingBgm) GuiServices().PlayRollingBgm(true);
  const int key = FirstFreeKey(Bag(Character(), 5));
  BREL_Print("lottery: a draw asked at the shown price %s (currency %d)\n",
             BRELGUIX::CWidget(std::string("lottery_left_text_01")).GetText().c_str(), m_nCurrency);
  // The price is not part of the request, which carries the free bag key and the amount from
  // RefreshLabels, both cut to 16 bits.
  m_pClient->SendBuyItem(4, 0, static_cast<uint16_t>(key), 0, static_cast<uint16_t>(m_nAmount));
  m_bBusy = true;
  // No arrow phase equals -1, so the first RefreshArrows of the draw lights an arrow. The frame
  // count restarts because the minimum roll is measured from here.
  m_nArrow = -1;
  m_nFrame = 0;
}

void CStageLottery::StopBallLoop() {
  // Stopped() is false for a looping animation, so clearing the flag lets the middle phase end.
  // The current round still plays out: by frame count, a stop at draw frame 150 finds the ball 10
  // frames into its 40, and the end animation starts at frame 180.
  m_anim.loop = false;
  if (m_anim.controller) m_anim.controller->Loop(false);
  if (GuiServices().PlayRollingBgm) GuiServices().PlayRollingBgm(false);
  // A good result goes back to rolling until the end animation is over. A failure must keep its
  // state, since PlayBallAnimation and ResetDraw test for it later.
  if (m_nDrum != kFailed) m_nDrum = kRolling;
}

void CStageLottery::PlayBallAnimation() {
  switch (m_nPhase) {
    case kStart:
      if (m_anim.Stopped()) {
        PlayBall("lottery_ball_mid", true);
        m_nPhase = kMiddle;
      }
      break;
    case kMiddle:
      if (m_anim.Stopped()) {
        PlayBall("lottery_ball_end", false);
        m_nPhase = kEnd;
      }
      break;
    case kEnd:
      if (m_anim.Stopped()) {
        if (m_pBall) m_pBall->RemoveAllAnimations();
        m_anim = SBallAnimation{};
        m_nPhase = kNoBall;
        if (m_nDrum != kFailed) {
          // ShowResult follows on the next Update, through the kEnded case.
          m_nDrum = kEnded;
        } else {
          // A failed draw passes through ShowResult too, which clears m_bBusy; m_bDone then makes
          // the same Update reset the screen.
          ShowResult();
          if (Chinese()) PlayBall("lottery_ball_fin", false);
          m_bDone = true;
        }
      }
      break;
    case kFinish:
      if (m_anim.Stopped()) {
        if (m_pBall) m_pBall->RemoveAllAnimations();
        m_anim = SBallAnimation{};
        m_nPhase = kNoBall;
        m_bDone = true;
      }
      break;
    default:
      break;
  }
}

void CStageLottery::RefreshArrows(int n) {
  // Each arrow stays lit for 8 frames: 0 to 7 give the first, 8 to 15 the second, 16 to 23 the
  // third, and 24 the first again.
  const int p = static_cast<int>((static_cast<unsigned>(n) / 8) % 3);
  if (p == m_nArrow) return;
  m_nArrow = p;
  for (int i = 0; i < 3; ++i) ShowWidget(kArrows[i], i == p);
}

void CStageLottery::Update() {
  // The ball's animation runs a frame.
  if (m_anim.active) {
    // The count moves before PlayBallAnimation tests it, so an animation started this frame gets
    // its first count on the next Update. Here 20 start frames end at draw frame 20.
    ++m_anim.frame;
    if (m_anim.loop && m_anim.frame >= m_anim.length) m_anim.frame = 0;
  }
  const int n = ++m_nFrame;
  const bool drawing = m_nDrum >= kRolling && m_nDrum <= kFailed;
  // A shown prize does not count as drawing, so the wait flag is dropped while the player looks at
  // it.
  if (!drawing) {
    if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
  } else {
    bool go = true;
    switch (m_nDrum) {
      case kResultIn:
      case kFailed:
        // A late answer still ends the roll: the loop stops at the first
        // frame past the minimum, not only at exactly that frame.
        if (n >= kMinRollFrames && m_anim.loop) StopBallLoop();
        break;
      case kEnded:
        ShowResult();
        break;
      case kTaking:
        if (!Chinese()) {
          if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
          go = false;
        }
        break;
      default:
        break;
    }
    if (go) {
      PlayBallAnimation();
      if (m_nDrum != kTaking) {
        RefreshArrows(n);
        if (g_pGUISystem) g_pGUISystem->m_nFlags |= kGuiWait;
      }
    }
  }
  if (m_bDone) {
    EnableWidget("lottery_rotate", true);
    ShowWidget("gui_rotate_msg_01", false);
    ShowWidget("gui_rotate_msg_02", true);
    // Must run before the drum returns to idle, because ResetDraw shows the failure message just
    // when it still sees kFailed.
    ResetDraw();
    m_nDrum = kIdle;
    m_bDone = false;
  }
}

void CStageLottery::RequestBalance() {
  if (const SCharacterRecord* r = Character()) m_pClient->SendRequestBalance(static_cast<uint32_t>(r->GetCharacterId()));
}

void CStageLottery::OnLotteryResult(int32_t, uint32_t currency, uint32_t, int32_t, uint32_t balance,
                                    const ItemBlockBytes* record, const int32_t* values, size_t count) {
  // Currencies 0 and 1 keep their number; any higher value is stored as 2.
  StoreBalance(currency <= 1 ? static_cast<int>(currency) : 2, static_cast<int32_t>(balance));
  m_nBonusCount = record ? (*record)[137] : 0;
  if (m_nBonusCount) {
    // With -1 preset, a slot that no value fills does not match the index 0 given to an unknown
    // bonus.
    m_aIndex[0] = m_aIndex[1] = -1;
    for (size_t i = 0; i < count && i < 2; ++i) {
      int32_t index = 0, plus = 0;
      if (g_pGameDataManager) {
        auto it = g_pGameDataManager->m_mapBonus.find(values[i]);
        if (it != g_pGameDataManager->m_mapBonus.end()) {
          index = it->second.Index;
          plus = it->second.Plus;
        }
      }
      m_aIndex[i] = index;
      m_aLevel[i] = plus;
    }
    // Two bonuses with the same index become one with their levels added: levels 2 and 1 show as a
    // single bonus of level 3.
    if (m_nBonusCount >= 2 && m_aIndex[0] == m_aIndex[1]) {
      m_aLevel[0] += m_aLevel[1];
      m_nBonusCount = 1;
    }
  }
  m_nDrum = kResultIn;
  // The item id is read as four little-endian bytes at offset 4. Without a record it is 0, which
  // ShowPrize treats as no prize.
  m_nWon = record ? static_cast<int32_t>(yb::LoadLE<uint32_t>(record->data() + 4)) : 0;
  // ShowPrize reads the bonus count, indexes and levels, so they have to be final by now.
  ShowPrize();
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
  RequestBalance();
}

void CStageLottery::OnLotteryError(int32_t, uint32_t itemId, uint32_t error) {
  // The ball is not cut short: Update keeps it rolling for the minimum time, and the failure
  // message appears after the end animation.
  m_nDrum = kFailed;
  BREL_Print("Lottery error!ErrorID:%d ItemID:%d\n", static_cast<int>(error), static_cast<int>(itemId));
  RequestBalance();
}

void CStageLottery::ShowPrize() {
  const SItemRecord* item = m_nWon ? Item(m_nWon) : nullptr;
  if (m_nWon == 0) {
    SetText("lottery_right_text_01_shadow", "");
    SetText("lottery_right_text_01", "");
    for (const char* w : kWords) ShowWidget(w, false);
    SetPrizeShown(false);
    return;
  }
  SetText("lottery_right_text_01_shadow", item ? item->Name.c_str() : "");
  SetText("lottery_right_text_01", item ? item->Name.c_str() : "");
  m_prize.Show(static_cast<uint32_t>(m_nWon));
  int word = 0;
  if (m_nBonusCount == 1 || m_nBonusCount == 2) {
    const int s = m_nBonusCount == 1 ? m_aLevel[0] : m_aLevel[0] + m_aLevel[1];
    // Levels 2 and 3 add up to 5 and pick word 3; a sum of 3 or 4 picks word 2, and 2 or less
    // picks word 1.
    word = s <= 2 ? 1 : s <= 4 ? 2 : 3;
  }
  for (int i = 0; i < 4; ++i) ShowWidget(kWords[i], i == word);
  BRELGUIX::CWidget first{std::string("gui_message_lottery1")};
  if (m_nBonusCount == 1) {
    first.SetVisible(true);
    first.SetPosition(0, 0.016666668f);
    ShowWidget("gui_message_lottery2", false);
  } else if (m_nBonusCount == 2) {
    first.SetVisible(true);
    ShowWidget("gui_message_lottery2", true);
    first.SetPosition(0, 0);
  } else {
    first.SetVisible(false);
    ShowWidget("gui_message_lottery2", false);
    first.SetPosition(0, 0);
  }
  if (m_nBonusCount >= 1 && m_nBonusCount <= 2)
    for (int j = 1; j <= m_nBonusCount; ++j) {
      char image[64], level[16], sx[40], lv[40];
      // The index is rounded down to a multiple of ten and padded to three digits, so 47 asks for
      // image 040.
      std::snprintf(image, sizeof image, "set:change_cloth_14 image:%03d", (m_aIndex[j - 1] / 10) * 10);
      std::snprintf(level, sizeof level, "%d", m_aLevel[j - 1]);
      std::snprintf(sx, sizeof sx, "gui_message_lottery_sx_%02d", j);
      std::snprintf(lv, sizeof lv, "gui_message_lottery_lv_%02d", j);
      SetImage(sx, image);
      SetText(lv, level);
    }
  // The model is set up now but kept hidden while the ball rolls; ShowResult reveals it.
  SetPrizeShown(false);
}

// The prize's turntable is drawn only while the prize shows.
void CStageLottery::SetPrizeShown(bool shown) {
  m_bPreviewShown = shown;
  m_prize.Root().EnableRender(shown);
}

void CStageLottery::ShowResult() {
  std::string icon;
  // An icon is loaded just for a won item that has a record. OnClose and ResetDraw test the same
  // before unloading, so keep the three conditions alike.
  if (!(m_nWon && Item(m_nWon) && LoadIcon(static_cast<uint32_t>(m_nWon), icon))) icon = kNoImage;
  SetImage("lottery_emblem", icon);
  // A prize without a model (a card, a ticket) shows its icon in the window.
  m_prizeIcon.Show(static_cast<uint32_t>(m_nWon), m_prize);
  ShowWidget("gui_rotate_msg_01", true);
  ShowWidget("gui_rotate_msg_02", false);
  for (const char* a : kArrows) ShowWidget(a, false);
  if (m_nDrum != kFailed) m_nDrum = kShown;
  SetPrizeShown(true);
  m_bBusy = false;
  BREL_Print("lottery: the draw shows item %d\n", static_cast<int>(m_nWon));
}

void CStageLottery::Take() {
  if (m_bBusy) return;
  ShowGuiMessage(Text(702));
  if (!Chinese()) {
    // With no finish animation to wait for, the next Update resets the draw straight away.
    m_bDone = true;
    return;
  }
  PlayBall("lottery_ball_fin", false);
  m_nPhase = kFinish;
  m_nDrum = kTaking;
}

void CStageLottery::ResetDraw() {
  // The icon is released while m_nWon still names the item; the id is cleared further down.
  if (m_nWon && Item(m_nWon)) UnloadIcon(static_cast<uint32_t>(m_nWon));
  SetImage("lottery_emblem", kNoImage);
  m_prizeIcon.Show(0, m_prize);
  for (const char* a : kArrows) ShowWidget(a, false);
  m_nWon = 0;
  m_nBonusCount = 0;
  SetPrizeShown(false);
  m_prize.Show(0);
  m_aIndex[0] = 0;
  m_aLevel[0] = 0;
  if (m_nDrum == kFailed) {
    if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
    ShowGuiMessage(Text(604));
  }
}

// ---- Layout events ----

bool CStageLottery::OnTakePR(const BRELGUI::CEventArgs& e) {
  if (!m_bBusy && ButtonOf(e) == 0) Take();
  return true;
}
bool CStageLottery::OnRotatePR(const BRELGUI::CEventArgs& e) {
  if (!m_bBusy && ButtonOf(e) == 0) Rotate();
  return true;
}
bool CStageLottery::OnPageChange(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) ChangePage(static_cast<int>(UserDataOf(e)));
  return true;
}
bool CStageLottery::OnBack(const BRELGUI::CEventArgs& e) {
  // While busy the click is swallowed, so the player cannot leave this way between the request and
  // the shown result.
  if (m_bBusy || ButtonOf(e) != 0) return true;
  if (g_pGUISystem) {
    g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 8);
    g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", false);
  }
  // State 1 hides the layout and deletes the ball.
  SetState(1);
  return true;
}
