/*
 * Shows what surrounds a player on the pitch and on the HUD, working from a copied look instead of
 * the player itself. LookOf fills that copy; Update takes it with the local player's look and the
 * match context, then moves, shows, builds or deletes nodes to fit. Item icons, attribute arrows
 * and emote text are compared with what was last shown and rebuilt only on a change. Follow moves
 * some of the parts again without a new look. The 2D parts are all built on one anchor, which both
 * calls move.
 */
#include "present/PlayerPresentation.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Player.h"
#include "actor/TeamKit.h"

SPlayerLook LookOf(const CPlayer& p) {
  SPlayerLook l;
  LookOf(p, l);
  return l;
}

void LookOf(const CPlayer& p, SPlayerLook& l) {
  l.id = p.Id();
  l.team = p.Team();
  l.name = p.GetDisplayName();
  l.position = p.DrawnPosition();
  l.yaw = p.Yaw();
  l.fury = p.Fury();
  l.emoteText = p.EmoteText();
  l.passTarget = p.passTarget != 0;
  l.holdsBall = p.HoldState() != 0;
  // The look may be a reused one, so the last call's items must go before this call's are
  // appended.
  l.items.clear();
  for (int i = 0; i < p.GetItemCount(); ++i)
    if (const SCarriedItem* it = p.GetItemAt(i)) l.items.push_back(it->id);
  l.animation = p.AnimationName();
  l.animationTime = p.AnimTime();
  l.simExpressionFrame = p.ExpressionFrame();
  l.maxFury = p.MaxFuryShown();
  l.arrowSource = p.ArrowSource();
  l.arrowKinds = p.ArrowKinds();
  l.arrowsUp = p.ArrowsUp();
  // Both conditions count: a figure that is not rendered for some other reason keeps its label and
  // effects.
  l.hidden = !p.IsRender() && p.Find("Invisible") != nullptr;
}

int32_t ExpressionFrameAt(const CGrowArray<SExpression>& table, const std::string& animation, float time,
                          int32_t current) {
  for (int32_t r = 0; r < table.count; ++r) {
    const SExpression& row = table.data[r];
    if (row.Name != animation) continue;
    // Searching from the last key down relies on the keys rising by Frame. With keys at 0, 10 and
    // 20 and a time of 12, the key at 20 is passed over and the one at 10 gives the face.
    for (int32_t k = row.Frames.count; k-- > 0;)
      if (static_cast<float>(row.Frames.data[k].Frame) <= time) return row.Frames.data[k].Shader;
    // The first row of that name decides; a later row with the same name is not looked at.
    return current;
  }
  return current;
}

BrelEffectNode* AttachEffect(BrelNode& root, const char* name, bool shown) {
  auto* e = new BrelEffectNode(name, true);
  root.AddChild(e);
  e->EnableRender(shown);
  e->EnableUpdate(shown);
  return e;
}

BrelModelNode* ModelOrFile(const char* name, const char* path, const char* bone) {
  auto* m = new BrelModelNode(BrelString(name));
  // The bone is the test of whether the named model really loaded. The node made from the file is
  // returned without that test.
  if (m->GetSubNode(bone) != nullptr) return m;
  delete m;
  return new BrelModelNode(BrelString(path));
}

void ShowNode(BrelNode* n, bool on) {
  if (!n) return;
  n->EnableRender(on);
  n->EnableUpdate(on);
}


BrelColor TeamLabelColour(int32_t team) {
  const uint32_t c = ShippedTeamKits().Colour(team);
  const float r = static_cast<float>((c >> 16) & 0xFFu), g = static_cast<float>((c >> 8) & 0xFFu),
              b = static_cast<float>(c & 0xFFu);
  // Dividing by the largest channel keeps the hue: 32, 64, 128 becomes 0.25, 0.5, 1.0. The floor
  // of 1 keeps a black kit from dividing by zero; it stays black.
  const float top = std::max({r, g, b, 1.0f});
  return BrelColor(r / top, g / top, b / top, 1.0f);
}

