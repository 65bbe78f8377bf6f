#pragma once
// What a field player wears in a match: his record's appearance ids, the
// clothes the room and the wardrobe show him in. Each team has a kit
// ("./Resource/xml/TeamKit.xml": its jersey and shorts, its colour, and
// the whole look of a player whose record names no parts, such as a
// computer player without a character); the kit dresses only such a
// player, while the team's colour marks its side on the labels, plates,
// counters and, over each player's own clothes, his shirt and shorts; a
// keeper wears a light shade of it.
#include <cstdint>
#include <string>

#include "actor/Appearance.h"

class CTeamKits {
 public:
  static constexpr const char* kDefaultFile = "./Resource/xml/TeamKit.xml";

  // False (with a log line) when the file is missing or names no team; the
  // kits then leave every record as it is.
  bool Load(const std::string& path = kDefaultFile);
  bool Loaded() const { return m_loaded; }
  // The slots a player of `team` (0, anything else 1) wears for his
  // record's twelve ids: those ids (a face added where they name none),
  // or the team's look when they name nothing.
  AppearanceSlots Dress(const int32_t (&parts)[12], int32_t team) const;
  // The jersey a team (0, anything else 1) plays in (0: not loaded).
  uint32_t Upper(int32_t team) const { return m_loaded ? m_kits[team == 0 ? 0 : 1].upper : 0u; }
  // The colour of a team's jersey as 0xRRGGBB, the one colour every board
  // and plate that stands for the team shows: the file's `colour`, else
  // team 0 blue and team 1 red.
  uint32_t Colour(int32_t team) const;
  static constexpr uint32_t kDefaultColour[2] = {0x2850C8u, 0xC82828u};
  // The shirt a team's keeper wears (0xRRGGBB): a light shade of the
  // side's colour, so he reads as his side's and still apart from its
  // field players; the file's `keeper`, else these.
  uint32_t KeeperColour(int32_t team) const;
  static constexpr uint32_t kDefaultKeeperColour[2] = {0x6A8CE0u, 0xE06A6Au};

 private:
  struct SKit {
    uint32_t upper = 0, lower = 0;
    uint32_t colour = 0, keeper = 0;
    bool coloured = false, keeperColoured = false;
    AppearanceSlots look{};
  };
  SKit m_kits[2];
  bool m_loaded = false;
};

// The shipped kits, read once on first use: the colour every label and
// plate of a team shows, so it matches the jerseys the world dresses.
const CTeamKits& ShippedTeamKits();

// The side's colour (0xRRGGBB) on one garment of a figure that is not
// dressed from items (a keeper in his own kit): the sub-mesh of `mesh`
// drawn with `material` gets a private copy showing its texture in that
// colour. False when the figure has no such mesh or material. Drawing
// only.
bool WearSideColour(BrelNode& figure, const char* mesh, const char* material, uint32_t rgb);

// The game data's item records by id (none without game data), and the
// engine scene that dresses a character through the shell's
// reference-counted item model groups.
const IAppearanceItems& GameDataAppearanceItems();
std::unique_ptr<IAppearanceScene> MakeShellAppearanceScene(BrelNode& character);
