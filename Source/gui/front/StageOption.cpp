/*
 * Binds the option widgets to pending members and hands the results to whichever IOptionClient is
 * installed. SetState stamps page buttons, bars and check boxes with a number as user data, and
 * the handlers read it back to learn what was used. Opening a page reloads the pending values,
 * handlers change them and RefreshPage draws them; the quick-chat texts differ, living in their
 * edit boxes until ConfirmMessage collects them. m_nPage steers all this: it must be set before a
 * page is shown and cleared only after the page is applied and hidden.
 */
#include "gui/front/StageOption.h"

#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "data/GameOptions.h"
#include "data/GameSetting.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/community/ShortMessages.h"
#include "gui/front/StageLobbyClient.h"
#include "gui/WidgetArgs.h"
#include "net/client/GameClient.h"
#include "game/SoundManager.h"
#include "data/WordFilter.h"

namespace {

using BRELGUIX::CWidget;
using widget_args::Args;
using widget_args::Left;
using widget_args::Name;
using widget_args::UserData;

constexpr int kKeyEscape = 1, kKeyEnter = 28;
// Counts the main menu's buttons, 0 to 6. Numbers 3 to 5 are actions, so only 0, 1, 2 and 6 ever
// become m_nPage.
constexpr int kPages = 7;
// The number of quick-chat edit boxes; it has nothing to do with the check boxes in kBoxesData.
constexpr int kBoxes = short_messages::kCount;
constexpr int kResolutions = 4;  // 800 x 600 up to 1600 x 1200
constexpr int kTextSaved = 4665;
constexpr int kTextNotSaved = 4666;
// The antialiasing beside its bar: "Off", else the samples of index i, 2i ("%dx").
constexpr int kTextAntialiasingOff = 4740;
constexpr int kTextAntialiasingSamples = 4741;

std::u16string AntialiasingText(int index) {
  if (index <= 0) return GuiServices().GetResString(kTextAntialiasingOff);
  std::u16string t = GuiServices().GetResString(kTextAntialiasingSamples);
  const size_t at = t.find(u"%d");
  // Replaced by hand, so the resource string never serves as a printf format. Index 3 turns "%dx"
  // into "6x"; a string without the mark is returned as it is.
  if (at != std::u16string::npos) t.replace(at, 2, yb::Utf8ToUtf16(std::to_string(2 * index)));
  return t;
}

// The client used in the running program. Most calls go through globals that may be null, and then
// a setter does nothing and SaveOptions reports failure, which the screen shows as not saved.
class CProgramOptionClient : public IOptionClient {
 public:
  int Option(int index) const override { return GuiServices().GetOption(index); }
  int DefaultOption(int index) const override {
    const SOptionDefaults d = SOptionDefaults::FromSettings();
    switch (index) {
      case GameOptions::CONTROL_TYPE: return d.ControlType;
      case GameOptions::SHADOW: return d.GraphicShadow;
      case GameOptions::BGM_VOLUME: return d.BGMSound;
      case GameOptions::SE_VOLUME: return d.SESound;
      // Rendering flags are 0 or 2 throughout this screen, never 1, so the boolean setting is
      // widened here.
      case GameOptions::RENDER_FLAGS: return d.GraphicCartoonRendering ? 2 : 0;
      case GameOptions::ANTIALIASING: return g_pGameSetting ? static_cast<int>(SETTINGS.GraphicAntialiasing) : 0;
      default: return 0;
    }
  }
  void StoreOption(int index, int value) override {
    if (g_pGameDataManager) g_pGameDataManager->SetOption(static_cast<uint32_t>(index), static_cast<uint32_t>(value));
  }
  void SetVolumes(int music, int effects) override {
    if (!g_pSoundManager) return;
    g_pSoundManager->SetBgmVolume(music);
    g_pSoundManager->SetSeVolume(effects);
  }
  int Resolution() const override { return GuiServices().GetResolution(); }
  int ResolutionCount() const override { return GuiServices().CountResolutions(); }
  void SetResolution(int choice) override { GuiServices().SetResolution(choice); }
  bool FilterText(std::u16string& text) override { return ::FilterText(text, u'*'); }
  bool SaveOptions() override { return g_pGameDataManager && g_pGameDataManager->SaveOptionFile(); }
  void LeaveToCharacterSelection() override {
    // The flag is set before the request goes out, so it is already in place when the leave takes
    // effect.
    if (ILobbyScreenClient* lobby = LobbyScreenClient()) lobby->SetBackToCharacterSelection(true);
    if (g_pGameClient) g_pGameClient->SendLeaveToChannel();
  }
  void Quit() override { GuiServices().QuitApplication(); }
};

CProgramOptionClient g_programOptionClient;
// Never null: it starts at the program's client and SetOptionClient swaps a null for that same
// client. The callers below dereference it unchecked and rely on this. The pointer does not own
// its target, so an installed client must stay alive until it is replaced.
IOptionClient* g_pOptionClient = &g_programOptionClient;

// The scroll bars and their user values (the option index).
struct SBar {
  const char* name;
  int option;
  int page;
  float documentSize;
};
// The document sizes match the ranges in Bounded: with a page and step of 1, size 10 serves
// volumes 0 to 9 and size 5 serves antialiasing 0 to 4. Change one and the other must follow, as
// must the limits in OnSmallBlueScrollbarPosChanged.
const SBar kBars[] = {{"gui_option_optiontype2_scrollbar0", GameOptions::BGM_VOLUME, 2, 10.0f},
                      {"gui_option_optiontype2_scrollbar1", GameOptions::SE_VOLUME, 2, 10.0f},
                      {"gui_option_optiontype1_scrollbar", GameOptions::ANTIALIASING, 1, 5.0f}};
// The mute boxes carry the same option index as their volume bars. There is no separate mute
// option; muted simply means volume 0.
const std::pair<const char*, int> kBoxesData[] = {{"gui_option_optiontype1_shadow_v", GameOptions::SHADOW},
                                                  {"gui_option_optiontype2_bgmmute", GameOptions::BGM_VOLUME},
                                                  {"gui_option_optiontype2_semute", GameOptions::SE_VOLUME},
                                                  {"gui_option_optiontype1_cartoon_v", GameOptions::RENDER_FLAGS}};

}  // namespace

