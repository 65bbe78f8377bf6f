#include "gui/TipsPanel.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <vector>

#include "Platform/TextConvert.h"
#include "data/ItemRecord.h"
#include "net/client/ItemBlock.h"
#include "net/client/OleDate.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWalk.h"
#include "data/GameDataManager.h"
#include "gui/community/ChatPanel.h"
#include "gui/GlobalGUI.h"
#include "gui/community/StageFriendList.h"
#include "gui/front/StageLobby.h"
#include "gui/room/StageRoomlist.h"
#include "mode/GameModeBase.h"
#include "mode/ModeRegistry.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/shop/ShopCommon.h"
#include "gui/shop/StageCommonShop.h"
#include "gui/TipsText.h"

namespace {

std::u16string TableText(int id) { return GuiServices().GetResString(id); }

void line(std::u16string& t, const std::u16string& s) {
  t += u"\n";
  t += s;
}
// The text with its "%d"s filled in order.
std::u16string withNumbers(int id, std::initializer_list<long long> numbers) {
  std::u16string f = TableText(id);
  size_t from = 0;
  for (long long n : numbers) {
    const size_t at = f.find(u"%d", from);
    if (at == std::u16string::npos) break;
    const std::u16string digits = yb::Utf8ToUtf16(std::to_string(n));
    f.replace(at, 2, digits);
    from = at + digits.size();
  }
  return f;
}
std::u16string withNumber(int id, long long n) { return withNumbers(id, {n}); }
std::u16string withText(int id, const std::u16string& s) {
  std::u16string f = TableText(id);
  const size_t at = f.find(u"%s");
  if (at != std::u16string::npos) f.replace(at, 2, s);
  return f;
}
// The names of the four currencies after a price (" Star Points" ...).
constexpr int kCurrencyNameText = 645;
// A star-point price option with its whole star pieces of 6000 points.
constexpr int kStarPointOptionText = 684;
constexpr long long kStarPiecePoints = 6000;

// The lines of a skill: required level, kind, fury; on the action coach
// also what learning it costs (the first option of the first priced entry
// for the character's VIP level, in that entry's currency).
std::u16string SkillText(const SItemRecord& rec) {
  std::u16string text = withNumber(631, rec.BuyLevel);
  line(text, TableText(632) + TableText(rec.HasBall ? 635 : 634));
  line(text, withNumber(636, static_cast<long long>(-rec.Fury)));
  if (!g_pGUISystem || g_pGUISystem->m_nCurrentStage != GUI_STAGE_ACTIONCOACH) return text;
  const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  const size_t vip = r ? shop::CharacterFields::Vip(*r) : 0;
  const auto& buying = rec.Prices[std::min<size_t>(vip * 2, rec.Prices.size() - 2)];
  for (const SItemPrice& p : buying) {
    const std::vector<int64_t> n = shop::PriceNumbers(std::string(p.PRICE));
    if (n.empty()) continue;
    const std::u16string currency = p.PAYMENT >= 0 && p.PAYMENT <= 3 ? TableText(kCurrencyNameText + p.PAYMENT) : u"";
    // "Cost: %d%s": the amount, then the currency, each filled once.
    std::u16string cost = withNumber(637, n[0]);
    const size_t at = cost.find(u"%s");
    if (at != std::u16string::npos) cost.replace(at, 2, currency);
    line(text, cost);
    break;
  }
  return text;
}
// The right-click hint of a kind 1 to 5.
void AddHint(std::u16string& text, int hint) {
  if (hint >= 1 && hint <= 5) line(text, TableText(669 + hint));
}

// The tooltip texts are the table's texts from 20000 on.
constexpr int kTipTextBase = 20000;

constexpr int kChannelGroupText = 1006;

std::u16string Ascii(const char* s) { return yb::Utf8ToUtf16(s); }

// "[room]\n[map][mode]" of the room in a row of the room list's page.
bool RoomTip(int row, std::u16string& text) {
  auto* list = g_pGUISystem ? dynamic_cast<CStageRoomlist*>(g_pGUISystem->GetStage(GUI_STAGE_ROOMLIST)) : nullptr;
  const SRoomListEntry* room = list ? list->GetRoomOfRow(row) : nullptr;
  if (!room) return false;
  std::u16string map;
  if (g_pGameDataManager) {
    auto it = g_pGameDataManager->m_mapMaps.find(room->mapId);
    if (it != g_pGameDataManager->m_mapMaps.end()) map = yb::Utf8ToUtf16(it->second.Name.c_str());
  }
  text = u"[" + room->name + u"]\n[" + map + u"][" + TableText(RoomModeText(room->mode)) + u"]";
  return true;
}

// "group - number - name" of a channel.
std::u16string ChannelText(const CChannelInfo& c) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", c.m_iListNumber);
  // Kinds 1 to 5 have a group name after the kind 0 text; the event kind none.
  const int kind = static_cast<int>(c.GetId());
  const std::u16string group = kind <= 5 ? TableText(kChannelGroupText + kind) : u"";
  return group + u" - " + Ascii(number) + u" - " + c.GetName();
}

