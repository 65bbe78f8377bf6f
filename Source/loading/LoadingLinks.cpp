/*
 * Keeps the program's single copy of the links, null until installed.
 */
#include "loading/LoadingLinks.h"

namespace {
SLoadingLinks g_links;
}  // namespace

void SetLoadingLinks(const SLoadingLinks& links) { g_links = links; }
const SLoadingLinks& LoadingLinks() { return g_links; }