IOptionClient* OptionClient() { return g_pOptionClient; }
void SetOptionClient(IOptionClient* c) { g_pOptionClient = c ? c : &g_programOptionClient; }

CStageOption::CStageOption() {
  using H = bool (CStageOption::*)(const BRELGUI::CEventArgs&);
  static const std::pair<const char*, H> kHandlers[] = {
      {"OnMouseClickMainMenu", &CStageOption::OnMouseClickMainMenu},
      {"OnMouseClickConfirm", &CStageOption::OnMouseClickConfirm},
      {"OnMouseClickCancel", &CStageOption::OnMouseClickCancel},
      {"OnMouseClickDefault", &CStageOption::OnMouseClickDefault},
      {"OnMouseClickCheckBox", &CStageOption::OnMouseClickCheckBox},
      {"OnMouseClickOptionType", &CStageOption::OnMouseClickOptionType},
      {"OnMouseClickResolution", &CStageOption::OnMouseClickResolution},
      {"OnMouseEnterOptionType", &CStageOption::OnMouseEnterOptionType},
      {"OnMouseLeaveOptionType", &CStageOption::OnMouseLeaveOptionType},
      {"OnMouseClickMsgBoxYes", &CStageOption::OnMouseClickMsgBoxYes},
      {"OnMouseClickMsgBoxNo", &CStageOption::OnMouseClickMsgBoxNo},
      {"OnSmallBlueScrollbarPosChanged", &CStageOption::OnSmallBlueScrollbarPosChanged},
      {"DefaultMessage", &CStageOption::OnDefaultMessage},
      {"CloseMessage", &CStageOption::OnCloseMessage},
      {"ConfirmMessage", &CStageOption::OnConfirmMessage},
      {"IMEOn", &CStageOption::OnImeOn},
      {"IMEOff", &CStageOption::OnImeOff}};
  // Reserving the full size is required, not just faster: RegisterHandler receives the address of
  // each element, and a vector growing in this loop would move the earlier ones and leave those
  // addresses dangling.
  m_fns.reserve(std::size(kHandlers));
  for (const auto& [key, handler] : kHandlers) {
    m_fns.emplace_back(this, handler);
    RegisterHandler(key, &m_fns.back());
  }
}

