/*
 * Runs the character screen as a state machine in which most steps are camera flights: an action
 * sets a state and starts a move, and OnCameraAnimaionOver picks the next state when the move
 * ends. Server answers fill the account's three slots; ShowCharacterInfo then builds the figures,
 * name plates and the panel from them. Clicks are turned into rays and tested against figures and
 * pick boxes. Creation walks a row of twelve default characters, then a name check.
 * m_iPendingRequest records the request being waited for and blocks conflicting input.
 */
#include "gui/front/StageCharacter.h"

#include <utility>

#include "gui/community/StageMailbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/gui/GuiEvents.h"
#include "Engine/scene/BrelAnimationController.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Platform/ProfileFile.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "gui/FigureView.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/LocalizedFormat.h"
#include "gui/front/NoticeBoard.h"
#include "gui/room/PlayerNamePlate.h"
#include "gui/community/StageClub.h"
#include "net/client/GameClient.h"
#include "net/client/GameClientFlags.h"
#include "data/AppResources.h"
#include "common/MachineId.h"

namespace {

constexpr size_t kChatBansAt = 928;  // four 32-bit seconds, one per chat kind
// Signed 32-bit club id inside the character record; -1 means there is no club to ask the server
// about.
constexpr size_t kClubIdAt = 1056;
// The unseen box under a name plate that a click on the name meets.
constexpr const char* kPlatePick = "pick";

using BRELGUIX::CWidget;

constexpr int kKeyEscape = 1, kKeyEnter = 28, kKeyPadEnter = 156, kKeyLeft = 203, kKeyRight = 205;

// Shader frames of the twelve default characters, indexed by their place in the row: the first
// table for the one in front, the second for the others. Number 6 shows frame 5 when chosen and 7
// otherwise. RefreshDefaultModels reads both, so they must keep twelve entries.
const int kFaceSelected[12] = {7, 4, 4, 7, 4, 7, 5, 0, 7, 5, 7, 4};
const int kFaceIdle[12] = {0, 7, 7, 0, 7, 0, 7, 7, 0, 7, 0, 7};

// Builds node, widget and camera names. The result is cut at 95 characters, and the format must
// take exactly the int arguments given.
std::string Fmt(const char* f, int a) {
  char b[96];
  std::snprintf(b, sizeof b, f, a);
  return b;
}
std::string Fmt(const char* f, int a, int c) {
  char b[96];
  std::snprintf(b, sizeof b, f, a, c);
  return b;
}

// The level as the info panel names it: the rank item's name.
std::string RankName(const SCharacterRecord& r) {
  // Filled from the experience at byte 216: the first entry is the rank item's id, the second the
  // number FillPanel stores as the carry slots.
  int32_t rank[2] = {0, 2};
  CGameDataManager::GetRankIconByExp(yb::LoadLE<int32_t>(r.m_aData + 216), rank);
  const SItemRecord* item = g_pGameDataManager ? g_pGameDataManager->GetItem(rank[0]) : nullptr;
  return item ? std::string(item->Name.c_str()) : std::string();
}

bool Visible(const char* name) { return CWidget(name).IsVisible(); }
void ShowWidget(const char* name, bool on) { CWidget(name).SetVisible(on); }
// The info panel with its play and delete buttons, which stand below it.
void ShowInfoPanel(bool on) {
  for (const char* w : {"gui_character_info", "gui_character_info_play", "gui_character_info_delete"}) ShowWidget(w, on);
}
void Enable(const char* name, bool on) { CWidget(name).SetEnabled(on); }
bool Enabled(const char* name) { return CWidget(name).IsEnabled(); }

// A UTF-16 field (or a narrow one below), read no further than its end or its terminator.
std::u16string FieldText16(const uint8_t* p, size_t bytes) {
  std::u16string s;
  // The bound i + 1 keeps an odd last byte from being read as half a unit.
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    const char16_t c = yb::LoadLE<uint16_t>(p + i);
    if (c == 0) break;
    s.push_back(c);
  }
  return s;
}
std::string FieldText8(const uint8_t* p, size_t bytes) {
  size_t n = 0;
  while (n < bytes && p[n]) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// Forwards the screen's requests to the program's global objects. The game client may be absent,
// so the sends are dropped without it and the level falls back to 1. Club members go through the
// club screen, quitting and chat bans through the GUI services, and the beginner flags into the
// info file.
class CProgramCharacterClient : public ICharacterScreenClient {
 public:
  void SendGetBonus(uint32_t id) override {
    if (!g_pGameClient) return;
    int n = 0;
    const char* machine = GetMachineId(&n);
    const std::string text = machine ? std::string(machine) : std::string();
    // The size counts the terminating zero, so a machine without an id still sends one byte.
    g_pGameClient->SendGetBonus(id, reinterpret_cast<const uint8_t*>(text.c_str()),
                                static_cast<uint32_t>(text.size() + 1));
  }
  void SendSelectCharacter(uint32_t id) override {
    if (g_pGameClient) g_pGameClient->SendSelectCharacter(id);
  }
  void SendDeleteCharacter(uint32_t id) override {
    if (g_pGameClient) g_pGameClient->SendDeleteCharacter(id);
  }
  void SendCreateCharacter(const uint8_t* r, uint32_t n) override {
    if (g_pGameClient) g_pGameClient->SendCreateCharacter(r, n);
  }
  void SendCheckNewName(const char16_t* name) override {
    if (g_pGameClient) g_pGameClient->SendCheckNewName(name);
  }
  void RequestCharacter(uint32_t id) override {
    if (!g_pGameClient) return;
    g_pGameClient->SendRequest3015(id);
    // The flag drops between the two messages, so what it says afterwards belongs to the character
    // asked for now and not to an earlier one.
    g_pGameClient->m_bCharacterDataReceived = 0;
    g_pGameClient->SendMsg3016(id);
  }
  void SendRequestMail(uint32_t v) override {
    if (g_pGameClient) g_pGameClient->SendRequestMail(v);
  }
  void SendGuildCommandListRequest() override {
    if (g_pGameClient) g_pGameClient->SendGuildCommandListRequest();
  }
  void SendGuildRequests(uint32_t club) override {
    if (!g_pGameClient) return;
    g_pGameClient->SendGuildMemberRequest(club);
    g_pGameClient->SendGuildInfoRequest(club);
  }
  void GetClubMembers(int32_t club) override {
    // The cast gives null when the slot holds no club screen, and the request is then dropped.
    CStageClub* screen = g_pGUISystem ? dynamic_cast<CStageClub*>(g_pGUISystem->GetStage(GUI_STAGE_CLUB)) : nullptr;
    if (screen) screen->GetClubMembers(club);
  }
  int GetLevelByExp(int32_t exp) override { return g_pGameClient ? g_pGameClient->GetLevelByExp(exp) : 1; }
  void Quit() override {
    if (GuiServices().QuitApplication) GuiServices().QuitApplication();
  }
  void SetChatBanCountdown(int kind, int32_t frames) override {
    if (int* countdown = GuiServices().ChatBanCountdown(kind)) *countdown = frames;
  }
  bool ReadShowInfo(int32_t id, bool fallback) override {
    if (!HasInfoFile()) return fallback;
    // The fallback travels as text through the file lookup, so an id without an entry comes back
    // as the fallback after ToBool.
    const std::string text = yb::GetProfileValue(kShowInfo, std::to_string(id),
                                                 BrelStringConverter::ToString(fallback), InfoPath());
    return BrelStringConverter::ToBool(text);
  }
  void WriteShowInfo(int32_t id, bool value) override {
    if (!HasInfoFile()) return;
    if (!yb::WritePrivateProfileString(kShowInfo, std::to_string(id), BrelStringConverter::ToString(value),
                                       InfoPath()))
      BREL_Print(1, "Character screen: could not write the flag of %d into info.ini\n", id);
  }

 private:
  static constexpr const char* kShowInfo = "ShowInfo";
  // Without a user folder there is no file to keep the flags in.
  static bool HasInfoFile() { return g_pGUISystem && !GuiServices().GetAppDataFolder().empty(); }
  // Uses the GUI system without a check: call HasInfoFile first, as both callers do.
  static std::string InfoPath() { return yb::Utf16ToUtf8(g_pGUISystem->GetInfoIniPath()); }
};

}  // namespace

std::u16string CharacterScreenText(int id) { return GuiServices().GetResString(id); }

namespace {
// The delete dialog's title, with the character's name.
constexpr int kTextDeleteTitle = 4660;
constexpr int kTextDeleteCodeWrong = 5130;  // a wrong code, said in the dialog
}  // namespace

// One shared instance, created at the first call. A screen constructed with a null client uses it.
ICharacterScreenClient& ProgramCharacterClient() {
  static CProgramCharacterClient client;
  return client;
}

// The twelve part ids stand from byte 68 on, four bytes each: slot 3 is read at byte 80. A slot
// outside 0..11 reads as 0.
uint32_t SCreateRequest::Part(int slot) const {
  return slot >= 0 && slot < 12 ? yb::LoadLE<uint32_t>(bytes.data() + 68 + 4 * slot) : 0;
}

std::u16string SCreateRequest::Name() const { return FieldText16(bytes.data(), kNameBytes); }

void SCreateRequest::SetName(const std::u16string& name) {
  // The whole field is cleared first; a shorter name would otherwise keep the tail of a longer
  // one.
  std::memset(bytes.data(), 0, kNameBytes);
  // At most 31 units, so the field stays terminated.
  const size_t n = std::min<size_t>(name.size(), kNameBytes / 2 - 1);
  for (size_t i = 0; i < n; ++i) yb::StoreLE<uint16_t>(bytes.data() + 2 * i, name[i]);
}

