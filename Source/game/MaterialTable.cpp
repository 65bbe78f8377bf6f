/*
 * Loads the ground materials from an XML file into a table keyed by name, and answers lookups of
 * records, sounds and NPC values from it. LoadMaterials registers each material's sounds through
 * IMaterialSound and keeps the returned ids, which PlayMaterialSe later plays. Lookups use only
 * the part of a name after its last slash.
 */
#include "game/MaterialTable.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "game/MapXmlRead.h"
#include "game/SoundManager.h"
#include "data/DataTextOps.h"

namespace {

// Looks at the global sound manager on each call, so the object may exist before the manager does.
class CSoundManagerMaterialSound : public IMaterialSound {
 public:
  void CreateMaterialSeGroup(int32_t capacity) override {
    if (g_pSoundManager) g_pSoundManager->CreateMaterialSeGroup(capacity);
  }
  int32_t RegisterMaterialSe(const BrelString& path) override {
    return g_pSoundManager && g_pSoundManager->m_nMaterialGroup >= 0
               ? g_pSoundManager->RegisterMaterialSe(path.c_str())
               : -1;
  }
  void PlayMaterialSe3D(int32_t soundId, const BrelVec3& position) override {
    if (g_pSoundManager) g_pSoundManager->PlaySe3D(g_pSoundManager->m_nMaterialGroup, soundId, position, false);
  }
};

BrelString FilePart(const BrelString& name) { return GetStringAfterLast(name, '/'); }

// An empty sound text gives no sound: empty path, id -1.
void ReadSound(const char* text, IMaterialSound* sound, BrelString& path, int32_t& id) {
  if (text[0] == '\0') {
    path.clear();
    id = -1;
    return;
  }
  // Appends to the folder prefix that a new MaterialRecord starts with, so path must come from a
  // fresh record: "a.wav" becomes "Resource\sound\a.wav", and a second call would append again.
  path += text;
  id = sound != nullptr ? sound->RegisterMaterialSe(path) : -1;
}

}  // namespace

IMaterialSound& SoundManagerMaterialSound() {
  static CSoundManagerMaterialSound sound;
  return sound;
}

bool CMaterialTable::LoadMaterials(const char* path) {
  BREL_CXmlElemList doc;
  if (path == nullptr || !doc.ParseFile(path)) {
    BREL_Print("material file %s not read: %s\n", path != nullptr ? path : "", doc.GetError().c_str());
    return false;
  }
  BREL_CXmlElemList list;
  doc.GetChildElemList("Materials", "Material", list);
  // Two places per material, one for the ball sound and one for the track sound. The group must
  // exist first, since registering gives -1 without it.
  if (m_sound != nullptr) m_sound->CreateMaterialSeGroup(list.GetElemNum() * 2);
  for (int i = 0; i < list.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    list.GetElem(i, e);
    MaterialRecord r;
    r.name = e["Name"];
    r.springCoeff = static_cast<float>(mapxml::AtoF(e["SpringCoeff"]));
    r.frictionCoeff = static_cast<float>(mapxml::AtoF(e["FrictionCoeff"]));
    r.ballEffects = mapxml::SplitPieces(e["Eff_Ball"], '|');
    r.trackEffects = mapxml::SplitPieces(e["Eff_Track"], '|');
    ReadSound(e["SE_Ball"], m_sound, r.ballSound, r.ballSoundId);
    ReadSound(e["SE_Track"], m_sound, r.trackSound, r.trackSoundId);
    r.mapNpc = e["MapNPC"];
    SetMaterialNpcValues(r.name, r.mapNpc);
    r.spectator = e["Spectator"];
    r.player = e["Player"];
    r.gk = e["GK"];
    // A repeated name replaces the earlier record, while its NPC values are merged key by key.
    m_materials.FindOrCreate(r.name) = r;
  }
  return true;
}

const MaterialRecord& CMaterialTable::GetMaterial(const BrelString& name) {
  const int32_t n = m_materials.Find(FilePart(name));
  if (n >= 0) return m_materials.GetValue(n);
  // Not const because a missing "Default" is added to the table here, which also raises GetCount.
  MaterialRecord& fallback = m_materials.FindOrCreate("Default");
  if (fallback.name.empty()) fallback.name = "Default";
  return fallback;
}

bool CMaterialTable::HasMaterial(const BrelString& name) const { return m_materials.Find(FilePart(name)) >= 0; }

// An unknown name stays silent here instead of falling back to "Default", as does any type other
// than 1 or 2.
void CMaterialTable::PlayMaterialSe(const BrelString& name, const BrelVec3& position, int32_t type) const {
  const MaterialRecord* r = m_materials.FindValue(FilePart(name));
  if (r == nullptr || m_sound == nullptr) return;
  const int32_t id = type == 1 ? r->trackSoundId : (type == 2 ? r->ballSoundId : -1);
  if (id >= 0) m_sound->PlayMaterialSe3D(id, position);
}

void CMaterialTable::SetMaterialNpcValues(const BrelString& name, const BrelString& list) {
  // Created before the list is read, so a material with no pairs still has a table and
  // GetMaterialNpcValues returns null only for names never set.
  NpcValues& table = m_npcValues.FindOrCreate(FilePart(name));
  for (const BrelString& item : mapxml::SplitPieces(list, '|')) {
    const size_t first = item.find(':');
    const size_t last = item.rfind(':');
    // "a:b:c" gives key "a" and value "c"; a piece without a colon serves as both key and value.
    // The last of several equal keys wins.
    const BrelString key = first == BrelString::npos ? item : BrelString(item.substr(0, first));
    const BrelString value = last == BrelString::npos ? item : BrelString(item.substr(last + 1));
    table.FindOrCreate(key) = value;
  }
}

const CMaterialTable::NpcValues* CMaterialTable::GetMaterialNpcValues(const BrelString& name) const {
  return m_npcValues.FindValue(FilePart(name));
}
