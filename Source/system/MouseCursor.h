#pragma once
// The game's own drawn cursor and the server-notice bar. The system cursor
// is hidden; this listener switches a 2D cursor image between four states
// (0 normal, 1 moving, 2 button pressed, 3 dragging) as the mouse moves,
// presses and drags, with images and rectangles from mouse.xml. The same
// object owns the scrolling notice bar with its queue of notices, the short
// screenshot message and the frame countdowns (CNoticeTicker).
//
// The GUI state and each match attach the nodes to their 2D layer and
// detach them when they leave. The layer only holds the nodes (they are not
// dependent children): the cursor object owns and deletes them, so a layer
// destroyed while they are attached leaves them intact.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Engine/app/BrelEvent.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DString.h"
#include "Engine/scene/BrelVec4.h"
#include "common/Singleton.h"
#include "gui/GuiServices.h"
#include "system/CursorRect.h"
#include "system/NoticeScroller.h"
#include "system/NoticeTicker.h"

class CMouseCursor;
extern CMouseCursor* g_pMouseCursor;

struct SNoticeEntry {
  BrelString text;
  int repeat = 1;
  bool whole = false;  // a hint: enters with all of it on the bar (PushHint)
  BrelString source;   // the hint this piece of it was cut from (empty: itself)
};

struct SCursorState {
  float x = 0, y = 0, w = 0, h = 0;      // location
  float u1 = 0, v1 = 0, u2 = 0, v2 = 0;  // texture area
};

class CMouseCursor : public BREL_COnBasicEvent, public CSingleton<CMouseCursor> {
 public:
  static constexpr const char* kConfigFile = "Resource\\xml\\mouse.xml";
  static constexpr const char* kBarTexture = "256psd01_1.png";
  static constexpr int kStateCount = 4;
  static constexpr int kCursorLayer = 840;
  static constexpr int kBarLayer = 830;
  static constexpr int kScreenshotLayer = 845;
  static constexpr int kScreenshotBackLayer = 844;
  static constexpr int kNoticeGlyphWidth = 24;  // pixels per byte of a notice
  static constexpr int kScreenshotFrames = 100;
  static constexpr int kMoveFrames = 10;
  static constexpr int kHintHoldFrames = 150;  // a hint stands whole this long

  explicit CMouseCursor(const char* configFile = kConfigFile);
  ~CMouseCursor() override;
  CMouseCursor(const CMouseCursor&) = delete;
  CMouseCursor& operator=(const CMouseCursor&) = delete;

  // Listening to the engine's basic events.
  void RegisterListener() { Register(); }
  void UnregisterListener() { RequestUnregister(); }
  bool IsListening() const { return IsRegistered(); }

  bool LoadConfig(const char* file);
  void SetState(int index, int mouseX, int mouseY);
  void PlaceDragImage(const BrelString& texture, const BrelVec4& uv, const BrelVec4& location, float offsetX,
                      float offsetY, bool shown);

  void AttachToScene(BrelHierarchy* layer);
  void DetachFromScene();
  // Moves the notice bar and the screenshot line (a match keeps them clear
  // of its HUD's top plates); the default place is the menus'. A bar that
  // starts right of the screen's left edge takes a scrolling text's
  // characters away as they reach its left end, so none is drawn left of it.
  void PlaceNotices(const SNoticePlace& place);
  const SNoticePlace& NoticePlace() const { return m_place; }
  // Keeps the running notice's text right of the bar's left end with the
  // scroller's left edge at x; true once nothing of it is left to draw.
  bool ClipNotice(int x);

