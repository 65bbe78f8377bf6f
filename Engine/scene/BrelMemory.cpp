/*
 * Heap blocks from malloc; a request for zero bytes still asks for one.
 */
#include "Engine/scene/BrelMemory.h"

#include <cstdlib>

void* BrelMem_Alloc(size_t size) { return std::malloc(size ? size : 1); }
void BrelMem_Free(void* block) { std::free(block); }
