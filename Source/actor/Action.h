#pragma once
// The action framework: small state machines that drive a match actor, kept
// in the actor's action list and stepped once per game frame. An action
// never calls another: it names its follower, which the family's registry
// creates by name (ActionQuitNext), and the list swaps it into the same
// slot, so callers can address layers by number ("GetAction(0)").
//
// Actions are part of the restorable match state: SaveChain writes an
// action (and its queued followers) as bytes and the list rebuilds them by
// name on restore, so a rollback brings back exactly the running actions.
#include <cstddef>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/MatchPool.h"
#include "Engine/scene/BrelRecycleBin.h"
#include "game/MatchState.h"

class CAction;
class CActionList;
class CCharacter;

// An action name as one registry knows it: comparing two takes one pointer
// compare, where a name compares byte by byte. Null for a name the
// registry does not know (no action carries it).
using ActionId = const void*;

// Name -> creator. Registration keeps the first creator of a name; names
// are compared byte for byte ("running" and "Running" differ).
class CActionRegistry {
 public:
  using Creator = CAction* (*)(CActionList* owner);
  struct Entry {
    std::string name;
    Creator creator = nullptr;
    int32_t flag = 0;
  };
  virtual ~CActionRegistry() = default;
  // False when the name was already registered (the first creator stays).
  bool Register(const char* name, Creator creator, int32_t flag = 0);
  // A new action bound to this registry and `owner`, or null for an
  // unknown name or a null creator.
  CAction* Create(std::string_view name, CActionList* owner) const;
  size_t Size() const { return m_entries.size(); }
  // The id of a registered name (null for an unknown one): what the
  // actions this registry creates carry, for look-ups asked every frame.
  ActionId Id(std::string_view name) const;

 private:
  std::map<std::string, Entry, std::less<>> m_entries;
};

enum EActionState : int32_t { kActNew = 0, kActRunning = 1, kActEnding = 2, kActWaiting = 3, kActDone = 4 };

class CAction : public CMatchPooled {
 public:
  explicit CAction(CActionList* owner);
  virtual ~CAction();
  // Actions come and go every few frames: their memory comes from the
  // match pool (CMatchPooled), so a warm match allocates nothing for them.
  CAction(const CAction&) = delete;
  CAction& operator=(const CAction&) = delete;

  virtual void Release() {}
  virtual const char* GetName() const = 0;
  // One step: waiting, start, update, exit in this order (see the .cpp).
  int32_t Process(float dt);
  virtual bool CanStart() { return true; }
  virtual void Enter() {}
  virtual void Exit() {}
  virtual void Update(float /*dt*/) {}

  void End();
  void Wait(float time);
  void Resume();
  CAction* GetNextAction() const { return m_next; }
  // By name: a literal makes no string on the way.
  CAction* SetNextAction(std::string_view name);
  CAction* ActionQuitNext(std::string_view name);
  CAction* ActionQuitReturn();
  void DeleteNextChain();

  int32_t GetState() const { return m_state; }
  int32_t GetSavedState() const { return m_savedState; }
  float GetWaitTime() const { return m_waitTime; }
  const std::string& Parameter() const { return m_parameter; }
  void SetParameter(std::string_view p);  // no string made on the way
  // Trades the parameter's storage (the list's kept text).
  void SwapParameterText(std::string& other) { m_parameter.swap(other); }
  int32_t Argument() const { return m_argument; }
  void SetArgument(int32_t a) { m_argument = a; }
  CActionList* List() const { return m_list; }
  CCharacter* Owner() const { return m_owner; }
  const CActionRegistry* Registry() const { return m_registry; }
  void SetRegistry(const CActionRegistry* r, ActionId id = nullptr) {
    m_registry = r;
    m_id = id;
  }
  // The id of the name the registry created it by (null otherwise).
  ActionId Id() const { return m_id; }
  // Hands the queued follower over (the list's swap); the link is cleared.
  CAction* TakeNext() {
    CAction* n = m_next;
    m_next = nullptr;
    return n;
  }
  // Forces a state (the list's StopAll).
  void ForceState(int32_t s) { m_state = s; }