const char* CStageOption::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_option.xml";
  return m_strPath.c_str();
}

// Brings a value into the range its option allows. Out-of-range choices and volumes fall back to
// the default instead of the nearest limit, so a stored volume of 12 becomes the default volume,
// not 9. The on/off options treat every nonzero value as on, so a shadow of 5 becomes 1 and a
// rendering flag of 1 becomes 2.
int CStageOption::Bounded(int index, int value) const {
  switch (index) {
    case GameOptions::CONTROL_TYPE: return value > 1 || value < 0 ? OptionClient()->DefaultOption(index) : value;
    case GameOptions::SHADOW: return value ? 1 : 0;
    case GameOptions::BGM_VOLUME:
    case GameOptions::SE_VOLUME: return value > 9 || value < 0 ? OptionClient()->DefaultOption(index) : value;
    case GameOptions::RENDER_FLAGS: return value ? 2 : 0;
    case GameOptions::ANTIALIASING: return value > 4 || value < 0 ? OptionClient()->DefaultOption(index) : value;
    default: return value;
  }
}

void CStageOption::SetState(int state) {
  CStage::SetState(state);
  // With no page open, the scroll and check box handlers ignore whatever the widget set-up below
  // may raise, so the pending values stay untouched.
  m_nPage = kNone;
  CWidget("gui_option_main_notice").SetVisible(false);
  for (int i = 0; i < kPages; ++i) {
    // OnMouseClickMainMenu switches on this number, so button i must keep the same number as page
    // i.
    CWidget(Name("gui_option_main_optiontype%d_button", i)).SetUserData(static_cast<uint32_t>(i));
    CWidget(Name("gui_option_optiontype%d", i)).SetVisible(false);
  }
  for (int t = 0; t < 2; ++t) CWidget(Name("gui_option_optiontype0_type%d", t)).SetUserData(static_cast<uint32_t>(t));
  for (int r = 0; r < kResolutions; ++r)
    CWidget(Name("gui_option_optiontype1_res%d", r)).SetUserData(static_cast<uint32_t>(r));
  for (const SBar& b : kBars) {
    BRELGUIX::CScrollbarWidget bar(b.name);
    bar.SetProperty("ThumbTrackAreaImage", "set:Default image:smallx_stick");
    bar.SetProperty("NormalThumbImage", "set:Default image:small_blue_ball_normal");
    bar.SetProperty("HoverThumbImage", "set:Default image:small_blue_ball_on");
    bar.SetProperty("PushedThumbImage", "set:Default image:small_blue_ball_on");
    bar.SetPageSize(1.0f);
    bar.SetStepSize(1.0f);
    bar.SetDocumentSize(b.documentSize);
    if (b.option == GameOptions::ANTIALIASING) bar.SetProperty("ThumbWidthRatio", "0.05");
    bar.SetUserData(static_cast<uint32_t>(b.option));
    // Bars are shown and enabled apart from their page; ShowOptionType turns on just those whose
    // page number matches.
    bar.SetVisible(false);
    bar.SetEnabled(false);
  }
  for (const auto& [name, option] : kBoxesData) {
    BRELGUIX::CCheckboxWidget box(name);
    box.SetUserData(static_cast<uint32_t>(option));
    box.SetSelected(false);
  }
  CWidget("gui_option_msgbox_hidelayer").SetVisible(false);
  CWidget("gui_option_hidelayer").Rise();
  CWidget("gui_option_main").SetVisible(true);
}

