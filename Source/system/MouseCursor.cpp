#include "system/MouseCursor.h"

#include <cstring>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/BrelHud.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "data/GameSetting.h"
#include "system/GameApp.h"
#include "Platform/TextConvert.h"

CMouseCursor* g_pMouseCursor = nullptr;

namespace {

constexpr float kTexels = 256.0f;  // the bar texture is 256 x 256

const BrelColor kFaceColour(255.0f / 255.0f, 240.0f / 255.0f, 0.0f, 1.0f);
const BrelColor kShadowColour(122.0f / 255.0f, 46.0f / 255.0f, 0.0f, 1.0f);
const BrelColor kBarColour(21.0f / 255.0f, 0.0f, 220.0f / 255.0f, 1.0f);

void SetTexelUV(Brel2DRect* r, float u1, float v1, float u2, float v2) {
  r->SetUV(u1 / kTexels, v1 / kTexels, u2 / kTexels, v2 / kTexels);
}

float Attr(const BREL_CXmlElem& e, const char* name) { return static_cast<float>(std::atof(e[name])); }

BrelVec4 ReadQuad(const BREL_CXmlElemList& parent, int index, const char* child, const char* a, const char* b,
                  const char* c, const char* d) {
  BREL_CXmlElemList list;
  BREL_CXmlElem e;
  if (!parent.GetChildElemList(index, child, list) || !list.GetElem(0, e)) return BrelVec4();
  return BrelVec4(Attr(e, a), Attr(e, b), Attr(e, c), Attr(e, d));
}

const char* FontFile() { return g_pGameSetting ? SETTINGS.fontFile : ""; }

// Nodes that the cursor owns: a layer they are attached to only holds them.
template <typename T>
T* Owned(T* node) {
  node->Dependent(false);
  return node;
}

}  // namespace

namespace {
// The folder of the cursor's and the notice bar's pictures, a group of its
// own: the menus have no match interface group to find them in.
constexpr const char* kPictureGroup = "MouseCursor";
constexpr const char* kPictureFolder = "./Resource/interface/common";
}  // namespace

CMouseCursor::CMouseCursor(const char* configFile)
    : BREL_COnBasicEvent(0, "Unknown"), CSingleton<CMouseCursor>(g_pMouseCursor, this) {
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  if (!groups.IsExistsResourceGroup(kPictureGroup)) {
    groups.CreateResourceGroup(kPictureGroup);
    groups.AddResourceLocation(kPictureFolder, "FileSystem", kPictureGroup, false);
    groups.LoadResourceGroup(kPictureGroup);
  }
  m_pCursor = Owned(new CCursorRect(*this, "mouse"));
  m_pCursor->SetRenderLayer(kCursorLayer);
  m_pCursor->Translate(0.0f, 0.0f, -0.1f);
  m_pCursor->SetAlignment(0);
  m_pDrag = new Brel2DRect("mouse_drag");
  m_pCursor->AddChild(m_pDrag);
  LoadConfig(configFile);
  SetState(0, 0, 0);
  BuildNoticeNodes();
  m_pTicker = Owned(new CNoticeTicker(this, "notice_ticker"));
}

CMouseCursor::~CMouseCursor() {
  // Deleting a node detaches it from the layer it may still be attached to.
  delete m_pTicker;
  delete m_pScreenshotText;
  delete m_pBarRoot;
  delete m_pCursor;
  m_queue.clear();
}

bool CMouseCursor::LoadConfig(const char* file) {
  BREL_CXmlElemList doc;
  if (!file || !doc.ParseFile(file)) return false;
  BREL_CXmlElemList items;
  if (doc.GetChildElemList("Mouse", "Texture", items)) {
    BREL_CXmlElem e;
    if (items.GetElem(0, e)) m_pCursor->SetTexture(BrelString(e["file"]));
  }
  if (doc.GetChildElemList("Mouse", "State", items)) {
    for (int i = 0; i < items.GetElemNum(); ++i) {
      BREL_CXmlElem e;
      if (!items.GetElem(i, e)) continue;
      const int index = std::atoi(e["index"]);
      // Only four states exist; other indices are ignored.
      if (index < 0 || index >= kStateCount) continue;
      const BrelVec4 uv = ReadQuad(items, i, "UV", "u1", "v1", "u2", "v2");
      const BrelVec4 loc = ReadQuad(items, i, "Location", "x", "y", "w", "h");
      SCursorState& s = m_states[index];
      s.u1 = uv.x, s.v1 = uv.y, s.u2 = uv.z, s.v2 = uv.w;
      s.x = loc.x, s.y = loc.y, s.w = loc.z, s.h = loc.w;
    }
  }
  if (doc.GetChildElemList("Mouse", "Drag", items)) {
    BREL_CXmlElem e;
    if (items.GetElem(0, e)) {
      const BrelVec4 uv = ReadQuad(items, 0, "UV", "u1", "v1", "u2", "v2");
      const BrelVec4 loc = ReadQuad(items, 0, "Location", "x", "y", "w", "h");
      PlaceDragImage(BrelString(e["file"]), uv, loc, 0.0f, 0.0f, false);
    }
  }
  return true;
}