CPlayerPresentation::CPlayerPresentation(const SPlayerLook& look, BrelNode* worldParent, Brel2DView* hudView,
                                         int chatState) {
  m_effectRoot.Dependent(false);
  m_2dRoot.Dependent(false);
  if (worldParent) worldParent->AddChild(&m_effectRoot);
  if (hudView) hudView->AddChild(&m_2dRoot);
  m_label = new CHudText(&m_anchor, look.name, TeamLabelColour(look.team), 20.0f);
  m_bubble = new CSpeechBubble("256psd01.png", &m_anchor, "", BrelColor(0, 0, 0, 1), 20.0f, 1.0f);
  m_2dRoot.AddChild(m_label);
  m_2dRoot.AddChild(m_bubble);
  // Any other state leaves the icon null, which ShowNode accepts, so ShowChatIcon may still be
  // called.
  if (chatState >= 0 && chatState <= 2) {
    m_chat = new CChatIcon("gui_chatting_01.png", &m_anchor, chatState, 0.6f, 0, -15, 0, "", BrelColor(), 20, 1.0f);
    m_2dRoot.AddChild(m_chat);
    ShowNode(m_chat, false);
  }
  for (Brel2DEntity* e : {static_cast<Brel2DEntity*>(m_label), static_cast<Brel2DEntity*>(m_bubble)})
    e->SetRenderLayer(790);
  if (m_chat) m_chat->SetRenderLayer(790);
  m_footArrow = AttachEffect(m_effectRoot, look.team == 0 ? "play_foot_arrow_blue" : "play_foot_arrow_red", false);
  // Everyone's side at his feet: the clothes are each player's own, so the
  // ring in the team's colour is what tells the sides apart on the pitch.
  if (look.team == 0 || look.team == 1)
    m_footRing = AttachEffect(m_effectRoot, look.team == 0 ? "play_teammate_blue" : "play_teammate_red", true);
  m_furyFoot = AttachEffect(m_effectRoot, "player_jiqi", true);
  m_passMarker = AttachEffect(m_effectRoot, "eff_ball_point", false);
  // The marker is attached hidden but keeps updating; Update later switches only its rendering.
  m_passMarker->EnableUpdate(true);
  RebuildMarkers(look.items);
}

CPlayerPresentation::~CPlayerPresentation() {
  // The roots are members, so they leave their parents before they are destroyed. The anchor is
  // declared ahead of them and therefore outlives both.
  m_effectRoot.Detach();
  m_2dRoot.Detach();
}

void CPlayerPresentation::RebuildMarkers(const std::vector<int32_t>& items) {
  for (CCharacterMarker* m : m_markers) delete m;
  m_markers.clear();
  // Kept for Update, which compares ids and order, so the same items in another order also rebuild
  // the icons.
  m_markerItems = items;
  for (size_t k = 0; k < items.size(); ++k) {
    char tex[32];
    // Item 42 gives "00042i.png". The icons' offsets then run 15, 40, 65 and so on.
    std::snprintf(tex, sizeof tex, "%05di.png", items[k]);
    auto* m = new CCharacterMarker(tex, &m_anchor, 0.75f, 15.0f + 25.0f * static_cast<float>(k), 20.0f, 0.0f, "",
                                   BrelColor(), 20.0f, 1.0f);
    m->SetRenderLayer(790);
    m_2dRoot.AddChild(m);
    m_markers.push_back(m);
  }
}

void CPlayerPresentation::Say(const std::string& text, int32_t frames) {
  m_bubble->SetText(text, false);
  m_bubble->Show();
  // Update counts this down only in frames where the emote did not change, and hides the bubble on
  // reaching 0. A start value of 0 never counts, so the text stays.
  m_sayFrames = frames;
}

void CPlayerPresentation::HideBubble() {
  m_bubble->Hide();
  // An emote still present in the next look counts as new after this, and its bubble opens again.
  m_shownEmote = -1;
  m_sayFrames = 0;
}

