#pragma once
// The GM mail pop-up (slot 25): a subject and a body to the game masters,
// sent when both pass the word filter and no send cooldown runs (9000
// frames after a send, kept by the notice ticker, so closing the pop-up
// does not reset it).
#include <string>
#include <vector>

#include "gui/Stage.h"

class CStageGMMail : public CStage {
 public:
  static constexpr int kCooldownFrames = 9000;
  // Where the cooldown lives and how the mail leaves; the program's by default.
  struct SServices {
    int* cooldown = nullptr;
    void (*send)(const std::u16string& subject, const std::u16string& body) = nullptr;
  };

  CStageGMMail();
  ~CStageGMMail() override;
  void SetServices(const SServices& s) { m_services = s; }

  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  void SetState(int state) override;
  void Init() override;
  const char* GetName() override { return "gui_gmmail"; }
  const char* GetLayoutFile() override;

  void UpdateSendButton();
  void Close();
  void Send();

 private:
  using Handler = bool (CStageGMMail::*)(const BRELGUI::CEventArgs&);
  void Bind(const char* key, Handler h);
  int* Cooldown() const;
  bool MailSend(const BRELGUI::CEventArgs& e);
  bool MailClose(const BRELGUI::CEventArgs& e);
  bool TextCheck(const BRELGUI::CEventArgs& e);
  bool IMEOn(const BRELGUI::CEventArgs& e);
  bool IMEOff(const BRELGUI::CEventArgs& e);

  SServices m_services;
  std::vector<BRELGUI::CEventFunctor*> m_functors;
};
