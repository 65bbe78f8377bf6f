#pragma once
// The assertion dialog in the game window: drawn over the window's plain
// ground with its own layout (title, advice, help link, details button and,
// once asked for, the assertion's message), the player's clicks on its
// details button, link and close box handed to the dialog. Print Screen
// still saves the window, the dialog in it.
#include "Engine/render/DialogView.h"
#include "Engine/render/WindowFrontEnd.h"
#include "system/AssertDialog.h"

// The dialog's controls as the view's items, at their places (the message
// only while the details are shown).
std::vector<yb::render::DialogItem> AssertDialogItems(const CAssertDialog& dialog);
// The client area of the dialog as laid out now in a window of `width` x
// `height`: centred on the full dialog, so a change of the details keeps
// its top left where it is.
yb::render::DialogRect AssertDialogClient(const CAssertDialog& dialog, int width, int height);
// Runs the opened dialog in the window until its close box (or the
// window's close) ends it; returns the id it ends with.
int RunAssertDialogInWindow(yb::render::WindowFrontEnd& window, CAssertDialog& dialog);