// Fills one creation template for each Character element, at most twelve. With fewer elements the
// remaining templates keep their contents, and the result is still true. False means the file
// could not be parsed, and then nothing in the output has changed.
bool ReadDefaultCharacters(const char* path, std::array<SCreateRequest, 12>& out) {
  BREL_CXmlElemList doc;
  if (!path || !doc.ParseFile(path)) return false;
  BREL_CXmlElemList list;
  doc.GetChildElemList("DefaultCharacter", "Character", list);
  // The order of these names is the slot order that SCreateRequest::Part reads back; swapping two
  // would dress the figures wrongly without an error.
  static const char* const kParts[12] = {"hair",           "face",           "upper",          "lower",
                                         "shoes",          "pr",             "accessory_face", "accessory_body",
                                         "accessory_hand", "accessory_arm",  "accessory_foot", "accessory_back"};
  for (int k = 0; k < list.GetElemNum() && k < 12; ++k) {
    BREL_CXmlElem e;
    if (!list.GetElem(k, e)) continue;
    SCreateRequest& r = out[k];
    r.bytes.fill(0);
    // The layout of a request: the name up to byte 63, the sex at 64, twelve part ids from 68 to
    // 115, then the gifts from 116.
    r.bytes[64] = static_cast<uint8_t>(std::atoi(e["sex"]));
    for (int p = 0; p < 12; ++p)
      yb::StoreLE<uint32_t>(r.bytes.data() + 68 + 4 * p, static_cast<uint32_t>(std::strtoul(e[kParts[p]], nullptr, 10)));
    std::vector<std::string> gifts;
    std::string cur;
    // The gift attribute is a list of ids separated by spaces, tabs or line feeds. Runs of
    // separators yield no empty entries, and the last id is added after the loop because no
    // separator follows it.
    for (const char* c = e["gift"]; c && *c; ++c) {
      if (*c == '\t' || *c == '\n' || *c == ' ') {
        if (!cur.empty()) gifts.push_back(cur);
        cur.clear();
      } else {
        cur += *c;
      }
    }
    if (!cur.empty()) gifts.push_back(cur);
    // A list of fewer than two gifts is ignored, and the gift bytes stay zero. Entries beyond
    // kGiftCount are dropped.
    if (gifts.size() >= 2) {
      for (size_t g = 0; g < gifts.size() && g < SCreateRequest::kGiftCount; ++g)
        yb::StoreLE<uint32_t>(r.bytes.data() + 116 + 4 * g, static_cast<uint32_t>(std::strtoul(gifts[g].c_str(), nullptr, 10)));
    }
  }
  return true;
}

std::string WinRateText(uint32_t games, uint32_t wins) {
  if (games == 0) return "0%";
  // Tenths of a percent, rounded down: 2 wins in 3 games give 666, shown as 66.6%. The product is
  // 64-bit because wins * 1000 leaves 32 bits above about 4.29 million wins.
  const uint32_t r = static_cast<uint32_t>(static_cast<uint64_t>(wins) * 1000u / games);
  char b[32];
  std::snprintf(b, sizeof b, "%5.1f%%", static_cast<double>(static_cast<float>(r) * 0.1f));
  return b;
}

bool DeleteCodeMatches(const char* code, const std::string& typed) {
  for (int i = 0; i < 4; ++i) {
    if (static_cast<size_t>(i) >= typed.size()) return false;
    const char c = code[i], t = typed[static_cast<size_t>(i)];
    // A small letter is accepted for its capital: 'k' is 'K' + 32. The test for 'A' keeps digits
    // out of this rule, since '0' + 32 is 'P' and would otherwise match a typed P. Characters
    // after the fourth are not compared; the field admits four.
    if (c != t && !(c >= 'A' && t == c + 32)) return false;
  }
  return true;
}

// ---- The screen ----

CStageCharacter::CStageCharacter(ICharacterScreenClient* client, SAccountData* account)
    : m_pClient(client ? client : &ProgramCharacterClient()), m_pAccount(account) {
  Bind("MBU_play", &CStageCharacter::OnPlay);
  Bind("MBU_make", &CStageCharacter::OnMake);
  Bind("MBU_new_ok", &CStageCharacter::OnNewOk);
  Bind("MBU_new_previous", &CStageCharacter::OnNewPrevious);
  Bind("MBU_new_next", &CStageCharacter::OnNewNext);
  Bind("MBU_back", &CStageCharacter::OnBack);
  Bind("TC_input", &CStageCharacter::OnInputChanged);
  Bind("MBU_input_check", &CStageCharacter::OnInputCheck);
  Bind("MBU_input_random", &CStageCharacter::OnInputRandom);
  Bind("MBU_confirm_yes", &CStageCharacter::OnConfirmYes);
  Bind("MBU_confirm_no", &CStageCharacter::OnConfirmNo);
  Bind("MBU_create", &CStageCharacter::OnCreate);
  Bind("A_name", &CStageCharacter::OnNameActive);
  Bind("DA_name", &CStageCharacter::OnNameInactive);
  Bind("MBU_delete", &CStageCharacter::OnDelete);
  Bind("MC_del_confirm", &CStageCharacter::OnDelConfirm);
  Bind("MC_del_cancel", &CStageCharacter::OnDelCancel);
  Bind("MC_delete_yes", &CStageCharacter::OnMsgYes);
  Bind("MC_delete_no", &CStageCharacter::OnMsgNo);
  Bind("MBU_exit", &CStageCharacter::OnExit);
  Bind("MC_undone", &CStageCharacter::OnUndone);
  // Chinese names run from 2 to 8 characters, the others from 3 to 16. Init puts the maximum on
  // the edit field, and RefreshNameCheck holds the Check button back below the minimum.
  const bool chinese = GetLanguageCode() == 2052;
  m_iNameMaxLen = chinese ? 8 : 16;
  m_iNameMinLen = chinese ? 2 : 3;
}

CStageCharacter::~CStageCharacter() {
  DestroyModels();
  for (BRELGUI::CEventFunctor* f : m_functors) delete f;
}

// The screen owns the functor: m_functors keeps it until the destructor, so the registered pointer
// stays valid while the screen lives.
void CStageCharacter::Bind(const char* key, Handler h) {
  auto* f = new CMemberEventFunctor<CStageCharacter>(this, h);
  m_functors.push_back(f);
  RegisterHandler(key, f);
}

// Accepts mouse button 0. An event that is no widget event carries no button and passes as a
// click.
bool CStageCharacter::Button(const BRELGUI::CEventArgs& e) const {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  return !w || w->GetMouseButton() == 0;
}

// The account given to the constructor wins, then the data manager's. With neither, a shared empty
// one is returned, so that callers can use the reference without a check.
SAccountData& CStageCharacter::Account() const {
  static SAccountData none;
  if (m_pAccount) return *m_pAccount;
  return g_pGameDataManager ? g_pGameDataManager->m_Account : none;
}

int CStageCharacter::CurrentSlot() const { return Account().m_iCurCharacter; }

int32_t CStageCharacter::SlotId(int slot) const { return Account().m_Record.GetCharacterId(slot); }

const char* CStageCharacter::GetLayoutFile() {
  // GetSceneFile writes the same member, so a returned pointer holds until the next call of either
  // function.
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_character.xml";
  return m_strPath.c_str();
}

const char* CStageCharacter::GetSceneFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/3d/scn_character.xml";
  return m_strPath.c_str();
}

void CStageCharacter::LoadLayout(bool force, const char* parentName) {
  CStage::LoadLayout(force, parentName);
  if (!ReadDefaultCharacters("./Resource/xml/DefaultCharacter.xml", m_aDefaultCharacter))
    BREL_Print(1, "Character screen: ./Resource/xml/DefaultCharacter.xml not read; default characters kept\n");
}

// The ids the figures are played by: 0 and 1 for the slots' figures, 3 to 14 for a default
// character in front, 20 to 31 for one waiting in the row. For i = 4 the front pose is id 7,
// "w003_sp", and for i = 5 it is id 8, "m003_sp". RefreshDefaultModels relies on the offsets 3 and
// 20.
std::vector<SAnimEntry> CStageCharacter::Animations() {
  std::vector<SAnimEntry> list;
  list.push_back({0, "breathing", 0});
  list.push_back({1, "jump_01", 1});
  for (int i = 0; i < 12; ++i) {
    const int id = i + 3;
    list.push_back({id, Fmt(i % 2 == 0 ? "w%03d_sp" : "m%03d_sp", i / 2 + 1), id});
  }
  for (int i = 0; i < 12; ++i) list.push_back({i + 20, i % 2 == 0 ? "rest_w" : "rest_w02", i + 20});
  return list;
}

void CStageCharacter::Init() {
  CStage::Init();
  // The character scene ships no scene file: the screen builds its named nodes.
  if (!GetScenePart(0).root) GetScenePart(0).root = BuildCharacterScene();
  // The default models are created with this list and hung beside nodes of the scene, so the scene
  // and the list both have to exist before BuildDefaultModels.
  m_AnimList = Animations();
  BuildDefaultModels();
  BRELGUIX::CEditboxWidget(std::string("gui_character_name_input_text")).SetMaxTextLen(static_cast<size_t>(m_iNameMaxLen));
  BRELGUIX::CMultiLineEditboxWidget(std::string("gui_character_msg_text")).SetReadOnly(true);
  // The delete code has four characters.
  BRELGUIX::CEditboxWidget(std::string("gui_character_del_psw")).SetMaxTextLen(4);
  m_iPendingRequest = 0;
  m_bCreateResult = false;
  m_iCreatedCharacterId = 0;
  m_iConfirmedSlot = -1;
  m_clickAfterMove.reset();
}

void CStageCharacter::BuildDefaultModels() {
  for (int i = 0; i < 12; ++i) {
    delete m_apDefaultModel[i];
    m_apDefaultModel[i] = nullptr;
    uint32_t parts[12];
    // The look comes from the templates that LoadLayout reads; they have to be there before the
    // models are built.
    for (int p = 0; p < 12; ++p) parts[p] = m_aDefaultCharacter[i].Part(p);
    CGuiCharacter* m = CGuiCharacter::Create(nullptr, parts, &m_AnimList);
    if (!m) continue;
    m->SetShaderFrame(7);
    const std::string node = Fmt("default_player%d_node", i);
    // The scene parts are searched in order and the first one with the node wins. The model
    // becomes the node's sibling and copies its matrix, so it stands in the same place. A model
    // whose node is found nowhere is kept, but hangs in no scene.
    for (int part = 0; part < kScenePartCount; ++part) {
      BrelNode* root = GetScenePart(part).root;
      BrelNode* at = root ? root->GetSubNode(node) : nullptr;
      if (!at) continue;
      if (BrelHierarchy* parent = at->GetParent()) parent->AddChild(m);
      m->SetMatrix(at->GetMatrix());
      break;
    }
    m_apDefaultModel[i] = m;
  }
}

// Models leave their parent before they are deleted, so the scene keeps no pointer to them. The
// pointers become null and the plate texts empty, which lets ShowCharacterInfo build everything
// again and makes a second call harmless.
void CStageCharacter::DestroyModels() {
  for (int i = 0; i < 3; ++i) {
    m_apSlotPlate[i].reset();
    m_aSlotPlateText[i].clear();
  }
  for (CGuiCharacter*& m : m_apSlotModel) {
    if (m && m->GetParent()) m->GetParent()->RemoveChild(m);
    delete m;
    m = nullptr;
  }
  for (CGuiCharacter*& m : m_apDefaultModel) {
    if (m && m->GetParent()) m->GetParent()->RemoveChild(m);
    delete m;
    m = nullptr;
  }
}

