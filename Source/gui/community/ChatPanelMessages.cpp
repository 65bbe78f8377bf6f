// The lines that pass through the chat panel: typed texts become commands
// or chat messages, received lines are formatted, filtered by channel and
// club and routed to the views, and yelling lines cross the two-line bar.
#include <algorithm>

#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"
#include "data/AccountData.h"
#include "data/ChatClubTables.h"
#include "gui/community/ChatPanel.h"
#include "gui/community/CommunityText.h"
#include "gui/GUISystem.h"
#include "net/client/ItemBlock.h"
#include "net/client/OwnedItemRules.h"

using BRELGUIX::CWidget;

namespace {

// The five widget names are also the keys of m_views. A line whose type has no view of its own
// goes to all of them, as does a warning meant for every view.
constexpr const char* kChannelViews[] = {"gui_chat_output_n", "gui_chat_output_w", "gui_chat_output_t",
                                         "gui_chat_output_c", "gui_chat_output_co"};
constexpr const char* kAllView = "gui_chat_output";
constexpr const char* kGameView = "gui_chat_game_output";
// Byte offset of the club id, a little-endian 32-bit value, in the character record's m_aData.
constexpr int kClubIdAt = 1056;

// Yields -1 without a character, the same value SendChat takes for "in no club".
int32_t ClubIdOf(const SCharacterRecord* c) { return c ? yb::LoadLE<int32_t>(c->m_aData + kClubIdAt) : -1; }

// The narrow form the command aliases are compared with: each unit's low byte.
std::string Narrow(const std::u16string& s) {
  // One byte comes out for each unit, so an index into the result is also valid in the wide text;
  // ParseCommand cuts the wide text on that basis. The form is lossy: U+0141 becomes 'A' (0x41),
  // so it serves for comparing and not for showing.
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s) out.push_back(static_cast<char>(c & 0xFF));
  return out;
}

}  // namespace

// There are three outcomes: a view's name, "" for a line that belongs to no channel view, and null
// for one that belongs to all five. A caller must test for null before it looks at the first
// character.
const char* CChatPanel::ViewOfType(int type) {
  switch (type) {
    case 1: return "gui_chat_output_n";
    case 2: return "gui_chat_output_t";
    case 3: return "gui_chat_output_w";
    case 4: return "gui_chat_output_c";
    case 5: return "gui_chat_output_co";
    case 6:
    case 7:
    case 12: return "";
    default: return nullptr;  // every channel view
  }
}

// Colours are 0xAARRGGBB. Types not listed, such as 0, come out black.
uint32_t CChatPanel::ColourOfType(int type) {
  switch (type) {
    case 1: return 0xFF000000;
    case 2: return 0xFF000CFF;
    case 3: return 0xFFE400E1;
    case 4: return 0xFF25BD01;
    case 5: return 0xFF006F0A;
    case 6: return 0xFFF90000;
    case 7: return 0xFF000CFF;
    case 8: return 0xFFFF5A00;
    case 9: return 0xFFFC7100;
    case 10: return 0xFFFFFFFF;
    case 12: return 0xFFF90000;
    default: return 0xFF000000;
  }
}

// Looks up without creating an entry; an unknown view yields a shared empty list. The reference is
// to the live list, so its contents change with the next line appended.
const std::deque<CChatPanel::SViewLine>& CChatPanel::ViewLines(const std::string& view) const {
  static const std::deque<SViewLine> kNone;
  auto it = m_views.find(view);
  return it == m_views.end() ? kNone : it->second;
}

// The replacement colours are not themselves among the cases, so applying this twice gives the
// same result as once.
uint32_t CChatPanel::OnPitchColour(uint32_t colour) {
  // The panel's dark inks are made for its white page; over the grass the
  // game view takes the light ones the match's own texts use.
  switch (colour) {
    case 0xFF000000: return 0xFFFFFFFF;
    case 0xFF000CFF: return 0xFF9CD2FF;
    case 0xFF006F0A: return 0xFFB4FF96;
    default: return colour;
  }
}

