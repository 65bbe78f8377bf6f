/*
 * Chooses which screens go into a match's panel slots and passes match events on to them.
 * BuildInMatchScreens runs once the panel set exists, reading the mode kind, game type and replay
 * flag from its host. The notify functions then fetch a slot and cast it to the screen they need,
 * so a mode without that screen ignores the event. The tutorial switch also turns the host's world
 * input off and on.
 */
#include "gui/hud/InMatchScreens.h"

#include "Engine/app/BrelOutput.h"

#include "gui/hud/InMatchPanels.h"
#include "gui/hud/StageCamcorder.h"
#include "gui/hud/StageGameBroadcast.h"
#include "gui/hud/StageGameItem.h"
#include "gui/hud/StageGameOption.h"
#include "gui/hud/StageGamePractice.h"
#include "gui/hud/StageGameTutorial.h"
#include "gui/hud/StageGameMessage.h"
#include "gui/hud/StageGameSA.h"

void BuildInMatchScreens(CInMatchPanels& panels) {
  IInMatchHost& h = panels.Host();
  const int kind = h.ModeKind();
  const bool replay = h.IsReplay();
  // Just the low four bits of the game type count here: 0x13 and 0x23 both keep the item bar
  // hidden.
  const bool noItems = (h.GameTypeCode() & 0xF) == 3;
  if (!replay) {
    panels.Install(CInMatchPanels::kSpecialBar, new CStageGameSA(panels));
    // Kind 3 still gets both bars installed, merely not shown, so Get finds them and a later Show
    // can bring them up.
    if (kind != 3) panels.Show(CInMatchPanels::kSpecialBar, true);
    panels.Install(CInMatchPanels::kItemBar, new CStageGameItem(panels));
    if (kind != 3 && !noItems) panels.Show(CInMatchPanels::kItemBar, true);
  }
  if (kind == 1) {
    auto* broadcast = new CStageGameBroadcast(panels);
    panels.Install(CInMatchPanels::kBroadcast, broadcast);
    broadcast->SetEnabled(!replay);
    panels.Show(CInMatchPanels::kBroadcast, true);
  }
  if (kind == 2) {
    panels.Install(CInMatchPanels::kPanel3, new CStageGamePractice(panels));
    panels.Show(CInMatchPanels::kPanel3, true);
    panels.Install(CInMatchPanels::kTutorial, new CStageGameTutorial(panels));
  }
  // Must follow the practice branch: both use kPanel3, and in a replay of kind 2 this Install
  // deletes the practice screen and leaves the camcorder.
  if (replay) {
    // The replay's control bar, shown as the scene links.
    panels.Install(CInMatchPanels::kPanel3, new CStageCamcorder(panels));
    panels.Show(CInMatchPanels::kPanel3, true);
  }
  panels.Install(CInMatchPanels::kOptions, new CStageGameOption(panels));
  panels.Install(CInMatchPanels::kMessage, new CStageGameMessage(panels));
}

bool InMatchOptionsMainVisible(CStage& options) {
  auto* o = dynamic_cast<CStageGameOption*>(&options);
  // A stage of another type counts as being on its main menu, while the question test below
  // answers false for it.
  return o == nullptr || o->IsMainVisible();
}

bool InMatchOptionsBackFromQuestion(CStage& options) {
  auto* o = dynamic_cast<CStageGameOption*>(&options);
  return o != nullptr && o->BackFromQuestion();
}

void NotifyInMatchGoal(CInMatchPanels& panels, int team) {
  (void)team;
  // With the camcorder in this slot the cast gives null and no goal is counted.
  if (auto* practice = dynamic_cast<CStageGamePractice*>(panels.Get(CInMatchPanels::kPanel3))) practice->AddGoal();
}

void NotifyInMatchEnd(CInMatchPanels& panels) {
  if (auto* sa = dynamic_cast<CStageGameSA*>(panels.Get(CInMatchPanels::kSpecialBar))) {
    sa->EnableBar(false, 14);
    sa->EnableBar(false, 13);
    sa->CloseSAWindow();
  }
  if (auto* bar = dynamic_cast<CStageGameItem*>(panels.Get(CInMatchPanels::kItemBar))) bar->EnableBarButton0(false);
}

void NotifyInMatchItemsChanged(CInMatchPanels& panels) {
  if (auto* bar = dynamic_cast<CStageGameItem*>(panels.Get(CInMatchPanels::kItemBar))) {
    bar->MarkDirty();
    bar->RefreshBar();
  }
}

void NotifyInMatchStat(CInMatchPanels& panels, int kind, int32_t n, int32_t characterId) {
  if (auto* b = dynamic_cast<CStageGameBroadcast*>(panels.Get(CInMatchPanels::kBroadcast)))
    b->OnPlayerStat(kind, n, characterId);
}

void NotifyInMatchGoalRecord(CInMatchPanels& panels, int32_t goals, int32_t assists, int32_t scorerSlot,
                             int32_t assisterSlot, bool ownGoal) {
  if (auto* b = dynamic_cast<CStageGameBroadcast*>(panels.Get(CInMatchPanels::kBroadcast)))
    b->AddGoalBroadcast(goals, assists, scorerSlot, assisterSlot, ownGoal);
}

void ShowInMatchTutorial(CInMatchPanels& panels, bool on) {
  // Without a tutorial screen nothing may happen, or world input would go off with no book to
  // close.
  if (panels.Get(CInMatchPanels::kTutorial) == nullptr) return;
  if (on) {
    if (auto* sa = dynamic_cast<CStageGameSA*>(panels.Get(CInMatchPanels::kSpecialBar))) sa->CloseSAWindow();
    panels.Show(CInMatchPanels::kTutorial, true);
    panels.Host().SetWorldInput(false);
    BREL_Print("tutorial book opened\n");
  } else {
    if (CStage* t = panels.Get(CInMatchPanels::kTutorial)) t->OnClose();
    panels.Show(CInMatchPanels::kTutorial, false);
    panels.Host().SetWorldInput(true);
  }
}