// The channel of the friend on a row of the friend list.
bool FriendTip(int row, std::u16string& text) {
  if (!g_pGUISystem) return false;
  auto* friends = dynamic_cast<CStageFriendList*>(g_pGUISystem->GetStage(GUI_STAGE_FRIENDLIST));
  auto* lobby = dynamic_cast<CStageLobby*>(g_pGUISystem->GetStage(GUI_STAGE_LOBBY));
  uint32_t channel = 0;
  if (!friends || !lobby || !friends->GetRowFriendLocation(row, channel)) return false;
  const CChannelInfo* c = lobby->FindChannel(channel);
  if (!c) return false;
  text = ChannelText(*c);
  return true;
}

// A table text with its first "%d" filled and "%%" made "%".
std::u16string Filled(const std::u16string& format, long long n) {
  std::u16string f = format;
  const size_t at = f.find(u"%d");
  if (at != std::u16string::npos) f.replace(at, 2, Ascii(std::to_string(n).c_str()));
  for (size_t p = f.find(u"%%"); p != std::u16string::npos; p = f.find(u"%%", p + 1)) f.erase(p, 1);
  return f;
}
std::u16string FilledText(const std::u16string& format, const std::u16string& s) {
  std::u16string f = format;
  const size_t at = f.find(u"%s");
  if (at != std::u16string::npos) f.replace(at, 2, s);
  return f;
}

CTipsPanel::MatchTipReader g_matchTipReader = nullptr;

// The running match's tips: time left, fury, camera focus and mode.
bool MatchTip(int id, std::u16string& text) {
  CGameModeBase* mode = g_pGameDataManager ? GameModeByKind(g_pGameDataManager->m_eGameModeKind) : nullptr;
  if (!mode || !mode->MatchActive() || !g_matchTipReader) return false;
  SMatchTipValues view;
  g_matchTipReader(*mode, view);
  if (id == 82) {
    const int32_t left = std::max<int32_t>(mode->World().Clock(), 0);
    text = Filled(TableText(20082), std::min<int32_t>(left / std::max<int32_t>(view.fps, 1), 999));
    if (view.frameRateMode == 2) text += u".";
  } else if (id == 89) {
    text = Filled(TableText(20089), static_cast<int32_t>(view.selfFury) / 10);
  } else if (id == 90) {
    const int32_t target = view.cameraTarget;
    const std::u16string focus = view.cameraAutoFocus ? TableText(50)
                                 : target == 1         ? TableText(52)
                                 : target == 2         ? TableText(51)
                                                       : TableText(50);
    text = FilledText(TableText(20090), focus);
  } else {
    const int32_t kind = view.cameraKind;
    text = FilledText(TableText(20091), kind == 0 ? TableText(54) : kind == 1 ? TableText(55) : TableText(53));
  }
  return true;
}

// The text of a simple tooltip id; false when the box shows nothing.
bool TipText(int id, std::u16string& text) {
  if (id == 81 || id == CTipsPanel::kNoTip) return false;
  if (id >= 95 && id <= 136) {
    text.clear();
    return true;
  }
  if (id >= 10 && id <= 15) return RoomTip(id - 10, text);
  if (id >= 40 && id <= 69) {
    const int n = g_pGlobalGUI && g_pGlobalGUI->GetChatPanel() ? g_pGlobalGUI->GetChatPanel()->GetHoverEmotionNumber() : -1;
    if (n < 0) return false;
    text = Ascii(("#" + std::to_string(n)).c_str());
    return true;
  }
  if (id == 82 || id == 89 || id == 90 || id == 91) return MatchTip(id, text);
  if (id == CTipsPanel::kCarriedItemTip) {
    text = TableText(3959);
    return !text.empty();
  }
  if (id == 172) {
    if (!g_pGameDataManager) return false;
    text = ChannelText(g_pGameDataManager->m_Account.m_CurChannel);
    return true;
  }
  if (id >= 173 && id <= 180) return FriendTip(id - 173, text);
  if (id == 0) {
    const SCharacterRecord* c = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    const int32_t points = c ? yb::LoadLE<int32_t>(c->m_aData + 104) : 0;
    char b[64];
    std::snprintf(b, sizeof b, "%d (%3.1f%%)", points, static_cast<double>(StarPointShare(points)));
    // The table text carries the two numbers; ours is filled in after its label.
    std::u16string label = TableText(kTipTextBase);
    const size_t cut = label.find(u"%d");
    if (cut != std::u16string::npos) label.resize(cut);
    text = label;
    for (const char* p = b; *p; ++p) text.push_back(static_cast<char16_t>(*p));
    return true;
  }
  text = TableText(kTipTextBase + id);
  return true;
}