// m_views holds the truth and the widget is rebuilt from it on each append. The game view's colour
// is converted before it is stored, so its kept lines already have their pitch colours.
void CChatPanel::AppendToView(const std::string& view, uint32_t colour, const std::u16string& line) {
  if (view == kGameView) colour = OnPitchColour(colour);
  auto& lines = m_views[view];
  // Lines are kept without their line feed; the view puts one after each.
  std::u16string text = line;
  if (!text.empty() && text.back() == u'\n') text.pop_back();
  lines.push_back(SViewLine{colour, text});
  // The limit is applied before the view is shown: the 101st line pushes out the oldest, and in
  // the game view the 11th does.
  const size_t limit = view == kGameView ? kGameViewLines : kViewLines;
  while (lines.size() > limit) lines.pop_front();
  const size_t length = ShowView(view);
  // The caret after the newest line: the view follows it unless held.
  BRELGUIX::CMultiLineEditboxWidget box(view.c_str());
  box.SetCaretIndex(length);
  if (view == m_strHeldView)
    BREL_Print("chat: a new line leaves %s at line %zu\n", view.c_str(), box.GetFirstVisibleLine());
}

// Builds one text and one colour per kept line, in the same order. The returned length counts
// UTF-16 units with the line feeds: lines "ab" and "c" give 3 + 2 = 5, the position after the last
// line.
size_t CChatPanel::ShowView(const std::string& view) {
  const std::deque<SViewLine>& lines = m_views[view];
  std::u16string all;
  std::vector<uint32_t> colours;
  colours.reserve(lines.size());
  for (const SViewLine& l : lines) {
    all += l.text + u"\n";
    colours.push_back(l.colour);
  }
  BRELGUIX::CMultiLineEditboxWidget(view.c_str()).SetColouredText(all, std::move(colours));
  return all.size();
}

// Writes to the views directly and looks at neither the options nor the tab filter; a caller that
// wants the warning to be optional checks bit 0x200 first.
void CChatPanel::AppendWarning(int stringId, bool allViews) {
  const std::u16string text = community::Text(stringId);
  AppendToView(kAllView, kWarningColour, text);
  if (allViews) {
    for (const char* v : kChannelViews) AppendToView(v, kWarningColour, text);
    AppendToView(kGameView, kWarningColour, text);
  }
}

int CChatPanel::CountYellingCards() const {
  const SCharacterRecord* c = S().Character();
  return c ? static_cast<int>(COwnedItems::CountYellingCards(*c)) : 0;
}

// ---- Typed text ----

