/*
 * Turns a group name and a sound name into handles held by the global sound manager and plays the
 * sound at a point in the world. Constant tables pair each name with a pointer to one of the
 * manager's members. PlayGroupSound finds the group's row, then the sound within it, and reads
 * both handles at the moment of the call. The sink wraps that function for code that knows only
 * the MatchSoundSink type.
 */
#include "game/MatchSound.h"

#include <cstring>
#include <iterator>

#include "game/SoundManager.h"

namespace {

using M = CSoundManager;

// A member pointer says which field to read, not what it holds, so the tables can be constant and
// still see handles the manager sets later.
struct SNamed {
  const char* name;
  int M::*handle;
};

// The sounds the presentation plays, by group.
const SNamed kAction[] = {
    {"ACA_FullFury", &M::ACA_FullFury},         {"ACA_WallBroken", &M::ACA_WallBroken},
    {"ACA_CameraChange", &M::ACA_CameraChange}, {"ACA_CameraFlyview", &M::ACA_CameraFlyview},
    {"ACA_Exclamation", &M::ACA_Exclamation},   {"ACA_GetItem", &M::ACA_GetItem},
    {"ACA_ShortMessage", &M::ACA_ShortMessage}, {"ACA_ClickGround", &M::ACA_ClickGround},
    {"ACA_CarExplosion", &M::ACA_CarExplosion},
};
// The table a sound stands in decides which group handle it plays with, whatever its prefix:
// ACA_BulletCam is found under "system", and asking for it under "action" returns false.
const SNamed kSystem[] = {
    {"SYS_Boardcast", &M::SYS_Boardcast}, {"SYS_GameWin", &M::SYS_GameWin}, {"SYS_GameLose", &M::SYS_GameLose},
    {"SYS_GameDraw", &M::SYS_GameDraw},   {"SYS_Half", &M::SYS_Half},         {"ACA_BulletCam", &M::ACA_BulletCam},
    {"SYS_Clock_1", &M::SYS_Clock_1},     {"SYS_Clock_2", &M::SYS_Clock_2},
    {"SYS_Ceremony", &M::SYS_Ceremony},
};
const SNamed kSpectator[] = {
    {"SPT_Crowd", &M::SPT_Crowd},
};
const SNamed kKeeper[] = {
    {"GKP_Throw", &M::GKP_Throw},         {"GKP_Kick", &M::GKP_Kick},         {"GKP_LowCatch", &M::GKP_LowCatch},
    {"GKP_MidCatch", &M::GKP_MidCatch},   {"GKP_HighCatch", &M::GKP_HighCatch}, {"GKP_SideCatch", &M::GKP_SideCatch},
    {"GKP_sidepunch", &M::GKP_sidepunch}, {"gkp_midpunch", &M::gkp_midpunch}, {"gkp_lowpunch", &M::gkp_lowpunch},
    {"gkp_highpunch", &M::gkp_highpunch},
};

// The attack's dash; the special actions' own voices play as their
// actions start (the item presentation).
const SNamed kSpecial[] = {
    {"SAA_Dash", &M::SAA_Dash},
};

const SNamed kMisc[] = {
    {"SYS_Mcompleted_A", &M::SYS_Mcompleted_A}, {"SYS_Mcompleted_B", &M::SYS_Mcompleted_B},
    {"SYS_Mcompleted_C", &M::SYS_Mcompleted_C}, {"SYS_Mfailed_A", &M::SYS_Mfailed_A},
    {"SYS_Mfailed_B", &M::SYS_Mfailed_B},       {"SYS_Mfailed_C", &M::SYS_Mfailed_C},
};

struct SGroup {
  const char* name;
  int M::*group;
  const SNamed* sounds;
  size_t count;
};
// Each count is taken from the array itself, so a sound added to a table is searched without an
// edit here.
const SGroup kGroups[] = {
    {"action", &M::m_nActionGroup, kAction, std::size(kAction)},
    {"system", &M::m_nSystemGroup, kSystem, std::size(kSystem)},
    {"keeper", &M::m_nKeeperGroup, kKeeper, std::size(kKeeper)},
    {"misc", &M::m_nMiscGroup, kMisc, std::size(kMisc)},
    {"spectator", &M::m_nSpectatorGroup, kSpectator, std::size(kSpectator)},
    {"special", &M::m_nSpecialGroup, kSpecial, std::size(kSpecial)},
};

}  // namespace

bool PlayGroupSound(const char* group, const char* name, const BrelVec3& at) {
  if (g_pSoundManager == nullptr || group == nullptr || name == nullptr) return false;
  for (const SGroup& g : kGroups) {
    if (std::strcmp(g.name, group) != 0) continue;
    for (size_t i = 0; i < g.count; ++i)
      if (std::strcmp(g.sounds[i].name, name) == 0) {
        const int handle = g_pSoundManager->*g.sounds[i].handle;
        if (handle < 0) return false;  // never registered: nothing to hear
        g_pSoundManager->PlaySe3D(g_pSoundManager->*g.group, handle, at, false);
        return true;
      }
    return false;
  }
  return false;
}

// The lambda captures nothing and drops the result. The manager is looked up on each call, so a
// sink made before the manager exists plays once there is one.
MatchSoundSink SoundManagerSink() {
  return [](const char* group, const char* name, const BrelVec3& at) { PlayGroupSound(group, name, at); };
}
