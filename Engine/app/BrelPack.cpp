#include "Engine/app/BrelPack.h"

#include <fstream>
#include <iterator>

#include "Platform/PlatformPath.h"

namespace {
bool g_loadFromPack = false;
}

bool BrelReadDataFile(const char* path, std::string& out) {
  out.clear();
  if (!path) return false;
  std::ifstream f(yb::ToNativePath(path), std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

void BREL_SetLoadXmlFromPack(bool on) { g_loadFromPack = on; }
bool BREL_IsLoadXmlFromPack() { return g_loadFromPack; }
bool BREL_LoadXdbPack(const char* packName, bool) { return packName && yb::PathExists(packName); }
void BREL_UnloadAllXdbPack() {}
const char* BREL_GetPackExtension() { return ".xdb"; }