int CStageOption::OnKeyboardKeyUp(const BREL_UEvent& e) {
  // Opening a page hides the main menu, so Escape or Enter pressed there does not close the whole
  // screen.
  if ((e.code == kKeyEscape || e.code == kKeyEnter) && CWidget("gui_option_main").IsVisible() && g_pGUISystem)
    g_pGUISystem->CloseOptionStage();
  return 0;
}

// ---- Pages ----

void CStageOption::LoadPending() {
  IOptionClient& c = *OptionClient();
  m_nControl = Bounded(GameOptions::CONTROL_TYPE, c.Option(GameOptions::CONTROL_TYPE));
  m_nShadow = Bounded(GameOptions::SHADOW, c.Option(GameOptions::SHADOW));
  m_nToon = c.Option(GameOptions::RENDER_FLAGS) ? 2 : 0;
  m_nAntialiasing = Bounded(GameOptions::ANTIALIASING, c.Option(GameOptions::ANTIALIASING));
  m_nMusic = Bounded(GameOptions::BGM_VOLUME, c.Option(GameOptions::BGM_VOLUME));
  m_nEffects = Bounded(GameOptions::SE_VOLUME, c.Option(GameOptions::SE_VOLUME));
  m_nResolution = c.Resolution();
}

// Shows or hides the page named by m_nPage, along with its bars. With kNone it returns at once, so
// ShowMain may be called when no page is open. Showing also clears the saved notice left by an
// earlier Confirm and discards unsaved pending values.
void CStageOption::ShowOptionType(bool show) {
  if (m_nPage < 0 || m_nPage >= kPages) return;
  CWidget page(Name("gui_option_optiontype%d", m_nPage));
  if (show) CWidget("gui_option_main_notice").SetVisible(false);
  page.SetVisible(show);
  page.SetEnabled(show);
  for (const SBar& b : kBars) {
    if (b.page != m_nPage) continue;
    CWidget bar(b.name);
    bar.SetVisible(show);
    bar.SetEnabled(show);
  }
  if (show) {
    LoadPending();
    RefreshPage();
  }
}

void CStageOption::ShowMain() {
  // Must run while m_nPage still names the open page; after the reset there would be nothing to
  // hide and the page would stay on screen.
  ShowOptionType(false);
  m_nPage = kNone;
  CWidget("gui_option_main").SetVisible(true);
}

