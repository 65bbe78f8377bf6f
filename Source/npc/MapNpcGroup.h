#pragma once
// The map NPC group ("MapNPCRoot"): owns a match's map NPCs and car tasks,
// builds them from the map description's NPC and task records through the
// type registries, carries the surface the ball touched last to its NPCs,
// and places summoned NPCs. Also the spawn description its creators get and
// a small text dictionary the NPC types use.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "actor/ActorGroup.h"
#include "actor/BallNpcs.h"
#include "actor/ItemNpcs.h"
#include "game/MapInfo.h"

class CMapNpc;
class CMapNpcGroup;
class CSpectatorGroup;
class IPlayerEventSink;

struct CNpcSpawnInfo {
  static constexpr size_t kTextMax = 255;  // fixed-size texts of the record
  SActorContext* ctx = nullptr;
  CMapNpcGroup* owner = nullptr;
  std::string model;
  std::string group;
  std::string shadow;
  std::string typeName;
  BrelVec3 position;
  BrelVec3 angles;  // degrees, as the map writes them
  std::string dataFile;
  int32_t number = -1;
  uint8_t reserved[16] = {};
  uint8_t flag = 0;

  // Texts from map data are cut to the record's 255 characters.
  void Set(SActorContext& context, CMapNpcGroup* group, const MapNpcRecord& record);
};

class CNpcBase;

// A car task of the group (started at scene link, finished with the group).
// The group steps it once per game step and keeps its state with its own.
class CCarTaskBase {
 public:
  virtual ~CCarTaskBase() = default;
  virtual void Start(int32_t arg) = 0;
  virtual void Finish(bool normal) = 0;
  virtual void Update() {}
  virtual const char* GetName() const { return ""; }
  virtual void SaveState(CStateWriter& /*out*/) const {}
  virtual bool RestoreState(CStateReader& /*in*/) { return true; }
};

struct SCarTaskParams {
  CMapNpcGroup* owner = nullptr;
  int32_t index = 0;
  std::string name;  // at most 255 characters
};

// Name -> creator; the first registration of a name stays; names compare
// byte for byte.
template <typename Param, typename Object>
class CNamedRegistry {
 public:
  using Creator = std::unique_ptr<Object> (*)(const Param&);
  bool Register(const std::string& name, Creator c) { return m_map.emplace(name, c).second; }
  std::unique_ptr<Object> Create(const std::string& name, const Param& p) const {
    auto it = m_map.find(name);
    if (it == m_map.end() || it->second == nullptr) return nullptr;
    return it->second(p);
  }
  bool Has(const std::string& name) const { return m_map.count(name) != 0; }
  size_t Size() const { return m_map.size(); }

 private:
  std::map<std::string, Creator, std::less<>> m_map;
};

using CMapNpcRegistry = CNamedRegistry<CNpcSpawnInfo, CMapNpc>;
using CCarTaskRegistry = CNamedRegistry<SCarTaskParams, CCarTaskBase>;
// The process-wide instances, filled on first use.
CMapNpcRegistry& MapNpcRegistry();
CCarTaskRegistry& CarTaskRegistry();

// Text -> text, entries kept in insertion order.
class CStringMap {
 public:
  int Find(const std::string& key) const;
  std::string& GetOrCreate(const std::string& key);
  int Size() const { return static_cast<int>(m_entries.size()); }
  const std::string& ValueAt(int i) const { return m_entries[static_cast<size_t>(i)].second; }
  static uint32_t Hash(const std::string& key);

 private:
  std::vector<std::pair<std::string, std::string>> m_entries;
  std::unordered_map<std::string, int> m_index;
};

class CMapNpcGroup : public CActorGroup, public IBallNpcs, public IItemNpcGroup {
 public:
  explicit CMapNpcGroup(SActorContext& ctx, const char* nodeName = "MapNPCRoot");
  ~CMapNpcGroup() override;

  // One NPC per record whose type the registry knows, in record order.
  void CreateNpcs(const std::vector<MapNpcRecord>& records);
  // Unknown task names are skipped (no empty entry is kept).
  void CreateCarTasks(const std::vector<BrelString>& names);
  void StartCarTasks();
  int CarTaskCount() const { return static_cast<int>(m_carTasks.size()); }
  void NotifyNpcs(int32_t code) override;
  // Places the first member of that type; false when there is none.
  bool SummonNpc(const std::string& typeName, const BrelVec3& position, float yaw, int32_t targetId,
                 int32_t id) override;
  void ArmNpc(const char* name) override;

  const std::string& SurfaceName() const { return m_surface; }
  void SetSurfaceName(const std::string& s) override { m_surface = s; }
  int32_t GoalState() const { return m_goalState; }
  SActorContext& Context() const { return m_ctx; }
  void SetEventSink(IPlayerEventSink* s) { m_sink = s; }
  IPlayerEventSink* EventSink() const { return m_sink; }

  // Lines the NPCs say go to the chat (speaker, text, the chat line's
  // kind); none when unset. A scripted NPC speaks normal lines, the coach
  // lines without a prefix.
  enum ESayKind { SAY_NORMAL = 1, SAY_PLAIN = 10 };
  using SayFn = std::function<void(const std::u16string& speaker, const std::u16string& text, int kind)>;
  void SetSay(SayFn f) { m_say = std::move(f); }
  void Say(const std::u16string& speaker, const std::u16string& text, int kind = SAY_NORMAL) const {
    if (m_say) m_say(speaker, text, kind);
  }

  // The map the group was built from (its spectator seats and item filter;
  // null: none).
  void SetMapInfo(const CMapInfo* m) { m_mapInfo = m; }
  const CMapInfo* MapInfo() const { return m_mapInfo; }
  // The register of occupied spectator seats is the map crowd's (it also
  // knows the seats its spectators and seat-holding NPCs sit on); a match
  // without a crowd keeps one here.
  bool IsSeatTaken(int32_t seat) const;
  void OccupySeat(int32_t seat);
  // Removes the first equal entry; nothing when there is none.
  void ReleaseSeat(int32_t seat);
  // A member by its actor id (what the ball's contact list holds).
  CNpcBase* NpcById(int32_t id) const;
  const CCharacter* NpcOnBallPath(int32_t id, const BrelVec3& from, const BrelVec3& to, float& t) const override;
  CCarTaskBase* CarTaskAt(int i) const { return m_carTasks[static_cast<size_t>(i)].get(); }

  // The passers' shared masks: per match, so two worlds never share them.
  uint32_t& PassersAll() { return m_passersAll; }
  uint32_t& PassersWaiting() { return m_passersWaiting; }

  // The car tasks first, then the members.
  void Step(CMatchWorld& world) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;

 private:
  CSpectatorGroup* Crowd() const;
  SActorContext& m_ctx;
  std::vector<std::unique_ptr<CCarTaskBase>> m_carTasks;
  int32_t m_goalState = -1;
  std::string m_surface;
  IPlayerEventSink* m_sink = nullptr;
  SayFn m_say;
  uint32_t m_passersAll = 0;
  uint32_t m_passersWaiting = 0;
  const CMapInfo* m_mapInfo = nullptr;
  std::vector<int32_t> m_seatsTaken;
};

// The map NPC group of the context's world (null: none).
CMapNpcGroup* MapNpcGroupOf(const SActorContext& ctx);