  // Shows a server notice at once, or queues it while another one runs. A
  // repeat count below 1 scrolls once.
  void PushNotice(const BrelString& text, int repeat);
  // The client's own short hint, one pass: unlike a server notice it does
  // not scroll in from beyond the right edge, it starts with all of it on
  // the bar against the right end, stands there kHintHoldFrames frames and
  // then scrolls off to the left (over its drawn width). Queued behind a
  // running notice as notices are. A hint wider than the bar runs as
  // pieces of whole words one after the other, each whole on the bar.
  void PushHint(const BrelString& text);
  // A hint in pieces of whole words that each fit the bar where it stands
  // now (a word wider than the bar is a piece of its own), cut where a
  // clause ends when one ends in a piece's second half; a piece that goes
  // on ends with "...", and the next starts with it.
  std::vector<BrelString> FitHint(const BrelString& text) const;
  // A hint about the own player's state now (frozen in a block): shown at
  // once over a hint of the client's that runs, which comes back after it,
  // or next behind a running server notice.
  void PushHintFirst(const BrelString& text);
  // The drawn width of a notice text (the face's font at its 24 pixels);
  // without that font, 12 pixels a byte.
  static int DrawnWidth(const BrelString& text);
  // Takes the next queued notice into the bar; false when none waits.
  bool UpdateNotice();
  // The text runs on the bar now or waits in its queue (a hint, also in
  // pieces).
  bool CarriesNotice(const BrelString& text) const;
  // The hint running on the bar stands whole again for its hold, wherever
  // it had got to in leaving; false when it is not the one running.
  bool HoldHint(const BrelString& text);
  void ShowScreenshotMessage(bool show);
  void HideScreenshotMessage();

  int OnMouseBtnDown(const BREL_UEvent& e) override;
  int OnMouseBtnUp(const BREL_UEvent& e) override;
  int OnMouseMove(const BREL_UEvent& e) override;
  int OnMouseDragStart(const BREL_UEvent& e) override;
  int OnMouseDragMove(const BREL_UEvent& e) override;
  int OnMouseDragEnd(const BREL_UEvent& e) override;

  int State() const { return m_nState; }
  bool IsDragging() const { return m_bDragging != 0; }
  bool IsDragShown() const { return m_bDragShown != 0; }
  const SCursorState& StateRecord(int index) const { return m_states[index]; }
  CCursorRect* CursorImage() const { return m_pCursor; }
  Brel2DRect* DragImage() const { return m_pDrag; }
  CNoticeTicker* Ticker() const { return m_pTicker; }
  Brel2DRect* NoticeBar() const { return m_pBarRoot; }
  Brel2DRect* NoticeBarPiece(int i) const { return m_pBarPieces[i]; }
  CNoticeScroller* Scroller() const { return m_pScroller; }
  Brel2DString* NoticeText() const { return m_pNoticeText; }
  Brel2DString* NoticeShadow() const { return m_pNoticeShadow; }
  Brel2DString* ScreenshotMessage() const { return m_pScreenshotText; }
  Brel2DRect* ScreenshotBackground() const { return m_pScreenshotBack; }
  size_t QueuedNotices() const { return m_queue.size(); }

 private:
  void BuildNoticeNodes();
  void LayOutBar();
  void ShowNotice(const BrelString& text, int repeat, bool whole = false, const BrelString& source = BrelString());

  int m_nState = 0;
  CCursorRect* m_pCursor = nullptr;
  Brel2DRect* m_pDrag = nullptr;
  BrelString m_strDragTexture;
  BrelVec4 m_dragUV{0, 0, 1, 1};
  BrelVec4 m_dragLocation{0, 0, 0, 0};
  uint8_t m_bDragShown = 0;
  uint8_t m_bDragging = 0;
  CNoticeTicker* m_pTicker = nullptr;
  Brel2DRect* m_pBarRoot = nullptr;
  Brel2DRect* m_pBarPieces[3] = {nullptr, nullptr, nullptr};
  CNoticeScroller* m_pScroller = nullptr;
  Brel2DString* m_pNoticeText = nullptr;
  Brel2DString* m_pNoticeShadow = nullptr;
  std::deque<SNoticeEntry> m_queue;
  SNoticePlace m_place;
  BrelString m_noticeWhole;  // the running notice's text, before any clip
  BrelString m_noticeSource;  // the hint it is a piece of (empty: itself)
  size_t m_clipBytes = 0;    // bytes of it taken away at the bar's left end
  bool m_bNoticeWhole = false;  // the running notice is a hint (PushHint)
  Brel2DString* m_pScreenshotText = nullptr;
  Brel2DRect* m_pScreenshotBack = nullptr;
  SCursorState m_states[kStateCount];
};