void CStageCharacter::OnClose() {
  NoticeBoard().Detach(GetRootNode());
  // The models go before the animation list they were created with.
  DestroyModels();
  m_AnimList.clear();
}

// Puts the occupied slots back to state 1, data present but no figure built, so that the next
// ShowCharacterInfo creates their figures again once their items are complete.
void CStageCharacter::ResumeCB() {
  for (int i = 0; i < 3; ++i)
    if (SlotId(i) != -1) Account().m_aCharacters[i].m_iState = 1;
  ShowMarker(CurrentSlot());
  m_iConfirmedSlot = CurrentSlot();
}

void CStageCharacter::Camera(const std::string& name, bool forward) {
  // Derived from the move's name: a flight that starts with this prefix ends where the three slots
  // are in sight, and another one clears the flag. TurnInPlace and StartMake depend on it.
  m_bAllSlotsView = name.rfind("camera_select_mid_player", 0) == 0;
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(0, name.c_str(), forward);
}

void CStageCharacter::FlyToAllSlots(const std::string& move) {
  Camera(move, true);
  // Set after the call, because Camera has just cleared it: the names used here lack the prefix.
  m_bAllSlotsView = true;
  BREL_Print("character screen: back to the view of every slot\n");
}

void CStageCharacter::ShowNode(const std::string& name, bool on) {
  for (int part = 0; part < kScenePartCount; ++part) {
    BrelNode* root = GetScenePart(part).root;
    if (BrelNode* n = root ? root->GetSubNode(name) : nullptr) {
      n->EnableRender(on);
      n->EnableUpdate(on);
    }
  }
}

// Looks the child up below the named node, so children of the same name under other nodes stay as
// they are.
void CStageCharacter::ShowNodeChild(const std::string& node, const std::string& child, bool on) {
  for (int part = 0; part < kScenePartCount; ++part) {
    BrelNode* root = GetScenePart(part).root;
    BrelNode* n = root ? root->GetSubNode(node) : nullptr;
    if (BrelNode* c = n ? n->GetSubNode(child) : nullptr) {
      c->EnableRender(on);
      c->EnableUpdate(on);
    }
  }
}

// Shows the arrows of one slot and hides the others'. A slot outside 0..2, such as -1 for no
// current slot, hides the three of them.
void CStageCharacter::ShowMarker(int slot) {
  for (int i = 0; i < 3; ++i) ShowNode(Fmt("arrow%d_select_node", i), i == slot);
}

void CStageCharacter::Message(int stringId) {
  if (g_pGUISystem) g_pGUISystem->ShowMessageW(CharacterScreenText(stringId), GuiServices().GetMessageFont().c_str());
}

void CStageCharacter::MessageCode(int code) {
  const std::string text = "Error : " + std::to_string(code);
  if (g_pGUISystem) g_pGUISystem->ShowMessage(text.c_str(), GuiServices().GetMessageFont().c_str());
}

// Switches widgets and nodes to the new state. 4 is the main view, 5 to 7 are moves towards it, 8
// a move along the creation row, 9 the choice of a default character, 10 the flight to the name
// view, 11 to 13 entering, confirming and creating. States 1 and 2 start their camera move here;
// for the others the caller starts it.
void CStageCharacter::SetState(int state) {
  BREL_Print("Character On.state %d\n", state);
  // The board is taken down at each change and put back by state 4 alone, so its links answer
  // nowhere else.
  NoticeBoard().Detach(GetRootNode());
  m_bShowTips = false;
  CStage::SetState(state);
  // A click kept for the main view lapses once the screen goes elsewhere.
  if (!MovesToMainView(state) && state != 4) m_clickAfterMove.reset();
  const int cur = CurrentSlot();
  switch (state) {
    case 0:
      SetWidgetChildrenVisible("gui_character", false);
      ShowTips();
      break;
    case 1:
    case 2:
      ShowNode("make_character_node", false);
      // Both flights are played backward, from the far end to the figure. OnCameraAnimaionOver
      // goes on from there according to the state.
      Camera(state == 1 ? Fmt("camera_player%d_list", cur) : Fmt("camera_character_%02d", cur), false);
      ShowWidget("gui_character", false);
      SetWidgetChildrenVisible("gui_character", false);
      // Back to state 1, so that ShowCharacterInfo builds the current figure anew.
      if (cur >= 0 && cur < 3) Account().m_aCharacters[cur].m_iState = 1;
      if (state == 2 || Account().m_CurChannel.GetId() != 6) ShowCharacterInfo(-1);
      break;
    case 3:
      SetWidgetChildrenVisible("gui_character", false);
      ShowNode("make_character_node", false);
      break;
    case 4:
      NoticeBoard().Attach(GetRootNode());
      ShowWidget("gui_character", true);
      ShowWidget("gui_character_bg", false);
      ShowWidget("gui_character_main", true);
      SetWidgetChildrenVisible("gui_character_main", false);
      ShowWidget("gui_character_msg", false);
      ShowWidget("gui_character_exit", true);
      ShowCharacterInfo(-1);
      break;
    case 6:
    case 7:
    case 10:
      ShowWidget("gui_character", false);
      break;
    case 8:
      ShowWidget("gui_character", false);
      ShowNode("make_character_node", true);
      // Forgets the result of an earlier creation; otherwise a late item list for that id could
      // end the new one.
      m_bCreateResult = false;
      m_iCreatedCharacterId = 0;
      break;
    case 9:
      ShowWidget("gui_character", true);
      ShowWidget("gui_character_bg", true);
      ShowWidget("gui_character_main", false);
      ShowWidget("gui_character_new", true);
      ShowWidget("gui_character_name", false);
      ShowWidget("gui_character_exit", false);
      m_bShowTips = true;
      // No index of the row is -1, so the next ShowTips fills in the texts even if the same
      // character is in front as last time.
      m_iTipsIndex = -1;
      break;
    case 11:
      ShowWidget("gui_character", true);
      ShowWidget("gui_character_bg", true);
      ShowWidget("gui_character_exit", false);
      ShowWidget("gui_character_new", false);
      ShowWidget("gui_character_name", true);
      ShowWidget("gui_character_name_input", true);
      ShowWidget("gui_character_name_confirm", false);
      ShowWidget("gui_character_name_show", false);
      CWidget("gui_character_name_input_text").SetTextW(m_CreateRequest.Name());
      // The same name as before changes nothing in the box: Check follows
      // it here too, so an empty name cannot be sent.
      RefreshNameCheck();
      CWidget("gui_character_name_input_text").Rise();
      // Typing goes to the name at once, without a click into the field.
      CWidget("gui_character_name_input_text").Activate();
      break;
    case 12:
      ShowWidget("gui_character_name_confirm", true);
      ShowWidget("gui_character_name_show", false);
      CWidget("gui_character_name_confirm_text").SetTextW(m_CreateRequest.Name());
      CWidget("gui_character_name_confirm_text").Rise();
      break;
    case 13:
      ShowWidget("gui_character_bg", false);
      ShowWidget("gui_character_exit", false);
      ShowWidget("gui_character_name_input", false);
      ShowWidget("gui_character_name_confirm", false);
      ShowWidget("gui_character_name_show", true);
      CWidget("gui_character_name_show_text").SetTextW(m_CreateRequest.Name());
      break;
    default:
      break;
  }
  // A change of state closes the delete dialog, also when state 4 is entered again by turning to
  // another slot.
  ShowWidget("gui_character_del", false);
}

// Called when a camera move has ended; the state tells which move it was and what follows. Only
// camera 0 drives this screen.
void CStageCharacter::OnCameraAnimaionOver(int camera) {
  if (camera != 0) return;
  switch (GetState()) {
    case 0:
      if (g_pGUISystem) {
        g_pGUISystem->SetStageFlag(0, false);
        g_pGUISystem->RefreshStages();
      }
      // The main view opens before the flight starts, so the panels show while the camera is still
      // moving. The end of that flight finds state 4, which has no case here.
      SetState(4);
      Camera(Fmt("camera_select_mid_player%d", CurrentSlot()), true);
      ShowMarker(CurrentSlot());
      break;
    case 1:
      SetState(4);
      if (g_pGUISystem) {
        g_pGUISystem->SetStageFlag(3, false);
        g_pGUISystem->OpenStage(2, 0);
        g_pGUISystem->RefreshStages();
      }
      // The way back from the channel ends close on the figure; behind the
      // channel list the camera goes on to the view of every slot, so Back
      // from the list finds the screen as on its first entry.
      FlyToAllSlots(Fmt("camera_player%d_mid", CurrentSlot()));
      break;
    case 5:
      // Used up by the exchange. The first end in state 5 starts the second flight to the view of
      // all slots and leaves the state alone; the next end finds the flag down and enters the main
      // view.
      if (std::exchange(m_bBackToAllSlots, false)) {
        FlyToAllSlots(Fmt("camera_player%d_mid", CurrentSlot()));
        break;
      }
      SetState(4);
      break;
    case 2:
      // Back from a channel to the characters: the camera stands at the
      // channel list's view and flies on to every slot's before the panels
      // show (state 5 ends in the main view).
      SetState(5);
      FlyToAllSlots("camera_list_mid");
      break;
    case 6:
    // The middle of a turn, which is flown in two legs. From slot 0 to slot 1, SelectNextSlot
    // plays camera_player0_mid forward, and this plays camera_mid_player1 forward. Turning back
    // from 0 to 2 plays camera_mid_player0 and then camera_player2_mid, both backward. State 5
    // then ends in the main view.
    case 7: {
      const bool next = GetState() == 6;
      ShowMarker(m_iTargetSlot);
      SetState(5);
      Account().m_iCurCharacter = m_iTargetSlot;
      Camera(Fmt(next ? "camera_mid_player%d" : "camera_player%d_mid", m_iTargetSlot), next);
      break;
    }
    case 8:
      RefreshMakeArrows();
      SetState(9);
      break;
    case 10:
      SetState(11);
      break;
    default:
      break;
  }
  // Checked after the switch, since the state may have become 4 just now. The kept click is
  // cleared before the pick, because the pick can start a new move and a new state.
  if (GetState() == 4 && m_clickAfterMove) {
    const BrelRay ray = *std::exchange(m_clickAfterMove, std::nullopt);
    BREL_Print("character screen: the click made during the camera's move picks now\n");
    PickSlot(ray);
  }
}

