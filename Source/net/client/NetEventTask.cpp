/*
 * Queues item results as text events and later delivers them to the open GUI screens or the
 * running mode. PushEvent sets an optional item record aside in m_records and appends its handle
 * to the text, giving kind@fields@handle. Execute takes the whole queue, splits and checks each
 * event, takes its record out of the table and calls Dispatch, which picks the receivers by kind.
 * Dispatch reads fields by position without testing the range, so it depends on the counts in
 * kFieldCount and the two must change together. A record lives only until its event has been
 * delivered, so a screen must copy what it wants to keep.
 */
#include "net/client/NetEventTask.h"

#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelStringUtil.h"

namespace {

// Fields each kind needs after its kind (the record handle not counted);
// kinds 0 and 16 may carry attribute values beyond these.
constexpr int kFieldCount[CNetEventTask::kEventKinds] = {5, 3, 7, 3, 2, 3, 2, 3, 3, 3, 4, 2,
                                                         2, 2, 5, 3, 3, 3, 5, 3, 3, 2, 3};
// Index of the byte in an item record that tells how many attribute values belong to it; the
// values themselves travel as extra text fields.
constexpr size_t kAttributeCountAt = 137;

// Accepts a string only if the number runs to its end: "12" passes, while "12x" and an empty
// string fail.
bool ParseInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == 0;
}

}  // namespace

CNetEventTask::CNetEventTask() : BREL_CTask(0, "Unknown") {}

CNetEventTask::~CNetEventTask() { ClearQueue(); }

void CNetEventTask::PushEvent(const std::string& text, std::unique_ptr<ItemBlockBytes> record) {
  uint32_t handle = 0;
  if (record) {
    handle = m_nextHandle++;
    if (m_nextHandle == 0) m_nextHandle = 1;  // 0 stays "no record"
    m_records[handle] = std::move(record);
  }
  // Adds room for kGrowStep more events when the queue is full, instead of leaving the growth to
  // push_back.
  if (m_queue.size() == m_queue.capacity()) m_queue.reserve(m_queue.size() + kGrowStep);
  // The handle goes last, where Execute finds it whatever the number of fields: "6@12@345" becomes
  // "6@12@345@1" with record 1 and "6@12@345@0" without a record.
  m_queue.push_back(text + "@" + std::to_string(handle));
}

void CNetEventTask::ClearQueue() {
  // Texts and records are dropped together, because a record can be reached only through the
  // handle in its text.
  m_queue.clear();
  m_queue.shrink_to_fit();
  m_records.clear();
}

int CNetEventTask::Execute() {
  if (m_queue.empty()) return 0;
  // Events queued while these are delivered wait for the next run.
  std::vector<std::string> batch;
  // Looping over a local vector also keeps the iteration valid when a screen calls PushEvent
  // during delivery.
  batch.swap(m_queue);
  // Both are looked up once, so the whole batch goes to the mode and bar that were running at its
  // start.
  IItemEventScreen* mode = m_pTargets ? m_pTargets->RunningMode() : nullptr;
  IItemEventScreen* modeBar = m_pTargets ? m_pTargets->RunningModeBar() : nullptr;

  for (const std::string& text : batch) {
    // Empty pieces are kept, since dropping one would shift the fields after it to the wrong
    // positions.
    const std::vector<BrelString> pieces = BrelStringUtil::SplitKeepEmpty(text, "@");
    std::vector<std::string> fields(pieces.begin(), pieces.end());
    int64_t kind = -1;
    int64_t handle = 0;
    // Two pieces are the least an event can have, its kind and its handle.
    if (fields.size() < 2 || !ParseInt(fields.front(), kind) || !ParseInt(fields.back(), handle)) {
      BREL_Print("CNetEventTask: malformed event \"%s\" skipped\n", text.c_str());
      continue;
    }
    // The record is taken out of the table whatever becomes of the event,
    // so it is released once the screens have returned.
    std::unique_ptr<ItemBlockBytes> record;
    if (handle != 0) {
      auto it = m_records.find(static_cast<uint32_t>(handle));
      if (it != m_records.end()) {
        record = std::move(it->second);
        m_records.erase(it);
      }
    }
    if (kind < 0 || kind >= kEventKinds) {
      BREL_Print("CNetEventTask: event kind %lld skipped\n", static_cast<long long>(kind));
      continue;
    }
    // Drop kind and handle: what remains are the event's own fields.
    fields.erase(fields.begin());
    fields.pop_back();
    // Makes the field reads in Dispatch valid: kind 2 reads up to field 6 and its table entry is
    // 7. Extra fields are let through because kinds 0 and 16 carry attribute values there.
    if (fields.size() < static_cast<size_t>(kFieldCount[kind])) {
      BREL_Print("CNetEventTask: event \"%s\" has too few fields, skipped\n", text.c_str());
      continue;
    }
    // Without targets the event is used up, not kept for a later run, and its record is freed.
    if (!m_pTargets) continue;
    Dispatch(static_cast<int>(kind), fields, record.get(), mode, modeBar);
  }
  return 0;
}

