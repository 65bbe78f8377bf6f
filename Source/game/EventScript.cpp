/*
 * Turns event script XML into command, label and event records, and holds the text, file and
 * snapshot helpers this needs. A file goes through ReadFileBytes and ParseBuffer into an element
 * list, which ReadEventScript walks with ReadCommand for the command list and ReadResponse for the
 * events. Malformed elements are logged and counted but do not stop the reading, so a true result
 * does not mean that rejected is 0.
 */
#include "game/EventScript.h"

#include <cstdio>
#include <fstream>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Engine/scene/BrelStringUtil.h"
#include "game/MatchState.h"

namespace scripttext {

BrelWString Widen(const char* text) {
  BrelWString w = BrelString(text).ToWString();
  // The cut comes after the conversion, so the limit counts wide units and not the bytes of the
  // file text.
  if (w.size() > kScriptTextMax) w.resize(kScriptTextMax);
  return w;
}

BrelString Narrow(const BrelWString& text) { return text.ToString(); }

void LogLine(const char* kind, const std::string& file, int line, const char* what, const char* detail) {
  // At most 64 bytes of the detail are printed, which keeps a long parameter from flooding the
  // log; a null detail is printed as empty text.
  BREL_Print(1, "%s %s: line %d: %s \"%.64s\"\n", kind, file.c_str(), line, what, detail ? detail : "");
}

// Asks for optional blanks, an optional sign and at least one digit, and ignores what follows: "
// -12abc" passes, "+" and "abc" do not.
bool IsNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i > digits;
}

bool ParseBuffer(const char* data, size_t size, const std::string& source, BREL_CXmlElemList& doc, const char* kind) {
  // Buffers handed to ParseEventScript have not gone through the file reader's limit, so the size
  // is checked here as well.
  if (size > kScriptFileMax) {
    LogLine(kind, source, 0, "file too large", "");
    return false;
  }
  if (!doc.ParseString(data, size)) {
    LogLine(kind, source, 0, "does not parse", doc.GetError().c_str());
    return false;
  }
  return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, const char* kind) {
  bytes.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogLine(kind, path, 0, "cannot be opened", "");
    return false;
  }
  char chunk[4096];
  // Stops after the first chunk that passes the limit, so an oversized file is never held whole. A
  // file of exactly 4194304 bytes is accepted: one more read brings 0 bytes and ends the loop.
  while (in && bytes.size() <= kScriptFileMax) {
    in.read(chunk, sizeof chunk);
    // The last read is usually short and puts the stream in a failed state, but gcount still tells
    // how many bytes arrived.
    bytes.append(chunk, static_cast<size_t>(in.gcount()));
  }
  if (bytes.size() > kScriptFileMax) {
    LogLine(kind, path, 0, "file too large", "");
    return false;
  }
  return true;
}

bool ParseFile(const std::string& path, BREL_CXmlElemList& doc, const char* kind) {
  std::string bytes;
  return ReadFileBytes(path, bytes, kind) && ParseBuffer(bytes.data(), bytes.size(), path, doc, kind);
}

void SaveText(CStateWriter& out, const std::u16string& text) {
  // The count is stored in 16 bits, so longer texts are cut to 65535 units to keep the count and
  // the units written in agreement.
  const size_t n = text.size() < 0xFFFF ? text.size() : 0xFFFF;
  out.U16(static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) out.U16(static_cast<uint16_t>(text[i]));
}

bool RestoreText(CStateReader& in, BrelWString& text) {
  const uint16_t n = in.U16();
  // Checked before the text is resized, so a damaged count is refused early. A count of 10 needs
  // 20 bytes; with 12 left the function returns false and the text is untouched.
  if (!in.Ok() || n * 2u > in.Left()) return false;
  text.assign(n, u'\0');
  for (uint16_t i = 0; i < n; ++i) text[i] = static_cast<char16_t>(in.U16());
  return in.Ok();
}

void SaveNarrow(CStateWriter& out, const std::string& text) {
  const size_t n = text.size() < 0xFFFF ? text.size() : 0xFFFF;
  out.U16(static_cast<uint16_t>(n));
  out.Raw(text.data(), n);
}

bool RestoreNarrow(CStateReader& in, BrelString& text) {
  const uint16_t n = in.U16();
  // The same check as in RestoreText, but each unit takes one byte here.
  if (!in.Ok() || n > in.Left()) return false;
  text.assign(n, '\0');
  for (uint16_t i = 0; i < n; ++i) text[i] = static_cast<char>(in.U8());
  return in.Ok();
}

}  // namespace scripttext

// The order of the fields is the format: the snapshot carries no field names, so a change here
// needs the same change in Restore.
void ScriptCommandRecord::Save(CStateWriter& out) const {
  out.I32(code);
  out.I32(secondCode);
  out.I32(intParam);
  out.F32(realParam);
  scripttext::SaveText(out, text);
  for (int32_t w : words) out.I32(w);
}

