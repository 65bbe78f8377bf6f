/*
 * Init succeeds without opening an audio device, so a caller that checks its result carries on
 * with silent sounds.
 */
#include "system/SoundManager.h"

#include "Engine/app/BrelOutput.h"

CSoundManager* g_pSoundManager = nullptr;

CSoundManager::CSoundManager(int mode) : CSingleton<CSoundManager>(g_pSoundManager), m_nMode(mode) {}

CSoundManager::~CSoundManager() = default;

bool CSoundManager::Init() {
  m_bInitialised = true;
  BREL_Print("CSoundManager::Init: no audio output, sounds are silent (mode %d)\n", m_nMode);
  return true;
}
