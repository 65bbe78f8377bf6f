#include "system/AssertDialog.h"

#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"
#include "Platform/UrlOpener.h"
#include "system/GameApp.h"

namespace {

// Dialog units to pixels for the dialog's 8 pt font: 6 x 13 pixel base
// units, x / 4 and y / 8 of them, rounded (MulDiv).
int MulDiv(int v, int mul, int div) {
  const long long p = static_cast<long long>(v) * mul;
  return static_cast<int>(p >= 0 ? (2 * p + div) / (2 * div) : -((-2 * p + div) / (2 * div)));
}
int DluX(int x) { return MulDiv(x, 6, 4); }
int DluY(int y) { return MulDiv(y, 13, 8); }

constexpr int kDialogW = 211, kDialogH = 182;

// The English texts, for a string table that lacks them.
const char16_t* const kTitle = u"HINT:";
const char16_t* const kAdvice =
    u"If you see this message, please try to:\n1.Install the latest graphics runtime.\n2.Install the latest driver of "
    u"your graphic card.";
const char16_t* const kButton = u"Detail";

CAssertDialog::WindowRunner& Runner() {
  static CAssertDialog::WindowRunner runner;
  return runner;
}

std::u16string Text(int id, const char16_t* fallback) {
  const char16_t* t = GetResString(id);
  return (t && *t) ? std::u16string(t) : std::u16string(fallback);
}

}  // namespace

void CAssertDialog::SetWindowRunner(WindowRunner runner) { Runner() = std::move(runner); }

SDialogRect CAssertDialog::ControlRect(int id) {
  // The dialog template's places, in dialog units: x, y, width, height.
  struct Place {
    int id, x, y, w, h;
  };
  static constexpr Place kPlaces[] = {{kTitleId, 15, 7, 156, 10},     {kAdviceId, 17, 19, 152, 36},
                                      {kLinkId, 17, 64, 106, 9},      {kDetailButtonId, 162, 62, 42, 15},
                                      {kMessageId, 7, 83, 197, 91}};
  for (const Place& p : kPlaces)
    if (p.id == id) return {DluX(p.x), DluY(p.y), DluX(p.x + p.w), DluY(p.y + p.h)};
  return {};
}

CAssertDialog::CAssertDialog() {
  m_rcFull = {0, 0, DluX(kDialogW), DluY(kDialogH)};
  m_rcDetails = ControlRect(kMessageId);
  m_rcWindow = m_rcFull;
}

void CAssertDialog::OnInitDialog() {
  // Centred on the game window (800 x 600 before it has a size).
  int w = 800, h = 600;
  if (g_pGameApp && g_pGameApp->m_nWindowWidth > 0 && g_pGameApp->m_nWindowHeight > 0) {
    w = g_pGameApp->m_nWindowWidth;
    h = g_pGameApp->m_nWindowHeight;
  }
  const int left = (w - m_rcFull.Width()) / 2, top = (h - m_rcFull.Height()) / 2;
  m_rcFull = {left, top, left + DluX(kDialogW), top + DluY(kDialogH)};
  m_rcWindow = m_rcFull;
  m_strTitle = Text(30, kTitle);
  m_strAdvice = Text(31, kAdvice);
  m_strButton = Text(32, kButton);
  m_strLink = GetResStringA(33);
  m_nDetailsShown = 0;
  ApplyLayout();
}

void CAssertDialog::ApplyLayout() {
  m_bMessageVisible = m_nDetailsShown == 1;
  const int height = m_nDetailsShown == 1 ? m_rcFull.Height() : m_rcFull.Height() - kDetailsHeight;
  // Keeps the dialog where it is.
  m_rcWindow = {m_rcWindow.left, m_rcWindow.top, m_rcWindow.left + m_rcFull.Width(), m_rcWindow.top + height};
}

void CAssertDialog::OnDetailButton() {
  m_nDetailsShown = m_nDetailsShown == 1 ? 0 : 1;
  ApplyLayout();
}

bool CAssertDialog::OpenHelpLink() const {
  if (!yb::IsOpenableUrl(m_strLink)) {
    BREL_Print("Assert dialog: help link \"%s\" is not a web address; not opened\n", m_strLink.c_str());
    return false;
  }
  return yb::OpenUrl(m_strLink) != yb::UrlOpenResult::Refused;
}

std::u16string CAssertDialog::BoxText() const {
  std::u16string text = m_strTitle + u"\n" + m_strAdvice;
  if (!m_strLink.empty()) text += u"\n" + yb::Utf8ToUtf16(m_strLink);
  text += u"\n\n" + m_strMessage;
  return text;
}

int CAssertDialog::DoModal() {
  OnInitDialog();
  if (Runner()) return Runner()(*this);
  // Headless there is nobody to press the details button: the box carries
  // the details, and the player's only choice is to close it.
  BREL_ShowMessageBoxW(BoxText(), u"Hint", BREL_MB_OK | BREL_MB_ICONERROR);
  return kResourceId;
}
