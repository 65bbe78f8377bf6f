#pragma once
// Event scripts of scripted map objects: an XML file with a command list
// (stepped one command per frame) and a list of events (a condition on the
// local player, the ball or another map object touching the object, and
// the responses to run while it holds). The command record is shared with
// the mission mode's script reader.
//
// The reader is defensive: scripts are installation data, but a malformed
// element becomes a code -1 record (it keeps its place, so indices and
// labels stay aligned) with one log line naming the file and the element's
// line, texts are cut to kScriptTextMax characters, and nothing is read
// past the parsed buffer.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelWString.h"

class CStateWriter;
class CStateReader;
class BREL_CXmlElemList;

// Parameter texts longer than this are cut.
constexpr size_t kScriptTextMax = 255;
// Files larger than this are refused before parsing.
constexpr size_t kScriptFileMax = 4u << 20;

// ScriptCommandCode: commands (13 to 22) and responses (0, 13, 15, 16, 22, 23 to 34).
enum EScriptCommandCode : int32_t {
  kScriptUnknown = -1,
  kScriptWhile = 0,
  kScriptAddCollisionActor = 13,
  kScriptHide = 15,
  kScriptGotoCommand = 16,
  kScriptIf = 17,
  kScriptElse = 18,
  kScriptEndIf = 19,
  kScriptLabel = 20,
  kScriptGoto = 21,
  kScriptPlayAnimation = 22,
  kScriptPool = 23,
  kScriptEffect = 24,
  kScriptHideEffect = 25,
  kScriptSound = 26,
  kScriptRespHide = 27,
  kScriptAddColObj = 28,
  kScriptMoveBallPos = 29,
  kScriptHideObj = 30,
  kScriptShowObj = 31,
  kScriptShowObjRandom = 32,
  kScriptAddPlayerItem = 33,
  kScriptMoveBallToPlayer = 34,
};

// ScriptEventType: 0 hit, 1 touch, 2 pickup, 3-6 nothing, 7 enter with the
// ball, 8 leave, 9 inside.  ScriptActorType: 0 player, 1 map object, 3 ball.
enum EScriptActorType : int32_t { kScriptActorPlayer = 0, kScriptActorObject = 1, kScriptActorBall = 3 };

struct ScriptCommandRecord {
  int32_t code = kScriptUnknown;
  int32_t secondCode = -1;
  int32_t intParam = 0;
  float realParam = 0.0f;
  BrelWString text;
  int32_t words[3] = {0, 0, 0};

  void Save(CStateWriter& out) const;
  bool Restore(CStateReader& in);
  bool operator==(const ScriptCommandRecord&) const = default;
};

struct ScriptEventRecord {
  int32_t id = 0;
  int32_t type = 0;
  int32_t actorType = 0;
  BrelString actorName;
  BrelString action;  // empty: any
  std::vector<ScriptCommandRecord> responses;
};

// What one event script file gives.
struct SEventScript {
  std::vector<ScriptCommandRecord> commands;
  // Label name -> position of its (first) LABEL command.
  std::map<BrelWString, int32_t> labels;
  std::vector<ScriptEventRecord> events;
  int32_t rejected = 0;  // elements logged as malformed
};

namespace scripttext {
// Narrow (UTF-8) file text to the stored wide form, cut to kScriptTextMax.
BrelWString Widen(const char* text);
BrelString Narrow(const BrelWString& text);
// One log line: "<kind> <file>: line <n>: <what>".
void LogLine(const char* kind, const std::string& file, int line, const char* what, const char* detail);
// The engine's integer conversion, and whether the text was a number.
bool IsNumber(const std::string& text);
// Reads a whole file (at most kScriptFileMax bytes); false, logged, when it
// cannot be opened or is larger.
bool ReadFileBytes(const std::string& path, std::string& bytes, const char* kind);
// Reads a whole file (at most kScriptFileMax bytes) and parses it.
bool ParseFile(const std::string& path, BREL_CXmlElemList& doc, const char* kind);
// Parses a buffer that need not end with a zero.
bool ParseBuffer(const char* data, size_t size, const std::string& source, BREL_CXmlElemList& doc, const char* kind);
// Wide text in a state snapshot: u16 count, then the UTF-16 units.
void SaveText(CStateWriter& out, const std::u16string& text);
bool RestoreText(CStateReader& in, BrelWString& text);
void SaveNarrow(CStateWriter& out, const std::string& text);
bool RestoreNarrow(CStateReader& in, BrelString& text);
}  // namespace scripttext

// Parses an event script from a parsed document (`source` names it in log
// lines). False when the document has no `scripts` element; `out` is
// emptied first.
bool ReadEventScript(const BREL_CXmlElemList& doc, const std::string& source, SEventScript& out);
bool ParseEventScript(const char* data, size_t size, const std::string& source, SEventScript& out);
bool LoadEventScriptFile(const std::string& path, SEventScript& out);
