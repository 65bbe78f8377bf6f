#pragma once
// The chat panel, global panel 0: five channel views and an "all" view
// chosen by tabs, the compact game view of a match, the channel selector,
// the whisper target with its five recent partners, 27 emotions, view
// options, the player-function list on a name in a line, the sent-text
// history and the two-line yelling bar. Typed texts become commands or
// chat messages (ParseCommand, SubmitInput, SendChat); received lines are
// formatted, filtered by channel and club and routed to the views
// (AddMessage). What the panel needs of the game (sending, the current
// character, channel and screen, the countdowns) goes through
// IChatPanelServices, which the program fills from its global objects.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Engine/scene/BrelWString.h"
#include "gui/GlobalPanel.h"

struct SChatCmd;
struct SCharacterRecord;

// One yelling line on its way across the bar.
struct SChatLine {
  explicit SChatLine(const BrelWString& t) : text(t) {}
  BrelWString text;
  int32_t framesLeft = 90;
};

class IChatPanelServices {
 public:
  virtual ~IChatPanelServices() = default;
  // The current lobby channel's number and identifier.
  virtual uint32_t ChannelNumber() = 0;
  virtual uint32_t ChannelId() = 0;
  virtual SCharacterRecord* Character() = 0;
  // The rights mask of a club class (club duty table).
  virtual uint32_t ClassRights(int32_t clubClass) = 0;
  virtual const std::vector<SChatCmd>* Commands() = 0;
  // The send cooldown and the four ban countdowns of the notice ticker.
  virtual int* Cooldown() = 0;
  virtual int* Ban(int kind) = 0;
  virtual int CurrentScreen() = 0;
  // A screen whose panel lies over the chat's place is open (the status
  // screen, the player list): the chat would show only in slivers round it.
  virtual bool ChatCovered() { return false; }
  virtual bool ModeRunning() = 0;
  virtual int FrameRate() = 0;
  // The engine frame whose input is being handled: the key events a frame
  // dispatches and the match's read of its key buffers share it.
  virtual long long InputFrame() = 0;
  virtual int LanguageCode() = 0;
  // Filters in place with '*'; false when a word was replaced.
  virtual bool Filter(std::u16string& text) = 0;
  // The six player ids of the room's slots, and of the match by team.
  virtual std::array<uint32_t, 6> RoomSlotIds() = 0;
  virtual std::array<uint32_t, 6> MatchPlayerIds() = 0;

  virtual void SendChatToPlayers(uint32_t n, const uint32_t* ids, const std::u16string& text, uint8_t bytes,
                                 uint8_t type) = 0;
  virtual void SendChatType1(uint16_t channel, const std::u16string& text, uint8_t bytes) = 0;
  virtual void SendWhisper(const std::u16string& name, const std::u16string& text, uint8_t bytes) = 0;
  virtual void SendClubChat(uint32_t club, const std::u16string& text, uint8_t bytes) = 0;
  virtual void SendChatType5(uint32_t club, const std::u16string& text, uint8_t bytes) = 0;
  virtual void SendChatType6(uint16_t channel, const std::u16string& text, uint8_t bytes) = 0;
  // Marks the use-item request pending, then sends it.
  virtual void SendUseItem(uint32_t serial) = 0;
  virtual void SendGuildQuit(uint32_t club) = 0;
  virtual void SendGuildDisband(uint32_t club) = 0;
  virtual void SendMoneyRequest(int32_t value) = 0;
  virtual void SetWaitBits(uint32_t bits) = 0;

  // The mailbox's name cache and the friend list, mailbox and room invite.
  virtual int32_t CacheReceiverId(const std::u16string& name, int32_t id) = 0;
  virtual void RequestAddFriend(uint32_t id) = 0;
  virtual void RequestAddEnemy(uint32_t id) = 0;
  virtual void OpenMailTo(const std::u16string& name, uint32_t id) = 0;
  virtual void InviteToRoom(uint32_t id) = 0;
  // An in-match line over the sender's character (unformatted text).
  virtual void ShowMatchBubble(uint32_t senderId, const std::u16string& text) = 0;
};

