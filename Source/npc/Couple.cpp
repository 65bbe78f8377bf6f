/*
 * Runs the seated couple as a loop of three named states: sitting, kissing and crying. Sitting and
 * kissing hand over to one another, and a ball hit during either leads to crying, which ends in
 * sitting. The states reach the couple through their owner and ask it for their animation names on
 * entry. The constructor therefore reads the data file, which supplies those names and the place,
 * before it creates the first state.
 */
#include "npc/Couple.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelStringConverter.h"
#include "npc/MapNpcActions.h"

namespace {
// The cast is unchecked, so these states may run on a CCouple only.
CCouple& Couple(const CMapNpcAction& a) { return *static_cast<CCouple*>(a.Npc()); }

// A bump makes them cry (the ball bounces off them).
bool Bumped(CMapNpcAction& a) {
  CCouple& c = Couple(a);
  if (!c.IsBumpedByBall()) return false;
  c.Context().ball->AddContactPlayer(c);
  c.LogEvent("the couple cry, hit by the ball");
  a.ActionQuitNext("CoupleCry");
  return true;
}

class CCouple_Sitdown : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "CoupleSitdown"; }
  void Enter() override {
    Couple(*this).PlayAnimation(Couple(*this).AnimationFor("Sitdown"), true, 5.0f);
    m_counter = 0;
  }
  void Update(float /*dt*/) override {
    // The test sees the count before it is raised: entered at 0, the state hands over on its 302nd
    // update, when the old value is 301. It counts updates, so dt has no effect on the length.
    if (m_counter++ > 300) {
      ActionQuitNext("CoupleKiss");
      return;
    }
    Bumped(*this);
  }

 protected:
  void SaveFields(CStateWriter& out) const override { out.I32(m_counter); }
  void RestoreFields(CStateReader& in) override { m_counter = in.I32(); }

 private:
  int32_t m_counter = 0;
};

class CCouple_Kiss : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "CoupleKiss"; }
  void Enter() override { Couple(*this).PlayAnimation(Couple(*this).AnimationFor("Kiss"), false, 5.0f); }
  void Update(float /*dt*/) override {
    if (Couple(*this).OnceAnimationDone(m_steps)) {
      // Returning here keeps a ball hit in the same update from naming a second successor.
      ActionQuitNext("CoupleSitdown");
      return;
    }
    Bumped(*this);
  }
};

class CCouple_Cry : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "CoupleCry"; }
  void Enter() override {
    Couple(*this).PlayAnimation(Couple(*this).AnimationFor("Cry"), false, 5.0f);
    // The drop happens on entry, and this state does not test for bumps, so a ball that stays
    // against them cannot bring another drop before they sit again.
    Couple(*this).DropItem();
  }
  void Update(float /*dt*/) override {
    if (Couple(*this).OnceAnimationDone(m_steps)) ActionQuitNext("CoupleSitdown");
  }
};
}  // namespace

void RegisterCoupleActions(CActionRegistry& r) {
  r.Register("CoupleCry", &MakeMapNpcAction<CCouple_Cry>);
  r.Register("CoupleKiss", &MakeMapNpcAction<CCouple_Kiss>);
  r.Register("CoupleSitdown", &MakeMapNpcAction<CCouple_Sitdown>);
}

std::unique_ptr<CMapNpc> CreateCouple(const CNpcSpawnInfo& spawn) { return std::make_unique<CCouple>(spawn); }

CCouple::CCouple(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  // Must come before SnapToGround and UpdateWorldMatrix, because the file moves and turns the
  // couple. The result is not used: without a readable file they stay at the spawn place with no
  // animation names.
  LoadXml(m_dataFile);
  m_dropEnabled = 1;
  m_bKeepOnGround = 0;
  PlayAnimation("noaction_P", true, 1.0f);
  SnapToGround();
  AttachMarkersToHud();
  MakeGroundProbe();
  Rename(BrelString("Couple"));
  UpdateWorldMatrix();
}

CAction* CCouple::AttachMarkersToHud() {
  return GetOrCreate("CoupleSitdown");
}

const std::string& CCouple::CharacterName() const {
  static const std::string name = "Couple";
  return name;
}

bool CCouple::LoadXml(const std::string& path) {
  BREL_CXmlElemList doc;
  BREL_CXmlElem root;
  if (path.empty() || !doc.ParseFile(path.c_str()) || !doc.GetElem("Couple", root)) {
    BREL_Print("couple: cannot read %s\n", path.c_str());
    return false;
  }
  for (const char* key : {"Kiss", "Cry", "Sitdown"}) {
    const char* v = root[key];
    // A missing attribute becomes an empty text, since a std::string must not be built from null.
    const std::string name = v != nullptr ? v : "";
    // Animation names are short; a longer text from the file is cut.
    m_animations.GetOrCreate(key) = name.substr(0, CNpcSpawnInfo::kTextMax);
  }
  Translate(BrelStringConverter::ToVec3(root["Position"]));
  RotateY(BrelStringConverter::ToFloat(root["Rotate"]));
  BREL_CXmlElemList items;
  doc.GetChildElemList("Couple", "Item", items);
  ReadDropPoolFrom(items);
  return true;
}

std::string CCouple::AnimationFor(const std::string& key) const {
  const int at = m_animations.Find(key);
  // Find gives -1 for an unknown key, which must not reach ValueAt as an index.
  return at >= 0 ? m_animations.ValueAt(at) : std::string();
}