void CMouseCursor::SetState(int index, int mouseX, int mouseY) {
  if (index < 0 || index >= kStateCount) return;
  // Window pixels to GUI pixels (the pixel factor), then to the units of
  // the 2D layer the cursor hangs on, which is laid out on the screen size
  // (the GUI's display size when the screen is bigger or smaller).
  const float factor = BRELGUIX::GetCurrentPixelFactor();
  const float display = BRELGUI::CGuiSystem::Get().GetDisplayWidth();
  const float toLayer = display > 0.0f ? brelhud::Screen().width / display : 1.0f;
  const int px = static_cast<int>(static_cast<float>(mouseX) * factor * toLayer);
  const int py = static_cast<int>(static_cast<float>(mouseY) * factor * toLayer);
  m_nState = index;
  const SCursorState& s = m_states[index];
  m_pCursor->SetUV(s.u1, s.v1, s.u2, s.v2);
  // The 2D layer's y axis points up: screen rows map to negative y.
  const float left = static_cast<float>(px) + s.x - 2.0f;
  const float top = 2.0f - static_cast<float>(py) - s.y;
  const float right = static_cast<float>(px) - 2.0f + s.x + s.w;
  m_pCursor->SetXY(left, top, right, top - s.h);
}

void CMouseCursor::PlaceDragImage(const BrelString& texture, const BrelVec4& uv, const BrelVec4& location,
                                  float offsetX, float offsetY, bool shown) {
  m_strDragTexture = texture;
  m_dragUV = uv;
  m_dragLocation = location;
  m_pDrag->SetTexture(texture);
  m_pDrag->SetUV(uv.x, uv.y, uv.z, uv.w);
  const float left = offsetX + location.x;
  const float top = -offsetY - location.y;
  m_pDrag->SetXY(left, top, offsetX + location.x + location.z, top - location.w);
  m_bDragShown = shown ? 1 : 0;
  // Drawn only while shown: put away, it would stand at the layer's origin,
  // a small square in the screen's top left corner.
  m_pDrag->EnableRender(shown);
}

void CMouseCursor::BuildNoticeNodes() {
  m_pBarRoot = Owned(new Brel2DRect("notice_bar"));
  m_pBarRoot->SetRenderLayer(kBarLayer);
  m_pBarRoot->EnableRender(false);
  static const char* const kPieceNames[3] = {"notice_left", "notice_middle", "notice_right"};
  for (int i = 0; i < 3; ++i) {
    m_pBarPieces[i] = new Brel2DRect(kPieceNames[i]);
    m_pBarPieces[i]->SetTexture(kBarTexture);
    m_pBarPieces[i]->SetRenderLayer(kBarLayer);
    m_pBarRoot->AddChild(m_pBarPieces[i]);
  }
  SetTexelUV(m_pBarPieces[0], 0, 201, 152, 228);
  SetTexelUV(m_pBarPieces[1], 156, 201, 169, 228);
  SetTexelUV(m_pBarPieces[2], 0, 229, 153, 256);

  m_pScroller = new CNoticeScroller(*this, "notice_scroller");
  m_pBarRoot->AddChild(m_pScroller);
  m_pNoticeText = new Brel2DString("notice_text");
  m_pNoticeShadow = new Brel2DString("notice_shadow");
  for (Brel2DString* t : {m_pNoticeText, m_pNoticeShadow}) {
    t->Font(FontFile());
    t->Size(24.0f, 24.0f, -1.0f);
    m_pScroller->AddChild(t);
  }
  m_pNoticeText->Translate(0.0f, 0.0f, 0.0f);
  m_pNoticeShadow->Translate(1.0f, -1.0f, 1.0f);

  m_pScreenshotText = Owned(new Brel2DString("screenshot_message"));
  m_pScreenshotText->Font(FontFile());
  m_pScreenshotText->Size(20.0f, 20.0f, -1.0f);
  m_pScreenshotText->SetText(BrelString(g_pGameApp ? GetResStringA(44) : ""));
  m_pScreenshotText->SetRenderLayer(kScreenshotLayer);
  m_pScreenshotText->EnableRender(false);
  m_pScreenshotBack = new Brel2DRect("screenshot_background");
  m_pScreenshotBack->SetTexture(kBarTexture);
  SetTexelUV(m_pScreenshotBack, 156, 201, 169, 228);
  m_pScreenshotBack->SetXY(0.0f, -25.0f, 400.0f, 0.0f);
  m_pScreenshotBack->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
  m_pScreenshotBack->SetRenderLayer(kScreenshotBackLayer);
  m_pScreenshotText->AddChild(m_pScreenshotBack);
  LayOutBar();
}

