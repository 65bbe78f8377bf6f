#pragma once
// The character screen (slot 1): the account's three character slots as
// figures in one scene, the info panel of the current slot, playing
// (selecting) a character, creating one from the twelve default
// characters and deleting one behind a typed code, and the exit question.
//
// The network client's replies arrive through IStageCharacterView and
// IStageCharacterEvents; requests leave through ICharacterScreenClient,
// which the program binds to the game client (tests record it).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/scene/BrelCamera.h"
#include "gui/GuiCharacter.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"

class CPlayerNamePlate;

struct SAccountData;

class ICharacterScreenClient {
 public:
  virtual ~ICharacterScreenClient() = default;
  virtual void SendGetBonus(uint32_t characterId) = 0;  // with the machine id
  virtual void SendSelectCharacter(uint32_t characterId) = 0;
  virtual void SendDeleteCharacter(uint32_t characterId) = 0;
  virtual void SendCreateCharacter(const uint8_t* request, uint32_t length) = 0;
  virtual void SendCheckNewName(const char16_t* name) = 0;
  // The character data (0x3015) and then its item list (0x3016), with the
  // client's character-data flag cleared between them.
  virtual void RequestCharacter(uint32_t characterId) = 0;
  virtual void SendRequestMail(uint32_t value) = 0;
  virtual void SendGuildCommandListRequest() = 0;
  virtual void SendGuildRequests(uint32_t clubId) = 0;  // members, then info
  // The club screen asks the server for the club's members unless it holds them.
  virtual void GetClubMembers(int32_t clubId) = 0;
  virtual int GetLevelByExp(int32_t exp) = 0;
  virtual void Quit() = 0;  // silence, stop the match link, quit
  // The per-character flag of info.ini (section "ShowInfo", key the
  // character id): whether the character still gets the beginner offers.
  virtual bool ReadShowInfo(int32_t characterId, bool fallback) {
    (void)characterId;
    return fallback;
  }
  virtual void WriteShowInfo(int32_t characterId, bool value) {
    (void)characterId;
    (void)value;
  }
  // A chat-ban countdown (kind 0 to 3) of the notice ticker, in frames.
  virtual void SetChatBanCountdown(int kind, int32_t frames) {
    (void)kind;
    (void)frames;
  }
};

// A text of the screen, from the string table.
std::u16string CharacterScreenText(int id);

// The program's client (the game client, when it exists).
ICharacterScreenClient& ProgramCharacterClient();

// The 200-byte default record and creation request.
struct SCreateRequest {
  static constexpr size_t kSize = 200;
  static constexpr size_t kNameBytes = 64;
  static constexpr int kGiftCount = 21;
  std::array<uint8_t, kSize> bytes{};
  uint32_t Part(int slot) const;
  std::u16string Name() const;  // bounded by its field
  void SetName(const std::u16string& name);
};

// DefaultCharacter.xml: up to twelve records; false when it does not parse.
bool ReadDefaultCharacters(const char* path, std::array<SCreateRequest, 12>& out);

// The win rate text of the info panel ("%5.1f%%", "0%" without games).
std::string WinRateText(uint32_t games, uint32_t wins);
// Whether a typed delete code matches (case-insensitive for letters).
bool DeleteCodeMatches(const char* code, const std::string& typed);

class CStageCharacter : public CStage, public IStageCharacterView, public IStageCharacterEvents {
 public:
  static constexpr size_t kDataSize = 1096;
  static constexpr size_t kAccountSize = 28;