// A console line for a shown tip: its lines joined by " | ", then where
// its box is drawn.
void LogTip(const char* what, const std::u16string& text, const char* box) {
  std::string t = yb::Utf16ToUtf8(text);
  for (size_t at = t.find('\n'); at != std::string::npos; at = t.find('\n', at)) t.replace(at, 1, " | ");
  BRELGUIX::CWidget root(box);
  const BRELGUIX::SGuiPoint at = root.GetAbsPosition(), size = root.GetAbsSize();
  BREL_Print("%s: %s (box %d,%d %dx%d)\n", what, t.c_str(), static_cast<int>(at.x), static_cast<int>(at.y),
             static_cast<int>(size.x), static_cast<int>(size.y));
}

// Where a box stands while the screen under it is looked at.
constexpr float kAway = -10000.0f;

// The screen's controls and words a box keeps clear of (its own boxes
// left out), the controls first: a box that cannot miss both hides words
// rather than a button.
// What the layouts mark as read while the screen is used (a title plate,
// a count, a price, a clock) weighs most: a box hides a button before it.
constexpr float kWordsWeight = 0.25f;
constexpr float kReadWeight = 4.0f;
std::vector<STipArea> KeepClearAreas() {
  BRELGUI::CGuiSystem& gui = BRELGUI::CGuiSystem::Get();
  const std::vector<const BRELGUI::CWindow*> boxes = {gui.GetWindow("gui_tips_root"), gui.GetWindow("gui_tips2_root")};
  std::vector<STipArea> out;
  // A field that takes clicks across a good part of the screen (a list's
  // ground, an event layer) is where the box stands, not a control it hides.
  const float ground = BRELGUIX::GetDisplayWidth() * BRELGUIX::GetDisplayHeight() / 6.0f;
  for (const BRELGUI::SRect& r : BRELGUI::ReachableControls())
    if (r.w * r.h < ground) out.push_back({r.x, r.y, r.w, r.h});
  for (const BRELGUI::SRect& r : BRELGUI::ShownWordsAndLockedRows(boxes)) out.push_back({r.x, r.y, r.w, r.h, false, kWordsWeight});
  for (const BRELGUI::SRect& r : BRELGUI::ShownReadMarks(boxes)) out.push_back({r.x, r.y, r.w, r.h, false, kReadWeight});
  return out;
}

// The smallest of the areas under the pointer, or the pointer's arrow.
STipArea HoveredArea(const std::vector<STipArea>& areas, float mx, float my) {
  STipArea hovered{mx, my, 13.0f, 21.0f};  // the arrow from its hot spot
  bool found = false;
  for (const STipArea& a : areas)
    if (mx >= a.x && mx < a.x + a.w && my >= a.y && my < a.y + a.h && (!found || a.w * a.h < hovered.w * hovered.h)) {
      hovered = a;
      found = true;
    }
  hovered.weight = 1.0f;  // what the tip explains stays in sight above all
  return hovered;
}

// A question or a list popped up over the screen (a frame window shown):
// a tip of a point outside it explains what waits behind it and stays
// hidden while it is up.
bool BehindAShownDialog(float x, float y) {
  bool dialog = false;
  for (const BRELGUI::CWindow* w : BRELGUI::CGuiSystem::Get().CollectDrawList()) {
    if (w->GetType() != "Brel/FacFrameWindow") continue;
    const BRELGUI::SRect r = w->GetAbsRect();
    if (r.w <= 0.5f || r.h <= 0.5f) continue;
    dialog = true;
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return false;
  }
  return dialog;
}

}  // namespace

void CTipsPanel::SetMatchTipReader(MatchTipReader reader) { g_matchTipReader = reader; }

