#pragma once
// Screenshots: the screen saved as a numbered JPEG ("<text 43>_000.jpg" to
// "_999.jpg", the first free number) in "<documents>/<text 43>", reached
// through the engine resource group "Screenshot" (set up once). The engine's
// texture export writes the picture (the window's pixels; nothing headless).
#include <string>

// The user's documents folder: $XDG_DOCUMENTS_DIR, else $HOME/Documents;
// "" when neither names one.
std::string DocumentsFolder();
// The first n from 0 to 999 whose file "<base>_%03d.jpg" is not in the
// folder; -1 when all 1000 are.
int FreeScreenshotNumber(const std::string& folder, const std::string& base);
// The whole action in a given folder: creates it when missing (stops when
// that fails), sets up the group once (`groupReady`), shows the cursor's
// screenshot message, and exports the screen to the first free name. The
// file written, "" when nothing was saved (also when `base` is not a plain
// file name).
std::string TakeScreenshotIn(const std::string& folder, const std::string& base, unsigned char& groupReady);
// The player's screenshot (Print Screen, the replay camcorder): the
// documents folder and text 43 of the application.
std::string TakeScreenshot();

class BrelHierarchy;
// The model dump of the match's debug keys: the node and everything under
// it as a model file "kjp_000.tsm" ... "kjp_999.tsm" (the first free
// number) in `folder`, created when missing, through a resource group of
// its own set up once (`groupReady`). The file written, "" when nothing was
// saved (no node, all 1000 names taken, a write error).
std::string DumpNodeModelIn(const std::string& folder, const BrelHierarchy* node, unsigned char& groupReady);
