#pragma once
// Data files and data packs. Every data read of the engine (XML tables,
// layouts, schemes) goes through BrelReadDataFile, which looks in the loaded
// packs first when loading from packs is on, then in the file system.
#include <string>

// Reads a whole file (a system-form path, backslashes allowed) into `out`.
bool BrelReadDataFile(const char* path, std::string& out);

// Pack switches (the pack contents are the engine's own format).
void BREL_SetLoadXmlFromPack(bool on);
bool BREL_IsLoadXmlFromPack();
bool BREL_LoadXdbPack(const char* packName, bool replace);
void BREL_UnloadAllXdbPack();
// The engine's pack file extension, with its dot.
const char* BREL_GetPackExtension();