CTipsPanel::CTipsPanel() = default;
CTipsPanel::~CTipsPanel() = default;

const char* CTipsPanel::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/GlobalGUI/gui_layout_tips.xml";
  return m_strPath.c_str();
}

void CTipsPanel::OnLoaded() {
  // Box 2 in pixels: 240 wide, a fixed top row of pieces, a middle row that
  // grows with the text and a bottom row that moves under it.
  const struct {
    const char* name;
    float x, y, w, h;
  } box2[] = {{"gui_tips2_root", 0, 0, 240, 50},   {"gui_tips2_bg_1", 0, 0, 6, 6},
              {"gui_tips2_bg_2", 6, 0, 228, 6},    {"gui_tips2_bg_3", 234, 0, 6, 6},
              {"gui_tips2_bg_4", 0, 6, 6, 38},     {"gui_tips2_bg_5", 6, 6, 228, 38},
              {"gui_tips2_bg_6", 234, 6, 6, 38},   {"gui_tips2_bg_7", 0, 44, 6, 6},
              {"gui_tips2_bg_8", 6, 44, 228, 6},   {"gui_tips2_bg_9", 234, 44, 6, 6},
              {"gui_tips2_title", 8, 6, 224, 20},  {"gui_tips2_text", 8, 8, 224, 16}};
  for (const auto& p : box2) {
    BRELGUIX::CWidget w(p.name);
    w.SetAbsPosition(p.x, p.y);
    w.SetAbsSize(p.w, p.h);
  }
  SetVisible(true);
}

void CTipsPanel::OnShow() {
  // Showing the panel shows every box root: box 1 goes back to what the
  // countdown says, box 2 waits for its next caller.
  m_bShown = m_nDelay != 0;
  RefreshTip();
  HideTips2Box();
}

void CTipsPanel::SetTip(int id, int x, int y) {
  ++m_nTipSerial;
  m_nTipId = id;
  m_nTextId = 0;
  m_nX = x;
  m_nY = y;
  m_nDelay = kShowDelay;
  m_bKeepClear = false;
  m_bOnRow = false;
}

void CTipsPanel::KeepClearOf(float x, float y, float w, float h, bool row) {
  m_bKeepClear = true;
  m_bClearRow = row;
  m_aClear[0] = x;
  m_aClear[1] = y;
  m_aClear[2] = w;
  m_aClear[3] = h;
}

void CTipsPanel::StandOnRow(float x, float y, float w, float h) {
  KeepClearOf(x, y, w, h, true);
  m_bOnRow = true;
}

void CTipsPanel::SetTextTip(int textId, int x, int y) {
  SetTip(-1, x, y);
  m_nTextId = textId;
}

void CTipsPanel::SetWordsTip(const std::u16string& words, int x, int y) {
  SetTip(-1, x, y);
  m_nTextId = kWords;
  m_strWords = words;
}

void CTipsPanel::MoveTip(int x, int y) {
  // A button, a wheel notch or a repeated motion event reports the pointer
  // where it already was: a pointer at rest keeps its tip.
  if (x == m_nX && y == m_nY) return;
  m_nX = x;
  m_nY = y;
  m_nDelay = kShowDelay;
}

void CTipsPanel::ClearTip() { m_nDelay = -1; }

int CTipsPanel::OnMouseClick(const BREL_UEvent&) {
  // A click acts: what it opens (a question, a panel) is read without the
  // tip over it or left under it. The tip comes back once the pointer
  // moves and rests again.
  ClearTip();
  RefreshTip();
  return 1;
}

void CTipsPanel::ShowTips() {
  ClearTip();
  RefreshTip();
  HideTips2Box();
}

float CTipsPanel::ScreenWidth() {
  // The boxes stand in the GUI's own pixels: its width, not the window's
  // (a window 1024 wide still holds an 800-wide GUI scaled up).
  const float w = BRELGUIX::GetDisplayWidth();
  return w > 0 ? w : 800.0f;
}

void CTipsPanel::PlaceTips2Box(int x, int y) {
  BRELGUIX::CWidget root("gui_tips2_root");
  if (!root.IsVisible()) return;
  PlaceTips2Root(x, y, true);
}