class CChatPanel : public CGlobalPanel {
 public:
  static constexpr int kViewLines = 100;
  static constexpr int kGameViewLines = 10;
  static constexpr int kHistory = 20;
  static constexpr int kPartners = 5;
  static constexpr int kEmotions = 27;
  static constexpr char16_t kEmotionBase = 0xE000;  // the character of emotion 0
  static constexpr int kYellingCard = 8504;
  static constexpr uint32_t kOfficialRight = 0x10000;
  static constexpr uint32_t kWarningColour = 0xFFFC7100;
  // A line of this many characters or more is refused at the input.
  static constexpr size_t kMaxTextChars = 128;

  enum EPlacement { PLACE_ROOMLIST = 0, PLACE_ROOM = 1, PLACE_MATCH = 2, PLACE_CLUB = 3, PLACE_ELSEWHERE = 4 };
  enum ECommand { CMD_LEAVE_CLUB = 100, CMD_DISBAND_CLUB = 101, CMD_MONEY = 4981 };
  enum EResult { SENT = 0, TOO_QUICK = 1, BANNED = 2, UNKNOWN_TYPE = 7 };

  struct SViewLine {
    uint32_t colour = 0;
    std::u16string text;  // without its line feed
  };

  CChatPanel();
  ~CChatPanel() override;
  // The services (not owned); null restores the program's.
  void SetServices(IChatPanelServices* services);

  const char* GetLayoutFile() override;
  const char* GetName() override { return "gui_chatting"; }
  void OnLoaded() override;
  void OnShow() override { Reset(); }
  // A hidden panel takes no input: it is disarmed until its next update.
  void OnHide() override { m_bInputPending = m_bInputActive = m_bInputActive2 = false; }
  void Update() override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  // A right click on a name in square brackets in a shown view opens the
  // player functions (the views let every other click through to the
  // screens below).
  int OnMouseClick(const BREL_UEvent& e) override;

  void Reset();
  void Relayout();
  // Armed only: chat open and focus request := on, armed := false.
  // enterHeld: the Enter that opens it is still down; its release belongs
  // to the opening, not to the input it opened (else it closes the chat
  // again, or sends its still empty line).
  void ActivateInput(bool on, bool enterHeld = false);
  bool IsInputActive() const { return m_bInputActive; }
  int GetHoverEmotionNumber() const;
  void SetWhisperTarget(const std::u16string& name);
  void ClearOutput();
  // A replay is watched and left again: the menus' views keep what they
  // said before it. Hold notes their lines; Restore puts them back in
  // front of whatever came in meanwhile (each view kept to its length).
  void HoldMenuLines();
  void RestoreMenuLines();
  bool HoldsMenuLines() const { return m_bMenuLinesHeld; }
  // Takes out of every view the lines whose said text (after ":>") is one
  // of the given texts; the views keep their other lines.
  void DropLines(const std::vector<std::u16string>& texts);
  void ResetLists();
  void SetPlacement(int placement) { m_nPlacement = placement; }
  // The next update raises the visible input (the room and the room list on Enter).
  void RequestFocus() { m_bInputActive2 = true; }
  // The screen that shows or hides the global chat panel gives its
  // placement first (shown, the panel resets to it); nothing without the
  // global GUI.
  static void Place(int placement, bool shown);

  // Typed text.
  int ParseCommand(const std::u16string& input, std::u16string& text);
  bool SubmitInput();
  int SendChat(int type, const std::u16string& text, int byteCount, const std::array<uint32_t, 6>& recipients);
  // The same with the recipients as a list (the first six count; none when null).
  int SendChat(int type, const std::u16string& text, int byteCount, const std::vector<int32_t>* recipients);
  // Received lines.
  void AddMessage(uint32_t senderId, const std::u16string& name, const std::u16string& text, int textLength,
                  int type, int extra);
  // The line as shown, without its final line feed; false when dropped.
  bool FormatLine(const std::u16string& name, const std::u16string& text, int type, int extra,
                  std::u16string& line);
  void OnMSG_MsgNameError();
  void AddHistory(const std::u16string& text);
  void AddRecentPartner(const std::u16string& name);
  // Opens the player functions on the name in square brackets under the
  // point (pixels) of a view; false when there is none to offer.
  bool OpenFunctionList(const std::string& view, float x, float y);
  // A line as it stands, appended to the "all" view.
  void AddOutputLine(const BrelWString& text) { AppendToView("gui_chat_output", 0xFF000000, text); }
  // A local system line (type 7).
  void AddSystemLine(const std::u16string& text) { AddMessage(0, u"", text, 0, 7, 0); }