// The states whose camera move leads to the main view. A click made in them is worth keeping:
// OnMouseClick stores it, and SetState drops it on the way to another state.
bool CStageCharacter::MovesToMainView(int state) { return state == 0 || (state >= 5 && state <= 7); }

int CStageCharacter::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (Blocked()) return 1;
  const int key = e.code;
  const int state = GetState();
  const bool enter = key == kKeyEnter || key == kKeyPadEnter;
  if (key == kKeyEscape) {
    if (state == 4 && !Visible("gui_character_msg") && !Visible("gui_character_del")) AskExit();
    else if (state == 12) SetState(11);
  } else if (enter) {
    if (state == 4) {
      // The delete dialog is asked before the message box, and the box swallows Enter through its
      // empty branch; without that the key would start a game or a creation behind it.
      if (Visible("gui_character_del")) {
        CheckDeleteCode();
      } else if (Visible("gui_character_msg")) {
      } else if (SlotId(CurrentSlot()) == -1) {
        StartMake();
      } else if (Enabled("gui_character_info_play")) {
        PlaySelected();
      }
    } else if (state == 11) {
      // The same minimum length and the same button that guard a mouse click, so Enter cannot send
      // a name twice while a check is running.
      if (CWidget("gui_character_name_input_text").GetText().size() >= static_cast<size_t>(m_iNameMinLen) &&
          Enabled("gui_character_name_input_check"))
        CheckName();
    } else if (state == 12) {
      SetState(13);
    } else if (state == 13) {
      if (Enabled("gui_character_name_show_ok")) SendCreate();
    }
  } else if ((key == kKeyLeft || key == kKeyRight) && state == 4) {
    // An enabled Play button stands for no selection under way. Left turns to the next slot and
    // Right to the previous one, as the arrows in the scene do.
    if (!Visible("gui_character_msg") && Enabled("gui_character_info_play")) {
      if (key == kKeyLeft) SelectNextSlot();
      else SelectPreviousSlot();
    }
  }
  return 1;
}

void CStageCharacter::Update() {
  // The mark lives from a dialog button's handler to the mouse click that reaches the screen after
  // it. Left standing, it would swallow a later, unrelated click.
  m_bBoxClick = false;
  ShowTips();
}

// ---- Turning and playing ----

bool CStageCharacter::TurnInPlace(int target) {
  if (!m_bAllSlotsView) return false;
  // Every slot is in sight: the chosen one is marked and its panel shown
  // where it stands, as a move's end would (state 5, then 4).
  m_iTargetSlot = target;
  ShowMarker(target);
  Account().m_iCurCharacter = target;
  SetState(4);
  return true;
}

// Turns to the following slot, from 2 round to 0. The old slot is kept in cur, because the camera
// move is named after the place it leaves.
void CStageCharacter::SelectNextSlot() {
  const int cur = CurrentSlot();
  if (cur < 0) return;
  const int t = (cur + 1) % 3;
  if (TurnInPlace(t)) return;
  m_iTargetSlot = t;
  // For an empty slot or the one the server confirmed, the panel changes before the camera moves.
  // For another slot the current index changes at the end of the first leg.
  if (SlotId(t) == -1 || t == m_iConfirmedSlot) {
    Account().m_iCurCharacter = t;
    ShowCharacterInfo(-1);
  }
  SetState(6);
  Camera(Fmt("camera_player%d_mid", cur), true);
}

void CStageCharacter::SelectPreviousSlot() {
  const int cur = CurrentSlot();
  if (cur < 0) return;
  // Adding 2 modulo 3 steps back by one without going negative: 0 gives 2, 2 gives 1.
  const int t = (cur + 2) % 3;
  if (TurnInPlace(t)) return;
  m_iTargetSlot = t;
  if (SlotId(t) == -1 || t == m_iConfirmedSlot) {
    Account().m_iCurCharacter = t;
    ShowCharacterInfo(-1);
  }
  SetState(7);
  Camera(Fmt("camera_mid_player%d", cur), false);
}

void CStageCharacter::PlaySelected() {
  BREL_Print("m_iSelectCharacterOKIndex====%d\n", m_iSelectCharacterOKIndex);
  const int cur = CurrentSlot();
  // The server has already confirmed this slot, so the next stage opens without asking again.
  if (cur == m_iSelectCharacterOKIndex) {
    if (g_pGUISystem) g_pGUISystem->OpenStage(2, 0);
    return;
  }
  BREL_Print("m_iSelectCharacterIndex====%d\n", cur);
  const int32_t id = SlotId(cur);
  if (id == -1) return;
  m_pClient->SendGetBonus(static_cast<uint32_t>(id));
  m_pClient->SendSelectCharacter(static_cast<uint32_t>(id));
  Enable("gui_character_info_play", false);
  // The values of m_iPendingRequest: 1 and 2 are set by the account data for an empty or an
  // occupied last slot, 3 waits for a creation, 5 for a deletion, 6 for a selection made with
  // Play. 5 and 6 make OnMouseClick ignore the scene.
  m_iPendingRequest = 6;
}

void CStageCharacter::OnMSG_SelectCharacterOK(uint32_t id) {
  // The mail of the character chosen before goes; the new one's is asked for.
  if (auto* mailbox = g_pGUISystem ? dynamic_cast<CStageMailbox*>(g_pGUISystem->GetStage(GUI_STAGE_MAILBOX)) : nullptr)
    mailbox->ClearMailLists(2);
  m_pClient->SendRequestMail(1);
  m_pClient->SendGuildCommandListRequest();
  if (g_pGameDataManager) g_pGameDataManager->ResetQuestStates();
  // Stays -1 when the id belongs to none of the three slots; then no slot is current and no club
  // is asked for.
  int k = -1;
  for (int i = 0; i < 3; ++i)
    if (SlotId(i) == static_cast<int32_t>(id)) k = i;
  m_iConfirmedSlot = k;
  Account().m_iCurCharacter = k;
  m_iSelectCharacterOKIndex = k;
  ShowCharacterInfo(-1);
  // Only a selection made with Play goes on to the next stage; a confirmation that arrives for
  // another reason just refreshes the screen.
  if (m_iPendingRequest == 6 && g_pGUISystem) {
    g_pGUISystem->m_nMailIndicator = 0;
    g_pGUISystem->OpenStage(2, 0);
  }
  m_iPendingRequest = 0;
  Enable("gui_character_info_play", true);
  if (k >= 0) {
    const int32_t club = yb::LoadLE<int32_t>(Account().m_aCharacters[k].m_aData + kClubIdAt);
    if (club != -1) m_pClient->SendGuildRequests(static_cast<uint32_t>(club));
  }
}

void CStageCharacter::OnMSG_SelectCharacterError(uint32_t, int8_t code) {
  // This code is logged without a message, and the slot confirmed earlier stays confirmed. The
  // other codes tell the player and forget it.
  if (code == 1) {
    BREL_Print(1, "Character screen: the server refused the selection (unknown error)\n");
    m_iPendingRequest = 0;
    Enable("gui_character_info_play", true);
    return;
  }
  if (code == 0) Message(307);
  else if (code == 2) Message(309);
  else MessageCode(code);
  m_iPendingRequest = 0;
  BREL_Print("m_iSelectCharacterOKIndexError====%d\n", m_iSelectCharacterOKIndex);
  // With no confirmed slot, the next Play asks the server instead of opening the stage directly.
  m_iSelectCharacterOKIndex = -1;
}

// ---- Account and character data ----

void CStageCharacter::OnMSG_AccountData(CNetBytes record, uint32_t present) {
  SAccountData& a = Account();
  // Cleared before the copy, so the bytes after a short block are zero and not left from the
  // previous account.
  std::memset(a.m_Record.m_aBytes, 0, sizeof a.m_Record.m_aBytes);
  if (!present) return;
  // A short block is read no further than it goes.
  if (record.data) std::memcpy(a.m_Record.m_aBytes, record.data, std::min<size_t>(record.size, kAccountSize));
  // A slot chosen earlier is kept. The first time, the account's last slot is read as a signed
  // byte, so 255 is -1 and falls back to slot 0, as does a number above 2.
  if (a.m_iCurCharacter < 0) {
    int last = static_cast<int8_t>(a.m_Record.GetLastSlot());
    if (last < 0 || last > 2) last = 0;
    a.m_iCurCharacter = last;
    m_iPendingRequest = SlotId(last) == -1 ? 1 : 2;
  }
  for (int i = 0; i < 3; ++i) {
    SCharacterRecord& c = a.m_aCharacters[i];
    const int32_t id = SlotId(i);
    if (id == -1) {
      std::memset(c.m_aData, 0, sizeof c.m_aData);
      // The states of a slot: -1 empty, 0 data requested, 1 data arrived, 2 figure built. A figure
      // also needs the item list, whose flag falls with a new request because the items come
      // again.
      c.m_iState = -1;
    } else {
      m_pClient->RequestCharacter(static_cast<uint32_t>(id));
      c.m_iState = 0;
      m_abItemsComplete[i] = false;
    }
  }
  // The last slot is occupied and its data is still on the way; OnMSG_CharacterData refreshes the
  // panel when it arrives.
  if (m_iPendingRequest == 2) return;
  if (m_iPendingRequest == 1) {
    m_iPendingRequest = 0;
    return;
  }
  ShowCharacterInfo(-1);
}

void CStageCharacter::OnMSG_CharacterData(uint32_t id, uint16_t, CNetBytes data, uint32_t present) {
  // The slot is found by the id, not by the order of arrival; data for an id in no slot is
  // ignored.
  int c = -1;
  for (int i = 0; i < 3; ++i)
    if (SlotId(i) == static_cast<int32_t>(id)) c = i;
  if (c < 0) return;
  SCharacterRecord& r = Account().m_aCharacters[c];
  std::memset(r.m_aData, 0, sizeof r.m_aData);
  if (!present) return;
  if (data.data) std::memcpy(r.m_aData, data.data, std::min<size_t>(data.size, kDataSize));
  // Any nonzero byte becomes 1, so later readers meet 0 or 1 and nothing else.
  r.m_aData[956] = r.m_aData[956] ? 1 : 0;
  // The data is here, but the figure waits for OnGameAddCharItemObjectEnd, which reports the items
  // complete.
  r.m_iState = 1;
  // A character that has played no longer gets the beginner offers.
  if (yb::LoadLE<uint32_t>(r.m_aData + 116) != 0) m_pClient->WriteShowInfo(static_cast<int32_t>(id), false);
  else if (m_pClient->ReadShowInfo(static_cast<int32_t>(id), true)) m_pClient->WriteShowInfo(static_cast<int32_t>(id), true);
  ShowCharacterInfo(-1);
  // The chat bans still running, seconds to frames.
  for (int kind = 0; kind < 4; ++kind)
    m_pClient->SetChatBanCountdown(kind, SecondsToFrames(yb::LoadLE<int32_t>(r.m_aData + kChatBansAt + 4 * static_cast<size_t>(kind))));
  const int32_t club = yb::LoadLE<int32_t>(r.m_aData + kClubIdAt);
  if (club != -1) m_pClient->GetClubMembers(club);
}