// The item box beside the pointer, then off the screen's controls and
// words (a wardrobe's tabs and buttons above the piece, its part names).
void CTipsPanel::PlaceTips2Root(int x, int y, bool moving) {
  BRELGUIX::CWidget root("gui_tips2_root");
  const BRELGUIX::SGuiPoint size = root.GetAbsSize();
  float bx = Tips2X(static_cast<float>(x), ScreenWidth(), moving), by = Tips2Y(static_cast<float>(y), m_fTips2Height);
  root.SetAbsPosition(kAway, kAway);  // not in the way of the look at what lies under it
  const std::vector<STipArea> areas = KeepClearAreas();
  const float mx = static_cast<float>(x), my = static_cast<float>(y);
  PlaceTipBoxAmong(mx, my, size.x - 12.0f, size.y - 12.0f, ScreenWidth(), BRELGUIX::GetDisplayHeight(),
                   HoveredArea(areas, mx, my), areas, bx, by);
  root.SetAbsPosition(bx, by);
}

void CTipsPanel::Update() {
  LayoutTipStep();
  if (m_nDelay > 0) --m_nDelay;
  RefreshTip();
}

// A widget whose layout names a tip text ("TipText", a string id) and
// that its screen gives no tip of its own (a Back, a Buy, a group button):
// under the resting pointer the box says that text, clear of the widget.
// The box set here goes when the pointer leaves the widget, unless a
// screen's own tip has taken its place meanwhile.
void CTipsPanel::LayoutTipStep() {
  BRELGUI::CGuiSystem& gui = BRELGUI::CGuiSystem::Get();
  const BRELGUIX::SGuiPoint p = gui.GetMousePosition();
  const BRELGUI::CWindow* owner = nullptr;
  for (const BRELGUI::CWindow* w = gui.GetWindowAt(p.x, p.y); w && !owner; w = w->GetParent())
    if (w->HasProperty("TipText") && w->IsVisible()) owner = w;
  const std::string name = owner ? owner->GetName() : std::string();
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  if (name == m_strLayoutTipOf) {
    if (owner && m_nTipSerial == m_nLayoutTipSerial) MoveTip(x, y);
    return;
  }
  if (!m_strLayoutTipOf.empty() && m_nTipSerial == m_nLayoutTipSerial) ClearTip();
  m_strLayoutTipOf = name;
  if (!owner) return;
  const int text = std::atoi(owner->GetProperty("TipText").c_str());
  if (text <= 0) return;
  SetTextTip(text, x, y);
  const BRELGUI::SRect r = owner->GetAbsRect();
  KeepClearOf(r.x, r.y, r.w, r.h);
  m_nLayoutTipSerial = m_nTipSerial;
}