int CChatPanel::ParseCommand(const std::u16string& input, std::u16string& text) {
  // text is always filled, even when no command is found, with the emotion codes already replaced.
  // The result is 0 for plain text, 1 to 6 for a bare channel alias, 1001 to 1006 for an alias
  // followed by text, or one of the ECommand values.
  text = input;
  std::u16string codeFormat = community::Text(1199);
  if (codeFormat.empty()) codeFormat = u"#%d";
  // Counts down so that longer numbers go first. With the format "#%d", an upward count would turn
  // "#12" into emotion 1 followed by a stray "2".
  for (int n = kEmotions - 1; n >= 0; --n) {
    const std::u16string code = community::Format(codeFormat, {static_cast<int64_t>(n)});
    // An empty code would be found at every position, and the replacement loop below would insert
    // characters without end.
    if (code.empty()) continue;
    const std::u16string emotion(1, static_cast<char16_t>(0xE000 + n));
    for (size_t at = text.find(code); at != std::u16string::npos; at = text.find(code, at + 1))
      text.replace(at, code.size(), emotion);
  }
  const std::vector<SChatCmd>* commands = S().Commands();
  if (!commands) return 0;
  // Taken after the emotions are replaced, so that its indices match text, which is cut further
  // down.
  const std::string narrow = Narrow(text);
  for (const SChatCmd& cmd : *commands) {
    const int id = cmd.cmd_id;
    const bool channel = id >= 1 && id <= 6;
    if (!channel && id != CMD_LEAVE_CLUB && id != CMD_DISBAND_CLUB && id != CMD_MONEY) continue;
    for (const BrelString& aliasText : cmd.texts) {
      const std::string alias = aliasText.c_str();
      if (alias.empty() || narrow.compare(0, alias.size(), alias) != 0) continue;
      if (narrow.size() == alias.size()) {
        if (id == CMD_MONEY) m_nCommandValue = 0;
        return id;
      }
      // An alias counts only as a whole word: "/w" matches "/w Bob" but not "/who".
      if (narrow[alias.size()] != ' ') continue;
      // The rest keeps the wide text as typed (the narrow copy only finds
      // the command).
      const std::u16string rest = text.substr(alias.size() + 1);
      // The alias and one space are removed and 1000 is added to the id. If "/t" is an alias of
      // channel 2, "/t hi" gives 1002 with text "hi".
      if (channel) {
        text = rest;
        return id + 1000;
      }
      // The two club commands have no branch here, so they count only when typed alone; with words
      // after them the search goes on, and the line may end up as plain text.
      if (id == CMD_MONEY) {
        // The amount is stored negated: "50" becomes -50. Text that does not start with a number
        // gives 0.
        m_nCommandValue = -std::atoi(Narrow(rest).c_str());
        return CMD_MONEY;
      }
    }
  }
  return 0;
}