// Draws the open page from the pending members. Handlers call it after each change, so related
// widgets stay in step. The quick-chat page has no case here because its edit boxes hold their own
// state.
void CStageOption::RefreshPage() {
  switch (m_nPage) {
    case kControl:
      for (int t = 0; t < 2; ++t) {
        BRELGUIX::CCheckboxWidget box(Name("gui_option_optiontype0_type%d", t));
        box.SetSelected(t == m_nControl);
        // Light words on the chosen one's dark block, dark ones on the panel.
        box.SetProperty("TextColour", t == m_nControl ? "FFFFFFFF" : "FF000000");
        CWidget(Name("gui_option_optiontype0_type%d_bg", t)).SetVisible(t == m_nControl);
      }
      break;
    case kGraphics:
      BRELGUIX::CScrollbarWidget("gui_option_optiontype1_scrollbar").SetScrollPosition(static_cast<float>(m_nAntialiasing));
      BREL_Print("Antialiasing_Scrollbar val=%d\n\n", m_nAntialiasing);
      CWidget("gui_option_optiontype1_aa_value").SetTextW(AntialiasingText(m_nAntialiasing));
      BRELGUIX::CCheckboxWidget("gui_option_optiontype1_cartoon_v").SetSelected(m_nToon != 0);
      BRELGUIX::CCheckboxWidget("gui_option_optiontype1_shadow_v").SetSelected(m_nShadow != 0);
      // Only the resolutions the screen offers show, the pending one ticked.
      for (int r = 0; r < kResolutions; ++r) {
        BRELGUIX::CCheckboxWidget box(Name("gui_option_optiontype1_res%d", r));
        box.SetVisible(r < OptionClient()->ResolutionCount());
        box.SetSelected(r == m_nResolution);
      }
      break;
    case kSound:
      BRELGUIX::CScrollbarWidget("gui_option_optiontype2_scrollbar0").SetScrollPosition(static_cast<float>(m_nMusic));
      BREL_Print("\nBGMSound_ScrollBar val=%d\n\n", m_nMusic);
      BRELGUIX::CScrollbarWidget("gui_option_optiontype2_scrollbar1").SetScrollPosition(static_cast<float>(m_nEffects));
      BREL_Print("\nSESound_ScrollBar val=%d\n\n", m_nEffects);
      // The tick follows the volume: dragging the bar down to 0 ticks the box, and dragging it up
      // to 3 clears it again.
      BRELGUIX::CCheckboxWidget("gui_option_optiontype2_bgmmute").SetSelected(m_nMusic == 0);
      BRELGUIX::CCheckboxWidget("gui_option_optiontype2_semute").SetSelected(m_nEffects == 0);
      break;
    default:
      break;
  }
}

// Hands over the open page's options only; the other pages' members are left alone. It relies on
// m_nPage, so it has to run before ShowMain.
void CStageOption::ApplySettings() {
  IOptionClient& c = *OptionClient();
  switch (m_nPage) {
    case kControl:
      c.StoreOption(GameOptions::CONTROL_TYPE, m_nControl);
      break;
    case kGraphics:
      c.StoreOption(GameOptions::SHADOW, m_nShadow);
      // The cartoon value goes through the GUI system instead of StoreOption, so without a GUI
      // system it is not applied.
      if (g_pGUISystem) g_pGUISystem->SetToonRendering(m_nToon);
      c.StoreOption(GameOptions::ANTIALIASING, m_nAntialiasing);
      // Compared first, so that confirming a change of shadow or antialiasing does not set the
      // window's resolution again.
      if (m_nResolution != c.Resolution()) c.SetResolution(m_nResolution);
      break;
    case kSound: {
      const bool musicMuted = BRELGUIX::CCheckboxWidget("gui_option_optiontype2_bgmmute").IsSelected();
      const bool effectsMuted = BRELGUIX::CCheckboxWidget("gui_option_optiontype2_semute").IsSelected();
      // A ticked mute box wins over the pending volume: music at 7 with the box ticked is stored
      // as 0.
      c.StoreOption(GameOptions::BGM_VOLUME, musicMuted ? 0 : m_nMusic);
      c.StoreOption(GameOptions::SE_VOLUME, effectsMuted ? 0 : m_nEffects);
      // Reads the volumes back from the client, so the sound system gets what was really stored.
      c.SetVolumes(c.Option(GameOptions::BGM_VOLUME), c.Option(GameOptions::SE_VOLUME));
      break;
    }
    default:
      break;
  }
}

// Updates the pending copy only and stores nothing. The repaint is limited to the graphics page,
// the one page with a cartoon box.
void CStageOption::OnToonChanged(int value) {
  m_nToon = value ? 2 : 0;
  if (m_nPage == kGraphics) RefreshPage();
}

// ---- Message box ----

