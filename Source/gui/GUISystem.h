#pragma once
// The GUI state: the engine state that owns the thirty menu screens and
// runs while the player is in the menus.
#include <cstdint>

#include "Engine/app/BrelState.h"
#include "Engine/scene/BrelString.h"
#include "common/Singleton.h"

class CGUISystem;
extern CGUISystem* g_pGUISystem;

class CGUISystem : public BREL_CState, public CSingleton<CGUISystem> {
 public:
  static constexpr int kScreenSlotCount = 30;
  // Steps of building the GUI scene.
  static constexpr int kLoadStepCount = 3;

  CGUISystem();
  ~CGUISystem() override;

  // Performs the next step of building the GUI scene, one per call; -1
  // once every step is done.
  int BuildScene();
  // The advertising zone of the current screen.
  BrelString GetAdvertZone() const;

  int LoadStep() const { return m_nLoadStep; }

  struct ScreenSlot {
    void* screen = nullptr;
    std::uint8_t open = 0;
  };

  std::uint8_t m_bClickConsumed = 0;  // the widget GUI took the current click
  std::uint8_t m_bActive = 0;         // set while the GUI state is the running state
  ScreenSlot m_screens[kScreenSlotCount];
  int m_nShopKind = 0;
  int m_nWaitBits = 0;
  int m_nCurrentScreen = 0;

 protected:
  void Initial() override { m_bActive = 1; }
  void Final() override { m_bActive = 0; }

 private:
  int m_nLoadStep = 0;
};
