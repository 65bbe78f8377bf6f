/*
 * Runs an assertion dialog as a modal loop of its own inside the game window. The dialog object
 * holds the state; AssertDialogItems and AssertDialogClient turn it into items and a rectangle,
 * which a DialogView lays out, draws and tests presses against. While the loop runs, the window's
 * message handler and modal draw point at locals of RunAssertDialogInWindow, so both are taken off
 * again before it returns.
 */
#include "WindowedAssert.h"

#include <chrono>
#include <thread>

#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"
#include "system/GameWindowHooks.h"

namespace {

using yb::render::DialogItem;
using yb::render::DialogRect;

constexpr float kFontSize = 12.0f;

// ControlRect counts from the dialog's own top left, not the window's: the client position is
// added when the item is placed in the window.
DialogItem Placed(int id, DialogItem::Kind kind, const std::u16string& text) {
  DialogItem it = DialogItem::Make(id, kind, u"", text);
  const SDialogRect r = CAssertDialog::ControlRect(id);
  it.px = static_cast<float>(r.left);
  it.py = static_cast<float>(r.top);
  it.pw = static_cast<float>(r.Width());
  it.ph = static_cast<float>(r.Height());
  return it;
}

}  // namespace

std::vector<DialogItem> AssertDialogItems(const CAssertDialog& dialog) {
  std::vector<DialogItem> items;
  items.push_back(Placed(CAssertDialog::kTitleId, DialogItem::Kind::Static, dialog.Title()));
  items.back().centred = true;
  items.push_back(Placed(CAssertDialog::kAdviceId, DialogItem::Kind::Static, dialog.Advice()));
  // With no help link the item is left out, so there is nothing to press.
  if (!dialog.HelpLink().empty()) {
    items.push_back(Placed(CAssertDialog::kLinkId, DialogItem::Kind::Link, yb::Utf8ToUtf16(dialog.HelpLink())));
  }
  items.push_back(Placed(CAssertDialog::kDetailButtonId, DialogItem::Kind::Button, dialog.ButtonText()));
  if (dialog.IsMessageVisible()) {
    items.push_back(Placed(CAssertDialog::kMessageId, DialogItem::Kind::Static, dialog.Message()));
    items.back().field = true;
  }
  return items;
}

// The position comes from the full rectangle, the size from the current one. In a 1024 x 768
// window a full dialog of 400 x 300 stands at 312, 234, whether or not its details are shown.
DialogRect AssertDialogClient(const CAssertDialog& dialog, int width, int height) {
  const SDialogRect& full = dialog.FullRect();
  const float left = static_cast<float>((width - full.Width()) / 2);
  const float top = static_cast<float>((height - full.Height()) / 2);
  return {left, top, static_cast<float>(dialog.WindowRect().Width()), static_cast<float>(dialog.WindowRect().Height())};
}

int RunAssertDialogInWindow(yb::render::WindowFrontEnd& window, CAssertDialog& dialog) {
  // The game's message callback is not to run under a failed assertion:
  // the dialog takes the window's close and the screenshot key itself.
  struct Messages {
    bool close = false;
    bool screenshot = false;
  } messages;
  window.Input().SetMessageHandler(
      [](unsigned message, uintptr_t wParam, void* ctx) {
        // The handler only sets flags; the loop below acts on them after Poll, outside the message
        // callback.
        auto* m = static_cast<Messages*>(ctx);
        if (message == WM_CLOSE_) m->close = true;
        if (message == WM_KEYUP_ && wParam == VK_SNAPSHOT_) m->screenshot = true;
      },
      &messages);
  yb::render::DialogView view;
  auto layout = [&] {
    const DialogRect client = AssertDialogClient(dialog, window.Window().GetWidth(), window.Window().GetHeight());
    view.LayoutAt(AssertDialogItems(dialog), client, kFontSize);
    // Where it stands, for a look at a picture of it.
    auto at = [](const DialogRect& r) {
      return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
             std::to_string(static_cast<int>(r.w)) + "x" + std::to_string(static_cast<int>(r.h));
    };
    const SDialogRect m = CAssertDialog::ControlRect(CAssertDialog::kMessageId);
    DialogRect button;
    view.RectOf(CAssertDialog::kDetailButtonId, button);
    BREL_Print("assert dialog: details %s, client %s, message box %s, details button %s, close box %s\n",
               dialog.DetailsShown() ? "shown" : "hidden", at(client).c_str(),
               at({client.x + static_cast<float>(m.left), client.y + static_cast<float>(m.top),
                   static_cast<float>(m.Width()), static_cast<float>(m.Height())})
                   .c_str(),
               at(button).c_str(), at(view.CloseBox()).c_str());
  };
  layout();
  // Items are built anew for each draw, so the picture follows the dialog's present state. The
  // lambda refers to view and dialog and must not outlive this call.
  window.SetModalDraw([&](yb::render::GlRenderer& r) { view.Draw(r, u"Hint", AssertDialogItems(dialog)); });
  window.Window().ShowCursor(true);
  int64_t frame = 0;
  while (!messages.close && !window.Input().QuitRequested()) {
    std::vector<BrelInputEvent> events;
    window.Input().Poll(frame++, events);
    for (const BrelInputEvent& e : events) {
      // The button and the close box under the pointer show lit.
      if (e.kind == BREL_EVT_MOUSE_MOVE) view.SetPointer(static_cast<float>(e.x), static_cast<float>(e.y));
      // Pointer moves have been used above; from here on only a press of button 0 counts.
      if (e.kind != BREL_EVT_MOUSE_BTN_DOWN || e.code != 0) continue;
      const std::string press = view.Press(static_cast<float>(e.x), static_cast<float>(e.y));
      if (press == yb::render::DialogView::kClosePress) {
        // Ends the loop at its next test: the rest of this batch of events and one more frame
        // still go through.
        messages.close = true;
      } else if (press == std::to_string(CAssertDialog::kDetailButtonId)) {
        dialog.OnDetailButton();
        // The details change both the item list and the client size, so without a new layout the
        // next press would be tested against the old places.
        layout();
      } else if (press == std::to_string(CAssertDialog::kLinkId)) {
        dialog.OpenHelpLink();
      }
    }
    if (messages.screenshot) {
      messages.screenshot = false;
      if (GetGameWindowOps().takeScreenshot) GetGameWindowOps().takeScreenshot();
    }
    window.DrawFrame();
    window.Window().Swap();
    // Keeps the loop from spinning: at most about 62 passes a second (1000 / 16).
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  // Both hooks refer to locals of this function, so they have to go before it returns.
  window.SetModalDraw(nullptr);
  window.Input().SetMessageHandler(nullptr, nullptr);
  BREL_Print("assert dialog: closed\n");
  return CAssertDialog::kResourceId;
}