  // Byte form: the base fields, the subclass's own fields, then the
  // queued followers.
  void SaveChain(CStateWriter& out) const;
  // The fields after the name (the list recreated the action by name).
  bool RestoreChain(CStateReader& in);

 protected:
  // A subclass's own state (remaining times, turn angles).
  virtual void SaveFields(CStateWriter& /*out*/) const {}
  virtual void RestoreFields(CStateReader& /*in*/) {}

 private:
  CActionList* m_list;
  int32_t m_state = kActNew;
  int32_t m_savedState = kActNew;
  float m_waitTime = 0.0f;
  const CActionRegistry* m_registry = nullptr;
  ActionId m_id = nullptr;
  std::string m_parameter;
  CAction* m_next = nullptr;
  CAction* m_return = nullptr;  // copied into followers; nothing sets it
  int32_t m_argument = 0;
  CCharacter* m_owner;
};

// The actions of one character. At most one action per name; a finished
// action is replaced in its own slot by its follower.
class CActionList {
 public:
  // Followers one slot takes within one update at most.
  static constexpr uint32_t kMaxFollowersPerUpdate = 64;
  // Room for a character's usual actions and the one a reset starts
  // while the stopped ones are still held. The storage is recycled: item
  // actors come and go while a match runs.
  CActionList()
      : m_actions(BrelRecycleBin<std::vector<CAction*>>::Take(kActionRoom)) {
    for (std::string& t : m_spareTexts) t = BrelRecycleBin<std::string>::Take(kSpareText);
  }
  virtual ~CActionList();
  CActionList(const CActionList&) = delete;
  // The storage of `lists` lists made ahead into the recycle bins, with
  // `moreTexts` texts of at least `textRoom` bytes besides (a character's).
  static void StockStorage(size_t lists, size_t moreTexts, size_t textRoom);
  CActionList& operator=(const CActionList&) = delete;

  void SetActionRegistry(const CActionRegistry* r) { m_registry = r; }
  const CActionRegistry* ActionRegistry() const { return m_registry; }
  // The character this list belongs to (set by the character).
  CCharacter* ListOwner() const { return m_listOwner; }
  void SetListOwner(CCharacter* c) { m_listOwner = c; }

  CAction* GetAction(int index) const;
  int GetCount() const { return static_cast<int>(m_actions.size()); }
  CAction* Find(std::string_view name) const;
  // By the registry's id of the name: no byte compares (null id: none).
  // Inline: the presentation asks a score of these of every player a frame.
  CAction* FindId(ActionId id) const {
    if (id == nullptr) return nullptr;
    for (CAction* a : m_actions)
      if (a->Id() == id) return a;
    return nullptr;
  }
  CAction* GetOrCreate(std::string_view name);
  void Update(float dt);
  void StopAll();
  void ClearActions();
  // A text parameter longer than its action's own room takes the list's
  // kept storage; an action that goes leaves its storage here when it is
  // the larger. A keeper's throw target (three numbers) is set on a fresh
  // action every release: this way it allocates nothing.
  void LendParameterText(std::string& text);
  // Deletes a queued follower that never took a slot (replaced, or its
  // chain cut), keeping its parameter's storage as Drop does: two pushes
  // on one player in a frame would otherwise lose the kept text to the
  // first follower and allocate for the second.
  void DropFollower(CAction* a) { Drop(a); }

  void SaveActions(CStateWriter& out) const;
  bool RestoreActions(CStateReader& in);

 private:
  void RemoveAt(size_t i);
  // Deletes an action the list let go of, keeping its parameter's storage.
  void Drop(CAction* a);
  static constexpr size_t kActionRoom = 8;
  static constexpr size_t kSpareText = 48;
  // Several texts may be lent before any comes back: two pushes on one
  // player in a frame, a sign pass and its follower.
  static constexpr size_t kSpareTexts = 3;
  std::vector<CAction*> m_actions;  // owned
  std::array<std::string, kSpareTexts> m_spareTexts;  // the first m_spareCount hold storage
  size_t m_spareCount = kSpareTexts;
  const CActionRegistry* m_registry = nullptr;
  CCharacter* m_listOwner = nullptr;
};