void CPlayerPresentation::ShowArrows(const SPlayerLook& look) {
  // What the simulation keeps of the arrows, drawn: a new source takes the
  // old arrows away, each kind's bit puts its arrows up again the way the
  // last change went.
  if (look.arrowSource != m_arrowSource)
    for (BrelEffectNode*& e : m_arrows) {
      delete e;
      e = nullptr;
    }
  m_arrowSource = look.arrowSource;
  m_arrowKinds = look.arrowKinds;
  m_arrowsUp = look.arrowsUp;
  const bool up = look.arrowsUp;
  const auto put = [this](int i, const char* name) {
    // Deleting the slot's old effect first makes a repeated kind start afresh instead of leaving
    // two nodes.
    delete m_arrows[i];
    m_arrows[i] = new BrelEffectNode(name, false);
    m_effectRoot.AddChild(m_arrows[i]);
  };
  static const char* const kParts[4] = {"eff_xin", "eff_nao", "eff_tui", "eff_zu"};
  // Bit 0 fills slots 0 and 1, bit 1 slots 2 and 3, and bits 2 to 5 share slot 4, where the
  // highest set bit wins. Kinds of 9 (bits 0 and 3) give the item pair and "eff_nao". A bit that
  // clears while the source stays leaves its arrows up.
  for (int bit = 0; bit < 6; ++bit) {
    if ((look.arrowKinds & (1u << bit)) == 0) continue;
    if (bit == 0) {
      put(0, up ? "eff_arrow_item_up" : "eff_arrow_item_down");
      put(1, up ? "eff_arrow_item_up02" : "eff_arrow_item_down02");
    } else if (bit == 1) {
      put(2, up ? "eff_arrow_body_up" : "eff_arrow_body_down");
      put(3, up ? "eff_arrow_body_up02" : "eff_arrow_body_down02");
    } else {
      put(4, kParts[bit - 2]);
    }
  }
}

void CPlayerPresentation::PlaceArrows(const SPlayerLook& look) {
  // The arrows stand beside the player as the view shows him: the item
  // pair to his right, the body pair to his left; the body-part effect on
  // him.
  if (std::all_of(std::begin(m_arrows), std::end(m_arrows), [](const BrelEffectNode* e) { return e == nullptr; }))
    return;
  const BrelCamera* c = BrelCamera::GetCurrent();
  // Without a current camera the world's x axis stands in for the view's right.
  const BrelVec3 right = c != nullptr ? c->GroundRight() : BrelVec3(1.0f, 0.0f, 0.0f);
  static const float kAlong[4] = {1.0f, 1.5f, -1.0f, -1.5f};
  for (int i = 0; i < 5; ++i) {
    if (m_arrows[i] == nullptr) continue;
    m_arrows[i]->Identity();
    m_arrows[i]->Translate(i < 4 ? look.position + right * kAlong[i] : look.position);
  }
}

void CPlayerPresentation::SetFootEffect(const std::string& name) {
  delete m_footRing;
  // The new ring gets its place at the next Follow or Update.
  m_footRing = AttachEffect(m_effectRoot, name.c_str(), true);
}

void CPlayerPresentation::ShowChatIcon(bool on) { ShowNode(m_chat, on); }

// The teammate arrow and the attribute arrows are not moved here; they wait for the next Update.
void CPlayerPresentation::Follow(const BrelVec3& position, float yaw) {
  m_anchor.Identity();
  m_anchor.Translate(position);
  m_anchor.RotateY(yaw);
  // The cached world matrix is set by hand, and has to come after the move and turn to include
  // them.
  m_anchor.SetWorldMatrixCache(m_anchor.GetMatrix());
  for (BrelEffectNode* e : {m_furyFoot, m_footRing}) {
    if (e == nullptr) continue;
    e->Identity();
    e->Translate(position + BrelVec3(0, 0.01f, 0));
  }
  for (BrelEffectNode* e : {m_maxFury, m_passMarker}) {
    if (e == nullptr) continue;
    e->Identity();
    e->Translate(position);
  }
}