// Marks the end of a character's item list. The slot can now get its figure, and if this is the
// character just created, the creation ends here: the camera flies from the name view to its slot.
void CStageCharacter::OnGameAddCharItemObjectEnd(uint32_t id) {
  BREL_Print("-------CStageCharacter::OnGameAddCharItemObjectEnd:%d---------\n", static_cast<int32_t>(id));
  for (int j = 0; j < 3; ++j) {
    if (SlotId(j) != static_cast<int32_t>(id)) continue;
    m_abItemsComplete[j] = true;
    ShowCharacterInfo(j);
  }
  // SetCreateResult must have named this id before. Item lists of the characters already there
  // stop at this line.
  if (!m_bCreateResult || static_cast<int32_t>(id) != m_iCreatedCharacterId) return;
  int target = -1;
  for (int j = 0; j < 3; ++j)
    if (SlotId(j) == static_cast<int32_t>(id)) target = j;
  if (target < 0) return;
  Enable("gui_character_name_show_ok", true);
  ShowWidget("gui_character", false);
  m_iTargetSlot = target;
  // State 5 lets the end of the flight lead into the main view.
  SetState(5);
  SetWidgetChildrenVisible("gui_character", false);
  // The row's arrows are the creation's: they stay behind with it.
  ShowNode("make_character_node", false);
  Camera(Fmt("camera_name%d_player%d", m_iMakeIndex, target), true);
  // That flight ends close on the new figure; from the view of every slot
  // it goes on back there, so the person finds the screen as he left it.
  m_bBackToAllSlots = m_bMakeFromAllSlots;
  Account().m_iCurCharacter = target;
  ShowMarker(target);
  m_pClient->WriteShowInfo(static_cast<int32_t>(id), true);
}

// Refreshes the figure and plate of one slot, or of the three with -1, and afterwards the panel of
// the current slot, whichever slot was asked for. Does nothing while the GUI is inactive.
void CStageCharacter::ShowCharacterInfo(int slot) {
  if (!g_pGUISystem || !g_pGUISystem->m_bActive) return;
  SAccountData& a = Account();
  for (int i = 0; i < 3; ++i) {
    if (slot != i && slot != -1) continue;
    SCharacterRecord& r = a.m_aCharacters[i];
    CGuiCharacter*& model = m_apSlotModel[i];
    if (SlotId(i) == -1 && model) {
      if (model->GetParent()) model->GetParent()->RemoveChild(model);
      delete model;
      model = nullptr;
    }
    // A figure is built once the items, the id and the data are all there. State 2 afterwards
    // keeps later calls from building it again; setting a slot back to 1 forces a new one.
    if (m_abItemsComplete[i] && SlotId(i) != -1 && r.m_iState == 1) {
      if (model) {
        if (model->GetParent()) model->GetParent()->RemoveChild(model);
        delete model;
        model = nullptr;
      }
      uint32_t owned[12], base[12];
      for (int p = 0; p < 12; ++p) {
        // Two tables of twelve 32-bit ids lie one behind the other: the base parts from byte 220
        // to 267 and the owned items from 268 to 315.
        base[p] = yb::LoadLE<uint32_t>(r.m_aData + 220 + 4 * p);
        owned[p] = yb::LoadLE<uint32_t>(r.m_aData + 268 + 4 * p);
      }
      model = CGuiCharacter::CreateWithItems(nullptr, owned, base, &m_AnimList);
      if (model) {
        if (BrelNode* root = GetScenePart(0).root) {
          // Beside its place, which a scene file may put below other nodes.
          BrelNode* at = root->GetSubNode(Fmt("player%d_select_node", i));
          BrelHierarchy* parent = at && at->GetParent() ? at->GetParent() : root;
          parent->AddChild(model);
          if (at) model->SetMatrix(at->GetMatrix());
        }
        r.m_iState = 2;
        model->SetShaderFrame(0);
        model->PlayAnimationById(0);
      }
    } else if (r.m_iState == 2 && model) {
      // A figure already built just returns to its resting look; FillPanel gives the current one
      // its own frame and animation further down.
      model->SetShaderFrame(0);
      model->PlayAnimationById(0);
    }
    // The empty place also shows while an occupied slot is still loading, since it depends on the
    // figure and not on the id.
    ShowNode(Fmt("empty%d_select_node", i), model == nullptr);
    ShowSlotPlate(i);
  }
  const int c = CurrentSlot();
  if (c < 0 || c > 2) return;
  // The guide stores -1, 0 or 1 here, so -2 makes ShowGuide write its text again; the neighbours
  // it names may have changed.
  m_iGuideArrow = -2;
  ShowGuide(-1);
  // An empty slot offers the creation, a built figure its panel. While the character is loading,
  // the panel is left as it stands and just the create button goes.
  if (SlotId(c) == -1) {
    ShowInfoPanel(false);
    ShowWidget("gui_character_create", true);
  } else if (a.m_aCharacters[c].m_iState == -1) {
    ShowInfoPanel(false);
    ShowWidget("gui_character_create", false);
  } else if (a.m_aCharacters[c].m_iState == 2) {
    FillPanel(c);
    ShowInfoPanel(true);
    ShowWidget("gui_character_msg", false);
    ShowWidget("gui_character_create", false);
  } else {
    ShowWidget("gui_character_create", false);
  }
}

void CStageCharacter::ShowSlotPlate(int i) {
  const CGuiCharacter* model = m_apSlotModel[i];
  BrelNode* root = GetScenePart(0).root;
  BrelNode* at = root ? root->GetSubNode(Fmt("player%d_select_node", i)) : nullptr;
  // Without a figure or its node there is nothing to label. The text is emptied with the plate, so
  // the two stay in step.
  if (!model || !at) {
    m_apSlotPlate[i].reset();
    m_aSlotPlateText[i].clear();
    return;
  }
  // The name, then the level as the info panel names it (the rank item's name).
  const SCharacterRecord& r = Account().m_aCharacters[i];
  const std::string rankName = RankName(r);
  std::string text = yb::Utf16ToUtf8(FieldText16(r.m_aData + 4, 64));
  // Two lines: the right-hand figure's plate stays inside the window.
  if (!rankName.empty()) text += "\n" + rankName;
  // This runs at each refresh, so a plate whose text has not changed is kept instead of being
  // built again.
  if (m_apSlotPlate[i] && text == m_aSlotPlateText[i]) return;
  static const float kColour[4] = {1.0f, 0.96f, 0.78f, 1.0f};
  const std::string font = GuiServices().GetMessageFont ? GuiServices().GetMessageFont() : std::string("times_12");
  m_apSlotPlate[i] = std::make_unique<CPlayerNamePlate>(BrelString(text), kColour, 12.0f, font.c_str());
  m_aSlotPlateText[i] = text;
  CPlayerNamePlate& plate = *m_apSlotPlate[i];
  plate.SetPing(0);
  plate.Root()->Rename(BrelString(Fmt("player%d_name_plate", i)));
  // Under the figure's feet on its stand (the name hangs under the plate's
  // root), its lines centred on the figure: half the longest line's width
  // (about 0.09 a letter at this size) to the left. Clear of the panel.
  size_t longest = 0, lines = 0;
  // Counts the lines and the longest of them. "Ace\nRookie" gives 2 lines and 6 letters, so half
  // the width is 0.27. The <= lets an empty text count as one line.
  for (size_t from = 0; from <= text.size(); ++lines) {
    const size_t end = std::min(text.find('\n', from), text.size());
    // Measured in UTF-16 units, because the bytes of UTF-8 would make names outside ASCII look too
    // wide.
    longest = std::max(longest, yb::Utf8ToUtf16(text.substr(from, end - from)).size());
    from = end + 1;
  }
  const BrelVec3 feet = at->GetMatrix().GetTranslation();
  const float half = 0.045f * static_cast<float>(longest);
  plate.Root()->SetMatrix(BrelMat4::Translation(feet + BrelVec3(-half, 0.05f, -0.2f)));
  // A click on the name picks its figure: an unseen box over the lines
  // (a line is the text's size at its scale, under the icons' foot).
  const float lineH = 12.0f * CPlayerNamePlate::kTextScale;
  const float top = CPlayerNamePlate::kIconFoot + CPlayerNamePlate::kNameGap;
  BrelNode* pick = figure_view::MakePickNode(
      kPlatePick, BrelVec3(-0.05f, -(top + lineH * static_cast<float>(lines) + 0.05f), -0.1f),
      BrelVec3(2.0f * half + 0.05f, 0.0f, 0.1f));
  pick->EnableRender(false);
  plate.Root()->AddChild(pick);
  // The plate becomes a sibling of the slot's node, so its matrix, taken from that node's, is read
  // in the same space.
  BrelHierarchy* parent = at->GetParent() ? at->GetParent() : root;
  parent->AddChild(plate.Root());
}

