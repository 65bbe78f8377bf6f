#pragma once
// The engine allocator: plain heap blocks; null when the allocation fails.
#include <cstddef>

void* BrelMem_Alloc(size_t size);
void BrelMem_Free(void* block);