void CTipsPanel::RefreshTip() {
  const bool shown = m_nDelay == 0;
  if (shown == m_bShown) return;
  m_bShown = shown;
  BRELGUIX::CWidget root("gui_tips_root");
  root.SetVisible(shown);
  if (!shown) return;
  if (BehindAShownDialog(static_cast<float>(m_nX), static_cast<float>(m_nY))) {
    root.SetVisible(false);
    return;
  }
  std::u16string text;
  const bool own = m_nTextId > 0 || m_nTextId == kWords;
  if (m_nTextId > 0) text = TableText(m_nTextId);
  if (m_nTextId == kWords) text = m_strWords;
  if (own ? text.empty() : !TipText(m_nTipId, text)) {
    root.SetVisible(false);
    return;
  }
  // The pieces are placed in the root's own pixels: the root goes to the
  // corner first, or they would keep the last tip's offset and the box
  // drift away from the cursor toward the screen's top left.
  root.SetAbsPosition(0.0f, 0.0f);
  // As wide as the widest line measured in the chat's hidden edit box.
  BRELGUIX::CWidget measure("gui_chat_input_hide");
  const std::u16string kept = measure.GetTextW();
  float widest = 0.0f;
  for (size_t from = 0;;) {
    const size_t nl = text.find(u'\n', from);
    measure.SetTextW(text.substr(from, nl == std::u16string::npos ? std::u16string::npos : nl - from));
    widest = std::max(widest, measure.GetTextExtent());
    if (nl == std::u16string::npos) break;
    from = nl + 1;
  }
  measure.SetTextW(kept);
  // The glyphs' ink reaches a little past their advances (a closing
  // bracket's curve): the text stands kTextInset in from either side of
  // the middle piece, so the last letter does not run under the rim.
  const float W = widest + 0.5f + 2.0f * kTextInset;
  // Wide enough that no line breaks again: only the text's own line breaks count.
  BRELGUIX::CWidget body("gui_tips_text");
  body.SetAbsSize(W + 20.0f, 1.0f);
  body.SetTextW(text);
  const float H = body.GetLineSpacing() * static_cast<float>(body.GetTextLineCount()) + 0.5f;
  body.SetAbsSize(W + 20.0f, H);
  body.SetAbsPosition(6.0f + kTextInset, 6.0f);
  const float w = std::floor(W), h = std::floor(H);
  const float pieces[9][4] = {{0, 0, 6, 6},     {6, 0, w, 6},     {6 + w, 0, 6, 6},
                              {0, 6, 6, h},     {6, 6, w, h},     {6 + w, 6, 6, h},
                              {0, 6 + h, 6, 6}, {6, 6 + h, w, 6}, {6 + w, 6 + h, 6, 6}};
  for (int i = 0; i < 9; ++i) {
    BRELGUIX::CWidget piece("gui_tips_bg_" + std::to_string(i + 1));
    piece.SetAbsPosition(pieces[i][0], pieces[i][1]);
    piece.SetAbsSize(pieces[i][2], pieces[i][3]);
  }
  root.SetAbsSize(w + 12.0f, h + 12.0f);
  float x = 0, y = 0;
  if (m_bKeepClear)
    PlaceTipBoxClear(static_cast<float>(m_nX), static_cast<float>(m_nY), W, H, ScreenWidth(), BRELGUIX::GetDisplayHeight(),
                     {m_aClear[0], m_aClear[1], m_aClear[2], m_aClear[3], m_bClearRow}, x, y);
  else
    PlaceTipBox(static_cast<float>(m_nX), static_cast<float>(m_nY), W, H, ScreenWidth(), BRELGUIX::GetDisplayHeight(), x, y);
  // Off the other controls and the words of the screen, so that the tip
  // hides none of what one may click or read next: around the control under
  // the cursor (or the widget the screen named, or the pointer itself).
  const float mx = static_cast<float>(m_nX), my = static_cast<float>(m_nY);
  if (m_bOnRow) {
    // On the row it names, across its band: the rows above and below and
    // the list's other column stay in sight (the box hides only the row's
    // own name, which it repeats). Beside the pointer where the row has
    // room, else at the row's end away from it; a box wider than the band
    // spills past the end where it hides least of what lies beside the
    // band (the next column's medal, a title).
    const float bw = w + 12.0f, bh = h + 12.0f, left = m_aClear[0], right = m_aClear[0] + m_aClear[2];
    y = std::max(0.0f, m_aClear[1] + (m_aClear[3] - bh) / 2);
    if (mx - bw - 4.0f >= left)
      x = mx - bw - 4.0f;
    else if (mx + 16.0f + bw <= right)
      x = mx + 16.0f;
    else
      x = mx < (left + right) / 2 ? right - bw : left;
    x = std::max(0.0f, std::min(x, ScreenWidth() - bw));
    if (bw > m_aClear[2]) {
      root.SetAbsPosition(kAway, kAway);
      const std::vector<STipArea> areas = KeepClearAreas();
      auto beside = [&](float bx) {
        float c = 0.0f;
        for (const STipArea& a : areas) {
          if (a.x >= left && a.x + a.w <= right && a.y >= m_aClear[1] && a.y + a.h <= m_aClear[1] + m_aClear[3]) continue;
          const float ox = std::min(bx + bw, a.x + a.w) - std::max(bx, a.x), oy = std::min(y + bh, a.y + a.h) - std::max(y, a.y);
          if (ox > 0 && oy > 0) c += ox * oy * a.weight;
        }
        return c;
      };
      float best = beside(x);
      for (float bx : {right - bw, left}) {
        bx = std::max(0.0f, std::min(bx, ScreenWidth() - bw));
        const float c = beside(bx);
        if (c < best) {
          best = c;
          x = bx;
        }
      }
    }
  } else {
    root.SetAbsPosition(kAway, kAway);  // not in the way of the look at what lies under it
    std::vector<STipArea> controls = KeepClearAreas();
    STipArea hovered = HoveredArea(controls, mx, my);
    if (m_bKeepClear) hovered = {m_aClear[0], m_aClear[1], m_aClear[2], m_aClear[3], m_bClearRow};
    controls.push_back(hovered);
    PlaceTipBoxAmong(mx, my, W, H, ScreenWidth(), BRELGUIX::GetDisplayHeight(), hovered, controls, x, y);
  }
  root.SetAbsPosition(x, y);
  root.SetRenderGroup(1);
  BRELGUIX::CWidget("gui_tips2_root").SetVisible(false);
  LogTip((m_nTextId > 0        ? "tip text " + std::to_string(m_nTextId)
          : m_nTextId == kWords ? std::string("tip words")
                                : "tip " + std::to_string(m_nTipId))
             .c_str(),
         text,
         "gui_tips_root");
}

