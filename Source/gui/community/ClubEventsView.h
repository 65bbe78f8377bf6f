#pragma once
// The club screen as the network handlers see it.
#include "net/client/ScreenInterfacesCommunity.h"

// Null while there is no club screen.
IStageClubEvents* ClubEventsView();