  explicit CStageCharacter(ICharacterScreenClient* client = nullptr, SAccountData* account = nullptr);
  ~CStageCharacter() override;
  // Tests bind a recorded client and an account of their own.
  void SetServices(ICharacterScreenClient* client, SAccountData* account) {
    m_pClient = client;
    m_pAccount = account;
  }

  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  int OnMouseClick(const BREL_UEvent& e) override;
  int OnMouseMove(const BREL_UEvent& e) override;
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Init() override;
  void Update() override;
  void ResumeCB() override;
  void OnClose() override;
  const char* GetName() override { return "gui_character"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override;
  void LoadLayout(bool force, const char* parentName) override;

  // Replies.
  void SetCreateResult(uint32_t id) override;
  void OnMSG_DeleteCharacterOK(uint32_t id) override;
  void OnMSG_SelectCharacterOK(uint32_t id) override;
  void OnMSG_CreateCharacterError(int8_t code) override;
  void OnMSG_DeleteCharacterError(uint32_t, int8_t code) override;
  void OnMSG_SelectCharacterError(uint32_t, int8_t code) override;
  void OnMSG_AccountData(CNetBytes record, uint32_t present) override;
  void OnMSG_CharacterData(uint32_t id, uint16_t, CNetBytes data, uint32_t present) override;
  void OnMSG_CheckNewNameResult(const char16_t* name, uint8_t result) override;
  void OnGameAddCharItemObjectEnd(uint32_t id) override;

  // Operations the events and keys reach.
  bool TurnInPlace(int target);
  void SelectNextSlot();
  void SelectPreviousSlot();
  void PlaySelected();
  void StartMake();
  void ChooseDefault();
  void MoveDefault(int step);  // -1 left, +1 right
  void CheckName();
  void SendCreate();
  void OpenDeleteDialog();
  void CheckDeleteCode();
  void AskExit();
  void ShowCharacterInfo(int slot);
  // The scene of named nodes the screen stands its figures in; the slot
  // placeholders and the arrows carry mesh boxes for picking.
  static BrelNode* BuildCharacterScene();
  // What a click's ray picks in the main view (arrows, placeholders, slot
  // figures) and among the default characters.
  void PickSlot(const BrelRay& ray);
  // The name plate of slot i: made, renewed or dropped with its figure.
  void ShowSlotPlate(int i);
  // The states in which the camera is on its way to the main view (4).
  static bool MovesToMainView(int state);
  void PickDefault(const BrelRay& ray);

  // Inspection.
  int CurrentSlot() const;
  int ConfirmedSlot() const { return m_iConfirmedSlot; }
  int SelectOkSlot() const { return m_iSelectCharacterOKIndex; }
  int PendingRequest() const { return m_iPendingRequest; }
  int MakeIndex() const { return m_iMakeIndex; }
  const char* DeleteCode() const { return m_szDeleteCode; }
  const SCreateRequest& CreateRequest() const { return m_CreateRequest; }
  const std::array<SCreateRequest, 12>& Defaults() const { return m_aDefaultCharacter; }
  CGuiCharacter* SlotModel(int i) const { return i >= 0 && i < 3 ? m_apSlotModel[i] : nullptr; }
  CGuiCharacter* DefaultModel(int i) const { return i >= 0 && i < 12 ? m_apDefaultModel[i] : nullptr; }
  const std::vector<SAnimEntry>& AnimList() const { return m_AnimList; }
  // The moves the screen's figures play: 0 standing, 1 the jump, 3-14 the
  // special poses (women's and men's in turn), 20-31 the idles.
  static std::vector<SAnimEntry> Animations();

 private:
  using Handler = bool (CStageCharacter::*)(const BRELGUI::CEventArgs&);
  void Bind(const char* key, Handler h);
  BrelNode* SceneRoot() const;
  bool Button(const BRELGUI::CEventArgs& e) const;
  bool OnPlay(const BRELGUI::CEventArgs& e);
  bool OnMake(const BRELGUI::CEventArgs& e);
  bool OnNewOk(const BRELGUI::CEventArgs& e);
  bool OnNewPrevious(const BRELGUI::CEventArgs& e);
  bool OnNewNext(const BRELGUI::CEventArgs& e);
  bool OnBack(const BRELGUI::CEventArgs& e);
  bool OnInputChanged(const BRELGUI::CEventArgs& e);
  bool OnInputCheck(const BRELGUI::CEventArgs& e);
  bool OnInputRandom(const BRELGUI::CEventArgs& e);
  bool OnConfirmYes(const BRELGUI::CEventArgs& e);
  bool OnConfirmNo(const BRELGUI::CEventArgs& e);
  bool OnCreate(const BRELGUI::CEventArgs& e);
  bool OnNameActive(const BRELGUI::CEventArgs& e);
  bool OnNameInactive(const BRELGUI::CEventArgs& e);
  bool OnDelete(const BRELGUI::CEventArgs& e);
  bool OnDelConfirm(const BRELGUI::CEventArgs& e);
  bool OnDelCancel(const BRELGUI::CEventArgs& e);
  bool OnMsgYes(const BRELGUI::CEventArgs& e);
  bool OnMsgNo(const BRELGUI::CEventArgs& e);
  bool OnExit(const BRELGUI::CEventArgs& e);
  bool OnUndone(const BRELGUI::CEventArgs&) { return true; }

  SAccountData& Account() const;
  int32_t SlotId(int slot) const;
  bool Blocked() const { return m_iPendingRequest == 5 || m_iPendingRequest == 6; }
  void Camera(const std::string& name, bool forward);
  void ShowNode(const std::string& name, bool on);
  // A camera move that ends in the view of every slot (the first entry's).
  void FlyToAllSlots(const std::string& move);
  void ShowNodeChild(const std::string& node, const std::string& child, bool on);
  void ShowMarker(int slot);
  void FillPanel(int slot);
  void RefreshDefaultModels();
  void RefreshMakeArrows();
  // The creation arrows' move on "make_character_node" (forward from its
  // start at half speed, else back from its end).
  void PlayMakeArrows(const std::string& name, bool forward);
  void HoverMakeArrows(const BREL_UEvent& e);
  // The guide line under the stage: what the arrows and figures do, or,
  // with the pointer over an arrow (0 left, 1 right), where it turns.
  void ShowGuide(int arrow);
  std::u16string SlotSummary(int slot) const;
  void ShowTips();
  // Check takes the name once it is long enough.
  void RefreshNameCheck();
  void Message(int stringId);
  void MessageCode(int code);
  void BuildDefaultModels();
  void DestroyModels();

  ICharacterScreenClient* m_pClient;
  SAccountData* m_pAccount;
  std::vector<BRELGUI::CEventFunctor*> m_functors;
  std::array<SCreateRequest, 12> m_aDefaultCharacter{};
  SCreateRequest m_CreateRequest;
  std::array<CGuiCharacter*, 12> m_apDefaultModel{};
  std::array<CGuiCharacter*, 3> m_apSlotModel{};
  // Each figure's name and level on the floor before its stand, so the
  // stage says who stands where before one is chosen; and their texts.
  std::array<std::unique_ptr<CPlayerNamePlate>, 3> m_apSlotPlate;
  std::array<std::string, 3> m_aSlotPlateText;
  std::array<bool, 3> m_abItemsComplete{};
  std::vector<SAnimEntry> m_AnimList;
  int m_iMakeIndex = 6;
  int m_iTargetSlot = 0;
  // The camera stands where all three slots show (the screen's first view):
  // a turn there picks the other slot without a camera move.
  bool m_bAllSlotsView = false;
  // The creation began in that view, and Back's flight out of the row goes
  // on to it, so the person finds the screen as he left it.
  bool m_bMakeFromAllSlots = false;
  bool m_bBackToAllSlots = false;
  int m_iConfirmedSlot = -1;
  int m_iSelectCharacterOKIndex = -1;
  int m_iPendingRequest = 0;
  // A box's button closed it with this frame's release: the click that
  // release makes is the box's, not the figure's behind it.
  bool m_bBoxClick = false;
  int m_iGuideArrow = -2;  // the arrow the guide line names; -2 before it is written
  // A click on the scene while the camera flies to the main view (the
  // opening move, a turn's two legs) picks when the view arrives, by its
  // ray taken where the camera stood: the figure aimed at is the one taken.
  std::optional<BrelRay> m_clickAfterMove;
  int m_iNameMaxLen = 16;
  int m_iNameMinLen = 3;
  bool m_bShowTips = false;
  int m_iTipsIndex = -1;
  bool m_bCreateResult = false;
  int32_t m_iCreatedCharacterId = 0;
  char m_szDeleteCode[5] = {};
};
