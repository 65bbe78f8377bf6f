#pragma once
// The attribute pop-up (slot 28): announces, one after another, the
// attributes an opened package gave to an item.
#include <cstdint>
#include <memory>

#include "gui/Stage.h"

struct SAttributeNotice {
  int32_t itemId = 0;
  int32_t firstAttribute = 0;
  int32_t secondAttribute = 0;  // 0 with one attribute
  int32_t count = 1;            // 1 or 2
  std::unique_ptr<SAttributeNotice> next;
};

class CStageMessageAttribute : public CStage {
 public:
  CStageMessageAttribute();
  ~CStageMessageAttribute() override;
  int OnKeyboardKeyUp(const BREL_UEvent& event) override;
  const char* GetName() override { return "gui_message_atrribute"; }
  const char* GetLayoutFile() override;

  // Kind 1 queues one attribute, kind 2 two; any other kind changes nothing.
  using CStage::Show;
  void Show(int32_t itemId, int32_t kind, int32_t firstAttribute, int32_t secondAttribute);
  // Confirms the shown announcement: the next one, or the screen closes.
  void Next();
  const SAttributeNotice* GetHead() const { return m_pHead.get(); }

 private:
  bool OnOk(const BRELGUI::CEventArgs& args);
  void PaintHead();

  CMemberEventFunctor<CStageMessageAttribute> m_fnOk;
  std::unique_ptr<SAttributeNotice> m_pHead;
  SAttributeNotice* m_pTail = nullptr;
};
