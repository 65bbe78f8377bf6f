/*
 * Builds a match's map NPCs and car tasks from the map's records, steps them, and saves and
 * restores the state they share. Type names lead through two registries to creator functions; a
 * name without a creator is reported and skipped. Much of the loading is done while the map is
 * built, such as animations, car models and storage, so that play does not have to wait for it.
 * The group also keeps what its members have in common: the passers' masks, the touched surface
 * and, in a match without a crowd, the taken seats. Saving and restoring walk through the same
 * fields in the same order.
 */
#include "npc/MapNpcGroup.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelAnimationManager.h"
#include "Engine/scene/BrelModelManager.h"
#include "actor/ItemActors.h"
#include "game/MatchWorld.h"
#include "npc/BackAunt.h"
#include "npc/BigMama.h"
#include "npc/BicycleRider.h"
#include "npc/Cars.h"
#include "npc/NpcBase.h"
#include "npc/NpcReactions.h"
#include "npc/Couple.h"
#include "npc/Passers.h"
#include "npc/SlipBoy.h"
#include "npc/TourShip.h"
#include "npc/TrainingNpcs.h"
#include "npc/Dancers.h"
#include "npc/MexicoChief.h"
#include "npc/SandMan.h"
#include "npc/ScubaBoy.h"
#include "npc/ShaolinGang.h"
#include "npc/TempleMonks.h"
#include "npc/MissionNpc.h"
#include "npc/Spectators.h"

namespace {
constexpr uint32_t kGroupMagic = 0x4D4E5047u;  // "MNPG"

std::string Bounded(const std::string& s) {
  // A text of 300 characters keeps its first 255; one of exactly 255 is returned whole.
  return s.size() > CNpcSpawnInfo::kTextMax ? s.substr(0, CNpcSpawnInfo::kTextMax) : s;
}

// Item boxes the map NPCs may have on the pitch at once (the gang throws a
// burst of them).
constexpr size_t kThrownBoxesAtOnce = 24;

// The animations each map NPC type's states play. They are looked up when
// the map is loaded: a state's first animation in play then finds its data
// (or its empty stand-in) made, and the step allocates nothing.
struct SNpcAnimations {
  // Compared by content with the record's type name, so it must match the name used in
  // MapNpcRegistry letter for letter.
  const char* type;
  std::vector<const char*> names;
};
// Made once and kept for the life of the process. A new animation used by a state belongs in its
// type's row, or it is not prepared with the map.
const std::vector<SNpcAnimations>& NpcAnimations() {
  static const std::vector<SNpcAnimations> table = [] {
    const std::vector<const char*> monks = {
        "noaction_P",  "fastwalking_P", "kongfu_01",    "sl_qianjin",   "sl_jiangchan",  "sl_holdball",
        "sl_xuanfentui", "sl_throwball", "sl_zhanzhuang", "sl_jump0",    "sl_jump45",     "sl_hitbyball",
        "sl_sleep"};
    const std::vector<const char*> dancers = {"noaction_P", "fastwalking_P", "s_02_danceman_dance",
                                              "s_02_dancegirl_dance", "s_02_guitarman_guitar"};
    return std::vector<SNpcAnimations>{
        {"BigMama", {"hitkeeperfirst", "hitkeeper_run", "hitkeeper"}},
        {"Coach", {"tr_jiaolianA_1", "tr_jiaolianA_2"}},
        {"Ballman", {"tr_ballmanA"}},
        {"BicycleRider", {"noaction_P", "Nhj05_bicycle", "Nhj05_falldown"}},
        {"BackAunt", {"noaction_P", "Nhj08_backwalking", "Nhj08_falldown"}},
        {"Couple", {"noaction_P"}},
        {"SlipBoy",
         {"noaction_P", "Nhj06_skateboard", "Nhj06_jump", "Nhj06_hotbyball", "Nhj06_run", "Nhj06_wait",
          "Nhj06_hitplayer"}},
        {"Passers", {"noaction_P", "fastwalking_P"}},
        {"TourShip", {"noaction_P", "Nhj07_ship"}},
        {"MexicoChief",
         {"s_02_chief_standard", "s_02_chief_eyecatch", "s_02_chief_angry", "s_02_chief_goal", "s_02_chief_nogoal"}},
        {"SandMan",
         {"s_02_sandman_lay", "s_02_sandman_run", "s_02_sandman_step_f", "s_02_sandman_jumpup", "s_02_sandman_angry",
          "s_02_sandman_laydown"}},
        {"DanceGuy", dancers},
        {"GuitarMan", dancers},
        {"PlayBoy", dancers},
        {"ScubaBoy", {"noaction_P", "s_02_scubaboy_throwball"}},
        {"ShaolinGang", monks},
        {"ChiefMonk", monks},
        {"DefenceMonk", monks},
        {"MonkShooter", monks},
        {"TraningMonk", monks},
        {"SleepMonk", monks},
    };
  }();
  return table;
}

void PrepareAnimations(const CMapNpc& npc, const std::string& type) {
  // A type without a row simply prepares nothing in this loop.
  for (const SNpcAnimations& t : NpcAnimations())
    if (type == t.type)
      for (const char* name : t.names) npc.PrepareAnimation(BrelString(name));
  // The couple's own three come from its data file.
  if (const auto* couple = dynamic_cast<const CCouple*>(&npc))
    for (const char* key : {"Sitdown", "Kiss", "Cry"})
      if (const std::string a = couple->AnimationFor(key); !a.empty()) npc.PrepareAnimation(BrelString(a));
}
}  // namespace

