#pragma once
// The football pitches of the game and the map lists of each kind of game,
// from the localized "maps.xml".
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/scene/BrelString.h"

struct SMapEntry {
  int32_t Id = 0;
  BrelString Name;  // string-table text Id + 9000, never the file's
  BrelString Icon;
  BrelString Image;
  BrelString GKModel;
  BrelString GKModelDir;
  BrelString Location;
  BrelString PreViewCreate;
  BrelString PreViewRoom;
  BrelString Settings;
  BrelString Igad;
};

// Type 0: the room screen's maps; 1: drawn for a match world; 2: practice
// (first map); 3: missions (first map); 4: drawn for rooms of maps 16 to 20.
using MapLists = std::array<std::vector<int32_t>, 5>;

// Map entries by keyed assignment and the lists; false when the file does
// not parse (both stay as they were).
bool LoadMaps(const std::string& path, std::map<int32_t, SMapEntry>& maps, MapLists& lists);

// Where a match on map `mapId` reads its files: the map's folder and
// settings file in the game data's map table when it is loaded, else in the
// embedded table (read once); the default pitch's for an id without an
// entry (a random map, 65535, is drawn only by the world).
struct SMapFiles {
  std::string folder = "./Resource/map/default/";
  std::string settings = "./Resource/map/default/xml/setting.xml";
};
SMapFiles PlayedMapFiles(int32_t mapId);