void CStageCharacter::FillPanel(int c) {
  SCharacterRecord& r = Account().m_aCharacters[c];
  if (CGuiCharacter* m = m_apSlotModel[c]) {
    m->SetShaderFrame(4);
    m->PlayAnimationById(1);
  }
  const int32_t exp = yb::LoadLE<int32_t>(r.m_aData + 216);
  int32_t rank[2] = {0, 2};
  CGameDataManager::GetRankIconByExp(exp, rank);
  // Kept in the record for other readers: the rank's item id and the carry slots that go with the
  // experience.
  r.m_aValues[SCharacterRecord::kRankItemValue] = rank[0];
  r.m_aValues[SCharacterRecord::kCarrySlotsValue] = rank[1];
  int32_t values[4] = {rank[0], 0, 0, 0};
  if (m_abItemsComplete[c] && g_pGameDataManager)
    for (int j = 1; j <= 3; ++j) values[j] = g_pGameDataManager->GetPlayerInfoValue(j);
  // The number of the last emblem in use. The name goes into the label of that number and the
  // other three are emptied: values 5, 0, 7, 0 put it into gui_character_info_name2.
  int n = 0;
  for (int j = 1; j <= 3; ++j)
    if (values[j] != 0) n = j;
  const char* kDefault = "set:Default image:image";
  CWidget("gui_character_name_emblem2_1").SetProperty("Image", kDefault);
  const std::u16string name = FieldText16(r.m_aData + 4, 64);
  // Turns an item id into an image name, with the icon number written twice because set and image
  // share it. False leaves the output alone, and the widget keeps its default image.
  auto icon = [](int32_t itemId, const char* form, std::string& out) {
    std::string set;
    if (itemId <= 0 || !GuiServices().LoadItemIcon || !GuiServices().LoadItemIcon(itemId, set)) return false;
    const SItemRecord* item = g_pGameDataManager ? g_pGameDataManager->GetItem(itemId) : nullptr;
    const int number = item ? std::atoi(item->Icon.c_str()) : 0;
    out = Fmt(form, number, number);
    return true;
  };
  for (int j = 0; j < 4; ++j) {
    const std::string w = Fmt("gui_character_name_emblem%d", j);
    CWidget(w).SetProperty("Image", kDefault);
    std::string img;
    if (values[j] != 0 && j == 2) {
      // This value packs two item ids, the front image in the upper 16 bits and the back image in
      // the lower: 0x00120034 is front 18 and back 52. The shift is unsigned, so a set top bit
      // does not spread.
      const int32_t front = static_cast<int32_t>(static_cast<uint32_t>(values[j]) >> 16);
      const int32_t back = values[j] & 0xFFFF;
      if (icon(front, "set:%05d image:%05d", img)) CWidget(w).SetProperty("Image", img.c_str());
      if (icon(back, "set:%05d image:%05d", img)) CWidget("gui_character_name_emblem2_1").SetProperty("Image", img.c_str());
    } else if (values[j] != 0) {
      if (icon(values[j], "set:00%d image:00%d", img)) CWidget(w).SetProperty("Image", img.c_str());
    }
    CWidget(Fmt("gui_character_info_name%d", j)).SetTextW(j == n ? name : std::u16string());
  }
  const SItemRecord* rankItem = g_pGameDataManager ? g_pGameDataManager->GetItem(rank[0]) : nullptr;
  CWidget("gui_character_info_level").SetText(rankItem ? rankItem->Name.c_str() : "");
  BREL_Print("Update - m_iSelectCharacterIndex:%d \n", c);
  // The birthday field runs from 68 to the statistics at 116.
  CWidget("gui_character_info_birthday").SetText(FieldText8(r.m_aData + 68, 48).c_str());
  // The statistics start at byte 116 with the games and the wins; goals and assists follow at 144
  // and 148.
  const uint32_t games = yb::LoadLE<uint32_t>(r.m_aData + 116), wins = yb::LoadLE<uint32_t>(r.m_aData + 120);
  CWidget("gui_character_info_games").SetText(std::to_string(games).c_str());
  CWidget("gui_character_info_wins").SetText(std::to_string(wins).c_str());
  CWidget("gui_character_info_goals").SetText(std::to_string(yb::LoadLE<uint32_t>(r.m_aData + 144)).c_str());
  CWidget("gui_character_info_assistant").SetText(std::to_string(yb::LoadLE<uint32_t>(r.m_aData + 148)).c_str());
  CWidget("gui_character_info_rate").SetText(WinRateText(games, wins).c_str());
}

// ---- Creation ----

void CStageCharacter::RefreshDefaultModels() {
  for (int i = 0; i < 12; ++i) {
    CGuiCharacter* m = m_apDefaultModel[i];
    if (!m) continue;
    // The character in front gets its own pose, the others rest: number 6 in front plays animation
    // 9, while number 0 behind it plays 20.
    const bool chosen = i == m_iMakeIndex;
    m->SetShaderFrame(chosen ? kFaceSelected[i] : kFaceIdle[i]);
    m->PlayAnimationById(chosen ? i + 3 : i + 20);
  }
}

void CStageCharacter::RefreshMakeArrows() {
  const int i = m_iMakeIndex;
  // At an end of the row the grey arrow replaces the normal one, on the left at 0 and on the right
  // at 11. The lit forms start hidden; HoverMakeArrows brings them up.
  ShowNodeChild("arrow_make_l_node", "arrow_make_l", i > 0);
  ShowNodeChild("arrow_make_l_node", "arrow_make_l_on", false);
  ShowNodeChild("arrow_make_l_node", "arrow_make_l_gray", i == 0);
  ShowNodeChild("arrow_make_r_node", "arrow_make_r", i < 11);
  ShowNodeChild("arrow_make_r_node", "arrow_make_r_on", false);
  ShowNodeChild("arrow_make_r_node", "arrow_make_r_gray", i == 11);
  // The labelled buttons under the row walk it as the arrows do, and grey
  // out at its ends as the arrows do.
  Enable("gui_character_new_previous", i > 0);
  Enable("gui_character_new_next", i < 11);
}

void CStageCharacter::PlayMakeArrows(const std::string& name, bool forward) {
  for (int part = 0; part < kScenePartCount; ++part) {
    BrelNode* root = GetScenePart(part).root;
    BrelNode* n = root ? root->GetSubNode("make_character_node") : nullptr;
    if (n == nullptr) continue;
    // Earlier animations are removed, so two of them do not move the node at once. Playing
    // backward means starting at the last frame with a negative speed. The first scene part that
    // has the node is used.
    n->RemoveAllAnimations();
    BrelAnimationController* c = n->CreateAnimation(BrelString(name));
    if (forward)
      c->Play(0.0f)->Speed(0.5f);
    else
      c->Play(c->GetTimeMax())->Speed(-0.5f);
    BREL_Print("character screen: the creation arrows play %s %s\n", name.c_str(), forward ? "forward" : "backward");
    return;
  }
}

void CStageCharacter::StartMake() {
  // Read before the camera call below, which clears the flag. It decides whether the way back ends
  // in the view of the three slots.
  m_bMakeFromAllSlots = m_bAllSlotsView;
  // The row opens at number 6, the one standing at x = 0; the camera and arrow animations below
  // are named for the same number.
  m_iMakeIndex = 6;
  RefreshDefaultModels();
  SetState(8);
  Camera(Fmt("camera_default%d_player%d", 6, CurrentSlot()), false);
  PlayMakeArrows(Fmt("arrow%d_make", 6), false);
  RefreshMakeArrows();
}

void CStageCharacter::MoveDefault(int step) {
  const int from = m_iMakeIndex;
  const int to = from + step;
  if (to < 0 || to > 11) return;
  m_iMakeIndex = to;
  // State 8 lasts until the camera arrives. The step buttons and the scene picks want state 9, so
  // a second step cannot start in between.
  SetState(8);
  RefreshDefaultModels();
  // There is one animation for each pair of neighbours, named with the lower number first. From 6
  // to 5 it is camera_default5_default6 played backward, from 5 to 6 the same one forward.
  const int lo = std::min(from, to);
  Camera(Fmt("camera_default%d_default%d", lo, lo + 1), step > 0);
  PlayMakeArrows(Fmt("arrow%d_arrow%d_make", lo, lo + 1), step > 0);
}

void CStageCharacter::ChooseDefault() {
  // The whole template is copied, its empty name included, so a name typed for an earlier choice
  // is gone.
  m_CreateRequest = m_aDefaultCharacter[static_cast<size_t>(m_iMakeIndex)];
  SetState(10);
  Camera(Fmt("camera_default%d_name%d", m_iMakeIndex, m_iMakeIndex), true);
}

void CStageCharacter::CheckName() {
  CWidget("gui_character_name_input_check").Rise();
  // The text passes through the request's name field, which cuts it to 31 units. The name checked
  // is thus the one that will be sent.
  m_CreateRequest.SetName(CWidget("gui_character_name_input_text").GetTextW());
  const std::u16string name = m_CreateRequest.Name();
  m_pClient->SendCheckNewName(name.c_str());
  // Check, Random and Back stay off until OnMSG_CheckNewNameResult turns them on again, so the
  // name cannot change while the server is looking at it.
  Enable("gui_character_name_input_check", false);
  Enable("gui_character_name_input_random", false);
  Enable("gui_character_bg_back", false);
}

void CStageCharacter::OnMSG_CheckNewNameResult(const char16_t*, uint8_t result) {
  // A free name goes on to the confirmation. Otherwise the player stays at the field with a
  // message and can try again.
  if (result == 0) SetState(12);
  else if (result == 1) Message(311);
  else if (result == 2) Message(312);
  else MessageCode(result);
  Enable("gui_character_name_input_check", true);
  Enable("gui_character_name_input_random", true);
  Enable("gui_character_bg_back", true);
}

void CStageCharacter::SendCreate() {
  m_pClient->SendCreateCharacter(m_CreateRequest.bytes.data(), SCreateRequest::kSize);
  // OK stays off until the new character's items are complete or OnMSG_CreateCharacterError
  // arrives, so one request goes out at a time.
  m_iPendingRequest = 3;
  Enable("gui_character_name_show_ok", false);
}

// Only notes the id; the view changes when the item list of that character ends.
void CStageCharacter::SetCreateResult(uint32_t id) {
  m_bCreateResult = true;
  m_iCreatedCharacterId = static_cast<int32_t>(id);
}

void CStageCharacter::OnMSG_CreateCharacterError(int8_t code) {
  Enable("gui_character_name_show_ok", true);
  SetState(11);
  // The codes 0 to 3 have the texts 301 to 304; another code is shown as a number.
  if (code >= 0 && code <= 3) Message(301 + code);
  else MessageCode(code);
  m_iPendingRequest = 0;
}

void CStageCharacter::ShowTips() {
  CWidget("gui_character_tips").SetVisible(m_bShowTips);
  if (!m_bShowTips || m_iMakeIndex == m_iTipsIndex) return;
  // Stored before the lookup, so a character without an entry is not searched for again at each
  // update.
  m_iTipsIndex = m_iMakeIndex;
  if (!g_pGameDataManager) return;
  // The table counts from 1 and the row from 0: number 6 of the row is entry 7.
  auto it = g_pGameDataManager->m_mapChars.find(m_iMakeIndex + 1);
  if (it == g_pGameDataManager->m_mapChars.end()) return;
  const SCharInfo& d = it->second;
  CWidget("gui_character_tips_name_text").SetText(d.Name.c_str());
  CWidget("gui_character_tips_sex_text").SetText(d.Sex.c_str());
  CWidget("gui_character_tips_hobby_text").SetText(d.Hobby.c_str());
  CWidget("gui_character_tips_dream_text").SetText(d.Dream.c_str());
  CWidget("gui_character_tips_food_text").SetText(d.Favorite.c_str());
  CWidget("gui_character_Explanation_text").SetText(d.Discribe.c_str());
}

