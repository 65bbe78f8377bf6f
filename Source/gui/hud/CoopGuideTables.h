#pragma once
// The coop guide's seven tables ("Resource/xml/Export/"): button
// animations, half-time guides, panel guides, label guides, the rules that
// trigger guides from match events, middle guides and the mission guide
// list. Every list inside a row is bounded as its record is; a file that
// does not parse leaves its table empty.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct SButtonAnim {
  static constexpr int kSteps = 5;
  std::string FrameFile[kSteps];
  float U1[kSteps] = {}, V1[kSteps] = {}, U2[kSteps] = {}, V2[kSteps] = {};
  int32_t Delay[kSteps] = {};
  int32_t StepCount = 0;
};

struct SCoopMidGui {
  std::string TextPic, Pic;
  int32_t Delay = 0;
};

struct SCoopGui {
  static constexpr int kSteps = 3;
  std::string Color;
  int32_t Title = 0;
  std::string Pic[kSteps];
  int32_t Content[kSteps] = {};
  int32_t Delay[kSteps] = {};
  int32_t StepCount = 0;
};

struct SCoopLabel {
  static constexpr int kSteps = 5;
  int32_t Type[kSteps] = {};
  std::string Content[kSteps];
  int32_t Delay[kSteps] = {};
  int32_t StepCount = 0;
};

struct SCoopGuideRule {
  static constexpr int kContents = 5;
  int32_t Event = 0;
  int32_t Range[3] = {};
  int32_t Times = 0;
  int32_t Ratio = 0;
  int32_t Oper = 0;
  int32_t ContentType[kContents] = {};
  int32_t ContentIndex[kContents] = {};
  int32_t ContentRatio[kContents][3] = {};
  int32_t ContentCount = 0;
};

struct SHalfGuide {
  int32_t Type = 0, Content = 0, Oper = 0;
};

struct SCoopGuideTables {
  std::map<std::string, SButtonAnim> anims;
  std::map<int32_t, SCoopLabel> labels;
  std::map<int32_t, SCoopGui> panels;
  std::map<int32_t, SCoopMidGui> middles;
  std::map<int32_t, SCoopGuideRule> rules;
  std::vector<SHalfGuide> half;
  std::map<std::string, int32_t> missionGuides[3];

  // `statistic(k)` is counter k (1..25) of the current character; a rule's
  // chance is fixed from it at load.
  void Load(const std::string& folder, const std::function<uint32_t(int)>& statistic);
};

// The chance of a rule from its Info rows ({Range, Ratio} in file order)
// and the selected statistic (PlayerInfo 0, or outside 1..25: the first
// row's ratio).
int32_t CoopRuleChance(const std::vector<std::pair<int32_t, int32_t>>& info, int32_t playerInfo, uint32_t statistic);