bool ScriptCommandRecord::Restore(CStateReader& in) {
  code = in.I32();
  secondCode = in.I32();
  intParam = in.I32();
  realParam = in.F32();
  // A false return leaves the numbers above already overwritten, so the record is only half
  // restored.
  if (!scripttext::RestoreText(in, text)) return false;
  for (int32_t& w : words) w = in.I32();
  return in.Ok();
}

namespace {

constexpr const char* kKind = "event script";

struct SName {
  const char* text;
  int32_t code;
};

// Command list names.
constexpr SName kCommands[] = {
    {"ADDCOLLISIONACTOR", kScriptAddCollisionActor}, {"HIDE", kScriptHide}, {"PLAYANIMATION", kScriptPlayAnimation},
    {"GOTOCOMMAND", kScriptGotoCommand}, {"IF", kScriptIf}, {"ELSE", kScriptElse}, {"ENDIF", kScriptEndIf},
    {"LABEL", kScriptLabel}, {"GOTO", kScriptGoto},
};

// Response list names.
constexpr SName kResponses[] = {
    {"ADDCOLLISIONACTOR", kScriptAddCollisionActor},
    {"SCRIPTCOMMAND_RESPONSE_POOL", kScriptPool},
    {"SCRIPTCOMMAND_RESPONSE_EFFECT", kScriptEffect},
    {"SCRIPTCOMMAND_RESPONSE_HIDEEFFECT", kScriptHideEffect},
    {"SCRIPTCOMMAND_RESPONSE_SOUND", kScriptSound},
    {"SCRIPTCOMMAND_RESPONSE_HIDE", kScriptRespHide},
    {"SCRIPTCOMMAND_RESPONSE_ADDCOLOBJ", kScriptAddColObj},
    {"SCRIPTCOMMAND_RESPONSE_MOVEBALLPOS", kScriptMoveBallPos},
    {"SCRIPTCOMMAND_RESPONSE_HIDE_OBJ", kScriptHideObj},
    {"SCRIPTCOMMAND_RESPONSE_SHOW_OBJ", kScriptShowObj},
    {"SCRIPTCOMMAND_RESPONSE_SHOW_OBJ_RANDOM", kScriptShowObjRandom},
    {"SCRIPTCOMMAND_RESPONSE_ADD_PLAYER_ITEM", kScriptAddPlayerItem},
    {"SCRIPTCOMMAND_RESPONSE_MOVE_BALL_TO_PLAYER", kScriptMoveBallToPlayer},
    {"HIDE", kScriptHide},
    {"WHILE", kScriptWhile},
    {"PLAYANIMATION", kScriptPlayAnimation},
    {"GOTOCOMMAND", kScriptGotoCommand},
};

// Commands and responses have separate tables, so a name counts only where it is listed: "IF" is a
// command but gives kScriptUnknown as a response, while "HIDE" is in both.
template <size_t N>
int32_t Lookup(const SName (&table)[N], const char* text) {
  for (const SName& n : table)
    if (BrelString::Cmp(n.text, text) == 0) return n.code;
  return kScriptUnknown;
}

// An integer parameter; a text that is not a number is logged and reads 0.
int32_t IntParam(const std::string& text, const std::string& source, int line, SEventScript& out) {
  // An empty parameter reads as 0 without a log line and does not count as rejected.
  if (text.empty()) return 0;
  if (!scripttext::IsNumber(text)) {
    scripttext::LogLine(kKind, source, line, "parameter is not a number", text.c_str());
    ++out.rejected;
    return 0;
  }
  return BrelStringConverter::ToInt(text);
}

ScriptCommandRecord ReadCommand(const BREL_CXmlElem& e, int index, const std::string& source, SEventScript& out) {
  ScriptCommandRecord r;
  const char* command = e["command"];
  const std::string parameter = e["parameter"];
  r.code = Lookup(kCommands, command);
  switch (r.code) {
    case kScriptAddCollisionActor: {
      // "5,Tree" gives intParam 5 and text "Tree"; "5" leaves the text empty. Empty pieces are
      // kept, so ",Tree" still puts the name second and reads 0 for the number. Pieces after the
      // second are ignored.
      const auto parts = BrelStringUtil::SplitKeepEmpty(parameter, ",");
      r.intParam = parts.empty() ? 0 : IntParam(parts[0], source, index, out);
      if (parts.size() > 1) r.text = scripttext::Widen(parts[1].c_str());
      break;
    }
    case kScriptGotoCommand:
      r.intParam = IntParam(parameter, source, index, out);
      break;
    case kScriptIf:
    case kScriptLabel:
    case kScriptGoto:
    case kScriptPlayAnimation:
      r.text = scripttext::Widen(parameter.c_str());
      break;
    case kScriptUnknown:
      scripttext::LogLine(kKind, source, index, "unknown command", command);
      ++out.rejected;
      break;
    // HIDE, ELSE and ENDIF end up here, and a parameter given to them is dropped.
    default:
      break;
  }
  return r;
}

// Shares codes with ReadCommand but not how parameters are read: ADDCOLLISIONACTOR is a single
// number here and is not split at a comma, so its text stays empty.
ScriptCommandRecord ReadResponse(const BREL_CXmlElem& e, int index, const std::string& source, SEventScript& out) {
  ScriptCommandRecord r;
  const char* command = e["command"];
  const std::string parameter = e["parameter"];
  r.code = Lookup(kResponses, command);
  switch (r.code) {
    case kScriptAddCollisionActor:
    case kScriptGotoCommand:
      r.intParam = IntParam(parameter, source, index, out);
      break;
    case kScriptPool:
      r.realParam = BrelStringConverter::ToFloat(parameter);
      break;
    case kScriptHide:
    case kScriptRespHide:
    case kScriptAddColObj:
    case kScriptWhile:  // "FLAG_COLLIDED" is 0, the default
      break;
    case kScriptUnknown:
      scripttext::LogLine(kKind, source, index, "unknown response", command);
      ++out.rejected;
      break;
    // Codes without a case of their own keep the parameter as text, unlike in ReadCommand. A name
    // newly added to the response table gets this treatment unless it is given a case.
    default:
      r.text = scripttext::Widen(parameter.c_str());
      break;
  }
  return r;
}

}  // namespace