// ---- The item box ----

void CTipsPanel::ShowTips2(const std::u16string& title, const std::u16string& text, int x, int y, bool show) {
  BRELGUIX::CWidget root("gui_tips2_root");
  if (!show) {
    root.SetVisible(false);
    return;
  }
  root.SetAbsPosition(0.0f, 0.0f);
  // The text's first line is the item's name already: a title above it
  // would name the item twice, so the title row stays empty and hidden and
  // the text stands at the top of the box.
  BRELGUIX::CWidget heading("gui_tips2_title");
  heading.SetTextW(text.rfind(title + u"\n", 0) == 0 || text == title ? std::u16string() : title);
  const float top = heading.GetTextW().empty() ? 0.0f : 20.0f;
  heading.SetVisible(top > 0.0f);
  BRELGUIX::CWidget body("gui_tips2_text");
  body.SetAbsPosition(8.0f, 8.0f + top);
  body.SetTextW(text);
  // The text's height: its font's line spacing for each line it takes at its width.
  const float h = body.GetLineSpacing() * static_cast<float>(body.GetTextLineCount()) + 0.5f;
  body.SetAbsSize(body.GetAbsSize().x, h);
  for (int i = 4; i <= 9; ++i) {
    BRELGUIX::CWidget piece("gui_tips2_bg_" + std::to_string(i));
    if (i <= 6)
      piece.SetAbsSize(piece.GetAbsSize().x, h + 2.0f + top);
    else
      piece.SetAbsPosition(piece.GetAbsPosition().x - root.GetAbsPosition().x, h + 8.0f + top);
  }
  root.SetAbsSize(root.GetAbsSize().x, h + 14.0f + top);
  m_fTips2Height = h;
  root.SetRenderGroup(1);
  root.SetVisible(true);
  BRELGUIX::CWidget("gui_tips_root").SetVisible(false);
  PlaceTips2Root(x, y, false);
  // What the box shows: its title row only when it holds one.
  LogTip("item tip", top > 0.0f ? title + u"\n" + text : text, "gui_tips2_root");
}

bool CTipsPanel::ShowItemTips(uint32_t itemKey, int category, int x, int y, int hint) {
  const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  auto it = r ? r->m_mapInventory.find(itemKey) : decltype(r->m_mapInventory.end()){};
  if (!r || it == r->m_mapInventory.end()) return false;
  const SItemRecord* rec = g_pGameDataManager->GetItem(static_cast<int32_t>(it->second.GetItemId()));
  if (!rec) return false;
  const std::u16string text = ItemTipsText(itemKey, category, hint, static_cast<double>(GuiServices().GetServerTime()));
  ShowTips2(yb::Utf8ToUtf16(rec->Name.c_str()), text, x, y, true);
  return true;
}

std::u16string CTipsPanel::ItemTipsText(uint32_t itemKey, int category, int hint, double now) {
  const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  if (!r) return {};
  auto it = r->m_mapInventory.find(itemKey);
  if (it == r->m_mapInventory.end()) return {};
  const SInventoryItem& owned = it->second;
  const SItemRecord* rec = g_pGameDataManager->GetItem(static_cast<int32_t>(owned.GetItemId()));
  if (!rec) return {};
  CItemBlock block(const_cast<uint8_t*>(owned.m_aBlock));
  SItemDuration d;
  d.days = block.RenewValue();
  d.wornOut = block.Expired();
  d.opened = block.Opened();
  d.startSeconds = static_cast<double>(OleDate::StartSeconds(block.Date()));
  const std::u16string duration = yb::Utf8ToUtf16(DurationText(d, now));
  std::u16string text = yb::Utf8ToUtf16(rec->Name.c_str());
  if (category >= 0 && category <= 11) {
    int state = 661;
    if (!block.Opened()) {
      state = 662;
      hint = 3;
    } else if (block.Expired()) {
      state = 664;
      hint = 4;
    }
    line(text, TableText(660) + TableText(state));
    line(text, u"");
    if (block.Opened()) {
      std::map<int32_t, int64_t> sums;
      for (uint16_t bonus : owned.m_setAttributes) {
        auto b = g_pGameDataManager->m_mapBonus.find(bonus);
        if (b != g_pGameDataManager->m_mapBonus.end()) sums[b->second.Type] += b->second.Plus;
      }
      if (sums.empty()) line(text, TableText(709));
      for (const auto& [type, plus] : sums)
        if (type >= 0 && type <= 15) line(text, withNumber(710 + type, plus));
    } else {
      line(text, TableText(630));
      auto set = g_pGameDataManager->m_mapBonusSetGroups.find(rec->Bonus);
      if (set != g_pGameDataManager->m_mapBonusSetGroups.end()) text += set->second;
    }
    line(text, withText(642, duration));
    if (!rec->CanExchange) line(text, TableText(640));
    if (rec->Prices[1].empty()) line(text, TableText(639));
  } else if (category == 13 || category == 14) {
    text = SkillText(*rec);
  } else if (category == 16) {
    line(text, TableText(660) + TableText(block.Expired() ? 664 : block.Active() ? 663 : 661));
    line(text, withText(642, duration));
  } else if (category == 15 || category > 16) {
    line(text, withNumber(641, owned.GetCount()));
  }
  AddHint(text, hint);
  return text;
}