void CStageOption::ShowMsgBox(const std::u16string& text, const char* font, int buttons, int action) {
  CWidget box("gui_option_msgbox_hidelayer");
  // A box already open keeps its text and action; replacing them could make a Yes answer a
  // different question.
  if (box.IsVisible()) return;
  box.SetVisible(true);
  box.SetUserData(static_cast<uint32_t>(action));
  BRELGUIX::CMultiLineEditboxWidget body("gui_option_msgbox_text");
  body.SetReadOnly(true);
  if (font && *font) body.SetFont(font);
  body.SetTextW(text);
  CWidget("gui_option_msgbox_ok").SetVisible(buttons & 1);
  CWidget("gui_option_msgbox_yes").SetVisible(buttons & 2);
  CWidget("gui_option_msgbox_no").SetVisible(buttons & 4);
  box.Rise();
}

// A Confirm is answered under the main menu it returns to: the settings
// were kept, or they are in use but their file could not be written. A line,
// not a box: the menu stays usable at once.
void CStageOption::ShowSavedNotice(bool saved) {
  CWidget notice("gui_option_main_notice");
  const SGuiServices& svc = GuiServices();
  notice.SetTextW(saved ? svc.GetResString(kTextSaved) : svc.GetResString(kTextNotSaved));
  notice.SetVisible(true);
}

// ---- Quick-chat texts ----

void CStageOption::LoadShortMessages() {
  const auto texts = short_messages::LoadForEditing();
  for (int i = 0; i < kBoxes; ++i) {
    BRELGUIX::CEditboxWidget box(Name("gui_option_shortmsg_text%d", i));
    box.SetTextW(texts[static_cast<size_t>(i)]);
    box.SetMaxTextLen(short_messages::kMaxLength);
  }
}

// Collects, filters and saves the quick-chat texts. False means a text was refused and the page
// stays open for editing. True means the texts were accepted, even when the file could not be
// written; the notice tells the player which it was.
bool CStageOption::ConfirmMessage() {
  std::array<std::u16string, kBoxes> texts;
  bool clean = true;
  for (int i = 0; i < kBoxes; ++i) {
    CWidget box(Name("gui_option_shortmsg_text%d", i));
    std::u16string t = box.GetTextW();
    if (t.size() > short_messages::kMaxLength) t.resize(short_messages::kMaxLength);
    // The filter call stands on the left of && on purpose: in the other order the first refused
    // text would stop the later ones from being filtered. The result goes back into the edit box,
    // so the player sees what was changed.
    clean = OptionClient()->FilterText(t) && clean;
    box.SetTextW(t);
    texts[static_cast<size_t>(i)] = t;
  }
  if (!clean) {
    // Only the OK button, and action -1, which matches neither branch in OnMouseClickMsgBoxYes.
    ShowMsgBox(GuiServices().GetResString(2500), GuiServices().GetMessageFont().c_str(), 1, -1);
    return false;
  }
  // Done before writing, so the page closes whether or not the write succeeds.
  ShowMain();
  const bool saved = short_messages::WriteAll(texts);
  if (!saved) BREL_Print(1, "%s could not be written\n", short_messages::FilePath().c_str());
  ShowSavedNotice(saved);
  return true;
}

// ---- Handlers ----

bool CStageOption::OnMouseClickMainMenu(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  const int v = static_cast<int>(UserData(e));
  const SGuiServices& svc = GuiServices();
  switch (v) {
    case 0:
    case 1:
    case 2:
    case 6:
      // The edit boxes are refilled on every opening, so texts typed earlier but not confirmed are
      // lost, as with the other pages.
      if (v == 6) LoadShortMessages();
      // Has to be set first, since ShowOptionType takes the page to show from it.
      m_nPage = v;
      ShowOptionType(true);
      CWidget("gui_option_main").SetVisible(false);
      m_strHover.clear();
      break;
    case 3: ShowMsgBox(svc.GetResString(1901), svc.GetMessageFont().c_str(), 6, 0); break;
    case 4: ShowMsgBox(svc.GetResString(1900), svc.GetMessageFont().c_str(), 6, 1); break;
    case 5:
      if (g_pGUISystem) g_pGUISystem->CloseOptionStage();
      break;
    default:
      break;
  }
  return true;
}