bool ReadEventScript(const BREL_CXmlElemList& doc, const std::string& source, SEventScript& out) {
  out = SEventScript{};
  BREL_CXmlElemList commands;
  if (!doc.GetChildElemList("scripts", "script", commands)) {
    scripttext::LogLine(kKind, source, 0, "no scripts element", "");
    return false;
  }
  for (int i = 0; i < commands.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    commands.GetElem(i, e);
    ScriptCommandRecord r = ReadCommand(e, i, source, out);
    // Has to come before the move below, which may empty r.text. Each pass pushes exactly one
    // record, so i is the index this one gets; with the same label at 2 and 5, emplace keeps 2.
    if (r.code == kScriptLabel && !r.text.empty()) out.labels.emplace(r.text, i);  // the first one wins
    out.commands.push_back(std::move(r));
  }
  BREL_CXmlElemList events;
  // The result is not tested, since a script with commands and no events is valid.
  doc.GetChildElemList("scripts", "EVENT", events);
  // Runs on across all events, so a logged response number is its place among all responses: after
  // a first event with three, the second event's first response is 3.
  int line = 0;
  for (int i = 0; i < events.GetElemNum(); ++i) {
    ScriptEventRecord ev;
    BREL_CXmlElem e;
    events.GetElem(i, e);
    ev.id = BrelStringConverter::ToInt(e["ID"]);
    BREL_CXmlElemList conditions;
    events.GetChildElemList(i, "condition", conditions);
    BREL_CXmlElem c;
    // Only the first condition of an event is used.
    if (conditions.GetElem(0, c)) {
      ev.type = BrelStringConverter::ToInt(c["type"]);
      ev.actorType = BrelStringConverter::ToInt(c["actorType"]);
      ev.actorName = c["actorName"];
      ev.action = c["action"];
    } else {
      scripttext::LogLine(kKind, source, i, "event without a condition", e["ID"]);
      // The event is still stored, with its type and actor type at 0 and its names empty.
      ++out.rejected;
    }
    BREL_CXmlElemList responses;
    events.GetChildElemList(i, "response", responses);
    // Several response elements of one event are joined into one list in document order.
    for (int k = 0; k < responses.GetElemNum(); ++k) {
      BREL_CXmlElemList items;
      responses.GetChildElemList(k, "script", items);
      for (int j = 0; j < items.GetElemNum(); ++j) {
        BREL_CXmlElem s;
        items.GetElem(j, s);
        ev.responses.push_back(ReadResponse(s, line++, source, out));
      }
    }
    out.events.push_back(std::move(ev));
  }
  return true;
}

bool ParseEventScript(const char* data, size_t size, const std::string& source, SEventScript& out) {
  // ReadEventScript empties the result too, but a failed parse returns before reaching it, and the
  // caller would be left with the previous script.
  out = SEventScript{};
  BREL_CXmlElemList doc;
  if (!scripttext::ParseBuffer(data, size, source, doc, kKind)) return false;
  return ReadEventScript(doc, source, out);
}

bool LoadEventScriptFile(const std::string& path, SEventScript& out) {
  out = SEventScript{};
  BREL_CXmlElemList doc;
  if (!scripttext::ParseFile(path, doc, kKind)) return false;
  return ReadEventScript(doc, path, out);
}