// True means there was nothing to send or the line was sent. False covers everything else,
// including a command that was carried out.
bool CChatPanel::SubmitInput() {
  CWidget box(InputBoxName());
  const std::u16string typed = box.GetTextW();
  if ((typed.size() & 0xFF) == 0) return true;
  int sendChannel = m_nChannel;
  std::u16string text;
  const int code = ParseCommand(typed, text);
  const SCharacterRecord* me = S().Character();
  // Says why in a system line, empties the box and returns false, so callers can return its result
  // directly.
  auto refuse = [&](int stringId) {
    AddSystemLine(community::Text(stringId));
    box.SetTextW(u"");
    return false;
  };
  // A bare alias changes m_nChannel for the lines that follow. The codes above 1000 only set
  // sendChannel, which lasts for this one line.
  if (code >= 1 && code <= 6) {
    if (IsChannelButton(code)) {
      m_nChannel = code;
      box.SetTextW(u"");
      return false;
    }
    if (code == 2) return refuse(S().CurrentScreen() == GUI_STAGE_ROOM ? 1171 : 1168);
    if (code == 6) return refuse(S().ModeRunning() ? 1169 : 1171);
    return refuse(code == 5 ? 1170 : 1171);
  }
  if (code == CMD_LEAVE_CLUB || code == CMD_DISBAND_CLUB) {
    const uint32_t club = static_cast<uint32_t>(ClubIdOf(me));
    if (code == CMD_LEAVE_CLUB)
      S().SendGuildQuit(club);
    else
      S().SendGuildDisband(club);
    S().SetWaitBits(0x2);
    box.SetTextW(u"");
    return false;
  }
  if (code == CMD_MONEY) {
    S().SendMoneyRequest(m_nCommandValue);
    box.SetTextW(u"");
    return false;
  }
  if (code > 1000 && code <= 1006 && code != 1003) {
    const int ch = code - 1000;
    if (!IsChannelButton(ch)) {
      if (ch == 2) return refuse(S().CurrentScreen() == GUI_STAGE_ROOMLIST ? 1168 : 1171);
      if (ch == 6) return refuse(S().ModeRunning() ? 1169 : 1171);
      return refuse(1171);
    }
    // The length is that of the typed line, alias and space included. With a limit of 50, 53 units
    // still pass and 54 are refused.
    if (ch == 6 && static_cast<int>(typed.size() & 0xFF) > m_nMaxYelling + 3) {
      AddSystemLine(community::Text(1166, {static_cast<int64_t>(m_nMaxYelling)}));
      box.SetTextW(u"");
      return false;
    }
    sendChannel = ch;
  } else if (code == 1003) {
    // The name ends at the first space: "Bob hello" whispers "hello" to Bob. If the name or the
    // text is missing, the whole typed line goes to the current channel instead.
    const size_t p = text.find(u' ');
    if (p != std::u16string::npos && p > 0 && p + 1 < text.size()) {
      CWidget("gui_chat_friend_name").SetTextW(text.substr(0, p));
      text = text.substr(p + 1);
      sendChannel = 3;
    } else {
      text = typed;
    }
  }
  // A line the message's one-byte size cannot carry is refused whole.
  if (text.size() >= kMaxTextChars) {
    AppendToView(kAllView, kWarningColour,
                 community::Text(1166, {static_cast<int64_t>(kMaxTextChars - 1)}));
    return false;
  }
  // Outside a room or a match all six stay 0, which makes SendChat address the lobby channel for
  // ordinary lines.
  std::array<uint32_t, 6> recipients{};
  if (m_nPlacement == PLACE_ROOM) recipients = S().RoomSlotIds();
  if (m_nPlacement == PLACE_MATCH) recipients = S().MatchPlayerIds();
  // Read back from the name box just before sending, because a whisper command may have rewritten
  // the box above and SendChat takes the target from this member.
  m_strWhisperTarget = CWidget("gui_chat_friend_name").GetTextW();
  const int r = SendChat(sendChannel, text, static_cast<int>((text.size() + 1) * 2), recipients);
  if (r == SENT) {
    // History keeps the line as typed, with its alias and emotion codes, so that a recalled line
    // is parsed again in full.
    AddHistory(typed);
    box.SetTextW(u"");
    m_bEmotion = false;
    if (sendChannel == 3) {
      std::u16string line = community::Text(1136, {m_strWhisperTarget, text});
      S().Filter(line);
      if (!line.empty() && line.back() == u'\n') line.pop_back();
      // A tab filter of 0 or 0xFFFF selects nothing in particular, so the options decide. Bit n
      // stands for line type n; 0x08 is type 3, the whisper. The whisper view gets the line
      // whatever the mask says.
      const uint32_t mask = m_nTabFilter != 0 && m_nTabFilter != 0xFFFF ? static_cast<uint32_t>(m_nTabFilter) : m_uOptions;
      if (mask & 0x08) {
        AppendToView(kAllView, ColourOfType(3), line);
        AppendToView(kGameView, ColourOfType(3), line);
      }
      AppendToView("gui_chat_output_w", ColourOfType(3), line);
    }
    return true;
  }
  if ((m_uOptions & 0x200) && (r == TOO_QUICK || r == BANNED)) {
    // Each channel has its own pair of strings, ten apart: too quick on channel 1 is 1121, and a
    // ban on channel 3 is 1142.
    const int ch = sendChannel;
    AppendWarning((r == TOO_QUICK ? 1111 : 1112) + 10 * ch, true);
  }
  // The refused text stays, marked: Enter sends it again once the chat lets
  // it, while a new line typed replaces it instead of running on from it.
  BRELGUIX::CEditboxWidget(InputBoxName()).SelectAll();
  return false;
}