bool CTipsPanel::ShowActionTips(uint32_t itemId, int x, int y, int percent, int hint, const SShopGoods* goods) {
  const SItemRecord* rec = g_pGameDataManager ? g_pGameDataManager->GetItem(static_cast<int32_t>(itemId)) : nullptr;
  if (!rec) return false;
  ShowTips2(yb::Utf8ToUtf16(rec->Name.c_str()), ActionTipsText(itemId, percent, hint, goods), x, y, true);
  return true;
}

std::u16string CTipsPanel::ActionTipsText(uint32_t itemId, int percent, int hint, const SShopGoods* goods) {
  const SItemRecord* rec = g_pGameDataManager ? g_pGameDataManager->GetItem(static_cast<int32_t>(itemId)) : nullptr;
  if (!rec) return {};
  const SCharacterRecord* r = g_pGameDataManager->GetCurCharacter();
  const size_t vip = r ? shop::CharacterFields::Vip(*r) : 0;
  const auto& buying = rec->Prices[std::min<size_t>(vip * 2, rec->Prices.size() - 2)];
  const auto& fixing = rec->Prices[std::min<size_t>(vip * 2 + 1, rec->Prices.size() - 1)];
  std::u16string text = yb::Utf8ToUtf16(rec->Name.c_str());
  // The shipped item table numbers its actions (types 13 and 14) among the
  // goods of 6000 to 9999: by their id alone the coach's tooltip would give
  // only the action's name again under its title.
  // It numbers its garments and emblems (types 0 to 12) below 10000 as well:
  // those take the clothes' lines, with the goods' prices.
  const bool wear = rec->Type >= 0 && rec->Type <= 12;
  const bool skill = !wear && ((itemId >= 1000 && itemId <= 5999) || rec->Type == 13 || rec->Type == 14);
  if (skill) {
    text = SkillText(*rec);
  } else if (!wear && itemId >= 6000 && itemId <= 9999) {
    // A percentage of 0 shows no prices at all.
    if (percent != 0) {
      line(text, TableText(638));
      const int base = rec->Type == 16 ? 680 : 690;
      for (const SItemPrice& p : buying) {
        if (p.PAYMENT < 0 || p.PAYMENT > 3) continue;
        const std::vector<int64_t> n = shop::PriceNumbers(std::string(p.PRICE));
        for (size_t i = 0; i + 1 < n.size(); i += 2)
          line(text, withNumbers(base + p.PAYMENT, {n[i] * percent / 100, n[i + 1]}));
      }
    }
  } else if (itemId >= 10000 || wear) {
    auto set = g_pGameDataManager->m_mapBonusSetGroups.find(rec->Bonus);
    if (set != g_pGameDataManager->m_mapBonusSetGroups.end()) {
      line(text, TableText(630));
      text += set->second;
    }
    if (goods) {
      line(text, TableText(638));
      // The grid counts star-point prices in star pieces: the tip gives
      // both, so the cell's figure and the points charged meet here.
      for (int c = 0; c < 4; ++c)
        for (const auto& [days, option] : goods->options[static_cast<size_t>(c)])
          line(text, c == 0 ? withNumbers(kStarPointOptionText, {option.price, option.price / kStarPiecePoints, option.days})
                            : withNumbers(680 + c, {option.price, option.days}));
    }
    if (!rec->CanExchange) line(text, TableText(640));
    if (fixing.empty()) line(text, TableText(639));
  }
  AddHint(text, hint);
  return text;
}
