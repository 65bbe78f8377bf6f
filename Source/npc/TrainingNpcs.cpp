/*
 * Builds two figures for the training ground. The coach runs on a step counter: UpdateNpc starts a
 * tip at 0, ends it at kTalkSteps and wraps at kCycleSteps, while Say passes the text to the NPC
 * group. The counter, tip id and bubble flag travel through SaveType and RestoreType; the id
 * limits do not, as the constructor sets them. The ball feeder only gets an animation, started in
 * its constructor.
 */
#include "npc/TrainingNpcs.h"

#include "Platform/TextConvert.h"
#include "game/MatchWorld.h"
#include "npc/MapNpcGroup.h"
#include "data/AppResources.h"

namespace {
constexpr uint32_t kCoachMagic = 0x43434F41u;  // "COAC"

std::string ResUtf8(int32_t id) {
  const char16_t* w = GetResString(id);
  return w != nullptr ? yb::Utf16ToUtf8(std::u16string_view(w)) : std::string();
}
}  // namespace

std::unique_ptr<CMapNpc> CreateCoach(const CNpcSpawnInfo& spawn) { return std::make_unique<CCoach>(spawn); }
std::unique_ptr<CMapNpc> CreateBallman(const CNpcSpawnInfo& spawn) { return std::make_unique<CBallman>(spawn); }

CCoach::CCoach(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  m_bKeepOnGround = 0;
  m_nTipCounter = 0;
  m_nFirstTipId = 2061;
  m_nLastTipId = LastTipFor(GetLanguageCode());
  PlayAnimation("tr_jiaolianA_1", true, 1.0f);
  SnapToGround();
  MakeGroundProbe();
  Rename(BrelString("Coach"));
  SetName(ResUtf8(2010));
  m_nTipId = m_nFirstTipId;
  m_bBubbleShown = 1;
  Show();
  AttachMarkersToHud();
}

const std::string& CCoach::CharacterName() const {
  static const std::string name = "Coach";
  return name;
}

// Without a world the step counts as confirmed. A suppressed line is not queued for later; the tip
// cycle moves on regardless.
void CCoach::Say(int32_t stringId) {
  const char16_t* text = GetResString(stringId);
  CMapNpcGroup* group = OwnerGroup();
  // A predicted step must not say a line twice; an empty text says nothing.
  const bool confirmed = m_ctx.world == nullptr || m_ctx.world->Confirmed();
  if (text == nullptr || *text == 0 || group == nullptr || !confirmed) return;
  group->Say(yb::Utf8ToUtf16(GetDisplayName()), std::u16string(text), CMapNpcGroup::SAY_PLAIN);
}

void CCoach::UpdateNpc(float dt) {
  // While the context is not running the counter stands still, so a tip resumes where it stopped;
  // UpdateMapNpc is still called.
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    if (m_nTipCounter == 0) {
      m_bBubbleShown = 1;
      PlayAnimation("tr_jiaolianA_2", true, 1.0f);
      Say(m_nTipId);
      LogEvent(("gives tip " + std::to_string(m_nTipId)).c_str());
    }
    if (m_nTipCounter == kTalkSteps) {
      m_bBubbleShown = 0;
      PlayAnimation("tr_jiaolianA_1", true, 1.0f);
      ++m_nTipId;
      // Wraps past the last id: with a last id of 2066, 2067 becomes 2061. Compared as unsigned, a
      // negative id counts as huge and resets too.
      if (static_cast<uint32_t>(m_nLastTipId) < static_cast<uint32_t>(m_nTipId)) m_nTipId = m_nFirstTipId;
    }
    CActionList::Update(dt);
    m_nTipCounter = (m_nTipCounter + 1) % kCycleSteps;
  }
  UpdateMapNpc(dt);
}

// The tip cycle changes every step, so it goes with the snapshot: a
// rollback must not shift the coach's rhythm.
void CCoach::SaveType(CStateWriter& out) const {
  out.U32(kCoachMagic);
  out.I32(m_nTipId);
  out.I32(m_nTipCounter);
  out.U8(m_bBubbleShown);
}

bool CCoach::RestoreType(CStateReader& in) {
  if (in.U32() != kCoachMagic) return false;
  m_nTipId = in.I32();
  m_nTipCounter = in.I32();
  m_bBubbleShown = in.U8();
  // Rejects a counter outside 0 to 899, the range that UpdateNpc's modulo keeps.
  return in.Ok() && m_nTipCounter >= 0 && m_nTipCounter < kCycleSteps;
}

CBallman::CBallman(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  m_bKeepOnGround = 0;
  PlayAnimation("tr_ballmanA", true, 1.0f);
  SnapToGround();
  MakeGroundProbe();
  Rename(BrelString("Ballman"));
  Show();
}

const std::string& CBallman::CharacterName() const {
  static const std::string name = "Ballman";
  return name;
}