// SENT means the type was dealt with, not that a message went out: a missing club, club right or
// yelling card, or an empty team, also ends in SENT after at most a notice. TOO_QUICK and BANNED
// are returned before anything is sent or the cooldown is set.
int CChatPanel::SendChat(int type, const std::u16string& input, int byteCount,
                         const std::array<uint32_t, 6>& recipientIds) {
  // One cooldown serves all types, so a line on any channel holds back the next on every other.
  int* cooldown = S().Cooldown();
  if (cooldown && *cooldown != 0) return TOO_QUICK;
  // Only the low byte of the size travels: a longer text is never cut.
  const size_t units = static_cast<size_t>(byteCount & 0xFF) / 2;
  if (input.size() >= kMaxTextChars) return UNKNOWN_TYPE;
  // byteCount includes a terminating unit, which is taken off here: "hi" arrives as 6 bytes, makes
  // 3 units and keeps 2.
  std::u16string text = input.substr(0, units > 0 ? std::min(units - 1, input.size()) : 0);
  S().Filter(text);
  const uint8_t bytes = static_cast<uint8_t>(byteCount & 0xFF);
  std::vector<uint32_t> ids;
  for (uint32_t id : recipientIds)
    if (id != 0) ids.push_back(id);
  // Ban kinds are not line types: 0 covers yelling, 1 both club types, 2 types 1, 2 and 7, and 3
  // whispers. A null countdown counts as no ban.
  auto banned = [&](int kind) {
    int* b = S().Ban(kind);
    return b && *b != 0;
  };
  auto cool = [&](int frames) {
    if (cooldown) *cooldown = frames;
  };
  SCharacterRecord* me = S().Character();
  const int32_t club = ClubIdOf(me);
  auto noClub = [&] {
    const std::u16string t = community::Text(6126);
    for (const char* v : {kAllView, "gui_chat_output_c", "gui_chat_output_co"}) AppendToView(v, kWarningColour, t);
  };
  switch (type) {
    case 1:
      if (banned(2)) return BANNED;
      cool(60);
      if (!ids.empty())
        S().SendChatToPlayers(static_cast<uint32_t>(ids.size()), ids.data(), text, bytes, 1);
      else
        S().SendChatType1(static_cast<uint16_t>(S().ChannelNumber()), text, bytes);
      break;
    case 2: {
      if (banned(2)) return BANNED;
      cool(60);
      std::vector<uint32_t> team;
      const uint32_t self = me ? static_cast<uint32_t>(me->GetCharacterId()) : 0;
      // Teams are told apart by even and odd slots. With the player in slot 3, the ids in slots 1,
      // 3 and 5 are collected, the player's own included.
      for (size_t i = 0; i < recipientIds.size(); ++i) {
        // The test for 0 keeps an unknown own id from matching an empty slot.
        if (recipientIds[i] != self || self == 0) continue;
        for (size_t k = i % 2; k < recipientIds.size(); k += 2)
          if (recipientIds[k] != 0) team.push_back(recipientIds[k]);
        break;
      }
      if (!team.empty()) S().SendChatToPlayers(static_cast<uint32_t>(team.size()), team.data(), text, bytes, 2);
      break;
    }
    case 3:
      if (banned(3)) return BANNED;
      cool(60);
      S().SendWhisper(m_strWhisperTarget, text, bytes);
      break;
    case 4:
      if (banned(1)) return BANNED;
      // Checked before cool(), so a line refused for want of a club costs no cooldown.
      if (club == -1) {
        noClub();
        break;
      }
      cool(60);
      S().SendClubChat(static_cast<uint32_t>(club), text, bytes);
      break;
    case 5:
      if (banned(1)) return BANNED;
      if (club == -1) {
        noClub();
        break;
      }
      if (S().ClassRights(me ? CCharacterBlock::ClubDutyOf(me->m_aData) : 0) & kOfficialRight) {
        cool(60);
        S().SendChatType5(static_cast<uint32_t>(club), text, bytes);
      } else {
        const std::u16string t = community::Text(6127);
        for (const char* v : {kAllView, "gui_chat_output_c", "gui_chat_output_co"}) AppendToView(v, kWarningColour, t);
      }
      break;
    case 6: {
      if (banned(0)) return BANNED;
      // Serial 0 stands for "no card found". A card can only be found through me, so me is not
      // null once this check is passed.
      uint32_t card = 0;
      if (me)
        for (const auto& [serial, item] : me->m_mapInventory)
          if (item.GetItemId() == static_cast<uint32_t>(kYellingCard)) {
            card = serial;
            break;
          }
      if (card == 0) {
        AddSystemLine(community::Text(1165));
        break;
      }
      S().SendChatType6(static_cast<uint16_t>(S().ChannelNumber()), text, bytes);
      cool(60);
      S().SendUseItem(card);
      COwnedItems::UsePiece(*me, card);
      // Counted after UsePiece, so the notice appears with the line that used up the last card.
      if (COwnedItems::CountYellingCards(*me) == 0) AddSystemLine(community::Text(1167));
      break;
    }
    case 7:
      if (banned(2)) return BANNED;
      // With recipients, type 7 goes straight to them and sets no cooldown. Without any, it
      // continues as type 11 and ends in the channel send with a cooldown of 30.
      if (!ids.empty()) {
        S().SendChatToPlayers(static_cast<uint32_t>(ids.size()), ids.data(), text, bytes, 7);
        break;
      }
      [[fallthrough]];
    case 11:
      cool(30);
      if (!ids.empty())
        S().SendChatToPlayers(static_cast<uint32_t>(ids.size()), ids.data(), text, bytes, 11);
      else
        S().SendChatType1(static_cast<uint16_t>(S().ChannelNumber()), text, bytes);
      break;
    default: return UNKNOWN_TYPE;
  }
  return SENT;
}

