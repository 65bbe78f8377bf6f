#pragma once
// Sound effects by group, 3D effects and background music by name. This
// form has no audio output: it keeps the volumes and answers Init.
#include "common/Singleton.h"

class CSoundManager;
extern CSoundManager* g_pSoundManager;

class CSoundManager : public CSingleton<CSoundManager> {
 public:
  explicit CSoundManager(int mode);
  ~CSoundManager() override;

  bool Init();
  bool IsInitialised() const { return m_bInitialised; }
  void SetEffectVolume(float volume) { m_fEffectVolume = volume; }
  void SetMusicVolume(float volume) { m_fMusicVolume = volume; }
  float EffectVolume() const { return m_fEffectVolume; }
  float MusicVolume() const { return m_fMusicVolume; }

 private:
  int m_nMode;
  bool m_bInitialised = false;
  float m_fEffectVolume = 1.0f;
  float m_fMusicVolume = 1.0f;
};