void CPlayerPresentation::Update(const SPlayerLook& look, const SPlayerLook* local, const SPresentationContext& ctx) {
  m_anchor.Identity();
  m_anchor.Translate(look.position);
  m_anchor.RotateY(look.yaw);
  m_anchor.SetWorldMatrixCache(m_anchor.GetMatrix());
  m_effectRoot.EnableRender(!look.hidden);
  m_2dRoot.EnableRender(!look.hidden);
  // The local player's own label ranks as own even while he holds the ball.
  m_label->SetPrecedence(local && local->id == look.id ? CHudText::kFirstOwn
                         : look.holdsBall                  ? CHudText::kFirstHolder
                                                           : CHudText::kFirstNone);

  // Emotes: the simulation says which text and for how long.
  if (look.emoteText != m_shownEmote) {
    m_shownEmote = look.emoteText;
    if (look.emoteText >= 0) {
      m_bubble->SetText(ctx.text ? ctx.text(look.emoteText) : std::string(), true);
      m_bubble->Show();
    } else {
      m_bubble->Hide();
    }
  } else if (m_sayFrames > 0 && --m_sayFrames == 0) {
    m_bubble->Hide();
  }

  if (look.items != m_markerItems) RebuildMarkers(look.items);

  // The teammate arrow at the local player's feet, toward a teammate more
  // than 5 units away.
  bool arrow = false;
  if (local && local->id != look.id && local->team == look.team && ctx.modeState != 4 &&
      !(ctx.modeKind == 3 && ctx.missionState == 8)) {
    const BrelVec3 d = look.position - local->position;
    const float dist = BrelMath::Sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (dist > 5.0f) {
      arrow = true;
      m_footArrow->Identity();
      // Puts the arrow 1.2 units from the local player: for d = (6, 0, 8) the distance is 10 and
      // the offset (0.72, 0, 0.96). The distance check above also rules out a division by zero.
      m_footArrow->Translate(local->position + d * (1.2f / dist));
      m_footArrow->RotateY(BrelMath::Atan2(d.x, d.z));
    }
  }
  ShowNode(m_footArrow, arrow);

  m_furyFoot->Identity();
  m_furyFoot->Translate(look.position + BrelVec3(0, 0.01f, 0));
  if (m_footRing) {
    m_footRing->Identity();
    m_footRing->Translate(look.position + BrelVec3(0, 0.01f, 0));
  }

  // Full fury: the effect and its sound once, gone when fury is spent.
  const bool full = ctx.furyMax > 0.0f && look.fury >= ctx.furyMax;
  // The null pointer is what marks the effect as not yet shown, so the sound plays once per
  // filling. A replay gets the effect without the sound.
  if (full && m_maxFury == nullptr) {
    m_maxFury = AttachEffect(m_effectRoot, "eff_player_max_fury", true);
    if (ctx.sound && !ctx.replay) ctx.sound("action", "ACA_FullFury", look.position);
  } else if (!full && m_maxFury) {
    delete m_maxFury;
    // Must be null again, since Follow and the next filling both test it.
    m_maxFury = nullptr;
  }
  if (m_maxFury) {
    m_maxFury->Identity();
    m_maxFury->Translate(look.position);
  }

  if (look.arrowSource != m_arrowSource || look.arrowKinds != m_arrowKinds || look.arrowsUp != m_arrowsUp)
    ShowArrows(look);
  PlaceArrows(look);

  // With no local player the marker stays hidden; opponents never see it.
  m_passMarker->EnableRender(look.passTarget && local && local->team == look.team);
  m_passMarker->Identity();
  m_passMarker->Translate(look.position);

  // Full fury forces face 8. Afterwards, if no table row or key applies, the last face is kept,
  // even that 8.
  m_expression = full ? 8
                      : (ctx.expressions ? ExpressionFrameAt(*ctx.expressions, look.animation, look.animationTime,
                                                             m_expression)
                                         : m_expression);
}
