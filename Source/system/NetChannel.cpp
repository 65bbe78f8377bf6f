#include "system/NetChannel.h"

CNetChannelA* g_pNetChannelA = nullptr;
CNetChannelB* g_pNetChannelB = nullptr;
CNetChannelC* g_pNetChannelC = nullptr;