bool CStageOption::OnMouseClickConfirm(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  // The order matters: applying needs m_nPage, which ShowMain clears, and saving must come after
  // the new values are stored.
  ApplySettings();
  ShowMain();
  ShowSavedNotice(OptionClient()->SaveOptions());
  return true;
}

bool CStageOption::OnMouseClickCancel(const BRELGUI::CEventArgs& e) {
  if (Left(e)) ShowMain();
  return true;
}

// Puts the defaults into the pending members of the open page and repaints. Nothing is stored
// until Confirm. The resolution keeps its pending value, and the quick-chat page returns early
// because its defaults come from OnDefaultMessage.
bool CStageOption::OnMouseClickDefault(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  IOptionClient& c = *OptionClient();
  switch (m_nPage) {
    case kControl: m_nControl = Bounded(0, c.DefaultOption(GameOptions::CONTROL_TYPE)); break;
    case kGraphics:
      m_nShadow = Bounded(GameOptions::SHADOW, c.DefaultOption(GameOptions::SHADOW));
      m_nToon = c.DefaultOption(GameOptions::RENDER_FLAGS) ? 2 : 0;
      m_nAntialiasing = Bounded(GameOptions::ANTIALIASING, c.DefaultOption(GameOptions::ANTIALIASING));
      break;
    case kSound:
      m_nMusic = Bounded(GameOptions::BGM_VOLUME, c.DefaultOption(GameOptions::BGM_VOLUME));
      m_nEffects = Bounded(GameOptions::SE_VOLUME, c.DefaultOption(GameOptions::SE_VOLUME));
      break;
    default:
      return true;
  }
  RefreshPage();
  return true;
}

bool CStageOption::OnMouseClickCheckBox(const BRELGUI::CEventArgs& e) {
  if (!Left(e) || (m_nPage != kGraphics && m_nPage != kSound)) return true;
  // A mute box is selected exactly while its volume is 0 (RefreshPage).
  switch (static_cast<int>(UserData(e))) {
    case GameOptions::SHADOW: m_nShadow = m_nShadow ? 0 : 1; break;
    case GameOptions::RENDER_FLAGS: m_nToon = m_nToon ? 0 : 2; break;
    case GameOptions::BGM_VOLUME:
      // Unmuting brings back the default volume, not the earlier one: music at 7 goes to 0 on the
      // first click and to the default on the second.
      m_nMusic = m_nMusic == 0 ? OptionClient()->DefaultOption(GameOptions::BGM_VOLUME) : 0;
      break;
    case GameOptions::SE_VOLUME:
      m_nEffects = m_nEffects == 0 ? OptionClient()->DefaultOption(GameOptions::SE_VOLUME) : 0;
      break;
    default:
      break;
  }
  RefreshPage();
  return true;
}

bool CStageOption::OnMouseClickOptionType(const BRELGUI::CEventArgs& e) {
  if (!Left(e) || m_nPage != kControl) return true;
  // Clicking the type already chosen changes nothing, and the repaint ticks its box again, so one
  // of the two stays selected.
  m_nControl = Bounded(GameOptions::CONTROL_TYPE, static_cast<int>(UserData(e)));
  RefreshPage();
  return true;
}

bool CStageOption::OnMouseClickResolution(const BRELGUI::CEventArgs& e) {
  if (!Left(e) || m_nPage != kGraphics) return true;
  const int r = static_cast<int>(UserData(e));
  // A choice the screen does not offer is ignored: with two resolutions available, r may be 0 or
  // 1. The repaint below runs either way and puts the tick back on the pending choice.
  if (r >= 0 && r < OptionClient()->ResolutionCount()) m_nResolution = r;
  RefreshPage();
  return true;
}