// ---- Deletion and exit ----

void CStageCharacter::OpenDeleteDialog() {
  for (int i = 0; i < 4; ++i) {
    // One of 36 signs: 0 to 9 give the digits, 10 gives 'A' and 35 gives 'Z'.
    const int r = std::rand() % 36;
    m_szDeleteCode[i] = static_cast<char>(r < 10 ? '0' + r : 'A' + (r - 10));
  }
  m_szDeleteCode[4] = 0;
  CWidget("gui_character_del_psw").SetText("");
  CWidget("gui_character_del_text").SetText(m_szDeleteCode);
  ShowWidget("gui_character_del_wrong", false);
  // The dialog names whom it deletes: the player confirms the right one.
  const int slot = CurrentSlot();
  const std::u16string name =
      slot >= 0 && slot <= 2 ? FieldText16(Account().m_aCharacters[slot].m_aData + 4, 64) : std::u16string();
  CWidget("gui_character_del_title").SetTextW(FormatLocalized(CharacterScreenText(kTextDeleteTitle), {name}));
  ShowWidget("gui_character_del", true);
}

// A wrong code leaves the dialog up with the field emptied and the reason
// under it: closing it would make him start over for one mistyped letter.
void CStageCharacter::CheckDeleteCode() {
  if (!DeleteCodeMatches(m_szDeleteCode, CWidget("gui_character_del_psw").GetText())) {
    BREL_Print(1, "Character screen: the delete code typed is wrong\n");
    CWidget("gui_character_del_wrong").SetTextW(CharacterScreenText(kTextDeleteCodeWrong));
    ShowWidget("gui_character_del_wrong", true);
    BRELGUIX::CEditboxWidget psw(std::string("gui_character_del_psw"));
    psw.SetText("");
    psw.Activate();
    return;
  }
  ShowWidget("gui_character_del", false);
  ShowWidget("gui_character_msg", true);
  // The message box serves two questions, and the number tells OnMsgYes which one was asked: 1
  // deletes the character, 2 leaves the program.
  CWidget("gui_character_msg").SetUserData(1);
  CWidget("gui_character_msg_text").SetTextW(CharacterScreenText(310));
}

void CStageCharacter::AskExit() {
  ShowWidget("gui_character_msg", true);
  CWidget("gui_character_msg").SetUserData(2);
  CWidget("gui_character_msg_text").SetTextW(CharacterScreenText(300));
}

void CStageCharacter::OnMSG_DeleteCharacterOK(uint32_t id) {
  m_iPendingRequest = 0;
  // The confirmed slot is gone, so Play must not take the short way for it any more.
  if (m_iSelectCharacterOKIndex == CurrentSlot()) m_iSelectCharacterOKIndex = -1;
  Enable("gui_character_info_delete", true);
  m_pClient->WriteShowInfo(static_cast<int32_t>(id), false);
}

void CStageCharacter::OnMSG_DeleteCharacterError(uint32_t, int8_t code) {
  Enable("gui_character_info_delete", true);
  m_iPendingRequest = 0;
  if (code == 0) Message(305);
  else if (code == 1) Message(306);
  else MessageCode(code);
}

// ---- Layout events ----

bool CStageCharacter::OnPlay(const BRELGUI::CEventArgs& e) {
  if (Button(e) && !Blocked()) PlaySelected();
  return true;
}
bool CStageCharacter::OnMake(const BRELGUI::CEventArgs& e) {
  // No creation starts while a deletion is still unanswered, since the current slot is about to
  // change.
  if (Button(e) && m_iPendingRequest != 5) StartMake();
  return true;
}
bool CStageCharacter::OnNewOk(const BRELGUI::CEventArgs& e) {
  if (Button(e)) ChooseDefault();
  return true;
}
bool CStageCharacter::OnNewPrevious(const BRELGUI::CEventArgs& e) {
  // State 9 is required, so clicks made while the camera moves along the row are ignored.
  if (Button(e) && GetState() == 9 && m_iMakeIndex > 0) MoveDefault(-1);
  return true;
}
bool CStageCharacter::OnNewNext(const BRELGUI::CEventArgs& e) {
  if (Button(e) && GetState() == 9 && m_iMakeIndex < 11) MoveDefault(1);
  return true;
}
bool CStageCharacter::OnBack(const BRELGUI::CEventArgs& e) {
  if (!Button(e)) return true;
  switch (GetState()) {
    // The way back from the row: state 5 ends in the main view, with a second flight to the view
    // of all slots if the creation began there.
    case 9:
      Camera(Fmt("camera_default%d_player%d", m_iMakeIndex, CurrentSlot()), true);
      SetWidgetChildrenVisible("gui_character", false);
      // The row's arrows stand behind the slots: the main view comes back
      // without them, as it was before the creation began.
      ShowNode("make_character_node", false);
      SetState(5);
      m_bBackToAllSlots = m_bMakeFromAllSlots;
      break;
    case 11:
      // The name view's flight is played backward. Its end in state 8 brings the row back, with
      // the same character in front.
      SetState(8);
      Camera(Fmt("camera_default%d_name%d", m_iMakeIndex, m_iMakeIndex), false);
      break;
    case 12:
      SetState(11);
      break;
    default:
      break;
  }
  return true;
}
bool CStageCharacter::OnInputChanged(const BRELGUI::CEventArgs&) {
  RefreshNameCheck();
  return true;
}
void CStageCharacter::RefreshNameCheck() {
  Enable("gui_character_name_input_check",
         CWidget("gui_character_name_input_text").GetText().size() >= static_cast<size_t>(m_iNameMinLen));
}
bool CStageCharacter::OnInputCheck(const BRELGUI::CEventArgs& e) {
  if (Button(e)) CheckName();
  return true;
}
bool CStageCharacter::OnInputRandom(const BRELGUI::CEventArgs& e) {
  if (!Button(e)) return true;
  std::u16string name = CharacterScreenText(320);
  // Five characters follow the prefix, each a small letter or a digit with even chances. The
  // server still has to check the result.
  for (int i = 0; i < 5; ++i) {
    const bool letter = std::rand() % 2 == 1;
    const int r = std::rand();
    name.push_back(letter ? static_cast<char16_t>(u'a' + r % 26) : static_cast<char16_t>(u'0' + r % 10));
  }
  CWidget("gui_character_name_input_text").SetTextW(name);
  return true;
}
bool CStageCharacter::OnConfirmYes(const BRELGUI::CEventArgs& e) {
  if (Button(e)) SetState(13);
  return true;
}
bool CStageCharacter::OnConfirmNo(const BRELGUI::CEventArgs& e) {
  if (Button(e)) SetState(11);
  return true;
}
bool CStageCharacter::OnCreate(const BRELGUI::CEventArgs& e) {
  if (Button(e)) SendCreate();
  return true;
}
bool CStageCharacter::OnNameActive(const BRELGUI::CEventArgs&) {
  BRELGUIX::CWidget box("gui_character_name_input_text");
  // The input method editor is on just while the name field has the focus, since the screen's
  // other keys are commands.
  if (g_pGUISystem) g_pGUISystem->SetImeActive(true, &box);
  return true;
}
bool CStageCharacter::OnNameInactive(const BRELGUI::CEventArgs&) {
  if (g_pGUISystem) g_pGUISystem->SetImeActive(false, nullptr);
  return true;
}
bool CStageCharacter::OnDelete(const BRELGUI::CEventArgs& e) {
  if (Button(e) && !Blocked()) OpenDeleteDialog();
  return true;
}
bool CStageCharacter::OnDelConfirm(const BRELGUI::CEventArgs& e) {
  if (!Button(e)) return true;
  // Set before the dialog disappears. The same click may still reach OnMouseClick, which would
  // then find no dialog and pick the figure behind it.
  m_bBoxClick = true;
  CheckDeleteCode();
  return true;
}
bool CStageCharacter::OnDelCancel(const BRELGUI::CEventArgs& e) {
  if (!Button(e)) return true;
  m_bBoxClick = true;
  ShowWidget("gui_character_del", false);
  return true;
}
bool CStageCharacter::OnMsgYes(const BRELGUI::CEventArgs& e) {
  if (!Button(e)) return true;
  m_bBoxClick = true;
  const uint32_t what = CWidget("gui_character_msg").GetUserData();
  if (what == 1) {
    ShowWidget("gui_character_msg", false);
    const int32_t id = SlotId(CurrentSlot());
    if (id != -1) {
      m_pClient->SendDeleteCharacter(static_cast<uint32_t>(id));
      Enable("gui_character_info_delete", false);
      // Until the answer comes, clicks in the scene and a new creation are held back. Both answers
      // clear it.
      m_iPendingRequest = 5;
    }
  } else if (what == 2) {
    m_pClient->Quit();
  }
  return true;
}
bool CStageCharacter::OnMsgNo(const BRELGUI::CEventArgs& e) {
  if (!Button(e)) return true;
  m_bBoxClick = true;
  ShowWidget("gui_character_msg", false);
  return true;
}
bool CStageCharacter::OnExit(const BRELGUI::CEventArgs& e) {
  if (Button(e) && !Blocked()) AskExit();
  return true;
}

// ---- The scene and picking ----