  // The view a line type goes to besides "all" and the game view; "" for none.
  static const char* ViewOfType(int type);
  static uint32_t ColourOfType(int type);
  // A line's colour in the game view, which is drawn over the pitch.
  static uint32_t OnPitchColour(uint32_t colour);

  // Inspection.
  const std::deque<SViewLine>& ViewLines(const std::string& view) const;
  size_t GetOutputLineCount() const { return ViewLines("gui_chat_output").size(); }
  int Channel() const { return m_nChannel; }
  int Placement() const { return m_nPlacement; }
  uint32_t OptionsMask() const { return m_uOptions; }
  int TabFilter() const { return m_nTabFilter; }
  const std::vector<std::u16string>& History() const { return m_history; }
  size_t HistoryCursor() const { return m_nHistoryCursor; }
  const std::vector<std::u16string>& Partners() const { return m_partners; }
  const std::u16string& WhisperTarget() const { return m_strWhisperTarget; }
  const SChatLine* YellingSlot(int i) const { return m_yelling[i]; }
  size_t YellingQueued() const { return m_yellingQueue.size(); }
  int ChannelButton(int i) const { return m_aChannelButtons[i]; }
  int FunctionButton(int i) const { return m_aFunctionButtons[i]; }
  bool IsChatOpen() const { return m_bChatOpen; }
  bool IsFunctionListShown() const { return m_bFunctionList; }
  uint32_t PickedPlayer() const { return m_uPickedId; }
  int32_t CommandValue() const { return m_nCommandValue; }
  int MaxInputLength() const { return m_nMaxInput; }
  int MaxYellingLength() const { return m_nMaxYelling; }

  // Kept for the match modes and the room screen: armed, chat open, focus.
  bool m_bInputPending = false;
  bool m_bInputActive = false;
  bool m_bInputActive2 = false;

 private:
  using Handler = bool (CChatPanel::*)(const BRELGUI::CEventArgs&);
  void Bind(const char* key, Handler h);
  IChatPanelServices& S() const;

  void AppendToView(const std::string& view, uint32_t colour, const std::u16string& line);
  // Puts a view's kept lines into its widget, each in its own colour;
  // returns the length of the text.
  size_t ShowView(const std::string& view);
  void AppendWarning(int stringId, bool allViews);
  void CloseLists();
  bool IsChannelButton(int channel) const;
  std::string InputBoxName() const;
  int CountYellingCards() const;
  void UpdateStacking();
  void UpdateChannel();
  void UpdateWhisper();
  void UpdateTabs();
  void UpdateEmotion();
  void UpdateYelling();
  void UpdateFunctionList();
  // A pop-up just opened: its place in the window's pixels and what it
  // offers, on the console (the window jobs check their pictures there).
  void LogOpened(const char* what, const char* widget, const std::string& offers) const;
  void FadeGameView();
  void RunPlayerFunction(int function);