// Overwrites the whole description, so nothing from an earlier record remains. Context and group
// are kept as pointers and must outlive the description.
void CNpcSpawnInfo::Set(SActorContext& context, CMapNpcGroup* group, const MapNpcRecord& record) {
  ctx = &context;
  owner = group;
  model = Bounded(record.model);
  // The parameter named group hides the member, hence the explicit this.
  this->group = record.group;
  shadow = Bounded(record.shadow);
  typeName = Bounded(record.name);
  position = BrelVec3(record.position[0], record.position[1], record.position[2]);
  angles = BrelVec3(record.rotation[0], record.rotation[1], record.rotation[2]);
  dataFile = record.external;
  number = -1;
  for (uint8_t& b : reserved) b = 0;
  flag = 0;
}

// The names are the ones map records use and are matched byte for byte, so a spelling such as
// "TraningMonk" must not be changed here alone. The animation table uses the same names.
CMapNpcRegistry& MapNpcRegistry() {
  static CMapNpcRegistry registry = [] {
    CMapNpcRegistry r;
    r.Register("BigMama", &CreateBigMama);
    r.Register("Coach", &CreateCoach);
    r.Register("Ballman", &CreateBallman);
    r.Register("BicycleRider", &CreateBicycleRider);
    r.Register("BackAunt", &CreateBackAunt);
    r.Register("Couple", &CreateCouple);
    r.Register("SlipBoy", &CreateSlipBoy);
    r.Register("Passers", &CreatePassers);
    r.Register("TourShip", &CreateTourShip);
    r.Register("MexicoChief", &CreateMexicoChief);
    r.Register("SandMan", &CreateSandMan);
    r.Register("DanceGuy", &CreateDanceGuy);
    r.Register("GuitarMan", &CreateGuitarMan);
    r.Register("PlayBoy", &CreatePlayBoy);
    r.Register("ScubaBoy", &CreateScubaBoy);
    r.Register("ShaolinGang", &CreateShaolinGang);
    r.Register("ChiefMonk", &CreateChiefMonk);
    r.Register("DefenceMonk", &CreateDefenceMonk);
    r.Register("MonkShooter", &CreateMonkShooter);
    r.Register("TraningMonk", &CreateTraningMonk);
    r.Register("SleepMonk", &CreateSleepMonk);
    r.Register("MissionNPC", &CreateMissionNPC);
    return r;
  }();
  return registry;
}

// Works like the NPC registry, with the task names from the map as keys.
CCarTaskRegistry& CarTaskRegistry() {
  static CCarTaskRegistry registry = [] {
    CCarTaskRegistry r;
    r.Register("CarTask_SH", &CreateCarTaskSH);
    r.Register("CarTask_HR", &CreateCarTaskHR);
    return r;
  }();
  return registry;
}

// ---- CStringMap ----

uint32_t CStringMap::Hash(const std::string& key) {
  // Sums each character times its position plus 119. "A" gives 119 * 65 = 7735, and "Ab" adds 120
  // * 98 = 11760 for 19495. Characters count as signed, so bytes above 127 lower the sum, which
  // wraps as an unsigned value.
  uint32_t h = 0;
  for (size_t i = 0; i < key.size(); ++i)
    h += static_cast<uint32_t>(static_cast<int32_t>(i + 119) * static_cast<int32_t>(static_cast<signed char>(key[i])));
  return h;
}

int CStringMap::Find(const std::string& key) const {
  auto it = m_index.find(key);
  // -1 stands for a missing key; callers must test for it before using ValueAt.
  return it == m_index.end() ? -1 : it->second;
}

std::string& CStringMap::GetOrCreate(const std::string& key) {
  const int at = Find(key);
  if (at >= 0) return m_entries[static_cast<size_t>(at)].second;
  // The size before the append is the index the new entry will get, so this line must stay ahead
  // of emplace_back.
  m_index.emplace(key, static_cast<int>(m_entries.size()));
  m_entries.emplace_back(key, std::string());
  // The reference holds until another new key is added, since the vector may then move its
  // entries. Assign through it at once, as CCouple::LoadXml does.
  return m_entries.back().second;
}

