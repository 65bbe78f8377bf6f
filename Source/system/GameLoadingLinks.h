#pragma once
// The program's links of the loading state, the single-player room and the
// room screen's hand-over: the GUI state and its room and quest screens,
// and the network match session. Each does nothing (or answers no) while
// its object does not exist.
#include "loading/LoadingLinks.h"

ILoadingScreens& GameLoadingScreens();
IMatchSessionLink& GameMatchSessionLink();
// Installs both as the loading links.
void InstallGameLoadingLinks();