void CMouseCursor::LayOutBar() {
  const float w = static_cast<float>(NoticeScreenWidth());
  const float l = m_place.barLeft, top = -m_place.barTop, bottom = top - 27.0f;
  m_pBarPieces[0]->SetXY(l, bottom, l + 153.0f, top);
  m_pBarPieces[1]->SetXY(l + 153.0f, bottom, w - 153.0f, top);
  m_pBarPieces[2]->SetXY(w - 153.0f, bottom, w, top);
  // The texts three rows under the bar's top; the screenshot line where
  // the place puts it (its plate hangs 25 rows under the text's origin).
  m_pScroller->m_fY = top - 3.0f;
  m_pScroller->Identity();
  m_pScroller->Translate(static_cast<float>(m_pScroller->m_nX), m_pScroller->m_fY, 0.0f);
  m_pScreenshotText->Identity();
  m_pScreenshotText->Translate(m_place.shotLeft, -m_place.shotTop, 0.0f);
}

void CMouseCursor::PlaceNotices(const SNoticePlace& place) {
  if (place == m_place) return;
  m_place = place;
  LayOutBar();
  BREL_Print("notice bar: at %.0f, %.0f; screenshot line at %.0f, %.0f\n", place.barLeft, place.barTop, place.shotLeft,
             place.shotTop);
}

bool CMouseCursor::ClipNotice(int x) {
  const int left = static_cast<int>(m_place.barLeft);
  if (left <= 0) return false;
  // A new pass starts whole again.
  size_t cut = x >= left ? 0 : m_clipBytes;
  int cutWidth = cut > 0 ? DrawnWidth(m_noticeWhole.substr(0, cut)) : 0;
  // Whole characters (UTF-8 sequences) go while their left edge lies left
  // of the bar's left end.
  while (cut < m_noticeWhole.size() && x + cutWidth < left) {
    do ++cut;
    while (cut < m_noticeWhole.size() && (static_cast<unsigned char>(m_noticeWhole[cut]) & 0xC0) == 0x80);
    cutWidth = DrawnWidth(m_noticeWhole.substr(0, cut));
  }
  if (cut != m_clipBytes) {
    m_clipBytes = cut;
    const BrelString rest(m_noticeWhole.substr(cut));
    m_pNoticeText->SetText(rest);
    m_pNoticeShadow->SetText(rest);
    m_pNoticeText->Identity();
    m_pNoticeText->Translate(static_cast<float>(cutWidth), 0.0f, 0.0f);
    m_pNoticeShadow->Identity();
    m_pNoticeShadow->Translate(static_cast<float>(cutWidth) + 1.0f, -1.0f, 1.0f);
  }
  return cut >= m_noticeWhole.size();
}

void CMouseCursor::AttachToScene(BrelHierarchy* layer) {
  if (!layer) return;
  for (BrelHierarchy* node : {static_cast<BrelHierarchy*>(m_pCursor), static_cast<BrelHierarchy*>(m_pBarRoot),
                              static_cast<BrelHierarchy*>(m_pTicker), static_cast<BrelHierarchy*>(m_pScreenshotText)}) {
    if (node->GetParent() != layer) layer->AddChild(node);
  }
  LayOutBar();
}

void CMouseCursor::DetachFromScene() {
  m_pCursor->Detach();
  m_pBarRoot->Detach();
  m_pTicker->Detach();
  m_pScreenshotText->Detach();
}

