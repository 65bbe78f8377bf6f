#pragma once
// The login step of start-up: the login dialog and the login-wait dialog.
//
// The dialogs are their logic over a model of their controls (ids, texts,
// checks, selection, visibility, enabled state); a front end shows the
// model and feeds it input:
// - scripted: the input script (the engine's input source, or the file
//   named by the environment variable YB_INPUT_SCRIPT) types into the
//   edits, checks boxes and presses buttons by control id, one dialog tick
//   (30 ms) per script frame:
//     <frame> press <edit id>          focus the edit (1003 account, 1004 password)
//                                      with its text selected
//     <frame> text <characters>        type into the focused edit (replacing a selection)
//     <frame> key_down 14              backspace in the focused edit
//     <frame> press <check or radio>   toggle a check box / check a radio button
//     <frame> press 201 <index>        select a resolution
//     <frame> press <button id>        1 log in, 2 close, 1015/1018 the pages;
//                                      2 in the wait dialog cancels
//   When the script has nothing more for the login dialog, it is closed;
//   a "quit" of the script closes the dialogs too (the wait dialog as if
//   cancelled), so a headless run never waits on a silent server.
//   A script from YB_INPUT_SCRIPT then goes on as the engine's input source
//   from the first frame the dialogs did not consume.
// - terminal: when standard input and output are terminals, the dialog is
//   shown as text and asks for the account and (without echo) the password.
// Without either front end the login step stops with kLoginStepStopLine.
//
// The password is never logged or remembered; every buffer that held it is
// cleared once the login attempt has been answered.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

using LoginRequestFn = int (*)(const char16_t* account, const char16_t* password, const char16_t* extra,
                               const char* address, int port, void* context);
using NetCallbackFn = int (*)(void* context);

struct StartupRecord {
  LoginRequestFn m_pfnLoginRequest = nullptr;  // starts the connection and the login
  NetCallbackFn m_pfnPoll = nullptr;           // pumps the network client once
  NetCallbackFn m_pfnIdle = nullptr;           // run by the wait dialog once the login is done
  NetCallbackFn m_pfnReset = nullptr;          // destroys and rebuilds the network client
  void* m_pContext = nullptr;                  // passed to every callback
  std::uint8_t m_bWindowed = 0;                // output: the windowed box
  int m_nWindowSize = 0;                       // output: 0 800x600 ... 3 1600x1200, -1 none
  const char* m_pszCommandLine = "";           // input: the process command line
};

// The line printed when there is no front end to show the dialog on.
extern const char* const kLoginStepStopLine;

// kDialogFailed: the dialog could not open (server.cfg missing or bad).
enum : int { kDialogOk = 1, kDialogCancel = 2, kDialogFailed = 3 };

// Control ids of the login dialog (resource 205) and the wait dialog (204).
enum LoginControlId : int {
  kIdLogin = 1,
  kIdClose = 2,
  kIdResolution = 201,
  kIdOpeningMovie = 203,
  kIdMinimise = 208,
  kIdWebPage = 1002,
  kIdAccount = 1003,
  kIdPassword = 1004,
  kIdCancelAlt = 1005,
  kIdRemember = 1007,
  kIdWindowed = 1008,
  kIdServer1 = 1009,
  kIdForgotten = 1015,
  kIdRegister = 1018,
  kIdWaitText = 1100,
};

enum class ControlKind { Edit, PasswordEdit, Button, CheckBox, Radio, List, Static, Web };

struct SDialogControl {
  int id = 0;
  ControlKind kind = ControlKind::Static;
  std::u16string text;
  bool checked = false;
  bool visible = true;
  bool enabled = true;
  std::vector<std::u16string> items;  // list entries
  int selection = -1;
};