// ---- CMapNpcGroup ----

CMapNpcGroup::CMapNpcGroup(SActorContext& ctx, const char* nodeName)
    : CActorGroup(nodeName, EMatchActorKind::MapNpcs, 0), m_ctx(ctx) {
  // Cars come and go: a restore makes the ones that left again.
  SetCreator([this](int32_t kind, int32_t id) { return CreateCarForRestore(*this, kind, id); });
}

CMapNpcGroup::~CMapNpcGroup() {
  // The tasks are finished while the group and its members still exist; the task objects
  // themselves go afterwards with the vector.
  for (auto& t : m_carTasks) t->Finish(false);
}

void CMapNpcGroup::CreateNpcs(const std::vector<MapNpcRecord>& records) {
  // A new match's passers keep step among themselves only.
  m_passersAll = m_passersWaiting = 0;
  // Clears the group's own list only; a crowd's seats are not touched here.
  m_seatsTaken.clear();
  for (const MapNpcRecord& r : records) {
    CNpcSpawnInfo spawn;
    spawn.Set(m_ctx, this, r);
    // Null comes back for a name the registry does not have. One bad record costs that NPC and not
    // the ones after it.
    std::unique_ptr<CMapNpc> npc = MapNpcRegistry().Create(spawn.typeName, spawn);
    if (!npc) {
      BREL_Print("map NPC type %s unknown, skipped\n", spawn.typeName.c_str());
      continue;
    }
    // Must come before Attach, because the move leaves npc empty.
    PrepareAnimations(*npc, spawn.typeName);
    Attach(std::move(npc));
  }
  // The map's reaction table is read now, not by the first NPC that steps
  // on a surface in play.
  if (Size() > 0) CNpcReactions::ForContext(m_ctx);
  // A map without NPCs skips this preparation.
  if (Size() > 0) PrepareThrownBoxes(kThrownBoxesAtOnce);
}

void CMapNpcGroup::CreateCarTasks(const std::vector<BrelString>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    // The index is the place in the map's list, not in m_carTasks. If the first of two names is
    // unknown, the second task has index 1 but is found with CarTaskAt(0).
    SCarTaskParams p{this, static_cast<int32_t>(i), Bounded(names[i])};
    std::unique_ptr<CCarTaskBase> task = CarTaskRegistry().Create(p.name, p);
    if (!task) {
      BREL_Print("car task %s unknown, skipped\n", p.name.c_str());
      continue;
    }
    m_carTasks.push_back(std::move(task));
  }
  // A car drives by its model's travel animation: every model's library is
  // read with the map, not when its first car comes, and the cars' storage
  // is made now.
  if (m_carTasks.empty()) return;
  for (int32_t m = 0; m < kCarModelCount; ++m) {
    BrelModelManager::GetSingleton().GetByName(BrelString(CarModel(m).model));
    BrelAnimationManager::GetSingleton().GetAnimation(std::string_view(CarModel(m).model));
  }
  CCar::Reserve(kCarsAtOnce);
  // Room for the present members plus the most cars at once. Size() must already include the NPCs,
  // so CreateNpcs has to run before this.
  Reserve(static_cast<size_t>(Size()) + kCarsAtOnce);
}

void CMapNpcGroup::StartCarTasks() {
  for (auto& t : m_carTasks) t->Start(0);
}

void CMapNpcGroup::NotifyNpcs(int32_t code) {
  // Goes through the members in order and passes over those that are not a CNpcBase.
  for (int i = 0; i < Size(); ++i)
    if (auto* npc = dynamic_cast<CNpcBase*>(GetAt(i))) npc->OnBallEvent(code);
}

bool CMapNpcGroup::SummonNpc(const std::string& typeName, const BrelVec3& position, float yaw, int32_t targetId,
                             int32_t id) {
  // Finds a member by name and also gives null when that member is not a CMapNpc; in both cases
  // nothing is placed.
  auto* npc = dynamic_cast<CMapNpc*>(FindByName(typeName));
  if (npc == nullptr) return false;
  npc->Place(position, yaw, targetId, id);
  const std::string what = "summoned by item " + std::to_string(id) + ", aimed at character " + std::to_string(targetId);
  npc->LogEvent(what.c_str());
  return true;
}

// Looks the crowd up anew on each call instead of keeping a pointer, and gives null when there is
// no world or no crowd in it.
CSpectatorGroup* CMapNpcGroup::Crowd() const {
  if (m_ctx.world == nullptr) return nullptr;
  return dynamic_cast<CSpectatorGroup*>(m_ctx.world->FindActor(EMatchActorKind::Spectators, 0));
}

