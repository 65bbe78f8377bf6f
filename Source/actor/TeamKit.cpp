/*
 * Reads the two teams' kits from XML and answers which colours and clothes a figure should wear.
 * Load fills both kits and sets m_loaded only when both teams were found; the lookups fall back to
 * the built-in defaults, or to the figure's own parts, without it. ShippedTeamKits holds the one
 * shared set. The rest of the code puts a colour on a single figure's material and links the
 * appearance code to the game's item data and model loading.
 */
#include "actor/TeamKit.h"

#include <cstdlib>
#include <string>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelMesh.h"
#include "Engine/scene/BrelShader.h"
#include "Engine/scene/BrelShaderManager.h"
#include "common/XmlEntries.h"
#include "data/GameDataManager.h"
#include "data/ItemResources.h"

namespace {

// "RRGGBB" as 0xRRGGBB; false for anything else.
bool ReadRgb(const char* text, uint32_t& out) {
  if (text == nullptr || std::char_traits<char>::length(text) != 6) return false;
  char* end = nullptr;
  const unsigned long c = std::strtoul(text, &end, 16);
  // The number has to reach the end of the text: "12345G" stops at the G and is refused. `out` is
  // left untouched on failure, so callers set it beforehand.
  if (end == text || *end != '\0') return false;
  out = static_cast<uint32_t>(c);
  return true;
}

// A missing attribute, or text that does not start with a number, gives 0, which Find below treats
// as no item.
uint32_t Id(const BREL_CXmlElem& e, const char* name) {
  const char* text = e[name];
  return text != nullptr ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : 0u;
}

class CGameDataItems : public IAppearanceItems {
 public:
  const SItemRecord* Find(uint32_t id) const override {
    // Ids above 0x7FFFFFFF are refused because the cast to int32_t could not hold them.
    if (g_pGameDataManager == nullptr || id == 0 || id > 0x7FFFFFFFu) return nullptr;
    return g_pGameDataManager->GetItem(static_cast<int32_t>(id));
  }
};
const CGameDataItems g_gameDataItems;

// The first argument is the callback's context, which neither of these two needs.
bool ShellLoad(void*, const SItemRecord& item) { return LoadStageModelGroup(item); }
bool ShellUnload(void*, const SItemRecord& item) { return UnloadStageModelGroup(item); }

}  // namespace

bool CTeamKits::Load(const std::string& path) {
  // Cleared first, so a failed reload goes back to the defaults even if some kit fields were
  // already overwritten.
  m_loaded = false;
  bool team[2] = {false, false};
  const bool read = yb::ForEachXmlEntry(path, "TeamKit", "Team", [&](const BREL_CXmlElem& e) {
    const uint32_t id = Id(e, "Id");
    // Ids other than 0 and 1 are ignored; they would index past the two kits.
    if (id > 1) return;
    SKit& k = m_kits[id];
    k.upper = Id(e, "upper");
    k.lower = Id(e, "lower");
    // "RRGGBB"; anything else keeps the default of the side.
    k.colour = 0;
    // The flag, not the value, says whether a colour was given, so "000000" is a valid black and
    // not a missing entry.
    k.coloured = ReadRgb(e["colour"], k.colour);
    k.keeper = 0;
    k.keeperColoured = ReadRgb(e["keeper"], k.keeper);
    const char* look = e["look"];
    std::u16string text;
    // Each char is widened on its own, which is right for plain ASCII text. A missing attribute
    // gives an empty text.
    for (const char* c = look != nullptr ? look : ""; *c != '\0'; ++c) text.push_back(static_cast<char16_t>(*c));
    k.look = ParseAppearanceText(text);
    team[id] = true;
  });
  // Both teams are required. If a team appears twice, its later entry wins.
  m_loaded = read && team[0] && team[1];
  if (!m_loaded) BREL_Print("team kits: %s missing or without both teams; records dress as they are\n", path.c_str());
  return m_loaded;
}

const CTeamKits& ShippedTeamKits() {
  // Loaded on the first call and kept for the rest of the run, so later changes to the file are
  // not seen.
  static const CTeamKits kits = [] {
    CTeamKits k;
    k.Load();
    return k;
  }();
  return kits;
}

uint32_t CTeamKits::Colour(int32_t team) const {
  // Team 0 is the first side; any other number counts as the second, which keeps the index in
  // range.
  const int t = team == 0 ? 0 : 1;
  return m_loaded && m_kits[t].coloured ? m_kits[t].colour : kDefaultColour[t];
}

uint32_t CTeamKits::KeeperColour(int32_t team) const {
  const int t = team == 0 ? 0 : 1;
  // The keeper's colour has its own flag, so a kit can give the team's colour and still use the
  // default for its keeper.
  return m_loaded && m_kits[t].keeperColoured ? m_kits[t].keeper : kDefaultKeeperColour[t];
}

// The figure's own parts go before the kit: with all parts 0 he gets the whole kit look, with even
// one part set he keeps his own and at most the face is filled in. Without loaded kits the parts
// come back unchanged.
AppearanceSlots CTeamKits::Dress(const int32_t (&parts)[12], int32_t team) const {
  AppearanceSlots s{};
  bool any = false;
  for (int i = 0; i < kAppearanceSlotCount; ++i) {
    s[static_cast<size_t>(i)] = static_cast<uint32_t>(parts[i]);
    any = any || parts[i] != 0;
  }
  if (!m_loaded) return s;
  const SKit& kit = m_kits[team == 0 ? 0 : 1];
  if (!any) return kit.look;
  // A face is always needed for the skins.
  if (s[kSlotFace] == 0) s[kSlotFace] = kit.look[kSlotFace];
  return s;
}

bool WearSideColour(BrelNode& figure, const char* mesh, const char* material, uint32_t rgb) {
  auto* body = dynamic_cast<BrelEntity*>(figure.GetSubHierarchy(mesh));
  // The figure gets its own mesh and then its own shader, so the colour does not spread to others
  // who share the originals.
  BrelMeshPtr own = body != nullptr ? body->CloneMesh(BrelString(), false) : BrelMeshPtr();
  if (!own) return false;
  // Built from the figure, mesh and material, for example "a/b/c", to keep the copy's name apart
  // from the shared material's.
  const BrelString name((std::string(figure.GetName()) + "/" + mesh + "/" + material).c_str());
  BrelShaderPtr copy = own->CloneShader(name, BrelString(material), false, BrelString());
  BrelTechnique* t = copy ? copy->GetBestTechnique() : nullptr;
  BrelPass* pass = t != nullptr ? t->GetPass(0) : nullptr;
  // On false no colour has been set, so the caller can tell that the figure kept its look.
  if (pass == nullptr) return false;
  // The copy keeps the material's own picture, now in the side's colour.
  if (BrelTextureStage* stage = pass->GetTextureStage(0); stage != nullptr && stage->GetTextureName().empty())
    stage->SetTexture(BrelString(material));
  const std::array<float, 4> c = RgbColour(rgb);
  pass->SetRecolour(BrelColor(c[0], c[1], c[2], c[3]));
  // Out of the manager: the other keeper makes a copy of his own.
  BrelShaderManager::GetSingleton().Remove(copy->GetName());
  return true;
}

const IAppearanceItems& GameDataAppearanceItems() { return g_gameDataItems; }

std::unique_ptr<IAppearanceScene> MakeShellAppearanceScene(BrelNode& character) {
  // The load functions ignore their context, so a null one is enough.
  return std::make_unique<CSceneAppearance>(character, ShellLoad, ShellUnload, nullptr);
}
