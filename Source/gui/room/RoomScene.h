#pragma once
// The room's 3D scene: for each of the six positions a character figure, a
// name plate and the marks (ready, busy, free place, captain, own arrow,
// own ring) under the named nodes of the room scene; the two goalkeepers.
// Every call finds the scene's nodes by name under the root it is given
// (the screen's scene part, which the GUI scene owns); the only pointers it
// keeps are its own figures, which a torn-down scene lets go, not deletes.
#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/room/PlayerNamePlate.h"

class BrelNode;
class CGuiCharacter;
struct SAnimEntry;

// The animation table of the room characters.
const std::vector<SAnimEntry>& RoomAnimations();

// What the scene draws for one position.
struct SRoomSceneMember {
  bool occupied = false;
  bool ai = false;
  bool ready = false;
  bool captain = false;
  bool local = false;
  uint8_t sex = 0;
  int32_t role = 3;
  int32_t ping = 0;
  std::u16string name;
  std::array<uint32_t, 4> icons{};
  std::array<uint32_t, 12> appearance{};
  // The own player's figure wears his account's items (their instance ids
  // per part, 0 bare) over `appearance`, his base look: what he puts on or
  // takes off shows at once, as on the shop's figure.
  bool ownItems = false;
  std::array<uint32_t, 12> owned{};
};

// A name plate as the scene keeps it.
struct SRoomNamePlate {
  bool present = false;
  std::string name;  // UTF-8
  float colour[4] = {0, 0, 0, 0};
  float size = 14.0f;
  int32_t roleCell = -1;  // -1: no role icon (event channels)
  std::array<uint32_t, 4> icons{};
  int32_t ping = 0;
};

// The character at a position.
struct SRoomModel {
  bool present = false;
  int32_t animation = -1;  // id in the room's animation table
  int32_t shaderFrame = 0;
  std::array<uint32_t, 12> appearance{};
  std::array<uint32_t, 12> owned{};  // the own player's worn instance ids
};

class CRoomScene {
 public:
  static constexpr int kPositions = 6;

  CRoomScene() = default;
  CRoomScene(const CRoomScene&) = delete;
  CRoomScene& operator=(const CRoomScene&) = delete;
  ~CRoomScene();

  // A new room scene tree with every named node the room uses; the caller
  // owns it (the screen hands it to the GUI scene as its scene part).
  static BrelNode* BuildTree();

  // Draws one position. In an event channel the plate has no role, icons
  // or ping and the captain and arrow marks are not touched.
  void DrawMember(BrelNode* root, int position, const SRoomSceneMember& m, bool eventChannel);
  // Draws an empty position; `recruit` shows the free-place mark.
  void DrawEmpty(BrelNode* root, int position, bool recruit);
  void SetPing(BrelNode* root, int position, int32_t ping);
  // A goalkeeper's plate over "goalkeeper%d_node": the text alone, no
  // icons, in his side's colour (none for an empty text).
  void DrawKeeperPlate(BrelNode* root, int side, const std::u16string& name);
  void ClearKeeperPlates() { for (auto& p : m_apKeeperPlates) p.reset(); }
  const CPlayerNamePlate* KeeperPlate(int side) const { return m_apKeeperPlates[static_cast<size_t>(side)].get(); }
  // Destroys every model and plate (the screen closes).
  void Clear(BrelNode* root);

  const SRoomNamePlate& Plate(int position) const { return m_plates[position]; }
  const SRoomModel& Model(int position) const { return m_models[position]; }
  // The figure at a position (null before its first member).
  CGuiCharacter* Figure(int position) const { return m_figures[static_cast<size_t>(position)]; }
  // The drawn name plate at a position (null when it shows none).
  const CPlayerNamePlate* DrawnPlate(int position) const { return m_apPlates[static_cast<size_t>(position)].get(); }
  // A named node of the tree ("ready%d_room_node" with the position ...).
  static BrelNode* Node(BrelNode* root, const char* format, int n);
  // Whether a mark is shown (updated and rendered).
  static bool IsShown(BrelNode* root, const char* format, int n);

 private:
  static void Show(BrelNode* root, const char* format, int n, bool on);
  void DestroyFigure(int n);
  // Owned: the figures outlive a torn-down scene, which only lets them go.
  std::array<CGuiCharacter*, kPositions> m_figures{};
  std::array<std::unique_ptr<CPlayerNamePlate>, kPositions> m_apPlates;
  std::array<std::unique_ptr<CPlayerNamePlate>, 2> m_apKeeperPlates;
  std::array<SRoomNamePlate, kPositions> m_plates{};
  std::array<SRoomModel, kPositions> m_models{};
};
