/*
 * Looks up the records a quest entry names through replaceable lookup functions and copies their
 * values into a loadout, which keeps no pointer into the tables. Each Set flag tells the caller
 * whether that part was filled and must be tested before its values are used. A computer player
 * can copy parts of the local player, so any overrides from the player's own loadout must be in
 * the local values before the computer players' loadouts are made.
 */
#include "mode/QuestLoadout.h"

#include "data/GameDataManager.h"

SQuestLoadoutTables GameDataLoadoutTables() {
  SQuestLoadoutTables t;
  // The global is read at each lookup, not here, so the tables may be built before the manager
  // exists and follow it if it changes.
  auto dm = [] { return g_pGameDataManager; };
  t.playerAvatar = [dm](const std::string& k) { return dm() ? dm()->FindQuestPlayerAvatar(k) : nullptr; };
  t.aiAvatar = [dm](const std::string& k) { return dm() ? dm()->FindQuestAIAvatar(k) : nullptr; };
  t.playerAttribute = [dm](const std::string& k) { return dm() ? dm()->FindQuestPlayerAttribute(k) : nullptr; };
  t.aiAttribute = [dm](const std::string& k) { return dm() ? dm()->FindQuestAIAttribute(k) : nullptr; };
  t.playerSkill = [dm](const std::string& k) { return dm() ? dm()->FindQuestPlayerSkill(k) : nullptr; };
  t.playerItem = [dm](const std::string& k) { return dm() ? dm()->FindQuestPlayerItem(k) : nullptr; };
  t.aiItem = [dm](const std::string& k) { return dm() ? dm()->FindQuestAIItem(k) : nullptr; };
  t.aiEmblem = [dm](const std::string& k) { return dm() ? dm()->FindQuestAIEmblem(k) : nullptr; };
  return t;
}

namespace {

template <typename R>
const R* Find(const std::function<const R*(const std::string&)>& table, const std::string& name) {
  // Calling an empty std::function would throw, so an unset table counts as one without the name.
  return table ? table(name) : nullptr;
}

// N comes from the destination alone; the source must hold at least that many values.
template <size_t N>
void Copy(const int32_t* from, int32_t (&to)[N]) {
  for (size_t i = 0; i < N; ++i) to[i] = from[i];
}

}  // namespace

int32_t QuestDecimalOr(const std::string& text, int32_t fallback) {
  // Nine digits reach at most 999999999, which fits in 32 bits; a tenth could overflow the sum
  // below.
  if (text.empty() || text.size() > 9) return fallback;
  int32_t v = 0;
  for (char c : text) {
    // A sign, space or point also gives the fallback: "-5" is refused, while "007" reads as 7.
    if (c < '0' || c > '9') return fallback;
    v = v * 10 + (c - '0');
  }
  return v;
}

void BuiltInQuestLook(int32_t sex, const std::function<int()>& draw, int32_t (&look)[12]) {
  const bool male = sex == 1;
  const int32_t t = male ? 0 : 5000;
  // The draw must not be negative, or the remainder would step below the base. A draw of 8 for a
  // female gives 51000 + 2 = 51002; without a generator the base itself is used.
  const int32_t hair = (male ? 50000 : 51000) + (draw ? draw() % 6 : 0);
  const int32_t values[12] = {10000 + t, hair,  20000 + t, 30000 + t, male ? 40000 : 45000, 60000,
                              76010,     78010, 75010,     0,         79010,                0};
  Copy(values, look);
}

SQuestLoadout QuestPlayerLoadout(const CQuestPlayerInfo& p, const SQuestLoadoutTables& tables,
                                 const SQuestLocal& local) {
  SQuestLoadout out;
  out.sex = local.sex;
  const std::string& avatarName = local.sex == 1 ? p.m_strAvatarBoy : p.m_strAvatarGirl;
  if (const SQuestAvatar* a = Find(tables.playerAvatar, avatarName); a && a->Type == 1) {
    out.lookSet = true;
    Copy(a->value, out.look);
  }
  if (const SQuestAttribute* a = Find(tables.playerAttribute, p.m_strAttributeIndex); a && a->Type == 1) {
    out.attributesSet = true;
    for (int i = 0; i < 12; ++i) out.attributes[i] = a->value[i];
  }
  // Slots -4 to -2 of the record are Z, X and C; -1 the ultimate action.
  if (const SQuestSkill* s = Find(tables.playerSkill, p.m_strSkill); s && s->Type == 1) {
    out.skillsSet = true;
    for (int i = 0; i < 3; ++i) out.specials[i] = s->special[i];
    out.ultimate = s->special[3];
  }
  if (const SQuestItem* it = Find(tables.playerItem, p.m_strItem); it && it->Type == 1) {
    out.itemsSet = true;
    Copy(it->value, out.items);
  }
  return out;
}

SQuestLoadout QuestAILoadout(const CQuestAIInfo& a, const SQuestLoadoutTables& tables, const SQuestLocal& local,
                             const float (&defaults)[12], const std::function<int()>& draw) {
  SQuestLoadout out;
  out.style = QuestDecimalOr(a.m_strAIStyle, 1001);
  const SQuestAvatar* avatar = Find(tables.aiAvatar, a.m_strAvatar);
  // The record's sex counts even when its Type supplies no look, so the built-in look below still
  // matches it.
  out.sex = avatar ? avatar->Sex : 1;
  out.lookSet = true;
  if (avatar && avatar->Type == 1)
    Copy(avatar->value, out.look);
  else if (avatar && avatar->Type == 2)
    Copy(local.look, out.look);
  else
    BuiltInQuestLook(out.sex, draw, out.look);

  out.attributesSet = true;
  const SQuestAttribute* attr = Find(tables.aiAttribute, a.m_strAttributeIndex);
  for (int i = 0; i < 12; ++i) {
    // A missing record takes the default branch. For Type 3, a local 80 with value 2 and level -10
    // gives 80 * 2 - 10 = 150.
    switch (attr ? attr->Type : 0) {
      case 1: out.attributes[i] = attr->value[i]; break;
      case 2: out.attributes[i] = local.attributes[i]; break;
      // The record's values scale the local player's, its levels shift them.
      case 3: out.attributes[i] = local.attributes[i] * attr->value[i] + static_cast<float>(attr->level[i]); break;
      default: out.attributes[i] = defaults[i]; break;
    }
  }
  if (const SQuestEmblem* e = Find(tables.aiEmblem, a.m_strEmblem); e && (e->Type == 1 || e->Type == 2)) {
    out.emblemsSet = true;
    Copy(e->Type == 1 ? e->value : local.emblems, out.emblems);
  }
  // The flag is set even if all the ids are 0; the world builder skips those when it hands out
  // items.
  if (const SQuestItem* it = Find(tables.aiItem, a.m_strItem); it && (it->Type == 1 || it->Type == 2)) {
    out.itemsSet = true;
    Copy(it->Type == 1 ? it->value : local.items, out.items);
  }
  return out;
}
