#pragma once
// The club screen's side of the network handlers: the list of all clubs is
// kept by the club screen (emblems and club names are looked up in it); the
// other club results say in the log that they are not shown yet.
#include "net/client/ScreenInterfacesCommunity.h"

// Null while there is no club screen.
IStageClubEvents* ClubEventsView();
