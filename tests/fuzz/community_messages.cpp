// The chat, friend, mail and club messages through the real game client
// into the real community screens: the GUI state is built with every
// screen, the current character is in a club whose results are accepted,
// and the first byte picks the message, the rest is its body.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "FuzzClient.h"
#include "FuzzSupport.h"
#include "Platform/ByteOrder.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/community/ChatPanel.h"
#include "gui/community/StageClub.h"

namespace {

constexpr uint16_t kIds[] = {
    0x2032, 0x2033, 0x2034, 0x3033, 0x3035, 0x3037, 0x3039, 0x306d, 0x303c, 0x303d, 0x303e, 0x3048, 0x304e,
    0x3049, 0x3065, 0x305b, 0x3066, 0x3069, 0x1074, 0x8062, 0x8063, 0x803e, 0x803f, 0x805b, 0x805c, 0x8051,
    0x80b0, 0x80b1, 0x80b5, 0x80b6, 0x80b7, 0x80b8, 0x80b9, 0x80ba, 0x80bb, 0x80be, 0x80bf, 0x80c0, 0x80c1,
    0x80c2, 0x80c3, 0x80c4, 0x80c5, 0x80c6, 0x80c7, 0x80c8, 0x80ca, 0x80cb, 0x80cc, 0x80cd, 0x80cf, 0x80d7,
    0x8042, 0x807b};

void Build() {
  static bool built = false;
  if (built) return;
  built = true;
  if (chdir(YB_SOURCE_DIR) != 0) return;
  fuzz::Client();
  auto* global = new CGlobalGUI;
  global->CreateRoot();
  auto* gui = new CGUISystem;
  for (int guard = 0; guard < 200 && gui->BuildScene() != -1; ++guard) {
  }
  gui->EntryCB();
  auto* data = new CGameDataManager(fuzz::ScratchDir());
  data->m_Account.m_iCurCharacter = 0;
  uint8_t* c = data->m_Account.m_aCharacters[0].m_aData;
  yb::StoreLE<int32_t>(c, 7001);
  yb::StoreLE<int32_t>(c + 1056, 501);
  c[1080] = 4;
  if (auto* club = dynamic_cast<CStageClub*>(gui->GetStage(GUI_STAGE_CLUB))) {
    club->AcceptResults(true);
    gui->OpenStage(GUI_STAGE_CLUB, 3);
  }
  global->ShowPanel(0, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Build();
  if (size == 0) return 0;
  // The chat views start empty: each input's lines alone are laid out (a
  // view of a hundred long lines from earlier inputs was most of an
  // input's time), and a finding replays from its input alone.
  if (g_pGlobalGUI)
    if (CChatPanel* chat = g_pGlobalGUI->GetChatPanel()) chat->ClearOutput();
  fuzz::DeliverTcp(kIds[data[0] % std::size(kIds)], data + 1, size - 1);
  // The screens paint what the message left them.
  if (g_pGUISystem)
    for (int slot : {GUI_STAGE_FRIENDLIST, GUI_STAGE_MAILBOX, GUI_STAGE_CLUB})
      if (CStage* s = g_pGUISystem->GetStage(slot)) s->Update();
  if (g_pGlobalGUI) g_pGlobalGUI->Update();
  return 0;
}
