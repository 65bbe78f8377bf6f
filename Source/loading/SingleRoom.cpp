#include "loading/SingleRoom.h"

CSingleRoom* g_pSingleRoom = nullptr;

CSingleRoom::CSingleRoom() : CSingleton<CSingleRoom>(g_pSingleRoom, this) {}

CSingleRoom::~CSingleRoom() = default;
