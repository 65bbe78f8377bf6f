/*
 * Turns an XML list into text lines, steps a cursor through them and decides which commands reach
 * the executor. NextCommand moves the cursor, parses that line into m_command and returns it;
 * ScriptFlowGate must then see the command before the cursor moves again, because WHILE records
 * the current line. The gate jumps by setting the cursor, and NextCommand adds one to it. IF and
 * WHILE conditions are evaluated against the character and the script's own enum and value tables.
 * Script and flow state are saved and restored separately, and a failed restore changes neither.
 */
#include "actor/ActorScript.h"

#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Engine/scene/BrelStringUtil.h"
#include "game/EventScript.h"
#include "game/MatchState.h"
#include "data/DataTextOps.h"

namespace {

constexpr const char* kKind = "actor script";
// Restore refuses more than 65536 lines, labels, enum entries or values.
constexpr uint32_t kMaxRecords = 1u << 16;

// Tells Parse which fields of SActorCommand the parameter fills. kTextAndPoint fills both text and
// values: BREATH uses it, although it shares its code with MOVE.
enum EParam { kText, kNone, kZero, kPoint, kFour, kGet, kInt, kNoSpaces, kTextAndPoint };
struct SCommandName {
  const char* name;
  int32_t code;
  EParam param;
};
// In the order the names are compared.
constexpr SCommandName kCommands[] = {
    {"INIT", kActInit, kText}, {"SETUP", kActSetup, kText}, {"POSITION", kActPosition, kText},
    {"ASSIST", kActAssist, kText}, {"BEGIN", kActBegin, kZero}, {"MOVE", kActMove, kText},
    {"KICK2POS", kActKick2Pos, kPoint}, {"KICK2ACTOR", kActKick2Actor, kText},
    {"POWERPASS", kActPowerPass, kFour}, {"AUTOPASS", kActAutoPass, kNone}, {"AUTOSHOOT", kActAutoShoot, kPoint},
    {"PLAY", kActPlay, kText}, {"GET", kActGet, kGet}, {"END", kActEnd, kZero}, {"TALK", kActTalk, kText},
    {"EFFECT", kActEffect, kText}, {"BREATH", kActMove, kTextAndPoint}, {"HOLDBALL", kActHoldBall, kNone},
    {"THROW2POS", kActThrow2Pos, kPoint}, {"THROW2ACTOR", kActThrow2Actor, kText}, {"WAIT", kActWait, kNone},
    {"LOOKATPOS", kActLookAtPos, kPoint}, {"LOOKATACTOR", kActLookAtActor, kText},
    {"CALLACTORMOVE", kActCallActorMove, kText}, {"ADDDROPITEMS", kActAddDropItems, kText},
    {"ADDEQUIPITEMS", kActAddEquipItems, kText}, {"IF", kActIf, kText}, {"ELSE", kActElse, kNone},
    {"ENDIF", kActEndIf, kNone}, {"WHILE", kActWhile, kText}, {"ENDWHILE", kActEndWhile, kNone},
    {"LABEL", kActLabel, kText}, {"GOTO", kActGoto, kText}, {"ADDSCORE", kActAddScore, kText},
    {"USEITEM", kActUseItem, kInt}, {"USESA", kActUseSa, kInt}, {"USEUA", kActUseUa, kNone},
    {"MOVETOTARGET", kActMoveToTarget, kText}, {"ENUM", kActEnum, kText}, {"DEFINEVALUE", kActDefineValue, kNoSpaces},
    {"SETVALUE", kActSetValue, kNoSpaces}, {"SETACTORINIT", kActSetActorInit, kText},
    {"SETACTORPOSITION", kActSetActorPosition, kText}, {"INITACTOR", kActInitActor, kNone},
};

// Exact, case-sensitive match; null means the name is unknown, which LoadBuffer logs and Parse
// turns into kActSkip.
const SCommandName* FindCommand(std::string_view name) {
  for (const SCommandName& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

BrelWString NoSpaces(const BrelWString& s) { return RemoveWideChar(s, u' '); }

// Pieces of `text` between occurrences of `sep`, empty pieces skipped.
std::vector<BrelWString> SplitAt(const BrelWString& text, std::u16string_view sep) {
  // The separator must not be empty, or the position would not advance. For "A&&&&B" split at "&&"
  // the pieces are "A" and "B"; the empty one between them is dropped.
  std::vector<BrelWString> out;
  size_t at = 0;
  while (at <= text.size()) {
    size_t next = text.find(sep, at);
    if (next == std::u16string::npos) next = text.size();
    if (next > at) out.emplace_back(text.substr(at, next - at));
    at = next + sep.size();
  }
  return out;
}

}  // namespace

bool CActorScript::LoadBuffer(const char* data, size_t size, const std::string& source) {
  m_lines.clear();
  m_labels.clear();
  m_enums.clear();
  m_values.clear();
  m_rejected = 0;
  BREL_CXmlElemList doc;
  if (!scripttext::ParseBuffer(data, size, source, doc, kKind)) return false;
  BREL_CXmlElemList items;
  doc.GetChildElemList("scripts", "script", items);
  for (int i = 0; i < items.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    items.GetElem(i, e);
    std::string command = e["command"];
    std::string parameter = e["parameter"];
    // The blank keeps the middle field from being empty, as in "WAIT: :0"; Parse turns a lone
    // blank back into empty text.
    if (parameter.empty()) parameter = " ";
    const std::string speed = e.HasAttr("speed") ? e["speed"] : "0";
    // An unknown command is counted but still stored as a line, so line numbers stay equal to
    // element numbers and the label positions below hold.
    if (!FindCommand(command)) {
      scripttext::LogLine(kKind, source, i, "unknown command", command.c_str());
      ++m_rejected;
    }
    // emplace keeps the first line when a label name occurs twice.
    if (command == "LABEL" && parameter != " ") m_labels.emplace(scripttext::Widen(parameter.c_str()), i);
    BrelWString line = BrelString(command + ":" + parameter + ":" + speed).ToWString();
    m_lines.push_back(std::move(line));
  }
  // One before the first line, since NextCommand adds one before it reads.
  m_line = -1;
  m_paused = 0;
  m_stop = kRunning;
  return true;
}

bool CActorScript::Load(const std::string& path) {
  // Cleared before the read, so a file that cannot be read leaves no old lines behind.
  m_lines.clear();
  m_labels.clear();
  m_enums.clear();
  m_values.clear();
  std::string bytes;
  if (!scripttext::ReadFileBytes(path, bytes, kKind)) return false;
  return LoadBuffer(bytes.data(), bytes.size(), path);
}

void CActorScript::Clear() {
  m_line = -1;
  m_labels.clear();
  m_lines.clear();
  m_lines.shrink_to_fit();
  // Restart acts only on kStopped, so a cleared script stays without commands until one is loaded
  // or restored.
  m_stop = kNoScript;
}

void CActorScript::Pause() {
  if (m_stop != kRunning || m_paused) return;
  m_remembered = m_line;
  m_paused = 1;
}

void CActorScript::Resume() {
  if (m_stop != kRunning || !m_paused) return;
  m_line = m_remembered;
  m_paused = 0;
}

const SActorCommand& CActorScript::NextCommand() {
  if (m_stop != kRunning) {
    // A stopped or missing script yields the default command, kActNone, which the gate does not
    // pass on. The cursor stays put.
    m_command = SActorCommand{};
    return m_command;
  }
  int32_t index;
  if (m_paused) {
    index = m_remembered;
    m_paused = 0;
  } else {
    index = m_line + 1;
  }
  m_line = index;
  // Running off the end also yields kActNone but leaves the stop flag at running, so setting the
  // cursor back to an earlier line resumes the script.
  if (index < 0 || static_cast<size_t>(index) >= m_lines.size()) {
    m_command = SActorCommand{};
    return m_command;
  }
  Parse(m_lines[static_cast<size_t>(index)]);
  return m_command;
}

void CActorScript::Parse(const BrelWString& line) {
  const auto parts = BrelStringUtil::Split(std::u16string_view(line), u":");
  const BrelString name = parts.empty() ? BrelString() : parts[0].ToString();
  BrelWString param = parts.size() > 1 ? parts[1] : BrelWString();
  if (param == u" ") param.clear();
  // Cut before the narrow copy is made, so numbers are read from the shortened text too.
  if (param.size() > kScriptTextMax) param.resize(kScriptTextMax);
  const BrelString narrow = param.ToString();
  // Starts from defaults, so a field this command does not use cannot carry over from the line
  // before.
  SActorCommand c;
  const SCommandName* known = FindCommand(name);
  if (!known) {
    c.command = kActSkip;
  } else {
    c.command = known->code;
    switch (known->param) {
      case kText:
        c.text = param;
        break;
      case kNoSpaces:
        // Conditions lose their spaces before evaluation, so names and values stored with spaces
        // could not match them.
        c.text = NoSpaces(param);
        break;
      case kZero:
        c.number = 0;
        break;
      case kGet:
        // Only the exact text REALPLAYER gives 1; other text, even empty, gives 0.
        c.number = narrow == "REALPLAYER" ? 1 : 0;
        break;
      case kInt:
        c.number = BrelStringConverter::ToInt(narrow);
        break;
      case kTextAndPoint:
        c.text = param;
        [[fallthrough]];
      case kPoint: {
        const BrelVec3 v = BrelStringConverter::ToVec3(narrow);
        c.values[0] = v.x;
        c.values[1] = v.y;
        c.values[2] = v.z;
        break;
      }
      case kFour: {
        const BrelVec4 v = BrelStringConverter::ToVec4(narrow);
        c.values[0] = v.x;
        c.values[1] = v.y;
        c.values[2] = v.z;
        c.values[3] = v.w;
        break;
      }
      case kNone:
        break;
    }
  }
  // A line without a speed field gets 0, not the struct's default of 1; LoadBuffer likewise writes
  // 0 when the attribute is absent.
  c.speed = parts.size() > 2 ? BrelStringConverter::ToFloat(parts[2].ToString()) : 0.0f;
  m_command = std::move(c);
}

int32_t CActorScript::FindLabel(const BrelWString& name) const {
  auto it = m_labels.find(name);
  return it == m_labels.end() ? -1 : it->second;
}

int32_t CActorScript::FindEnumValue(const BrelWString& name) const {
  auto it = m_enums.find(name);
  // -1 doubles as "not found", so an enum entry holding -1 cannot be told from a missing one.
  return it == m_enums.end() ? -1 : it->second;
}

void CActorScript::DefineValue(const BrelWString& type, const BrelWString& name) {
  int32_t t;
  if (type == u"BOOL") t = kValueBool;
  else if (type == u"INT") t = kValueInt;
  else if (type == u"FLOAT") t = kValueFloat;
  else if (type == u"WSTRING") t = kValueWString;
  else return;
  SScriptValue v;
  v.type = t;
  // Defining a name again changes nothing: emplace keeps the first type and its current value, so
  // a DEFINEVALUE inside a loop does not reset it. An unknown type name returned earlier without
  // an entry.
  m_values.emplace(name, v);
}

void CActorScript::AssignValue(const BrelWString& name, const BrelWString& text) {
  auto it = m_values.find(name);
  // Assigning to a name that was not defined is ignored; assignment does not create it.
  if (it == m_values.end()) return;
  SScriptValue& v = it->second;
  switch (v.type) {
    // Anything but the exact text TRUE stores false.
    case kValueBool: v.b = text == u"TRUE"; break;
    case kValueInt: v.i = BrelStringConverter::ToInt(text.ToString()); break;
    case kValueFloat: v.f = BrelStringConverter::ToFloat(text.ToString()); break;
    default: v.s = text.substr(0, kScriptTextMax); break;
  }
}

bool CActorScript::CompareValue(const BrelWString& name, const BrelWString& text) const {
  auto it = m_values.find(name);
  // An undefined name compares false whatever the text.
  if (it == m_values.end()) return false;
  const SScriptValue& v = it->second;
  switch (v.type) {
    case kValueBool: return v.b == (text == u"TRUE");
    case kValueInt: return BrelStringConverter::ToInt(text.ToString()) == v.i;
    // Exact float comparison without tolerance, so a computed value may miss a decimal written in
    // the script.
    case kValueFloat: return BrelStringConverter::ToFloat(text.ToString()) == v.f;
    default: return text == v.s;
  }
}

void CActorScript::Save(CStateWriter& out) const {
  // The lines themselves are saved, so a restore does not need the script file.
  out.U32(static_cast<uint32_t>(m_lines.size()));
  for (const BrelWString& l : m_lines) scripttext::SaveText(out, l);
  out.I32(m_line);
  out.I32(m_command.command);
  scripttext::SaveText(out, m_command.text);
  for (float f : m_command.values) out.F32(f);
  out.I32(m_command.number);
  out.F32(m_command.speed);
  out.I32(m_remembered);
  out.U8(m_paused);
  out.I32(m_stop);
  // std::map iterates in key order, so equal tables give the same bytes whatever order they were
  // filled in.
  auto saveMap = [&out](const std::map<BrelWString, int32_t>& m) {
    out.U32(static_cast<uint32_t>(m.size()));
    for (const auto& [k, v] : m) {
      scripttext::SaveText(out, k);
      out.I32(v);
    }
  };
  saveMap(m_labels);
  saveMap(m_enums);
  out.U32(static_cast<uint32_t>(m_values.size()));
  for (const auto& [k, v] : m_values) {
    scripttext::SaveText(out, k);
    out.I32(v.type);
    out.Bool(v.b);
    out.I32(v.i);
    out.F32(v.f);
    scripttext::SaveText(out, v.s);
  }
}

bool CActorScript::Restore(CStateReader& in) {
  // Everything is read into a local script and moved over at the end, so a short or bad snapshot
  // leaves this one untouched.
  CActorScript s;
  uint32_t n = in.U32();
  // Both limits are checked before the resize, so a damaged count cannot cause a large allocation.
  if (!in.Ok() || n > kMaxRecords || n > in.Left()) return false;
  s.m_lines.resize(n);
  for (BrelWString& l : s.m_lines)
    if (!scripttext::RestoreText(in, l)) return false;
  s.m_line = in.I32();
  s.m_command.command = in.I32();
  if (!scripttext::RestoreText(in, s.m_command.text)) return false;
  for (float& f : s.m_command.values) f = in.F32();
  s.m_command.number = in.I32();
  s.m_command.speed = in.F32();
  s.m_remembered = in.I32();
  s.m_paused = in.U8();
  s.m_stop = in.I32();
  auto readMap = [&in](std::map<BrelWString, int32_t>& m) {
    const uint32_t k = in.U32();
    if (!in.Ok() || k > kMaxRecords || k > in.Left()) return false;
    for (uint32_t i = 0; i < k; ++i) {
      BrelWString key;
      if (!scripttext::RestoreText(in, key)) return false;
      m[key] = in.I32();
    }
    return in.Ok();
  };
  if (!readMap(s.m_labels) || !readMap(s.m_enums)) return false;
  n = in.U32();
  if (!in.Ok() || n > kMaxRecords || n > in.Left()) return false;
  for (uint32_t i = 0; i < n; ++i) {
    BrelWString key;
    SScriptValue v;
    if (!scripttext::RestoreText(in, key)) return false;
    v.type = in.I32();
    v.b = in.Bool();
    v.i = in.I32();
    v.f = in.F32();
    if (!scripttext::RestoreText(in, v.s)) return false;
    s.m_values[key] = std::move(v);
  }
  // A stop flag outside 0 to 2 is refused, since the other methods test for those three values.
  if (!in.Ok() || s.m_stop < kRunning || s.m_stop > kNoScript) return false;
  *this = std::move(s);
  return true;
}

void SScriptFlow::Save(CStateWriter& out) const {
  out.U32(static_cast<uint32_t>(ifStack.size()));
  for (uint8_t b : ifStack) out.U8(b);
  out.U32(static_cast<uint32_t>(whileStack.size()));
  for (uint8_t b : whileStack) out.U8(b);
  out.U32(static_cast<uint32_t>(loopStarts.size()));
  for (int32_t v : loopStarts) out.I32(v);
  out.I32(ifSkip);
  out.I32(whileSkip);
}

bool SScriptFlow::Restore(CStateReader& in) {
  SScriptFlow f;
  // Reads the two byte stacks in the order Save wrote them.
  for (auto* stack : {&f.ifStack, &f.whileStack}) {
    const uint32_t n = in.U32();
    if (!in.Ok() || n > in.Left()) return false;
    for (uint32_t i = 0; i < n; ++i) stack->push_back(in.U8());
  }
  const uint32_t n = in.U32();
  // Each loop start takes four bytes: with 10 bytes left, at most 2 entries can follow.
  if (!in.Ok() || n > in.Left() / 4) return false;
  for (uint32_t i = 0; i < n; ++i) f.loopStarts.push_back(in.I32());
  f.ifSkip = in.I32();
  f.whileSkip = in.I32();
  if (!in.Ok()) return false;
  *this = std::move(f);
  return true;
}

namespace {

bool Term(const BrelWString& term, IScriptCharacter& ch) {
  if (term == u"TRUE") return true;
  if (term == u"FALSE") return false;
  if (term == u"HASBALL") return ch.ScriptHoldState() == 1;
  if (term == u"NOBALL") return ch.ScriptHoldState() == 0;
  if (term == u"GOAL") return ch.ScriptGoalScored();
  if (term == u"GOALOVER") return ch.ScriptTakeGoalOver();
  if (term == u"WINGOAL" || term == u"LOSTGOAL") return false;
  const auto sides = SplitAt(term, u"==");
  // SplitAt drops empty pieces, so "X==" has one side and the term is false.
  if (sides.size() != 2) return false;
  const BrelWString& a = sides[0];
  const BrelWString& b = sides[1];
  if (a == u"ACTION") {
    const int32_t kind = ch.ScriptActorKind();
    // Only field players and map NPCs can match an action; for other kinds the term is false.
    return (kind == 1 || kind == 6) && ch.ScriptBodyAction() == b.ToString();
  }
  if (a == u"POSITION") {
    // Exactly three coordinates are required before xyz[0] to xyz[2] are read.
    if (CountWideTokens(b, u";") != 3) return false;
    const auto xyz = SplitAt(b, u";");
    const BrelVec3 p = ch.ScriptPosition();
    const float dx = p.x - BrelStringConverter::ToFloat(xyz[0].ToString());
    const float dy = p.y - BrelStringConverter::ToFloat(xyz[1].ToString());
    const float dz = p.z - BrelStringConverter::ToFloat(xyz[2].ToString());
    const float l2 = dx * dx + dy * dy + dz * dz;
    // The reciprocal square root is undefined at zero, so an exact hit is answered first.
    if (l2 == 0.0f) return true;
    // l2 times 1/sqrt(l2) is the distance. Offsets of 0.1 in x and z give l2 = 0.02 and about
    // 0.14, which is within 0.2; 0.2 in both gives about 0.28, which is not.
    return l2 * BrelMath::FastInvSqrt(l2) <= 0.2f;
  }
  if (a == u"CONTROLTYPE") {
    const int32_t t = ch.ScriptControlType();
    return (b == u"OneHandControl" && t == 0) || (b == u"TwoHandControl" && t == 1) ||
           (b == u"JoyStickControl" && t == 2);
  }
  if (a == u"BALLKICKER") return ch.ScriptBallKickerIs(b.ToString(), false);
  if (a == u"BALLPASSER") return ch.ScriptBallKickerIs(b.ToString(), true);
  if (a == u"BALLKICKEDTYPE") {
    int32_t type = 0;
    const int32_t value = ch.Script().FindEnumValue(b);
    return ch.ScriptBallKickType(type) && value != -1 && value == type;
  }
  // Any other left side is looked up as a script value. The names tested above win, so a value
  // called POSITION cannot be compared.
  return ch.Script().CompareValue(a, b);
}

}  // namespace

bool EvalScriptCondition(const BrelWString& condition, IScriptCharacter& character) {
  const BrelWString text = NoSpaces(condition);
  const bool all = text.find(u"&&") != std::u16string::npos;
  // A condition has one kind of join. Once "&&" occurs the text is split only there, and a "||"
  // stays inside its term.
  const auto terms = SplitAt(text, all ? u"&&" : u"||");
  // An empty condition is true, so an IF without a parameter runs its block.
  if (terms.empty()) return true;
  // Start with the value that does not sway the result: true for "&&", false for "||" and for a
  // single term.
  bool result = all;
  for (const BrelWString& t : terms) {
    const bool v = Term(t, character);  // every term runs (GOALOVER clears its flag)
    result = all ? (result && v) : (result || v);
  }
  return result;
}

bool ScriptFlowGate(SScriptFlow& f, IScriptCharacter& ch, const SActorCommand& c) {
  CActorScript& script = ch.Script();
  // Only the innermost entry counts, because a block nested in a false one is not pushed but
  // counted in the skip counters.
  const bool ifFalse = !f.ifStack.empty() && !f.ifStack.back();
  const bool whileFalse = !f.whileStack.empty() && !f.whileStack.back();
  const int32_t code = c.command;
  // Inside a false IF even WHILE, ENDWHILE and GOTO are passed over; the three IF commands still
  // come through to keep the nesting right.
  if (ifFalse && code != kActIf && code != kActElse && code != kActEndIf) return false;
  if (whileFalse && code != kActWhile && code != kActEndWhile) return false;
  switch (code) {
    case kActIf:
      // Nested in a false block: counted without evaluating the condition, so a GOALOVER flag
      // there is not cleared.
      if (ifFalse) ++f.ifSkip;
      if (f.ifSkip != 0) return false;
      f.ifStack.push_back(EvalScriptCondition(c.text, ch) ? 1 : 0);
      return false;
    case kActElse:
      // Flips the open block; an ELSE belonging to a skipped inner IF has ifSkip above 0 and must
      // not touch the outer one.
      if (f.ifSkip == 0 && !f.ifStack.empty()) f.ifStack.back() = !f.ifStack.back();
      return false;
    case kActEndIf:
      if (f.ifSkip == 0 && !f.ifStack.empty()) f.ifStack.pop_back();
      // Closes a skipped inner IF. For IF FALSE, IF, ENDIF, ENDIF the counter goes 0, 1, 0, and
      // only the last ENDIF pops the stack.
      if (!f.ifStack.empty() && !f.ifStack.back() && f.ifSkip > 0) --f.ifSkip;
      return false;
    case kActWhile: {
      if (whileFalse) ++f.whileSkip;
      if (f.whileSkip != 0) return false;
      const bool v = EvalScriptCondition(c.text, ch);
      f.whileStack.push_back(v ? 1 : 0);
      // Only a loop that is entered records its start, so loopStarts can be shorter than
      // whileStack.
      if (v) f.loopStarts.push_back(script.CurrentLine());
      return false;
    }
    case kActEndWhile: {
      if (f.whileStack.empty()) return false;
      if (!f.whileStack.back() && f.whileSkip > 0) {
        --f.whileSkip;
        return false;
      }
      const bool was = f.whileStack.back() != 0;
      f.whileStack.pop_back();
      if (was && !f.loopStarts.empty()) {
        script.SetCurrentLine(f.loopStarts.back() - 1);
        f.loopStarts.pop_back();
      }
      return false;
    }
    case kActGoto: {
      const int32_t at = script.FindLabel(c.text);
      // An unknown label is ignored and the script goes on with the next line.
      if (at >= 0) {
        script.SetCurrentLine(at);
        // The target may lie outside the open blocks, so they are forgotten. An ELSE, ENDIF or
        // ENDWHILE met later with nothing open has no effect.
        f.ifStack.clear();
        f.whileStack.clear();
        f.loopStarts.clear();
      }
      return false;
    }
    case kActLabel:
    case kActNone:
    case kActSkip:
      return false;
    default:
      return true;
  }
}
