#pragma once
// What the GUI framework needs of other subsystems, as plain calls: texts
// and paths, the network client (whereabouts reports, the disconnection
// flag), the game system and sound, the data manager's mode and replay
// flags, the application's frame countdowns and screenshot, and the states
// a match is handed to. Start-up installs the real ones; until then (and in
// tests) built-ins answer: the English texts the framework shows,
// "./Resource/1033", the data manager's own fields where it exists, no
// countdowns, and no-ops that log what they would have done.
#include <cstdint>
#include <functional>
#include <string>

class BrelScene;
class BrelNode;

// Where the notice bar and the screenshot line stand, in the units of the
// 2D layer they hang on, from its top left (rows downwards): the bar's left
// end and its top row (it is 27 rows high and runs to the right edge), the
// screenshot line's left end and top row. The menus keep the bar at the
// top; a match moves both clear of the plates its HUD hangs from the top.
struct SNoticePlace {
  float barLeft = 0.0f, barTop = 4.0f;
  float shotLeft = 400.0f, shotTop = 35.0f;
  bool operator==(const SNoticePlace&) const = default;
};

struct SGuiServices {
  std::function<std::u16string(int id)> GetResString;
  std::function<std::string()> GetResourceRoot;
  std::function<std::u16string()> GetAppDataFolder;
  // The message font name of the game settings.
  std::function<std::string()> GetMessageFont;
  std::function<int()> GetScreenWidth;
  std::function<int()> GetScreenHeight;

  // Network client: the whereabouts report (0x8041), the disconnection
  // flag (read and cleared: true with its kind when it was set) and the
  // request-pending word.
  std::function<void(int state)> SendPlayerState;
  std::function<bool(int& kind)> TakeDisconnection;
  // The server's clock in seconds (the local clock before a login): the
  // remaining days of rented items count on it.
  std::function<int64_t()> GetServerTime;
  std::function<bool()> IsRequestPending;
  std::function<void()> ClearPendingNetEvents;
  // The current channel number and character id, for invitations.
  std::function<bool(int channelNumber, int32_t characterId)> IsInvitationForMe;

  // Game system.
  std::function<void(bool on)> SetFrameRateControl;
  std::function<void(float rate)> SetRenderRateTarget;
  std::function<void(BrelScene* scene)> SetScene;
  // The scene is about to be deleted: whoever runs it as the current scene
  // lets it go.
  std::function<void(BrelScene* scene)> ForgetScene;
  std::function<void(BrelNode* view)> AttachCursor;
  std::function<void()> DetachCursor;
  std::function<void(const SNoticePlace& place)> PlaceNotices;
  // Which of the notice lines show now, where PlaceNotices put them: 1 the
  // notice bar, 2 the screenshot line (the figures' names keep off them).
  std::function<int()> NoticeLinesShown;
  // A short hint of the client's own about the own player's state now on
  // the notice bar, before the other hints (one at a time: a hint already
  // running or queued is not pushed again).
  std::function<void(const std::u16string& text)> PushNoticeHint;
  std::function<void()> OpenDebugWindows;
  std::function<void()> CloseDebugWindows;
  std::function<void()> SetupImeWindows;
  std::function<void()> CloseImeWindows;
  // The game system's keyboard trigger byte of a scan code (2 = went down).
  std::function<uint8_t(int scanCode)> GetKeyTrigger;

  // Sound.
  std::function<void(const char* name)> PlayBgmByName;
  std::function<void(int flag)> PlayCurrentBgm;
  // The registered rolling track of the lottery drum: on plays it, off stops it.
  std::function<void(bool on)> PlayRollingBgm;
  std::function<void(const char* path)> PlaySystemSound;

  // Data manager and settings.
  std::function<int()> GetGameModeKind;
  std::function<void(int kind)> SetGameModeKind;
  std::function<bool()> GetReplayFlag;
  std::function<void(bool on)> SetReplayFlag;
  std::function<void()> ClearLogoutFlag;
  std::function<int(int index)> GetOption;
  std::function<void(int index, int value)> ApplyGraphicOption;
  std::function<void(int index, int set, int mask)> ReplaceOptionBits;
  std::function<void()> LoadSettingTable;
  // The window's resolution as the login list's choice (0 800 x 600 ...),
  // how many the screen offers, and a new one (false: refused).
  std::function<int()> GetResolution;
  std::function<int()> CountResolutions;
  std::function<bool(int choice)> SetResolution;
  // An item's icon image set, loaded (reference-counted); false when the
  // item has none or it cannot be loaded. The icon name is the image set's.
  std::function<bool(int32_t itemId, std::string& icon)> LoadItemIcon;
  std::function<void(int32_t itemId)> UnloadItemIcon;
  // Every item's icon scheme released and unloaded, whatever its count.
  std::function<void()> ReleaseItemIconSchemes;
  // An item attribute record by key: its attribute id and value (a missing
  // key reads as 0 and 0).
  std::function<void(int32_t key, int32_t& attributeId, int32_t& value)> GetItemAttribute;

  // Hand-over: the loading state (reset, next-state code, optionally its
  // scene built afresh, scheduled) and the single-player room (state 1, mode).
  std::function<void(int nextCode, bool buildScene)> ScheduleLoadingState;
  std::function<void(int mode)> ScheduleSingleRoom;
  std::function<void()> ClearReplayMatchSetup;

  // The application's frame countdowns, run down every frame while they
  // exist: the chat's, the game-master mail's and a chat ban's of a kind
  // (0 to 3). Null while there are none, and for any other kind.
  std::function<int*()> ChatCountdown;
  std::function<int*()> MailCountdown;
  std::function<int*(int kind)> ChatBanCountdown;
  // The player's screenshot (Print Screen, the replay camcorder).
  std::function<void()> TakeScreenshot;

  // Quitting from a confirmed system message: mute, stop the match link, quit.
  std::function<void()> QuitApplication;
};

const SGuiServices& GuiServices();
// Installs services; members left empty keep the built-ins.
void SetGuiServices(const SGuiServices& services);
void ResetGuiServices();
std::u16string BuiltInGuiText(int id);
