#pragma once
// The map's ground materials: which effects and sounds the ball, the
// players, their actions and the map NPCs use on each kind of ground that
// the collision map reports. Filled from the map's material file when the
// match world is created.
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec3.h"
#include "game/IndexedMap.h"

struct MaterialRecord {
  BrelString name;
  float springCoeff = 0.0f;
  float frictionCoeff = 0.0f;
  std::vector<BrelString> ballEffects;
  std::vector<BrelString> trackEffects;
  BrelString ballSound{"Resource\\sound\\"};
  int32_t ballSoundId = -1;
  BrelString trackSound{"Resource\\sound\\"};
  int32_t trackSoundId = -1;
  BrelString mapNpc;
  BrelString spectator;
  BrelString player;
  BrelString gk;
};

// What the table needs of the sound manager: the material sound group.
class IMaterialSound {
 public:
  virtual ~IMaterialSound() = default;
  virtual void CreateMaterialSeGroup(int32_t capacity) = 0;
  // The sound id of a newly registered path, -1 when it cannot be.
  virtual int32_t RegisterMaterialSe(const BrelString& path) = 0;
  virtual void PlayMaterialSe3D(int32_t soundId, const BrelVec3& position) = 0;
};

// The game's sound manager's material group (nothing plays and every id is
// -1 while there is no sound manager).
IMaterialSound& SoundManagerMaterialSound();

class CMaterialTable {
 public:
  using NpcValues = CIndexedMap<BrelString, BrelString>;

  // Registers its sounds with the sound manager unless told otherwise.
  explicit CMaterialTable(IMaterialSound* sound = &SoundManagerMaterialSound()) : m_sound(sound) {}

  // Reads the "Material" children of "Materials"; false when the file does
  // not parse (the table then stays as it was).
  bool LoadMaterials(const char* path);

  // By the part of the name after its last '/'; an unknown name gives the
  // record "Default" (created empty when the file has none).
  const MaterialRecord& GetMaterial(const BrelString& name);
  bool HasMaterial(const BrelString& name) const;
  // type 1: the track sound, type 2: the ball sound, at the position.
  void PlayMaterialSe(const BrelString& name, const BrelVec3& position, int32_t type) const;
  // "key:value|key:value": key is the text before the first ':', value the
  // text after the last ':'.
  void SetMaterialNpcValues(const BrelString& name, const BrelString& list);
  const NpcValues* GetMaterialNpcValues(const BrelString& name) const;

  int32_t GetCount() const { return m_materials.GetCount(); }
  // The records in file order.
  const MaterialRecord& GetAt(int32_t n) const { return m_materials.GetValue(n); }

 private:
  IMaterialSound* m_sound;
  CIndexedMap<BrelString, MaterialRecord> m_materials;
  CIndexedMap<BrelString, NpcValues> m_npcValues;
};