bool CMapNpcGroup::IsSeatTaken(int32_t seat) const {
  // With a crowd its answer is final and the own list is not read. IsSeatTaken, OccupySeat and
  // ReleaseSeat must choose between the two registers in the same way, or a seat taken in one
  // would look free in the other.
  if (const CSpectatorGroup* crowd = Crowd()) return crowd->IsSeatTaken(seat);
  for (int32_t s : m_seatsTaken)
    if (s == seat) return true;
  return false;
}

void CMapNpcGroup::OccupySeat(int32_t seat) {
  if (CSpectatorGroup* crowd = Crowd()) {
    crowd->OccupySeat(seat);
    return;
  }
  // Duplicates are not filtered out, so a seat entered twice needs two releases before it is free.
  m_seatsTaken.push_back(seat);
}

void CMapNpcGroup::ReleaseSeat(int32_t seat) {
  if (CSpectatorGroup* crowd = Crowd()) {
    crowd->ReleaseSeat(seat);
    return;
  }
  for (size_t i = 0; i < m_seatsTaken.size(); ++i) {
    if (m_seatsTaken[i] == seat) {
      // Removes one entry and stops: from 4, 7, 4 a release of 4 leaves 7, 4, and the seat is
      // still taken. Returning at once also avoids going on with an index that the erase has
      // shifted.
      m_seatsTaken.erase(m_seatsTaken.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

CNpcBase* CMapNpcGroup::NpcById(int32_t id) const {
  // The first member with this id decides: if it is not a CNpcBase the result is null and the
  // search does not go on.
  for (int i = 0; i < Size(); ++i)
    if (GetAt(i)->Id() == id) return dynamic_cast<CNpcBase*>(GetAt(i));
  return nullptr;
}

const CCharacter* CMapNpcGroup::NpcOnBallPath(int32_t id, const BrelVec3& from, const BrelVec3& to,
                                               float& t) const {
  const CNpcBase* n = NpcById(id);
  // The id is tested first, so for an unknown id t is left as the caller set it. Use t only when
  // the result is not null.
  return n != nullptr && n->IntersectBallPath(from, to, t) ? n : nullptr;
}

void CMapNpcGroup::ArmNpc(const char* name) {
  // An unknown name, or a member that is not a CNpcBase, is passed over without a message.
  if (auto* npc = dynamic_cast<CNpcBase*>(FindByName(name))) npc->SetArmed(true);
}

CMapNpcGroup* MapNpcGroupOf(const SActorContext& ctx) {
  // A context may have no world yet, so callers must be ready for null.
  if (ctx.world == nullptr) return nullptr;
  return dynamic_cast<CMapNpcGroup*>(ctx.world->FindActor(EMatchActorKind::MapNpcs, 0));
}

void CMapNpcGroup::Step(CMatchWorld& world) {
  // Tasks go first, so the members already see in this step what a task has changed.
  for (auto& t : m_carTasks) t->Update();
  CActorGroup::Step(world);
}

// RestoreState reads these values back by position, so a field added here must be added there at
// the same place. The event sink, the say function and the map info are not written; they come
// from their setters.
void CMapNpcGroup::SaveState(CStateWriter& out) const {
  out.U32(kGroupMagic);
  out.U32(m_passersAll);
  out.U32(m_passersWaiting);
  out.Block(m_surface.data(), m_surface.size());
  out.U32(static_cast<uint32_t>(m_seatsTaken.size()));
  for (int32_t s : m_seatsTaken) out.I32(s);
  out.U32(static_cast<uint32_t>(m_carTasks.size()));
  for (const auto& t : m_carTasks) t->SaveState(out);
  CActorGroup::SaveState(out);
}

// A false result does not mean the group is unchanged. If the seat count is refused, for example,
// the masks and the surface name have already been replaced.
bool CMapNpcGroup::RestoreState(CStateReader& in) {
  if (in.U32() != kGroupMagic) return false;
  m_passersAll = in.U32();
  m_passersWaiting = in.U32();
  uint32_t n = 0;
  const uint8_t* p = in.Block(n);
  // Tested before p is used, so a failed read never reaches the assign below.
  if (!in.Ok() || n > 256) return false;
  m_surface.assign(reinterpret_cast<const char*>(p), n);
  const uint32_t seats = in.U32();
  // The count is limited before the loop, so a damaged value cannot make the list grow without
  // bound. 4096 is still accepted.
  if (!in.Ok() || seats > 4096) return false;
  m_seatsTaken.clear();
  for (uint32_t i = 0; i < seats; ++i) m_seatsTaken.push_back(in.I32());
  // The tasks never change during a match: the same list, in order.
  if (in.U32() != m_carTasks.size()) return false;
  for (auto& t : m_carTasks)
    if (!t->RestoreState(in)) return false;
  // The members come last, as in SaveState, and are not read when anything before them failed.
  return in.Ok() && CActorGroup::RestoreState(in);
}
