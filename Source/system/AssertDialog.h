#pragma once
// The small modal dialog of a failed engine assertion: it asks the player
// to update the graphics runtime and driver, links a help page and, on
// request, shows the assertion's details. Windowed, the game window's
// runner draws it from this state and hands it the clicks; headless it is
// one message box (caption "Hint") holding the title, the advice, the help
// address and the details.
#include <functional>
#include <string>

struct SDialogRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

class CAssertDialog {
 public:
  static constexpr int kResourceId = 217;
  static constexpr int kTitleId = 201, kAdviceId = 203, kLinkId = 205, kDetailButtonId = 1005, kMessageId = 206;
  // Pixels the dialog loses when the details are hidden.
  static constexpr int kDetailsHeight = 148;

  // Runs an opened dialog in the game window and returns the id it ends
  // with; none headless.
  using WindowRunner = std::function<int(CAssertDialog&)>;
  static void SetWindowRunner(WindowRunner runner);

  CAssertDialog();
  void SetMessage(const std::u16string& message) { m_strMessage = message; }
  const std::u16string& Message() const { return m_strMessage; }

  // Dialog opening: texts from the string table, details hidden, layout.
  void OnInitDialog();
  // The details button.
  void OnDetailButton();
  // The help link: opened only when it is an http or https address.
  bool OpenHelpLink() const;
  // Runs the dialog; returns the id it ends with (217, as WM_CLOSE ends it).
  int DoModal();

  const std::u16string& Title() const { return m_strTitle; }
  const std::u16string& Advice() const { return m_strAdvice; }
  const std::u16string& ButtonText() const { return m_strButton; }
  const std::string& HelpLink() const { return m_strLink; }
  bool DetailsShown() const { return m_nDetailsShown == 1; }
  bool IsMessageVisible() const { return m_bMessageVisible; }
  const SDialogRect& WindowRect() const { return m_rcWindow; }
  const SDialogRect& FullRect() const { return m_rcFull; }
  const SDialogRect& DetailsRect() const { return m_rcDetails; }
  // A control's rectangle (one of the ids above) in pixels from the
  // dialog's top left; empty for another id.
  static SDialogRect ControlRect(int id);
  // What the headless box shows.
  std::u16string BoxText() const;

 private:
  void ApplyLayout();

  std::u16string m_strMessage;
  std::u16string m_strTitle, m_strAdvice, m_strButton;
  std::string m_strLink;
  SDialogRect m_rcFull;     // the whole dialog, details shown
  SDialogRect m_rcDetails;  // the details control
  SDialogRect m_rcWindow;   // as laid out now
  int m_nDetailsShown = 0;
  bool m_bMessageVisible = false;
};
