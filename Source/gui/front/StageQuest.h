#pragma once
// The quest selection (slot 18, "gui_quest"): the quests of the quest table
// by attribute category (new and hot ones first), six rows with name, mark,
// difficulty, reward, price and wins, the character's four group levels
// with their points bars, the free quests and double rewards left, and the
// start with its confirmation chain (attribute limits, price, free quest,
// double reward, maximum level). Each showing asks the server for the
// character's quest record and redraws when it arrives.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/Stage.h"
#include "gui/StageWidgets.h"
#include "net/client/GameScreenInterfaces.h"

class CPolygonChartNode;
class CQuestList;
struct SSuperStar;
class CQuestData;
struct SCharacterRecord;
struct SLevelupTable;

// What the screen reads and sends beside the quest table.
struct SQuestScreenServices {
  std::function<CQuestList*()> quests;
  std::function<SCharacterRecord*()> character;
  std::function<int32_t()> coins;
  std::function<void(int32_t)> setCoins;
  std::function<const SLevelupTable*()> levels;
  std::function<void(int32_t characterId)> requestRecord;  // 0x807a
  std::function<void(const std::u16string&)> showMessage;
  // The GUI state leaves for the single-player room with mode kind 4.
  std::function<void()> leaveForQuest;
  // The charts: the super stars by key, and an item attribute's kind and
  // value (false for an attribute the table lacks).
  std::function<const std::map<int32_t, SSuperStar>*()> superStars;
  std::function<bool(int32_t attributeId, int32_t& kind, int32_t& value)> itemAttribute;
};

// The four axis values (brain, leg, foot, heart) of a character's chart:
// each group's level plus 5 plus half of its two bonus kinds, over 30. The
// bonus kinds sum the equipped items' attributes (an item worn twice counts
// once), the attribute skills and an unexpired club bonus.
void QuestChartValues(const SCharacterRecord& c,
                      const std::function<bool(int32_t, int32_t&, int32_t&)>& itemAttribute, float (&values)[4]);
SQuestScreenServices ProgramQuestScreenServices();

class CStageQuest : public CStage, public IStageQuestView {
 public:
  enum EBox { kNoBox = 0, kMaxBox = 1, kPriceBox = 2, kFreeBox = 3, kDoubleBox = 4 };

  CStageQuest();
  explicit CStageQuest(SQuestScreenServices services);
  ~CStageQuest() override;
  const char* GetName() override { return "gui_quest"; }
  const char* GetLayoutFile() override;
  void SetState(int state) override;
  void Init() override;
  void ResumeCB() override { SetState(1); }
  // Every frame: the super star's chart when another star was chosen.
  void Update() override { RefreshSuperStar(); }
  void OnClose() override;
  void RefreshSuperStar();
  // The "Change" button: the next super star, the first after the last.
  void NextSuperStar();
  const CPolygonChartNode* OwnChart() const { return m_pOwnChart; }
  const CPolygonChartNode* StarChart() const { return m_pStarChart; }
  int32_t StarIndex() const { return m_starIndex; }

  // The quest record answer (0x807b): coins, free quests, double rewards
  // and the wins of each listed quest.
  void OnMSG_QuestWins(uint32_t characterId, uint32_t coins, uint32_t freeQuests, uint32_t doubleRewards,
                       uint16_t count, CNetBytes records) override;

  void SetCategory(int32_t category);
  void SelectQuest(int32_t questId);
  void ScrollTo(int32_t rowOffset);
  void RefreshList();
  void RefreshStatus();
  void TryStartQuest();
  void ConfirmYes();
  void ConfirmNo();

  int32_t Category() const { return m_category; }
  int32_t Selected() const { return m_selected; }
  int32_t QuestCount() const { return m_questCount; }
  int32_t RowOffset() const { return m_rowOffset; }
  int32_t Box() const { return m_boxShown ? m_box : kNoBox; }
  int32_t FreeQuests() const { return m_freeQuests; }
  int32_t DoubleRewards() const { return m_doubleRewards; }
  // The quests of the current category in list order.
  std::vector<const CQuestData*> ListOrder() const;
  // The group level of a quest type (0 heart, 1 brain, 2 leg, 3 foot).
  int32_t GroupLevel(int32_t group) const;
  // The bar width (in screen units) of `points` of `needed`: empty for
  // nothing needed.
  static float BarWidth(uint32_t points, uint32_t needed);
  // The words of the tip of the mark under the pointer (GUI pixels) on a
  // listed row: its new or hot badge, its difficulty letter, its cost or
  // its wins; empty off them. `row` gets the mark's row (-1 off them).
  std::u16string MarkTipAt(float x, float y, int* row = nullptr) const;

 private:
  using Handler = bool (CStageQuest::*)(const BRELGUI::CEventArgs&);
  void Bind(const char* name, Handler h);
  void StartQuest();
  void ShowBox(const std::u16string& text, int kind);
  void HideBox();
  bool OnCloseButton(const BRELGUI::CEventArgs& e);
  bool OnType(const BRELGUI::CEventArgs& e);
  bool OnRow(const BRELGUI::CEventArgs& e);
  bool OnRowDouble(const BRELGUI::CEventArgs& e);
  bool OnChange(const BRELGUI::CEventArgs& e);
  bool OnStart(const BRELGUI::CEventArgs& e);
  bool OnBar(const BRELGUI::CEventArgs& e);
  bool OnYes(const BRELGUI::CEventArgs& e);
  bool OnNo(const BRELGUI::CEventArgs& e);
  bool OnMoveOverRow(const BRELGUI::CEventArgs& e);
  bool OnLeaveRow(const BRELGUI::CEventArgs& e);
  std::u16string m_strMarkTip;  // the words of the mark tip shown, empty none
  const CQuestData* SelectedQuest() const;

  SQuestScreenServices m_svc;
  stagewidgets::CHandlerTable<CStageQuest> m_handlers;
  int32_t m_category = 4;
  int32_t m_rowOffset = 0;
  int32_t m_selected = -1;
  int32_t m_questCount = 0;
  int32_t m_starIndex = 1;
  int32_t m_shownStar = 0;
  CPolygonChartNode* m_pOwnChart = nullptr;
  CPolygonChartNode* m_pStarChart = nullptr;
  void DropCharts();
  bool m_boxShown = false;
  int32_t m_box = kNoBox;
  int32_t m_freeQuests = 0;
  int32_t m_doubleRewards = 0;
};

// The selection the single-player room creates its quest room for: the
// quest's map and the index of its rule code in the game-type table; false
// without a selection.
bool SelectedQuestRoom(int32_t& questId, uint16_t& mapId, uint16_t& gameTypeIndex);
