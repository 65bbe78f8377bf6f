#include "game/PackedListHolder.h"

CPackedListHolder* g_pPackedListHolder = nullptr;

CPackedListHolder::CPackedListHolder() : CSingleton<CPackedListHolder>(g_pPackedListHolder, this) {}

CPackedListHolder::~CPackedListHolder() = default;
