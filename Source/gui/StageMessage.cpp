/*
 * Controls the message screen, which shows either a text box with an OK button or a waiting box.
 * The Show methods and UpdateWaitingBox switch between the two by widget visibility, while slot
 * 29's stage flag decides whether the screen is up at all. OK, Enter and Esc all end in Confirm.
 */
#include "gui/StageMessage.h"

#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"

namespace {
constexpr int kSlot = 29;
constexpr int kKeyEsc = 1;
constexpr int kKeyEnter = 28;
constexpr int kKeyPadEnter = 156;

void Close() {
  if (!g_pGUISystem) return;
  g_pGUISystem->SetStageFlag(kSlot, false);
  g_pGUISystem->RefreshStages();
}
}  // namespace

CStageMessage::CStageMessage() : m_fnOk(this, &CStageMessage::OnOk) { RegisterHandler("MC_ok", &m_fnOk); }

CStageMessage::~CStageMessage() = default;

const char* CStageMessage::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_message.xml";
  return m_strPath.c_str();
}

void CStageMessage::Init() {
  CStage::Init();
  BRELGUIX::CMultiLineEditboxWidget("gui_message_text").SetReadOnly(true);
}

void CStageMessage::SuspendCB() { Close(); }

int CStageMessage::OnKeyboardKeyUp(const BREL_UEvent& event) {
  const int key = event.code;
  // Keys count only while the text box is visible, so the waiting box cannot be dismissed from the
  // keyboard.
  if ((key == kKeyEsc || key == kKeyEnter || key == kKeyPadEnter) && BRELGUIX::CWidget("gui_message_common").IsVisible()) {
    Confirm();
  }
  return 0;
}

bool CStageMessage::OnOk(const BRELGUI::CEventArgs& args) {
  // An event without widget arguments is ignored here, so it cannot confirm the message.
  const auto* a = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&args);
  if (a && a->GetMouseButton() == 0) {
    m_bOkRelease = true;
    Confirm();
  }
  return true;
}

void CStageMessage::Confirm() {
  // A system message ends the program instead of closing the box.
  if (m_bSystemMessage) {
    BREL_Print(1, "System message confirmed: quitting\n");
    GuiServices().QuitApplication();
    return;
  }
  BREL_Print("message box: closed\n");
  Close();
}

// Changes only the widgets; the stage flag of slot 29 is not raised here. A null font clears the
// text widget's font before the text is set.
void CStageMessage::ShowCommonW(const std::u16string& text, const char* font) {
  BRELGUIX::CWidget("gui_message_common").SetVisible(true);
  BRELGUIX::CWidget("gui_message_waiting").SetVisible(false);
  BRELGUIX::CWidget("gui_message").SetAlwaysOnTop(true);
  BRELGUIX::CWidget textWidget("gui_message_text");
  if (!font) textWidget.SetFont("");
  textWidget.SetTextW(text);
  BREL_Print("message box: %s\n", yb::Utf16ToUtf8(text).c_str());
}

void CStageMessage::ShowCommon(const char* text, const char* font) {
  BRELGUIX::CWidget("gui_message_common").SetVisible(true);
  BRELGUIX::CWidget("gui_message_waiting").SetVisible(false);
  BRELGUIX::CWidget("gui_message").SetAlwaysOnTop(true);
  BRELGUIX::CWidget textWidget("gui_message_text");
  if (!font) textWidget.SetFont("");
  textWidget.SetText(text ? text : "");
}

// Called with the current flags on each menu update, since the animation advances one step per
// call. Bits 0x1, 0x2 and 0x8 ask for the box, and 0x4 suppresses it: 0x5 hides it, and 0x2 alone
// raises the screen without background or animation.
void CStageMessage::UpdateWaitingBox(uint32_t flags) {
  if (!g_pGUISystem) return;
  BRELGUIX::CWidget waiting("gui_message_waiting");
  BRELGUIX::CWidget common("gui_message_common");
  const bool busy = (flags & 0xBu) != 0;
  const bool moving = (flags & 0x4u) != 0;
  if (!busy || moving) {
    waiting.SetVisible(false);
    m_nWaitCounter = 0;
    // The screen is closed only when no text box is open on it, so a message stays up when waiting
    // ends.
    if (!common.IsVisible() && !moving && g_pGUISystem->IsStageVisible(kSlot)) Close();
    return;
  }
  if (!g_pGUISystem->IsStageVisible(kSlot)) {
    g_pGUISystem->SetStageFlag(kSlot, true);
    g_pGUISystem->RefreshStages();
  }
  waiting.SetVisible(true);
  common.SetVisible(false);
  BRELGUIX::CWidget bg("gui_message_waiting_bg");
  BRELGUIX::CWidget anime("gui_message_waiting_anime");
  anime.Rise();
  if (flags & 0x1u) {
    ++m_nWaitCounter;
    bg.SetVisible(true);
    anime.SetVisible(true);
    // One cycle takes 40 calls. Counts 1 to 9 show image 0, 10 to 19 image 1, and 30 to 39 image
    // 3; resetting at 40 keeps the index below 4.
    if (m_nWaitCounter >= 40) {
      m_nWaitCounter = 0;  // the image stays for this frame
    } else if (m_nWaitCounter >= 1) {
      static const char* const kImages[] = {"set:message_04 image:waiting0", "set:message_04 image:waiting1",
                                            "set:message_04 image:waiting2", "set:message_04 image:waiting3"};
      anime.SetProperty("Image", kImages[m_nWaitCounter / 10]);
    }
  } else {
    bg.SetVisible(false);
    anime.SetVisible(false);
  }
}