void CNetEventTask::Dispatch(int kind, const std::vector<std::string>& f, const ItemBlockBytes* record,
                             IItemEventScreen* mode, IItemEventScreen* modeBar) {
  IEventTaskTargets& t = *m_pTargets;
  auto I = [&](size_t i) {
    int64_t v = 0;
    ParseInt(f[i], v);
    return static_cast<int32_t>(v);
  };
  auto U = [&](size_t i) {
    int64_t v = 0;
    ParseInt(f[i], v);
    return static_cast<uint32_t>(v);
  };
  auto D = [&](size_t i) { return std::strtod(f[i].c_str(), nullptr); };
  const bool gui = t.IsGuiActive();
  // Each open screen of the list, in order.
  auto open = [&](std::initializer_list<EEventScreen> list, auto&& call) {
    // Each screen is tested just before its call, so one that an earlier call in the list has
    // closed is skipped.
    for (EEventScreen s : list)
      if (t.IsOpen(s))
        if (IItemEventScreen* screen = t.Screen(s)) call(*screen);
  };
  auto clearItemWait = [&] { t.ClearWaitBits(kGuiWaitItem); };
  // The attribute values after the first `from` fields, as many as the
  // record's attribute count (and no more than were sent).
  auto values = [&](size_t from) {
    std::vector<int32_t> v;
    // Without a record the count is 0 and no value is passed on. With a count of 3 but 7 fields,
    // values(5) returns just fields 5 and 6; with a count of 1 it returns field 5 alone.
    const size_t n = record ? (*record)[kAttributeCountAt] : 0;
    for (size_t i = from; i < f.size() && v.size() < n; ++i) v.push_back(I(i));
    return v;
  };
  // Returns the kind along with the screen so that the caller can pick the matching handler.
  // Unlisted kinds go to CommonShop with 0; they and ActionCoach take the final else branch in
  // cases 0 and 1.
  auto shopScreen = [&]() -> std::pair<IItemEventScreen*, int> {
    switch (t.ShopKind()) {
      case kShopKindItemStore:
        return {t.Screen(EEventScreen::ItemStore), kShopKindItemStore};
      case kShopKindLottery:
        return {t.Screen(EEventScreen::Lottery), kShopKindLottery};
      case kShopKindActionCoach:
        return {t.Screen(EEventScreen::ActionCoach), kShopKindActionCoach};
      default:
        return {t.Screen(EEventScreen::CommonShop), 0};
    }
  };
  using S = EEventScreen;

  switch (kind) {
    case 0: {
      const std::vector<int32_t> v = values(5);
      // The screen comes from the shop kind alone: neither the GUI state nor IsOpen is asked here
      // or in case 1.
      auto [screen, which] = shopScreen();
      if (!screen) break;
      const int32_t ch = I(0), c = I(3);
      const uint32_t a = U(1), b = U(2), d = U(4);
      if (which == kShopKindItemStore)
        screen->OnBuyResult(ch, a, b, c, d, record, v.data(), v.size());
      else if (which == kShopKindLottery)
        screen->OnLotteryResult(ch, a, b, c, d, record, v.data(), v.size());
      else
        screen->OnBuyItemOK(ch, a, b, c, d, record, v.data(), v.size());
      break;
    }
    case 1: {
      // Done before the screen is looked up, so the wait ends even when there is no shop screen to
      // tell.
      t.ClearWaitBits(kGuiWaitBuy);
      auto [screen, which] = shopScreen();
      if (!screen) break;
      if (which == kShopKindItemStore)
        screen->OnBuyError(I(0), U(1), U(2));
      else if (which == kShopKindLottery)
        screen->OnLotteryError(I(0), U(1), U(2));
      else
        screen->OnBuyItemError(I(0), U(1), U(2));
      break;
    }
    case 2:
      if (!gui) break;
      clearItemWait();
      // Field 6 is read as a floating-point number; no other kind has such a field.
      open({S::Cloth}, [&](IItemEventScreen& s) { s.OnGameFixItemOK(I(0), U(1), U(2), U(3), I(4), U(5), D(6)); });
      break;
    case 3:
      // Only the wait ends; no screen is told.
      if (gui) clearItemWait();
      break;
    case 4:
    case 5:
      // Kinds 4 and 5 pass the same checks as the rest but reach no screen.
      break;
    case 6:
      if (gui) {
        clearItemWait();
        open({S::Cloth, S::Backpack, S::Emblem}, [&](IItemEventScreen& s) { s.OnGameDropItemOK(I(0), U(1)); });
      } else if (mode) {
        // Outside the GUI, kinds 6 and 7 go to the running mode, while kinds 8 to 11, 14 and 15 go
        // to the mode bar.
        mode->OnDropItemOK(I(0), U(1));
      }
      break;
    case 7:
      if (gui) {
        clearItemWait();
        open({S::Backpack, S::Emblem}, [&](IItemEventScreen& s) { s.OnGameDropItemError(I(0), U(1), U(2)); });
      } else if (mode) {
        mode->OnDropItemError(I(0), U(1), U(2));
      }
      break;
    case 8:
      if (gui) {
        // An open mailbox takes the result alone; the other screens hear of it only when the
        // mailbox is closed. Cases 9, 12 and 13 follow the same rule.
        if (t.IsOpen(S::Mailbox)) {
          open({S::Mailbox}, [&](IItemEventScreen& s) { s.OnGameEquipOK(I(0), I(1), U(2)); });
        } else {
          open({S::Cloth, S::Emblem, S::Skill, S::Backpack, S::RoomCloth, S::RoomSkill, S::RoomItem, S::CommonShop},
               [&](IItemEventScreen& s) { s.OnGameEquipOK(I(0), I(1), U(2)); });
        }
      } else if (modeBar) {
        modeBar->OnGameEquipOK(I(0), I(1), U(2));
      }
      break;
    case 9:
      if (gui) {
        if (t.IsOpen(S::Mailbox)) {
          open({S::Mailbox}, [&](IItemEventScreen& s) { s.OnGameEquipError(I(0), I(1), U(2)); });
        } else {
          // Screens are opened one at a time because the callback must know which one it has: the
          // backpack reports errors through OnGameItemError, the others through OnGameEquipError.
          for (S screen : {S::Emblem, S::Skill, S::Backpack, S::RoomCloth, S::RoomSkill, S::RoomItem, S::CommonShop})
            open({screen}, [&](IItemEventScreen& s) {
              if (screen == S::Backpack)
                s.OnGameItemError(I(0), I(1), U(2));
              else
                s.OnGameEquipError(I(0), I(1), U(2));
            });
        }
      } else if (modeBar) {
        modeBar->OnGameEquipError(I(0), I(1), U(2));
      }
      break;
    case 10:
      if (gui) {
        clearItemWait();
        open({S::Cloth, S::Emblem, S::Skill, S::Backpack, S::RoomCloth, S::RoomSkill, S::RoomItem},
             [&](IItemEventScreen& s) { s.OnGameUnloadOK(I(0), I(1), I(2), U(3)); });
      } else if (modeBar) {
        modeBar->OnGameUnloadOK(I(0), I(1), I(2), U(3));
      }
      break;
    case 11:
      if (gui) {
        clearItemWait();
        open({S::Emblem, S::Skill, S::Backpack, S::RoomCloth, S::RoomSkill, S::RoomItem},
             [&](IItemEventScreen& s) { s.OnGameUnloadError(I(0), I(1)); });
      } else if (modeBar) {
        modeBar->OnGameUnloadError(I(0), I(1));
      }
      break;
    case 12:
      if (!gui) break;
      clearItemWait();
      if (t.IsOpen(S::Mailbox))
        open({S::Mailbox}, [&](IItemEventScreen& s) { s.OnGameOpenPackageOK(I(0), U(1)); });
      else
        open({S::Cloth, S::RoomCloth, S::CommonShop}, [&](IItemEventScreen& s) { s.OnGameOpenPackageOK(I(0), U(1)); });
      break;
    case 13:
      if (!gui) break;
      clearItemWait();
      if (t.IsOpen(S::Mailbox))
        open({S::Mailbox}, [&](IItemEventScreen& s) { s.OnGameOpenPackageError(I(0), U(1)); });
      else
        open({S::RoomCloth, S::CommonShop}, [&](IItemEventScreen& s) { s.OnGameOpenPackageError(I(0), U(1)); });
      break;
    case 14:
      if (gui) {
        clearItemWait();
        // Skill gets the OK call and the others the update call with the same five fields, so one
        // shared list would not do.
        for (S screen : {S::Cloth, S::Emblem, S::Skill, S::Backpack, S::RoomCloth, S::RoomSkill, S::RoomItem})
          open({screen}, [&](IItemEventScreen& s) {
            if (screen == S::Skill)
              s.OnGameMoveItemOK(I(0), I(1), U(2), I(3), U(4));
            else
              s.OnGameMoveItemUpdate(I(0), I(1), U(2), I(3), U(4));
          });
      } else if (modeBar) {
        modeBar->OnGameMoveItemOK(I(0), I(1), U(2), I(3), U(4));
      }
      break;
    case 15:
      if (gui) {
        clearItemWait();
        for (S screen : {S::Emblem, S::Skill, S::Backpack, S::RoomCloth, S::RoomSkill, S::RoomItem})
          open({screen}, [&](IItemEventScreen& s) {
            // As in case 9, the backpack takes the error through its general item handler.
            if (screen == S::Backpack)
              s.OnGameItemError(I(0), I(1), U(2));
            else
              s.OnGameMoveItemError(I(0), I(1), U(2));
          });
      } else if (modeBar) {
        modeBar->OnGameMoveItemError(I(0), I(1), U(2));
      }
      break;
    case 16:
      if (gui) {
        clearItemWait();
        // Fields 0 to 2 are fixed and the attribute values start at 3. The vector is built once
        // for both screens and is gone after the case, so they must not keep v.data().
        const std::vector<int32_t> v = values(3);
        open({S::Backpack, S::RoomItem},
             [&](IItemEventScreen& s) { s.OnGameSeparateItemOK(I(0), U(1), I(2), record, v.data(), v.size()); });
      }
      break;
    case 17:
      if (!gui) break;
      clearItemWait();
      open({S::Backpack, S::RoomItem}, [&](IItemEventScreen& s) { s.OnGameSeparateItemError(U(0), I(1), I(2)); });
      break;
    case 18:
      if (!gui) break;
      clearItemWait();
      open({S::Backpack, S::RoomItem},
           [&](IItemEventScreen& s) { s.OnGameStackUpItemOK(I(0), U(1), I(2), U(3), I(4)); });
      break;
    case 19:
      if (!gui) break;
      clearItemWait();
      open({S::Backpack, S::RoomItem}, [&](IItemEventScreen& s) { s.OnGameStackUpItemError(I(0), U(1), U(2)); });
      break;
    case 20:
      // For kinds 20 to 22 the wait bits are cleared whether or not the GUI is active.
      clearItemWait();
      if (gui) open({S::LevelUp}, [&](IItemEventScreen& s) { s.OnGameLevelUpOK(I(0), I(1), I(2)); });
      break;
    case 21:
      clearItemWait();
      if (gui) open({S::LevelUp}, [&](IItemEventScreen& s) { s.OnGameLevelUpError(I(0), I(1)); });
      break;
    case 22:
      clearItemWait();
      // Depends only on whether the Cloth screen is open, not on the GUI state.
      open({S::Cloth}, [&](IItemEventScreen& s) { s.OnGameItemTimeout(I(0), U(1), U(2)); });
      break;
    default:
      break;
  }
}