BrelNode* CStageCharacter::BuildCharacterScene() {
  using figure_view::MakePickNode;
  auto* root = new BrelNode(BrelString("scn_character"));
  // Makes a named node whose matrix holds nothing but a translation, in the fourth row.
  auto node = [](const std::string& name, float x, float y, float z) {
    auto* n = new BrelNode(BrelString(name));
    BrelMat4 m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    n->SetMatrix(m);
    return n;
  };
  const BrelVec3 lo{-0.5f, 0.0f, -0.5f}, hi{0.5f, 2.0f, 0.5f}, arrowLo{-0.2f, -0.2f, -0.1f}, arrowHi{0.2f, 0.2f, 0.1f};
  for (int i = 0; i < 3; ++i) {
    // The slots stand 3 units apart around the middle: x is -3, 0 and 3.
    const float x = 3.0f * static_cast<float>(i - 1);
    root->AddChild(node(Fmt("player%d_select_node", i), x, 0, 0));
    BrelNode* empty = node(Fmt("empty%d_select_node", i), x, 0, 0);
    empty->AddChild(MakePickNode("empty", lo, hi));
    root->AddChild(empty);
    BrelNode* marker = node(Fmt("arrow%d_select_node", i), x, 0, 0);
    for (const char* side : {"l", "r"}) {
      BrelNode* holder = node(Fmt("arrow%d_select_", i) + side + "_node", side[0] == 'l' ? -0.8f : 0.8f, 1.0f, 0);
      // The normal and the lit arrow have the same box, so swapping them under the pointer does
      // not move the region that is hit. Both hang below the slot's marker, and ShowMarker hides
      // them together.
      holder->AddChild(MakePickNode((std::string("arrow_select_") + side).c_str(), arrowLo, arrowHi));
      holder->AddChild(MakePickNode((std::string("arrow_select_") + side + "_on").c_str(), arrowLo, arrowHi));
      marker->AddChild(holder);
    }
    root->AddChild(marker);
  }
  BrelNode* row = new BrelNode(BrelString("default_row"));
  for (int i = 0; i < 12; ++i) {
    // The row lies behind the slots at z = 10, 2 units apart, with number 6 at x = 0. Each place
    // has a holder, because BuildDefaultModels adds the figure beside the named node and it takes
    // over the holder's position.
    BrelNode* holder = node(Fmt("default_holder%d", i), 2.0f * static_cast<float>(i - 6), 0, 10.0f);
    holder->AddChild(new BrelNode(BrelString(Fmt("default_player%d_node", i))));
    row->AddChild(holder);
  }
  root->AddChild(row);
  // The creation arrows share this parent, so one ShowNode call shows or hides them and
  // PlayMakeArrows moves them together.
  BrelNode* make = new BrelNode(BrelString("make_character_node"));
  for (const char* side : {"l", "r"}) {
    BrelNode* holder = node(std::string("arrow_make_") + side + "_node", side[0] == 'l' ? -1.5f : 1.5f, 1.0f, 10.0f);
    for (const char* kind : {"", "_on", "_gray"})
      holder->AddChild(MakePickNode((std::string("arrow_make_") + side + kind).c_str(), arrowLo, arrowHi));
    make->AddChild(holder);
  }
  root->AddChild(make);
  return root;
}

BrelNode* CStageCharacter::SceneRoot() const {
  for (int part = 0; part < kScenePartCount; ++part)
    if (BrelNode* r = GetScenePart(part).root) return r;
  return nullptr;
}

int CStageCharacter::OnMouseMove(const BREL_UEvent& e) {
  if (GetState() == 9) {
    HoverMakeArrows(e);
    return 1;
  }
  if (GetState() != 4 || Visible("gui_character_msg") || Visible("gui_character_del")) return 1;
  const int c = CurrentSlot();
  BrelRay ray;
  if (c < 0 || c > 2 || !figure_view::PickRay(static_cast<float>(e.x), static_cast<float>(e.y), ray)) return 1;
  // The normal arrow's mesh decides, also while it is hidden.
  int over = -1;
  for (const char* side : {"l", "r"}) {
    const std::string holder = Fmt("arrow%d_select_", c) + side + "_node", arrow = std::string("arrow_select_") + side;
    const bool hit = figure_view::HitsChild(ray, SceneRoot(), holder.c_str(), arrow.c_str());
    ShowNodeChild(holder, arrow, !hit);
    ShowNodeChild(holder, arrow + "_on", hit);
    // 0 is the left arrow, 1 the right, -1 neither; the left wins if the ray meets both.
    if (hit && over < 0) over = side[0] == 'l' ? 0 : 1;
  }
  ShowGuide(over);
  return 1;
}

// What the guide says about a neighbouring slot: the name with the rank in brackets, the name
// alone without a rank item, or a fixed text for an empty slot.
std::u16string CStageCharacter::SlotSummary(int slot) const {
  if (slot < 0 || slot > 2) return {};
  if (SlotId(slot) == -1) return CharacterScreenText(4443);
  const SCharacterRecord& r = Account().m_aCharacters[slot];
  std::u16string text = FieldText16(r.m_aData + 4, 64);
  if (const std::string rankName = RankName(r); !rankName.empty()) text += u" (" + yb::Utf8ToUtf16(rankName) + u")";
  return text;
}

void CStageCharacter::ShowGuide(int arrow) {
  const int c = CurrentSlot();
  const bool on = c >= 0 && c <= 2;
  ShowWidget("gui_character_guide", on);
  // The mouse handler calls this at each move, so the text is written just when another arrow
  // comes under the pointer.
  if (!on || arrow == m_iGuideArrow) return;
  m_iGuideArrow = arrow;
  std::u16string text = CharacterScreenText(4440);
  if (arrow >= 0) {
    // The left arrow and the Left key turn to the next place, the right
    // ones to the previous place.
    text = CharacterScreenText(arrow == 0 ? 4441 : 4442);
    // The summary replaces the first %s; a text without one is shown unchanged. From slot 0 the
    // left arrow names slot 1 and the right arrow slot 2.
    if (const size_t at = text.find(u"%s"); at != std::u16string::npos)
      text.replace(at, 2, SlotSummary(arrow == 0 ? (c + 1) % 3 : (c + 2) % 3));
  }
  CWidget("gui_character_guide_text").SetTextW(text);
}

void CStageCharacter::HoverMakeArrows(const BREL_UEvent& e) {
  // A creation arrow that can be taken lights up under the pointer, as the
  // turning arrows do; a grey one stays grey.
  BrelRay ray;
  if (!figure_view::PickRay(static_cast<float>(e.x), static_cast<float>(e.y), ray)) return;
  for (const char* side : {"l", "r"}) {
    const std::string holder = std::string("arrow_make_") + side + "_node", arrow = std::string("arrow_make_") + side;
    // At the ends of the row the arrow counts as closed: neither form is shown, and the grey one
    // from RefreshMakeArrows remains.
    const bool open = side[0] == 'l' ? m_iMakeIndex > 0 : m_iMakeIndex < 11;
    const bool hit = open && figure_view::HitsChild(ray, SceneRoot(), holder.c_str(), arrow.c_str());
    ShowNodeChild(holder, arrow, open && !hit);
    ShowNodeChild(holder, arrow + "_on", hit);
  }
}

int CStageCharacter::OnMouseClick(const BREL_UEvent& e) {
  // The mark is used up by a click of whatever button, but only a left click is swallowed by it.
  if (std::exchange(m_bBoxClick, false) && e.code == 0) return 1;
  if (e.code != 0) return 1;
  const int c = CurrentSlot();
  if (c < 0 || Visible("gui_character_msg") || Visible("gui_character_del") || m_iPendingRequest == 5 ||
      m_iPendingRequest == 6)
    return 1;
  BREL_Print("---select %d\n", c);
  BrelRay ray;
  if (!figure_view::PickRay(static_cast<float>(e.x), static_cast<float>(e.y), ray)) return 1;
  if (GetState() == 4) {
    PickSlot(ray);
  } else if (GetState() == 9) {
    PickDefault(ray);
  } else if (MovesToMainView(GetState())) {
    // The ray is kept and not the pixel, so the pick uses the view as it was at the click. A later
    // click replaces an earlier one.
    m_clickAfterMove = ray;
    BREL_Print("character screen: a click during the camera's move waits for its end\n");
  }
  return 1;
}

void CStageCharacter::PickSlot(const BrelRay& ray) {
  const int c = CurrentSlot();
  BrelNode* root = SceneRoot();
  // An enabled Play button means no selection is under way; without it, turning and playing are
  // ignored.
  const bool play = Enabled("gui_character_info_play");
  auto turn = [&](int d) {
    if (!play) return;
    // d is the distance from the current slot, and the slots form a ring: from 2 to 0 it is -2,
    // which is one step on, and from 0 to 2 it is 2, which is one step back.
    if (d == 1 || d == -2) SelectNextSlot();
    else if (d == 2 || d == -1) SelectPreviousSlot();
  };
  // The arrows are tested before the figures, so an arrow in front of a figure takes the click.
  if (play && figure_view::HitsChild(ray, root, Fmt("arrow%d_select_l_node", c).c_str(), "arrow_select_l")) {
    SelectNextSlot();
    return;
  }
  if (play && figure_view::HitsChild(ray, root, Fmt("arrow%d_select_r_node", c).c_str(), "arrow_select_r")) {
    SelectPreviousSlot();
    return;
  }
  if (SlotId(c) == -1 && figure_view::HitsChild(ray, root, Fmt("empty%d_select_node", c).c_str(), "empty")) {
    StartMake();
    return;
  }
  for (int k = 0; k < 3; ++k) {
    const int d = k - c;
    if (SlotId(k) == -1) {
      if (d != 0 && figure_view::HitsChild(ray, root, Fmt("empty%d_select_node", k).c_str(), "empty")) turn(d);
      continue;
    }
    const CGuiCharacter* model = m_apSlotModel[k];
    if (!model) continue;
    // A click counts on the figure or on the box under its name plate.
    if (!figure_view::HitsStanding(ray, model) &&
        !figure_view::HitsChild(ray, root, Fmt("player%d_name_plate", k).c_str(), kPlatePick))
      continue;
    // Clicking the current figure plays it, clicking another one turns to it.
    if (d == 0) {
      if (play) PlaySelected();
    } else {
      turn(d);
    }
    return;
  }
}

// Picks in the creation row: first the arrows, then the figure in front and its neighbours. The
// one in front is chosen, a neighbour is stepped to.
void CStageCharacter::PickDefault(const BrelRay& ray) {
  BrelNode* root = SceneRoot();
  if (m_iMakeIndex > 0 && figure_view::HitsChild(ray, root, "arrow_make_l_node", "arrow_make_l")) {
    MoveDefault(-1);
    return;
  }
  if (m_iMakeIndex < 11 && figure_view::HitsChild(ray, root, "arrow_make_r_node", "arrow_make_r")) {
    MoveDefault(1);
    return;
  }
  // The three characters around the one in front, bounds taken before the scan.
  const int from = std::max(0, m_iMakeIndex - 1), to = std::min(11, m_iMakeIndex + 1);
  for (int k = from; k <= to; ++k) {
    const CGuiCharacter* model = m_apDefaultModel[k];
    if (!model || !figure_view::HitsFigure(ray, model, model->GetParts())) continue;
    if (k == m_iMakeIndex - 1) MoveDefault(-1);
    else if (k == m_iMakeIndex) ChooseDefault();
    else if (k == m_iMakeIndex + 1) MoveDefault(1);
  }
}