int CMouseCursor::DrawnWidth(const BrelString& text) {
  // The renderer draws the face's font at 24 pixels, which is 18 points
  // at the fonts' 96 dpi.
  BRELGUI::CFont* named = BRELGUI::CFontManager::Get().GetFont(FontFile());
  static std::unique_ptr<BRELGUI::CFont> measure;
  if (named && named->IsValid() && (!measure || measure->GetFile() != named->GetFile()))
    measure = std::make_unique<BRELGUI::CFont>("notice_measure", named->GetFile(), 18.0f);
  if (named && named->IsValid() && measure && measure->IsValid())
    return static_cast<int>(std::ceil(measure->GetTextExtent(yb::Utf8ToUtf16(text))));
  return static_cast<int>(text.size()) * kNoticeGlyphWidth / 2;
}

std::vector<BrelString> CMouseCursor::FitHint(const BrelString& text) const {
  const int room = NoticeScreenWidth() - static_cast<int>(m_place.barLeft) - 24;
  // A piece that goes on ends with the mark and the next starts with it:
  // one that stopped at the bar's end read as a line cut off there.
  static const std::string kOn = "...";
  std::vector<BrelString> pieces;
  std::string rest = text;
  std::string lead;  // the mark before every piece after the first
  while (DrawnWidth(BrelString(lead + rest)) > room) {
    // The most whole words that fit with the marks; where a clause ends
    // (after ",", ":", ";" or ".") in the piece's second half, there.
    size_t cut = std::string::npos, clause = std::string::npos;
    for (size_t space = rest.find(' '); space != std::string::npos; space = rest.find(' ', space + 1)) {
      if (space > 0 && DrawnWidth(BrelString(lead + rest.substr(0, space) + " " + kOn)) > room) break;
      cut = space;
      if (space > 0 && std::strchr(",:;.", rest[space - 1]) != nullptr) clause = space;
    }
    if (clause != std::string::npos && 2 * DrawnWidth(BrelString(lead + rest.substr(0, clause))) >= room) cut = clause;
    // A first word wider than the bar stands alone.
    if (cut == std::string::npos || cut == 0) cut = rest.find(' ', 1);
    if (cut == std::string::npos) break;
    pieces.emplace_back(lead + rest.substr(0, cut) + " " + kOn);
    const size_t next = rest.find_first_not_of(' ', cut);
    rest = next == std::string::npos ? std::string() : rest.substr(next);
    lead = kOn + " ";
  }
  if (!rest.empty() || pieces.empty()) pieces.emplace_back(rest.empty() ? rest : lead + rest);
  return pieces;
}

void CMouseCursor::PushHint(const BrelString& text) {
  const std::vector<BrelString> pieces = FitHint(text);
  const BrelString source = pieces.size() > 1 ? text : BrelString();
  size_t i = 0;
  if (m_pScroller->m_nPasses <= 0) {
    ShowNotice(pieces[i++], 1, true, source);
    m_pBarRoot->EnableRender(true);
  }
  for (; i < pieces.size(); ++i) m_queue.push_back(SNoticeEntry{pieces[i], 1, true, source});
}

void CMouseCursor::PushHintFirst(const BrelString& text) {
  const std::vector<BrelString> pieces = FitHint(text);
  const BrelString source = pieces.size() > 1 ? text : BrelString();
  // The pieces after the first go next, in their order.
  const auto queueFront = [&](size_t from) {
    for (size_t i = pieces.size(); i-- > from;) m_queue.push_front(SNoticeEntry{pieces[i], 1, true, source});
  };
  if (m_pScroller->m_nPasses > 0 && !m_bNoticeWhole) {
    queueFront(0);
    return;
  }
  if (m_pScroller->m_nPasses > 0) m_queue.push_front(SNoticeEntry{m_noticeWhole, 1, true, m_noticeSource});
  queueFront(1);
  ShowNotice(pieces[0], 1, true, source);
  m_pBarRoot->EnableRender(true);
}