// The controls of one dialog. Unknown ids read as absent: unchecked,
// empty, no selection.
class CDialogControls {
 public:
  ~CDialogControls();
  SDialogControl& Add(int id, ControlKind kind, bool visible = true);
  SDialogControl* Find(int id);
  const SDialogControl* Find(int id) const;
  void SetText(int id, const std::u16string& text);
  std::u16string GetText(int id) const;
  // Overwrites the text's characters before dropping them (password edit).
  void ClearText(int id);
  void Check(int id, bool checked);
  bool IsChecked(int id) const;
  // Checks one radio button of the server group and unchecks the others.
  void CheckRadio(int id);
  void Show(int id, bool visible);
  bool IsVisible(int id) const;
  void Enable(int id, bool enabled);
  bool IsEnabled(int id) const;
  void AddItem(int id, const std::u16string& item);
  void Select(int id, int index);
  int GetSelection(int id) const;
  int ItemCount(int id) const;
  void SetFocus(int id) { m_focus = id; }
  int GetFocus() const { return m_focus; }
  std::u16string caption;
  const std::map<int, SDialogControl>& All() const { return m_controls; }

 private:
  std::map<int, SDialogControl> m_controls;
  int m_focus = 0;
};

struct ServerEntry {
  std::u16string name;  // from UTF-8
  std::string address;
  int port = 0;
};

struct ServerGroup {
  std::u16string navigateAddress;
  std::vector<ServerEntry> servers;
};

class CLoginDlg;
class CLoginWaitDlg;

// Shows a dialog and feeds it input.
class CLoginFrontEnd {
 public:
  virtual ~CLoginFrontEnd() = default;
  // Waits for the next button press of the login dialog, applying typing,
  // checks and selections to its controls on the way; kDialogCancel when no
  // more input will come.
  virtual int NextCommand(CLoginDlg& dialog) = 0;
  // Waits one timer period (30 ms) of the wait dialog; true when the
  // player pressed its cancel button.
  virtual bool WaitTick(CLoginWaitDlg& dialog) = 0;
};

class CLoginDlg {
 public:
  static constexpr const char* kRegistryKey = "SOFTWARE\\Halm\\Yardball";
  static constexpr const char* kServerConfig = "server.cfg";
  static constexpr size_t kFieldMax = 63;      // name, address, navigate address
  static constexpr size_t kCommandValueMax = 255;
  static constexpr size_t kEditMax = 255;
  // The account and password areas of the login request (64 and 256 bytes).
  static constexpr size_t kAccountMax = 32;
  static constexpr size_t kPasswordMax = 128;

  explicit CLoginDlg(StartupRecord& record);
  ~CLoginDlg();
  CLoginDlg(const CLoginDlg&) = delete;
  CLoginDlg& operator=(const CLoginDlg&) = delete;

  // Runs the dialog on a front end: kDialogOk when the server accepted the
  // login, kDialogCancel when it was closed, kDialogFailed when it could
  // not open.
  int DoModal(CLoginFrontEnd& frontEnd);

  // The steps, public for the front ends and tests.
  bool OnInitDialog();  // false: the dialog ended (configuration)
  // A button press: true when it ends the dialog (result in Result()).
  bool OnCommand(int id);
  bool LoadServerConfig();
  void ParseCommandLine(const char* commandLine);
  // One switch at text (pointing at '/'); returns where scanning resumes, or
  // null when the scan stops.
  const char* ParseSwitch(const char* text);
  void LoadRegistrySettings();
  void SaveRegistrySettings();
  bool ValidateInput();
  bool OnLogin();

