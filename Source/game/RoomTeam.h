#pragma once
// The side a room place plays for, the one rule the room screen, the match
// set-up and the result share: even places team 0 (blue, left), odd places
// team 1 (red, right); -1 for no place (the six places are 0 to 5).
#include <cstdint>

constexpr int32_t TeamOfRoomPlace(int32_t place) { return place < 0 || place > 5 ? -1 : place % 2; }