// Unfilled places stay 0 and are skipped like empty slots; entries after the sixth are ignored.
int CChatPanel::SendChat(int type, const std::u16string& text, int byteCount, const std::vector<int32_t>* recipients) {
  std::array<uint32_t, 6> ids{};
  for (size_t i = 0; recipients && i < recipients->size() && i < ids.size(); ++i)
    ids[i] = static_cast<uint32_t>((*recipients)[i]);
  return SendChat(type, text, byteCount, ids);
}

// ---- Received lines ----

bool CChatPanel::FormatLine(const std::u16string& name, const std::u16string& text, int type, int extra,
                            std::u16string& line) {
  // What extra means depends on the type: a channel number for 1 and 6, a club id for 4 and 5. An
  // extra of 0 passes for types 1, 4 and 5, but a yelling line must match the current channel
  // exactly.
  const uint32_t channel = S().ChannelNumber();
  if (type == 1 && extra != 0 && static_cast<uint32_t>(extra) != channel) return false;
  if (type == 6 && static_cast<uint32_t>(extra) != channel) return false;
  if ((type == 4 || type == 5) && extra != 0 && extra != ClubIdOf(S().Character())) return false;
  // Formatting a whisper has a side effect: its sender becomes a recent partner. It is also the
  // only type whose finished line is filtered here.
  if (type == 3) {
    AddRecentPartner(name);
    line = community::Text(1135, {name, text});
    S().Filter(line);
    if (!line.empty() && line.back() == u'\n') line.pop_back();
    return true;
  }
  line.clear();
  // Type 0's label would be string 1199, the emotion code's format, not a
  // label: its lines (from outside the type table) show none.
  if (type != 0 && type != 1 && type != 6 && type != 10) line += u"(" + community::Text(1199 + type) + u")";
  if (type != 7 && type != 12) line += u"[" + name + u"]";
  // The ":>" marks where the said text begins, which DropLines relies on. Type 1 gives
  // "[Bob]:>hi", type 4 puts string 1203 in brackets before that, and type 7 has a label but no
  // name.
  line += u":>" + text;
  return true;
}

