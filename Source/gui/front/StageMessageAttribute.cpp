/*
 * Shows queued attribute notices one at a time in a pop-up. Show appends to a singly linked queue
 * and PaintHead draws its first entry and raises the stage flag. An OK click or one of three key
 * codes calls Next, which drops that entry and either paints the following one or lowers the flag.
 * The head pointer owns the chain through each next, while m_pTail only borrows the last node, so
 * both must change together.
 */
#include "gui/front/StageMessageAttribute.h"

#include <cstdio>

#include "gui/GUISystem.h"
#include "gui/GuiServices.h"

namespace {
constexpr int kSlot = 28;

// Chosen by the sum of the shown levels, not by one of them: levels 2 and 1 add up to 3 and give
// "very", 5 and above give "extra".
const char* RateImage(int32_t level) {
  if (level <= 0) return "set:Default image:image";
  if (level <= 2) return "set:change_cloth_10 image:rare";
  if (level <= 4) return "set:change_cloth_10 image:very";
  return "set:change_cloth_10 image:extra";
}
}  // namespace

CStageMessageAttribute::CStageMessageAttribute() : m_fnOk(this, &CStageMessageAttribute::OnOk) {
  RegisterHandler("MC_ok", &m_fnOk);
}

CStageMessageAttribute::~CStageMessageAttribute() {
  // Unlink iteratively: a long queue must not recurse deeply.
  while (m_pHead) m_pHead = std::move(m_pHead->next);
}

const char* CStageMessageAttribute::GetLayoutFile() {
  // Kept in a member because the returned pointer must outlive this call.
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_message_atrribute.xml";
  return m_strPath.c_str();
}

void CStageMessageAttribute::Show(int32_t itemId, int32_t kind, int32_t first, int32_t second) {
  if (kind != 1 && kind != 2) return;
  auto entry = std::make_unique<SAttributeNotice>();
  entry->itemId = itemId;
  entry->firstAttribute = first;
  entry->secondAttribute = kind == 2 ? second : 0;
  entry->count = kind;
  SAttributeNotice* raw = entry.get();
  if (m_pTail) {
    m_pTail->next = std::move(entry);
  } else {
    m_pHead = std::move(entry);
  }
  // Taken before the move, since entry is null by now.
  m_pTail = raw;
  // Paints the head, not the new entry: a notice queued behind another waits until Next reaches
  // it.
  PaintHead();
}

void CStageMessageAttribute::PaintHead() {
  const SAttributeNotice* head = m_pHead.get();
  if (!head) return;
  const SGuiServices& svc = GuiServices();
  svc.PlaySystemSound("Resource\\sound\\SYS_MagicOption.wav");
  BRELGUIX::CWidget root("gui_message_atrribute");
  root.SetAlwaysOnTop(true);
  root.SetRenderGroup(0);
  BRELGUIX::CWidget("gui_message_atrribute_text").SetTextW(svc.GetResString(1402));
  std::string icon;
  char buf[160];
  if (svc.LoadItemIcon(head->itemId, icon) && !icon.empty()) {
    std::snprintf(buf, sizeof buf, "set:%s image:%s", icon.c_str(), icon.c_str());
  } else {
    std::snprintf(buf, sizeof buf, "set:Default image:image");
  }
  BRELGUIX::CWidget("gui_message_atrribute_label").SetProperty("Image", buf);
  int32_t levels = 0;
  for (int i = 1; i <= head->count; ++i) {
    int32_t id = 0, value = 0;
    svc.GetItemAttribute(i == 1 ? head->firstAttribute : head->secondAttribute, id, value);
    char name[64];
    std::snprintf(name, sizeof name, "gui_message_atrribute_sx_%02d", i);
    // Integer division drops the last digit, so ids 40 to 49 share one picture: 47 / 10 * 10 is
    // 40, giving "image:040".
    std::snprintf(buf, sizeof buf, "set:change_cloth_14 image:%03d", id / 10 * 10);
    BRELGUIX::CWidget(name).SetProperty("Image", buf);
    std::snprintf(name, sizeof name, "gui_message_atrribute_lv_%02d", i);
    std::snprintf(buf, sizeof buf, "%d", value);
    BRELGUIX::CWidget(name).SetText(buf);
    levels += value;
  }
  BRELGUIX::CWidget one("gui_message_atrribute1");
  BRELGUIX::CWidget two("gui_message_atrribute2");
  one.SetVisible(true);
  if (head->count == 1) {
    two.SetVisible(false);
    one.SetYPosition(0.016666668f);
  } else {
    two.SetVisible(true);
    one.SetYPosition(0.0f);
  }
  BRELGUIX::CWidget("gui_message_atrribute_rate").SetProperty("Image", RateImage(levels));
  if (g_pGUISystem) {
    g_pGUISystem->SetStageFlag(kSlot, true);
    g_pGUISystem->RefreshStages();
  }
}

void CStageMessageAttribute::Next() {
  if (!m_pHead) return;
  // Must come before the move below, which deletes the node holding the id.
  GuiServices().UnloadItemIcon(m_pHead->itemId);
  m_pHead = std::move(m_pHead->next);
  // The last node is gone; a stale tail would make the next Show link its entry to freed memory.
  if (!m_pHead) m_pTail = nullptr;
  if (m_pHead) {
    PaintHead();
  } else if (g_pGUISystem) {
    g_pGUISystem->SetStageFlag(kSlot, false);
    g_pGUISystem->RefreshStages();
  }
}

bool CStageMessageAttribute::OnOk(const BRELGUI::CEventArgs& args) {
  const auto* a = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&args);
  if (a && a->GetMouseButton() == 0) Next();
  return true;
}

int CStageMessageAttribute::OnKeyboardKeyUp(const BREL_UEvent& event) {
  if (event.code == 1 || event.code == 28 || event.code == 156) Next();
  return 0;
}