bool CStageOption::OnMouseEnterOptionType(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  m_strHover = a ? a->GetWidgetName() : std::string();
  BREL_Print("%s Enter....\n", m_strHover.c_str());
  return true;
}

bool CStageOption::OnMouseLeaveOptionType(const BRELGUI::CEventArgs&) {
  BREL_Print("%s Leave____\n", m_strHover.c_str());
  // Cleared after the log line, which still needs the name stored on entering.
  m_strHover.clear();
  return true;
}

bool CStageOption::OnMouseClickMsgBoxYes(const BRELGUI::CEventArgs& e) {
  CWidget box("gui_option_msgbox_hidelayer");
  // The visibility test keeps a click from running an action left in the user data of a box
  // already closed.
  if (!Left(e) || !box.IsVisible()) return true;
  const int action = static_cast<int>(box.GetUserData());
  box.SetVisible(false);
  if (action == 0) {
    OptionClient()->LeaveToCharacterSelection();
    if (g_pGUISystem) {
      if (CStage* s = g_pGUISystem->GetStage(GUI_STAGE_SKILL)) s->SetState(4);
      if (CStage* s = g_pGUISystem->GetStage(GUI_STAGE_ACTIONCOACH)) s->SetState(4);
    }
  } else if (action == 1) {
    OptionClient()->Quit();
  }
  return true;
}

bool CStageOption::OnMouseClickMsgBoxNo(const BRELGUI::CEventArgs& e) {
  if (Left(e)) CWidget("gui_option_msgbox_hidelayer").SetVisible(false);
  return true;
}

// Turns a bar's position into a whole pending value. The page and the option must belong together,
// so events from bars of a page that is not open change nothing.
bool CStageOption::OnSmallBlueScrollbarPosChanged(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  if (!a) return true;
  const float pos = BRELGUIX::CScrollbarWidget(a->GetWidgetName()).GetScrollPosition();
  // Adding a half before the cast rounds to the nearest step: 3.6 becomes 4 and 3.4 becomes 3.
  // RefreshPage then writes the whole number back, which snaps the thumb to it.
  const int value = static_cast<int>(pos + 0.5f);
  const int option = static_cast<int>(a->GetUserData());
  if (m_nPage == kGraphics && option == GameOptions::ANTIALIASING && pos < 5.0f) m_nAntialiasing = value;
  else if (m_nPage == kSound && option == GameOptions::BGM_VOLUME && pos < 10.0f) m_nMusic = value;
  else if (m_nPage == kSound && option == GameOptions::SE_VOLUME && pos < 10.0f) m_nEffects = value;
  else return true;
  RefreshPage();
  return true;
}

bool CStageOption::OnDefaultMessage(const BRELGUI::CEventArgs&) {
  // DefaultText counts from 1 while the boxes count from 0. Only the boxes change here; the file
  // is left alone until ConfirmMessage.
  for (int i = 0; i < kBoxes; ++i) CWidget(Name("gui_option_shortmsg_text%d", i)).SetTextW(short_messages::DefaultText(i + 1));
  return true;
}

bool CStageOption::OnCloseMessage(const BRELGUI::CEventArgs&) {
  // No undo is needed, because LoadShortMessages refills the boxes when the page opens again.
  ShowMain();
  return true;
}

bool CStageOption::OnConfirmMessage(const BRELGUI::CEventArgs&) {
  // The result can be dropped: ConfirmMessage has already shown the player either the message box
  // or the saved notice.
  ConfirmMessage();
  return true;
}

bool CStageOption::OnImeOn(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  if (g_pGUISystem && a) {
    CWidget w(a->GetWidgetName());
    g_pGUISystem->SetImeActive(true, &w);
  }
  return true;
}

bool CStageOption::OnImeOff(const BRELGUI::CEventArgs&) {
  if (g_pGUISystem) g_pGUISystem->SetImeActive(false, nullptr);
  return true;
}
