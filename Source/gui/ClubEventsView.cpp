/*
 * Hands the guild list to the club screen and answers the other club results with a log line. One
 * static handler object serves all callers, and ClubEventsView gives it out only while the club
 * screen can be found. The handler looks the screen up again for each list instead of keeping a
 * pointer to it.
 */
#include "gui/ClubEventsView.h"

#include "Engine/app/BrelOutput.h"
#include "gui/GUISystem.h"
#include "gui/StageClub.h"

namespace {

// Null without a GUI system, with an empty club slot, or when the slot holds another class, which
// the dynamic_cast turns into null.
CStageClub* ClubScreen() {
  return g_pGUISystem ? dynamic_cast<CStageClub*>(g_pGUISystem->GetStage(GUI_STAGE_CLUB)) : nullptr;
}

// The club screen's results: the list of all clubs is kept, the rest waits
// for the club screen itself.
class CClubEventsView : public IStageClubEvents {
 public:
  void OnMSG_GuildList(uint32_t count, CNetBytes list) override {
    // A handler pointer obtained earlier outlives the screen, because the object is static; this
    // second lookup then drops the list instead of calling a dead screen.
    if (CStageClub* club = ClubScreen()) club->OnMSG_GuildList(count, list.data, list.size);
  }
  // From here down the payload is ignored and only the result's name reaches the log. A result
  // that is to be shown needs its own ClubScreen() test, as in OnMSG_GuildList.
  void OnMSG_OnlinePlayerData(uint8_t, uint32_t, CNetBytes) override { NotShown("OnMSG_OnlinePlayerData"); }
  void OnMSG_GuildCommandList(uint32_t, uint32_t, uint32_t, CNetBytes, CNetBytes, const char*, const char16_t*) override { NotShown("OnMSG_GuildCommandList"); }
  void OnMSG_GuildCreateOK(uint32_t, uint32_t, double, uint16_t, uint32_t, uint16_t, CNetBytes) override { NotShown("OnMSG_GuildCreateOK"); }
  void OnMSG_GuildJoinMailOK(uint32_t) override { NotShown("OnMSG_GuildJoinMailOK"); }
  void OnMSG_GuildCancelMailOK(uint32_t) override { NotShown("OnMSG_GuildCancelMailOK"); }
  void OnMSG_GuildInviteMailOK(uint32_t) override { NotShown("OnMSG_GuildInviteMailOK"); }
  void OnMSG_GuildJoinOK(CNetBytes) override { NotShown("OnMSG_GuildJoinOK"); }
  void OnMSG_GuildDenyJoin(uint32_t) override { NotShown("OnMSG_GuildDenyJoin"); }
  void OnMSG_GuildExitOK(uint32_t, uint32_t, uint16_t) override { NotShown("OnMSG_GuildExitOK"); }
  void OnMSG_GuildResignOK(uint32_t, uint32_t, uint32_t, uint16_t) override { NotShown("OnMSG_GuildResignOK"); }
  void OnMSG_GuildEraseGuildOK(uint32_t, uint32_t) override { NotShown("OnMSG_GuildEraseGuildOK"); }
  void OnMSG_GuildCancelEraseOK(uint32_t) override { NotShown("OnMSG_GuildCancelEraseOK"); }
  void OnMSG_GuildEraseMemberOK(uint32_t, uint32_t, uint32_t, CNetBytes) override { NotShown("OnMSG_GuildEraseMemberOK"); }
  void OnMSG_GuildChangeMemberRankOK(uint32_t, uint32_t, uint16_t) override { NotShown("OnMSG_GuildChangeMemberRankOK"); }
  void OnMSG_GuildBbsMsg(uint32_t, double, CNetBytes, uint32_t, uint8_t, uint8_t, const char16_t*) override { NotShown("OnMSG_GuildBbsMsg"); }
  void OnMSG_FundsChange(uint32_t, uint32_t, uint32_t) override { NotShown("OnMSG_FundsChange"); }
  void OnMSG_EquipOK(uint32_t, uint32_t, uint32_t, uint8_t) override { NotShown("OnMSG_EquipOK"); }
  void OnMSG_BonusOK(uint32_t, uint32_t, CNetBytes) override { NotShown("OnMSG_BonusOK"); }
  void OnMSG_PayOK(uint32_t, uint32_t) override { NotShown("OnMSG_PayOK"); }
  void OnMSG_BaseInfoOK(uint32_t, uint32_t, uint32_t, uint16_t, CNetBytes) override { NotShown("OnMSG_BaseInfoOK"); }
  void OnMSG_BuyGuildBonusOK(uint32_t, uint32_t, double, CNetBytes) override { NotShown("OnMSG_BuyGuildBonusOK"); }
  void OnMSG_RankUpOK(uint32_t, uint32_t, uint16_t, uint16_t, uint32_t) override { NotShown("OnMSG_RankUpOK"); }
  void OnMSG_GuildMemberList(uint32_t, uint16_t, CNetBytes) override { NotShown("OnMSG_GuildMemberList"); }
  void OnMSG_GuildMemberUpdate(uint32_t, uint32_t, uint32_t, uint32_t) override { NotShown("OnMSG_GuildMemberUpdate"); }
  void OnMSG_GuildInfo(uint32_t, CNetBytes, CNetBytes, uint16_t, const char16_t*) override { NotShown("OnMSG_GuildInfo"); }
  void OnMSG_ChangeCharInfoOK(uint8_t) override { NotShown("OnMSG_ChangeCharInfoOK"); }
  void OnMSG_GuildErr(uint32_t) override { NotShown("OnMSG_GuildErr"); }

 private:
  // Static, since it uses no screen; `what` goes straight to %s and must be a real string, not
  // null.
  static void NotShown(const char* what) {
    BREL_Print(1, "Club screen is not built yet: %s not shown\n", what);
  }
};

}  // namespace

IStageClubEvents* ClubEventsView() {
  // Made at the first call and kept until the program ends, so a caller must not delete it.
  static CClubEventsView club;
  return ClubScreen() ? &club : nullptr;
}
