#pragma once
// The replay browser's folders pointed elsewhere: the program scans only
// "./Replay/" and "./Resource/Replay/", the tests scan scratch folders.
#include <string>

#include "gui/front/StageReplay.h"

struct CStageReplayTestAccess {
  // Both end in '/': file names are appended to them.
  static void SetFolders(CStageReplay& b, const std::string& mine, const std::string& official) {
    b.m_folders[0] = mine;
    b.m_folders[1] = official;
  }
  static void SetHover(CStageReplay& b, int row) { b.m_nHover = row; }
};