void CChatPanel::AddMessage(uint32_t senderId, const std::u16string& name, const std::u16string& text, int,
                            int type, int extra) {
  // Done before the line is checked, so the sender's id is cached even if the line is then
  // dropped.
  if (senderId != 0) S().CacheReceiverId(name, static_cast<int32_t>(senderId));
  // An in-match line goes over the sender's character while the match
  // runs, then into the views as a normal line.
  if (type == 11) {
    if (S().ModeRunning()) S().ShowMatchBubble(senderId, text);
    // Changed before FormatLine, so the line is held to type 1's channel check and gets no label.
    type = 1;
  }
  std::u16string line;
  if (!FormatLine(name, text, type, extra, line)) return;
  BREL_Print("chat line of type %d: %s\n", type, yb::Utf16ToUtf8(line).c_str());
  // Yelling lines never enter a view. They take a free slot, the upper first, or wait in the
  // queue; the panel owns them until UpdateYelling deletes them.
  if (type == 6) {
    m_bYellingBar = true;
    auto* l = new SChatLine(BrelWString(line));
    if (!m_yelling[0])
      m_yelling[0] = l;
    else if (!m_yelling[1])
      m_yelling[1] = l;
    else
      m_yellingQueue.push_back(l);
    return;
  }
  const uint32_t colour = ColourOfType(type);
  // The range test keeps the shift defined. The options govern only the "all" and game views; the
  // channel view below receives the line regardless.
  if (type >= 0 && type < 32 && (m_uOptions & (1u << type))) {
    AppendToView(kAllView, colour, line);
    AppendToView(kGameView, colour, line);
    m_nGameViewTimer = 30 * S().FrameRate();
  }
  const char* view = ViewOfType(type);
  if (view == nullptr) {
    for (const char* v : kChannelViews) AppendToView(v, colour, line);
  } else if (*view) {
    AppendToView(view, colour, line);
  }
}

void CChatPanel::OnMSG_MsgNameError() {
  const uint32_t mask = m_nTabFilter != 0 && m_nTabFilter != 0xFFFF ? static_cast<uint32_t>(m_nTabFilter) : m_uOptions;
  if (mask & 0x200) AppendWarning(1133, true);
}

void CChatPanel::UpdateYelling() {
  if (m_bYellingBar) {
    m_bYellingBar = false;
    if ((m_uOptions & 0x40) == 0) return;
  }
  // Fills free slots from the front of the queue, so waiting lines appear in order of arrival.
  auto fill = [&] {
    for (auto& slot : m_yelling)
      if (!slot && !m_yellingQueue.empty()) {
        slot = m_yellingQueue.front();
        m_yellingQueue.pop_front();
      }
  };
  for (int k = 0; k < 2; ++k) {
    if (!m_yelling[k]) continue;
    // Raised even by a line that expires in this update; with both slots empty it stays false and
    // the bar is hidden at the end.
    m_bYellingBar = true;
    // A line starts at 90, so its 90th countdown removes it.
    if (--m_yelling[k]->framesLeft > 0) continue;
    delete m_yelling[k];
    m_yelling[k] = nullptr;
    // The lower line moves up into the freed slot, so the older one stays on top and the queue
    // refills the lower slot.
    if (k == 0) std::swap(m_yelling[0], m_yelling[1]);
    fill();
  }
  fill();
  for (int k = 0; k < 2; ++k) {
    const std::u16string text = m_yelling[k] ? std::u16string(m_yelling[k]->text.c_str()) : std::u16string();
    // The widget is written only when its text differs from what it last showed, not on every
    // update.
    if (text != m_shownYelling[k]) {
      m_shownYelling[k] = text;
      CWidget out(community::Name("gui_chat_yelling_output0%d", k + 1));
      out.SetProperty("TextColor", "FFF90000");
      out.SetTextW(text);
    }
    CWidget(community::Name("gui_chat_yelling%d", k + 1)).SetVisible(m_yelling[k] != nullptr);
  }
  CWidget("gui_chat_yelling").SetVisible(m_bYellingBar);
}