  bool OnImeOn(const BRELGUI::CEventArgs& e);
  bool OnImeOff(const BRELGUI::CEventArgs& e);
  bool OnListOff(const BRELGUI::CEventArgs& e);
  bool OnSelectChatMode(const BRELGUI::CEventArgs& e);
  bool OnChatModeSelect(const BRELGUI::CEventArgs& e);
  bool OnFriendSelect(const BRELGUI::CEventArgs& e);
  bool OnFriendSelectClear(const BRELGUI::CEventArgs& e);
  bool OnChatListOn(const BRELGUI::CEventArgs& e);
  bool OnSendText(const BRELGUI::CEventArgs& e);
  bool OnEmotionSelect(const BRELGUI::CEventArgs& e);
  bool OnEmotionEnter(const BRELGUI::CEventArgs& e);
  bool OnEmotionLeave(const BRELGUI::CEventArgs& e);
  bool OnEmotionOn(const BRELGUI::CEventArgs& e);
  bool OnEmotionPrior(const BRELGUI::CEventArgs& e);
  bool OnEmotionNext(const BRELGUI::CEventArgs& e);
  bool OnOptionOn(const BRELGUI::CEventArgs& e);
  bool OnOptionClose(const BRELGUI::CEventArgs& e);
  bool OnOptionChange(const BRELGUI::CEventArgs& e);
  bool OnLabChange(const BRELGUI::CEventArgs& e);
  bool OnNoList(const BRELGUI::CEventArgs& e);
  bool OnShowFunctionList(const BRELGUI::CEventArgs& e);
  bool OnFunctionList(const BRELGUI::CEventArgs& e);
  bool OnTipsEnter(const BRELGUI::CEventArgs& e);
  bool OnTipsLeave(const BRELGUI::CEventArgs& e);
  bool OnTipsMove(const BRELGUI::CEventArgs& e);
  // A view's thumb dragged: no view follows new lines until its release.
  bool OnThumbTrackStarted(const BRELGUI::CEventArgs& e);
  bool OnThumbTrackEnded(const BRELGUI::CEventArgs& e);
  // A character refused by a full input: the limit is said once for each
  // text that fills the box.
  bool OnInputFull(const BRELGUI::CEventArgs& e);
  static void CaretToEnd(const char* view);

  IChatPanelServices* m_pServices = nullptr;
  std::vector<BRELGUI::CEventFunctor*> m_functors;
  BRELGUI::CEventFunctor* m_pThumbStarted = nullptr;
  BRELGUI::CEventFunctor* m_pThumbEnded = nullptr;
  BRELGUI::CEventFunctor* m_pInputFull = nullptr;
  std::u16string m_strFullText;  // the full input's text the limit was last said for
  std::string m_strHeldView;  // the view whose thumb is dragged

  // Wanted and applied widget state.
  bool m_bChannelList = false, m_bWhisperBar = false, m_bPartnerList = false, m_bOptions = false;
  bool m_bEmotion = false, m_bYellingBar = true;
  std::array<bool, 5> m_aApplied{};
  bool m_bChatOpen = true, m_bAppliedChatOpen = false;
  bool m_bAppliedCovered = false;
  bool m_bNameBoxRequest = false, m_bPickRequest = false, m_bClearSelection = false;
  bool m_bTeamTab = true, m_bClubTab = true, m_bFunctionList = false, m_bInputEnabled = true, m_bClubLayout = false;
  bool m_bFunctionListShown = false;  // the list's widget, as last shown
  int m_nOffsetX = 0, m_nOffsetY = 0;
  std::array<int, 5> m_aChannelButtons{};
  int m_nChannel = 1, m_nAppliedChannel = 0;
  int m_nTabFilter = 0xFFFF, m_nAppliedFilter = 2;
  uint32_t m_uOptions = 0xFFFF, m_uAppliedOptions = 0;
  int m_nPage = 0, m_nAppliedPage = 1;
  int m_nHover = -1, m_nAppliedHover = 0;
  int m_nGameViewTimer = 0;
  long long m_closedFrame = -1;  // the frame whose Enter closed the match chat
  bool m_bOpeningEnterDown = false;  // the release of the Enter that opened the match chat is due
  std::u16string m_strWhisperTarget;
  std::vector<std::u16string> m_partners;
  uint32_t m_uPickedId = 0;
  std::u16string m_strPickedName;
  float m_fFunctionX = 0, m_fFunctionY = 0;
  int m_nMaxInput = 90, m_nMaxYelling = 50;
  std::array<int, 6> m_aFunctionButtons{};
  int m_nPlacement = PLACE_ELSEWHERE;
  int32_t m_nCommandValue = 0;

  // Yelling slots and queue (owned).
  std::array<SChatLine*, 2> m_yelling{};
  std::deque<SChatLine*> m_yellingQueue;
  std::array<std::u16string, 2> m_shownYelling;

  // Sent texts, oldest first; the cursor may stand one past the last (the
  // empty tail).
  std::vector<std::u16string> m_history;
  size_t m_nHistoryCursor = 0;

  std::map<std::string, std::deque<SViewLine>> m_views;
  std::map<std::string, std::deque<SViewLine>> m_heldViews;
  bool m_bMenuLinesHeld = false;
};