  CDialogControls& Controls() { return m_controls; }
  const CDialogControls& Controls() const { return m_controls; }
  int Result() const { return m_result; }
  bool Ended() const { return m_bEnded; }
  int CurrentGroup() const { return m_nGroup; }
  int GroupCount() const { return m_nGroupCount; }
  const ServerGroup& Group(int i) const { return m_groups[i]; }
  bool HasCommandLineCredentials() const { return m_bCommandLineCredentials; }
  const std::string& ForgottenPasswordPage() const { return m_forgottenPage; }
  const std::string& RegistrationPage() const { return m_registrationPage; }
  // The primary screen the resolution list is offered for (headless: 1600 x 1200).
  static void SetScreenSize(int width, int height);
  // How many of the resolutions (800 x 600 up to 1600 x 1200) that screen
  // offers: the first always, each larger one when it fits.
  static int OfferedResolutions();
  // The resolution list's selection when the dialog opens (-1 none): the
  // window that shows the dialog opens at that size.
  static int StartingResolution();
  // The chosen resolution (a list index) as the next start's login dialog
  // preselects it, whatever the remember box says.
  static void RememberResolution(int choice);
  CLoginFrontEnd* FrontEnd() const { return m_pFrontEnd; }

 private:
  void End(int result);
  void ClearPasswordEdit();
  int CheckedServerIndex() const;

  StartupRecord* m_pRecord;
  ServerGroup m_groups[2];
  int m_nGroup = 0;
  int m_nGroupCount = 0;
  std::u16string m_cmdAccount;
  std::u16string m_cmdPassword;
  bool m_bHasCmdAccount = false;
  bool m_bHasCmdPassword = false;
  bool m_bCommandLineCredentials = false;
  std::string m_forgottenPage;
  std::string m_registrationPage;
  // What ValidateInput picked for the request.
  std::u16string m_account;
  std::u16string m_password;
  std::string m_address;
  int m_port = 0;

  CDialogControls m_controls;
  CLoginFrontEnd* m_pFrontEnd = nullptr;
  int m_result = kDialogCancel;
  bool m_bEnded = false;
};

class CLoginWaitDlg {
 public:
  explicit CLoginWaitDlg(StartupRecord& record);
  ~CLoginWaitDlg();
  int DoModal(CLoginFrontEnd& frontEnd);

  void OnInitDialog();
  void OnTimer();
  void OnCancel();
  void OnStatus(int kind, int code);
  void OnProgress(int value);

  CDialogControls& Controls() { return m_controls; }
  bool Ended() const { return m_bEnded; }
  int Result() const { return m_result; }
  bool Done() const { return m_bDone != 0; }
  bool TimerRunning() const { return m_nTimer != -1; }

 private:
  void End(int result);
  void StopTimer() { m_nTimer = -1; }

  StartupRecord* m_pRecord;
  std::uint8_t m_bDone = 0;
  int m_nTimer = -1;
  CDialogControls m_controls;
  bool m_bEnded = false;
  int m_result = kDialogCancel;
};

// True when the server accepted the login; false when the dialog was closed
// or cancelled. The front end: scripted when an input script is given,
// terminal when standard input and output are terminals, else none (the
// step prints kLoginStepStopLine and answers false).
bool RunLoginDialog(StartupRecord& record);
bool RunLoginDialog(StartupRecord& record, CLoginFrontEnd& frontEnd);
// The same step with the dialog's result: kDialogOk, kDialogCancel, or
// kDialogFailed when the dialog could not open.
int RunLoginStep(StartupRecord& record);
int RunLoginStep(StartupRecord& record, CLoginFrontEnd& frontEnd);

// What the network client reports (see the dialog's wait step).
void ReportLoginStatus(int kind, int code, int value);
void ReportLoginProgress(int value);

// The socket error recorded by ReportLoginStatus (-2, -2, code).
bool LoginSocketErrorPending();
int LoginSocketErrorCode();
void ClearLoginSocketError();
// The text shown for a socket error code (the string table's, or text 217
// formatted with the code).
std::u16string LoginSocketErrorText(int code);
// The text of a wait-dialog status code (0..8, -1, -3, -4); empty: none.
std::u16string LoginStatusText(int code);

// The front ends.
std::unique_ptr<CLoginFrontEnd> MakeScriptedLoginFrontEnd(class BrelInputSource* source);
std::unique_ptr<CLoginFrontEnd> MakeTerminalLoginFrontEnd();
