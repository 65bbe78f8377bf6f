#pragma once
// Records of the quest list: one quest, its grades, its computer players and
// its player slots. The narrow texts are keys into the quest tables.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One grade of a quest.
// An empty slot has grade -1 and no price, threshold or bonus.
class CQuestInfo {
 public:
  int32_t m_nGrade = -1;
  std::u16string m_strBonus;
  std::u16string m_strExBonus;
  int32_t m_nPriceType = -1;
  int32_t m_nPrice = 0;
  int32_t m_nTimes = -1;
  int32_t m_nBonusType = -1;
  int32_t m_nBonusValue = -1;
  int32_t m_nBonusEx = -1;
};

// One computer player of a quest.
class CQuestAIInfo {
 public:
  std::u16string m_strName;
  std::string m_strAIStyle;
  std::string m_strAttributeIndex;
  std::string m_strAvatar;
  std::string m_strExtra;  // not filled by the quest list
  std::string m_strItem;
  std::string m_strEmblem;
  int32_t m_nTeam = 0;
  int32_t m_nPosition = 0;
};

// One player slot of a quest.
class CQuestPlayerInfo {
 public:
  std::string m_strAttributeIndex;
  std::string m_strAvatarBoy;
  std::string m_strAvatarGirl;
  std::string m_strSkill;
  std::string m_strItem;
  int32_t m_nPosition = 0;
};

class CQuestData {
 public:
  static constexpr int kGradeCount = 10;

  int32_t m_nQuestIndex = 0;
  std::u16string m_strQuestName;
  std::u16string m_strDescription;
  std::u16string m_strRequest;
  std::array<CQuestInfo, kGradeCount> m_aGrades;
  int32_t m_nType = 0;
  int32_t m_nStatus = 0;
  int32_t m_nLevel = 0;
  std::u16string m_strQuestTips;
  // The player's state of the quest: set here, reset when a character is
  // chosen, kept by the quest screens.
  int32_t m_nState = -1;
  int32_t m_nProgress = 0;
  int32_t m_nStateExtra = 0;
  int32_t m_nGameMode = 0;
  int32_t m_nVSMode = 0;
  std::string m_strFunction;  // key into the player-function table
  int32_t m_nMap = 0;
  int32_t m_nGKLv = 0;
  int32_t m_nFinishedType = 0;
  int32_t m_nBlue = 0;
  int32_t m_nRed = 0;
  std::string m_strObjective;  // key into the objectives table
  int32_t m_nGameTime = 0;
  int32_t m_nStartTime = 0;
  std::array<int32_t, 4> m_aAttrMin{};  // H, B, L, F
  std::array<int32_t, 4> m_aAttrMax{};
  std::vector<CQuestAIInfo> m_vecAI;
  std::vector<CQuestPlayerInfo> m_vecPlayers;

  // The grade that applies now: the highest used grade whose win threshold
  // the character's wins (m_nState, -1 before the server's record) reach;
  // grade 0 when none does.
  int32_t CurrentGrade() const {
    for (int n = kGradeCount - 1; n >= 0; --n) {
      const CQuestInfo& g = m_aGrades[static_cast<size_t>(n)];
      if (g.m_nGrade >= 0 && g.m_nTimes <= m_nState) return n;
    }
    return 0;
  }

  void ResetState() {
    m_nState = -1;
    m_nProgress = 0;
  }
};
