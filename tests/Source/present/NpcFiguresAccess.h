#pragma once
// What the NPC figures hang, read in place: a prop by its model name and
// the item models dressing hung on a mission NPC; and the item records
// they dress from.
#include <cstdint>
#include <vector>

#include "present/NpcDressing.h"
#include "present/NpcFigures.h"

struct CNpcFiguresTestAccess {
  // Figures made ahead that wait for an NPC of their model.
  static size_t Waiting(const CNpcFigures& f) { return f.m_spares.size(); }
  // The item records dressing looks up and how their model groups load
  // (the program's: the data manager's records, the shell's groups).
  static void SetItems(CNpcFigures& f, const IAppearanceItems& items, CNpcFigures::GroupFn load,
                       CNpcFigures::GroupFn unload) {
    f.m_items = &items;
    f.m_load = load;
    f.m_unload = unload;
  }
  // A prop node by its model name ("Nme_goal", "Nhj06_slipboard",
  // "bg02_moxige_shadui"); null: none.
  static BrelNode* Prop(const CNpcFigures& f, int32_t kind, int32_t groupId, const char* model) {
    const auto it = f.m_entries.find({kind, groupId});
    if (it == f.m_entries.end()) return nullptr;
    const auto p = it->second->props.find(model);
    return p != it->second->props.end() ? p->second.get() : nullptr;
  }
  // In hanging order; null: the NPC is not followed or wears nothing.
  static const std::vector<BrelHierarchy*>* Hung(const CNpcFigures& f, int32_t kind, int32_t groupId) {
    const auto it = f.m_entries.find({kind, groupId});
    return it != f.m_entries.end() && it->second->dressing ? &it->second->dressing->hung : nullptr;
  }
};