void CMouseCursor::ShowNotice(const BrelString& text, int repeat, bool whole, const BrelString& source) {
  m_noticeWhole = text;
  m_noticeSource = source;
  m_clipBytes = 0;
  m_bNoticeWhole = whole;
  m_pNoticeText->SetText(text);
  m_pNoticeShadow->SetText(text);
  m_pNoticeText->Identity();
  m_pNoticeText->Translate(0.0f, 0.0f, 0.0f);
  m_pNoticeShadow->Identity();
  m_pNoticeShadow->Translate(1.0f, -1.0f, 1.0f);
  m_pNoticeText->SetColor(kFaceColour);
  m_pNoticeShadow->SetColor(kShadowColour);
  for (Brel2DRect* piece : m_pBarPieces) piece->SetColor(kBarColour);
  // Bytes of the narrow text, 24 pixels each, whatever the glyphs.
  m_pScroller->m_nTextWidth = static_cast<int>(text.size()) * kNoticeGlyphWidth;
  m_pScroller->m_nPasses = repeat;
  m_pScroller->m_nHold = 0;
  if (whole) {
    // Its right end a little inside the bar's right end (a text wider than
    // the screen from its left edge), read standing, then off to the left.
    const int drawn = DrawnWidth(text);
    m_pScroller->m_nX = std::max(static_cast<int>(m_place.barLeft), NoticeScreenWidth() - drawn - 24);
    m_pScroller->m_nTextWidth = drawn;
    m_pScroller->m_nHold = kHintHoldFrames;
    m_pScroller->Identity();
    m_pScroller->Translate(static_cast<float>(m_pScroller->m_nX), m_pScroller->m_fY, 0.0f);
  }
}

void CMouseCursor::PushNotice(const BrelString& text, int repeat) {
  repeat = std::max(repeat, 1);
  if (m_pScroller->m_nPasses > 0) {
    m_queue.push_back(SNoticeEntry{text, repeat});
    return;
  }
  ShowNotice(text, repeat);
  m_pBarRoot->EnableRender(true);
}

bool CMouseCursor::UpdateNotice() {
  if (m_queue.empty()) return false;
  const SNoticeEntry next = m_queue.front();
  m_queue.pop_front();
  ShowNotice(next.text, next.repeat, next.whole, next.source);
  return true;
}

bool CMouseCursor::CarriesNotice(const BrelString& text) const {
  if (m_pScroller->m_nPasses > 0 && (m_noticeWhole == text || (!m_noticeSource.empty() && m_noticeSource == text)))
    return true;
  return std::any_of(m_queue.begin(), m_queue.end(),
                     [&](const SNoticeEntry& e) { return e.text == text || (!e.source.empty() && e.source == text); });
}

bool CMouseCursor::HoldHint(const BrelString& text) {
  if (m_pScroller->m_nPasses <= 0 || !m_bNoticeWhole) return false;
  if (m_noticeWhole != text && (m_noticeSource.empty() || m_noticeSource != text)) return false;
  // A piece of a hint stands again itself; the pieces after it still wait.
  ShowNotice(BrelString(m_noticeWhole), 1, true, BrelString(m_noticeSource));
  return true;
}

void CMouseCursor::ShowScreenshotMessage(bool show) {
  m_pScreenshotText->EnableRender(show);
  if (show) m_pTicker->m_nScreenshotCountdown = kScreenshotFrames;
}

void CMouseCursor::HideScreenshotMessage() { m_pScreenshotText->EnableRender(false); }

int CMouseCursor::OnMouseBtnDown(const BREL_UEvent& e) {
  if (e.code == 0) SetState(2, e.x, e.y);
  return 1;
}

int CMouseCursor::OnMouseBtnUp(const BREL_UEvent& e) {
  if (e.code == 0) SetState(0, e.x, e.y);
  return 1;
}

int CMouseCursor::OnMouseMove(const BREL_UEvent& e) {
  if (!m_bDragging) {
    m_pCursor->m_nCountdown = kMoveFrames;
    SetState(1, e.x, e.y);
  }
  return 1;
}

int CMouseCursor::OnMouseDragStart(const BREL_UEvent& e) {
  if (e.code == 0) {
    SetState(3, e.x, e.y);
    m_bDragging = 1;
  }
  return 1;
}

int CMouseCursor::OnMouseDragMove(const BREL_UEvent& e) {
  SetState(3, e.x, e.y);
  return 1;
}

int CMouseCursor::OnMouseDragEnd(const BREL_UEvent& e) {
  if (e.code == 0) {
    SetState(0, e.x, e.y);
    if (m_bDragShown) PlaceDragImage(m_strDragTexture, m_dragUV, m_dragLocation, 0.0f, 0.0f, false);
    m_bDragging = 0;
  }
  return 1;
}

void CCursorRect::UpdateSelf(float dt) {
  if (m_nCountdown >= 0) {
    const int before = m_nCountdown--;
    if (before == 1 && !m_owner.IsDragging()) {
      BREL_Point p;
      BREL_GetCursorPos(&p);
      m_owner.SetState(0, p.x, p.y);
    }
  }
  Brel2DRect::UpdateSelf(dt);
}
