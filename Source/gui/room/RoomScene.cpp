#include "gui/room/RoomScene.h"

#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelNode.h"
#include "Platform/TextConvert.h"
#include "game/RoomTeam.h"
#include "gui/FigureView.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiServices.h"

namespace {

constexpr const char* kPositionNodes[] = {"player%d_room_node",  "player%d_name_node", "ready%d_room_node",
                                          "busy%d_room_node",    "recruit%d_room_node", "player%d_huwan_node",
                                          "player%d_arrow_node", "player%d_ring_node"};
constexpr const char* kModelNode = "player%d_model";
constexpr const char* kPlateNode = "player%d_plate";

std::string Name(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// Name plate colours by team (position parity) and readiness.
void PlateColour(int position, bool ready, float (&c)[4]) {
  const float dark = 135.0f / 255.0f;
  const bool team1 = TeamOfRoomPlace(position) == 1;
  const float v = ready ? dark : 1.0f;
  c[0] = team1 ? v : 0.0f;
  c[1] = 0.0f;
  c[2] = team1 ? 0.0f : v;
  c[3] = 1.0f;
}

std::string PlateFont() {
  return GuiServices().GetMessageFont ? GuiServices().GetMessageFont() : std::string("times_12");
}

}  // namespace

// The room characters' animations: rests cycling into a wait, the ready
// poses, and the captain's own rest.
const std::vector<SAnimEntry>& RoomAnimations() {
  static const std::vector<SAnimEntry> kAnims = {
      {0, "rest_w03", 1},  {1, "rest_w03", 2},  {2, "rest_w03", 3},  {3, "rest_w03", 4},  {4, "waiting", 0},
      {6, "ready_w", 6},   {10, "rest_w", 11},  {11, "rest_w", 12},  {12, "rest_w", 13},  {13, "rest_w", 14},
      {14, "rest_w", 15},  {15, "waiting", 10}, {16, "ready_b", 16}, {20, "rest_w02", 21}, {21, "rest_w02", 22},
      {22, "rest_w02", 23}, {23, "rest_w02", 24}, {24, "rest_w02", 25}, {25, "rest_w02", 26}, {26, "waiting", 20}};
  return kAnims;
}

CRoomScene::~CRoomScene() {
  for (int n = 0; n < kPositions; ++n) DestroyFigure(n);
}

void CRoomScene::DestroyFigure(int n) {
  CGuiCharacter*& figure = m_figures[static_cast<size_t>(n)];
  if (!figure) return;
  if (figure->GetParent()) figure->GetParent()->RemoveChild(figure);
  delete figure;
  figure = nullptr;
}

namespace {
// The places' distances from the middle, nearest first.
constexpr float kRowX[3] = {0.95f, 2.25f, 3.55f};
const BrelVec3 kKeeper(2.6f, 0.5f, 8.0f);
constexpr float kPlateHeight = 2.45f;  // a name node's height over its place
constexpr float kKeeperPlateSize = 18.0f;
}  // namespace

BrelNode* CRoomScene::BuildTree() {
  auto* root = new BrelNode(BrelString("scn_room"));
  auto* room = new BrelNode(BrelString("room_node"));
  root->AddChild(room);
  for (int n = 0; n < kPositions; ++n)
    for (const char* format : kPositionNodes) {
      // One row across as the shipped scene stands them: team 0 on the
      // left, team 1 on the right, each team's three from the middle out.
      auto* node = new BrelNode(BrelString(Name(format, n)));
      const float x = kRowX[n / 2];
      node->SetMatrix(BrelMat4::Translation(BrelVec3(n % 2 == 0 ? -x : x, 0.0f, 0.0f)));
      if (format == kPositionNodes[4])
        node->AddChild(figure_view::MakePickNode("recruit", BrelVec3(-0.5f, 0.0f, -0.5f), BrelVec3(0.5f, 2.0f, 0.5f)));
      const bool mark = format != kPositionNodes[0] && format != kPositionNodes[1];
      if (mark) {
        node->EnableRender(false);
        node->EnableUpdate(false);
      }
      room->AddChild(node);
    }
  // The goalkeepers stand on the map preview's pitch, each before his own
  // side's goal: among the places they would read as members.
  for (int i = 0; i < 2; ++i) {
    auto* keeper = new BrelNode(BrelString(Name("goalkeeper%d_node", i)));
    keeper->SetMatrix(BrelMat4::Translation(BrelVec3(i == 0 ? -kKeeper.x : kKeeper.x, kKeeper.y, kKeeper.z)));
    room->AddChild(keeper);
  }
  // The team signs: a click on the other team's asks to change sides.
  for (int i = 0; i < 2; ++i) {
    BrelNode* sign = figure_view::MakePickNode(Name("room_paizi%d", i).c_str(), BrelVec3(-0.5f, 2.5f, -0.1f),
                                               BrelVec3(0.5f, 3.0f, 0.1f));
    sign->SetMatrix(BrelMat4::Translation(BrelVec3(i == 0 ? -kRowX[1] : kRowX[1], 0.9f, 0.5f)));
    room->AddChild(sign);
  }
  for (const char* side : {"l", "m", "r"}) {
    auto* holder = new BrelNode(BrelString(std::string(side) + "_node"));
    holder->AddChild(new BrelNode(BrelString(std::string("land_") + side + "_node")));
    if (side[0] != 'm') holder->AddChild(new BrelNode(BrelString(std::string("map_") + side + "_node")));
    room->AddChild(holder);
  }
  return root;
}

BrelNode* CRoomScene::Node(BrelNode* root, const char* format, int n) {
  return root ? root->GetSubNode(Name(format, n)) : nullptr;
}

bool CRoomScene::IsShown(BrelNode* root, const char* format, int n) {
  const BrelNode* node = Node(root, format, n);
  return node && node->IsRender() && node->IsUpdate();
}

void CRoomScene::Show(BrelNode* root, const char* format, int n, bool on) {
  if (BrelNode* node = Node(root, format, n)) {
    node->EnableUpdate(on);
    node->EnableRender(on);
  }
}

void CRoomScene::DrawMember(BrelNode* root, int n, const SRoomSceneMember& m, bool eventChannel) {
  if (n < 0 || n >= kPositions) return;
  // Character: a fresh model takes the place of the old one (keeping its
  // animation when it had one running).
  SRoomModel& model = m_models[n];
  const std::array<uint32_t, 12> owned = m.ownItems ? m.owned : std::array<uint32_t, 12>{};
  const bool newLook = !model.present || model.appearance != m.appearance || model.owned != owned;
  model.present = true;
  model.appearance = m.appearance;
  model.owned = owned;
  CGuiCharacter*& figure = m_figures[static_cast<size_t>(n)];
  // A new figure of the look; an older one hands over its animations.
  CGuiCharacter* older = figure;
  const std::vector<SAnimEntry>* anims = older ? nullptr : &RoomAnimations();
  figure = m.ownItems ? CGuiCharacter::CreateWithItems(older, owned.data(), m.appearance.data(), anims)
                      : CGuiCharacter::Create(older, m.appearance.data(), anims);
  if (figure && newLook) {
    std::string parts;
    for (uint32_t id : figure->GetParts()) parts += " " + std::to_string(id);
    BREL_Print("room: the figure at place %d wears%s\n", n, parts.c_str());
  }
  if (figure) {
    // He wears his own clothes here, as the look gives them: the room is
    // where a person sees what he put on (his side shows in his plate's
    // colour and his place); the match draws the side's kit over them.
    figure->Rename(BrelString(Name(kModelNode, n)));
    if (BrelNode* holder = Node(root, "player%d_room_node", n)) {
      if (figure->GetParent() != holder) {
        if (figure->GetParent()) figure->GetParent()->RemoveChild(figure);
        holder->AddChild(figure);
      }
    }
    figure->EnableUpdate(true);
    figure->EnableRender(true);
  }
  // Pose by sex: the captain outside event channels waits in his own pose.
  const bool captainPose = m.captain && !eventChannel;
  if (m.sex == 1 || m.sex == 2) {
    if (captainPose) {
      model.animation = 20;
      model.shaderFrame = 7;
    } else if (m.ready) {
      model.animation = m.sex == 1 ? 16 : 6;
      model.shaderFrame = 7;
    } else {
      model.animation = m.sex == 1 ? 10 : 0;
      model.shaderFrame = 0;
    }
  } else {
    model.animation = -1;
  }
  if (figure && model.animation >= 0) {
    figure->PlayAnimationById(model.animation);
    figure->SetShaderFrame(model.shaderFrame);
  }
  const bool readyMark = !captainPose && m.ready;
  if (readyMark && !IsShown(root, "ready%d_room_node", n) && Node(root, "ready%d_room_node", n))
    BREL_Print("room: place %d shows the READY plate (%s)\n", n, yb::Utf16ToUtf8(m.name).c_str());
  Show(root, "ready%d_room_node", n, readyMark);
  // Name plate, made anew.
  BrelNode* plateHolder = Node(root, "player%d_name_node", n);
  m_apPlates[static_cast<size_t>(n)].reset();
  SRoomNamePlate& plate = m_plates[n];
  plate = SRoomNamePlate();
  plate.present = true;
  plate.name = yb::Utf16ToUtf8(m.name);
  PlateColour(n, m.ready, plate.colour);
  if (!eventChannel) {
    plate.roleCell = m.role >= 0 && m.role <= 2 ? m.role : -1;
    plate.icons = m.icons;
    plate.ping = m.ai ? 0 : m.ping;
  }
  auto& drawn = m_apPlates[static_cast<size_t>(n)];
  drawn = std::make_unique<CPlayerNamePlate>(BrelString(plate.name), plate.colour, plate.size, PlateFont().c_str());
  drawn->Root()->Rename(BrelString(Name(kPlateNode, n)));
  if (!eventChannel) {
    if (plate.roleCell >= 0) drawn->SetChatState(plate.roleCell, false);
    drawn->SetItemIcons(plate.icons);
    drawn->SetPing(plate.ping);
  }
  if (plateHolder) plateHolder->AddChild(drawn->Root());
  if (!eventChannel) {
    Show(root, "player%d_huwan_node", n, m.captain);
    Show(root, "player%d_arrow_node", n, m.local && !m.captain);
  }
  Show(root, "player%d_ring_node", n, m.local);
  Show(root, "busy%d_room_node", n, false);
  Show(root, "recruit%d_room_node", n, false);
}

void CRoomScene::DrawEmpty(BrelNode* root, int n, bool recruit) {
  if (n < 0 || n >= kPositions) return;
  // The model stays for the next member at this position, hidden.
  if (CGuiCharacter* figure = m_figures[static_cast<size_t>(n)]) {
    figure->EnableUpdate(false);
    figure->EnableRender(false);
  }
  m_apPlates[static_cast<size_t>(n)].reset();
  m_plates[n] = SRoomNamePlate();
  for (const char* mark : {"player%d_huwan_node", "player%d_arrow_node", "player%d_ring_node", "ready%d_room_node",
                           "busy%d_room_node"})
    Show(root, mark, n, false);
  Show(root, "recruit%d_room_node", n, recruit);
}

void CRoomScene::SetPing(BrelNode*, int n, int32_t ping) {
  if (n < 0 || n >= kPositions || !m_plates[n].present) return;
  m_plates[n].ping = ping;
  if (auto& drawn = m_apPlates[static_cast<size_t>(n)]) drawn->SetPing(ping);
}

void CRoomScene::DrawKeeperPlate(BrelNode* root, int side, const std::u16string& name) {
  if (side < 0 || side > 1) return;
  auto& plate = m_apKeeperPlates[static_cast<size_t>(side)];
  plate.reset();
  BrelNode* keeper = Node(root, "goalkeeper%d_node", side);
  if (!keeper || name.empty()) return;
  // A member's not-ready colour of that side: the keeper is his side's.
  float colour[4];
  PlateColour(side, false, colour);
  // Twice as far off as the places: a little larger, short of running
  // over the members beside him.
  plate = std::make_unique<CPlayerNamePlate>(BrelString(yb::Utf16ToUtf8(name)), colour, kKeeperPlateSize,
                                             PlateFont().c_str());
  plate->Root()->Rename(BrelString(Name("keeper%d_plate", side)));
  // Over his head as a member's plate is over a member's.
  plate->Root()->SetMatrix(BrelMat4::Translation(BrelVec3(0.0f, kPlateHeight, 0.0f)));
  keeper->AddChild(plate->Root());
}

void CRoomScene::Clear(BrelNode*) {
  ClearKeeperPlates();
  for (int n = 0; n < kPositions; ++n) {
    m_apPlates[static_cast<size_t>(n)].reset();
    DestroyFigure(n);
    m_plates[n] = SRoomNamePlate();
    m_models[n] = SRoomModel();
  }
}
