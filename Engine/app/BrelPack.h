#pragma once
// Data files and data packs. Every data read of the engine (XML tables,
// layouts, schemes) goes through BrelReadDataFile, which looks in the loaded
// packs first when loading from packs is on, then in the file system.
//
// A pack ("data00.dll", "Resource\1033.xdb": the name is only a name) is a
// data file bundling files, little-endian:
//   4 bytes  "YBXP"
//   uint32   format version, 1
//   uint32   entry count
//   entries: uint16 name length, the name (UTF-8), uint32 data length, data
// Names are stored and looked up in one normal form: backslashes become
// '/', a leading "./" and repeated '/' are dropped, ASCII letters are lower
// case; so "Resource\xml\setting.xml" and "./resource/xml/Setting.xml" name
// the same entry. A pack whose entries run past its end, or that repeats a
// name, is refused whole.
#include <string>
#include <utility>
#include <vector>

// Reads a whole file (a system-form path, backslashes allowed) into `out`.
bool BrelReadDataFile(const char* path, std::string& out);

// Pack switches.
void BREL_SetLoadXmlFromPack(bool on);
bool BREL_IsLoadXmlFromPack();
// Loads a pack. replace = true: its files take precedence over the packs
// already loaded; false: the loaded packs keep precedence. Loading a pack
// of the same name again replaces the earlier copy. False when the file is
// missing or malformed (nothing changes then).
bool BREL_LoadXdbPack(const char* packName, bool replace);
void BREL_UnloadAllXdbPack();
// The engine's pack file extension, with its dot.
const char* BREL_GetPackExtension();

// Our own tools and tests: write a pack of (name, contents) pairs.
bool BrelWritePack(const char* path, const std::vector<std::pair<std::string, std::string>>& files);
// The normal form of a name inside packs.
std::string BrelPackNormalName(const std::string& path);
// Names of the loaded packs, highest precedence first.
std::vector<std::string> BrelLoadedPacks();
