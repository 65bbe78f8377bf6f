#pragma once
// Actor command scripts: the lines a match character runs one at a time
// whenever it is ready for the next (walk here, kick there, say this, wait
// until the player has the ball, loop while a condition holds). The file is
// an XML list of "script" elements with a command, a parameter and an
// animation speed; each becomes the line command:parameter:speed.
//
// CActorScript reads the file and hands out the next parsed command;
// SScriptFlow is the IF / WHILE state the character keeps, and
// ScriptFlowGate applies it before an executor runs a command.
// IScriptCharacter is what conditions need of the character, so the
// characters implement it and tests use stand-ins.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec3.h"
#include "Engine/scene/BrelWString.h"

class CStateWriter;
class CStateReader;

// Command codes.
enum EActorScriptCode : int32_t {
  kActIf = 0, kActElse = 1, kActEndIf = 2, kActWhile = 3, kActEndWhile = 4,
  kActGoto = 6, kActLabel = 7, kActNone = 8, kActInit = 9, kActSetup = 10, kActPosition = 11,
  // A line whose command name is unknown: logged at load and run as nothing
  // (12 is no command name's code).
  kActSkip = 12,
  kActAssist = 13, kActBegin = 14, kActMove = 15, kActKick2Pos = 16, kActKick2Actor = 17, kActPowerPass = 18,
  kActPlay = 19, kActGet = 20, kActEnd = 21, kActTalk = 22, kActEffect = 23, kActHoldBall = 24,
  kActThrow2Pos = 25, kActThrow2Actor = 26, kActAutoPass = 27, kActAutoShoot = 28, kActWait = 29,
  kActLookAtPos = 30, kActLookAtActor = 31, kActCallActorMove = 32, kActSetActorInit = 33,
  kActSetActorPosition = 34, kActInitActor = 35, kActAddDropItems = 36, kActAddEquipItems = 37,
  kActAddScore = 38, kActUseItem = 39, kActUseSa = 40, kActUseUa = 41, kActMoveToTarget = 42, kActEnum = 43,
  kActDefineValue = 44, kActSetValue = 45,
};

// The parsed command the script hands out.
struct SActorCommand {
  int32_t command = kActNone;
  BrelWString text;  // text parameters, at most 255 characters
  float values[4] = {0, 0, 0, 0};  // a point (three) or four floats
  int32_t number = 0;
  float speed = 1.0f;
};

enum EScriptValueType : int32_t { kValueBool = 0, kValueInt = 1, kValueFloat = 2, kValueWString = 3 };
struct SScriptValue {
  int32_t type = kValueBool;
  // A value read before its first assignment is false, 0 or empty.
  bool b = false;
  int32_t i = 0;
  float f = 0.0f;
  BrelWString s;
};

class CActorScript {
 public:
  // Stop flag: 0 running, 1 stopped (can be restarted), 2 no script.
  enum { kRunning = 0, kStopped = 1, kNoScript = 2 };

  bool Load(const std::string& path);
  bool LoadBuffer(const char* data, size_t size, const std::string& source);
  void Clear();
  const SActorCommand& NextCommand();
  const SActorCommand& Current() const { return m_command; }

  int32_t FindLabel(const BrelWString& name) const;
  int32_t FindEnumValue(const BrelWString& name) const;
  void AddEnumValue(const BrelWString& name, int32_t value) { m_enums.emplace(name, value); }
  void DefineValue(const BrelWString& type, const BrelWString& name);
  void AssignValue(const BrelWString& name, const BrelWString& text);
  bool CompareValue(const BrelWString& name, const BrelWString& text) const;

  void Stop() { if (m_stop == kRunning) m_stop = kStopped; }
  void Restart() { if (m_stop == kStopped && !m_lines.empty()) m_stop = kRunning; }
  void Pause();
  void Resume();

  int32_t StopFlag() const { return m_stop; }
  int32_t CurrentLine() const { return m_line; }
  void SetCurrentLine(int32_t line) { m_line = line; }
  size_t LineCount() const { return m_lines.size(); }
  const BrelWString& Line(size_t i) const { return m_lines[i]; }
  int32_t Rejected() const { return m_rejected; }

  void Save(CStateWriter& out) const;
  bool Restore(CStateReader& in);

 private:
  void Parse(const BrelWString& line);

  std::vector<BrelWString> m_lines;
  int32_t m_line = -1;
  SActorCommand m_command;
  int32_t m_remembered = 0;
  uint8_t m_paused = 0;
  int32_t m_stop = kNoScript;
  int32_t m_rejected = 0;
  std::map<BrelWString, int32_t> m_labels;
  std::map<BrelWString, int32_t> m_enums;
  std::map<BrelWString, SScriptValue> m_values;
};

// What conditions need of the character that runs the script.
class IScriptCharacter {
 public:
  virtual ~IScriptCharacter() = default;
  virtual CActorScript& Script() = 0;
  // 0 no ball, 1 holds it, 2 just kicked.
  virtual int32_t ScriptHoldState() const = 0;
  // Actor kind (1 field player, 2 ball, 3 goalkeeper, 6 map NPC).
  virtual int32_t ScriptActorKind() const = 0;
  virtual BrelString ScriptBodyAction() const = 0;
  virtual BrelVec3 ScriptPosition() const = 0;
  // The mode's goal-scored flag.
  virtual bool ScriptGoalScored() const = 0;
  // The character's goal-over flag; reading clears it.
  virtual bool ScriptTakeGoalOver() = 0;
  // Game option 0: 0 one-hand, 1 two-hand keyboard, 2 joystick.
  virtual int32_t ScriptControlType() const = 0;
  // The ball's last toucher (passer: its assist passer), or without one the
  // mission's last goal kicker (passer), is the actor named `name`
  // ("REALPLAYER": the local player). False without a ball.
  virtual bool ScriptBallKickerIs(const BrelString& name, bool passer) const = 0;
  // The ball's kick type; false without a ball.
  virtual bool ScriptBallKickType(int32_t& type) const = 0;
};

// The IF / WHILE state a character keeps for its script. Nested WHILE
// loops keep a stack of loop starts (one per loop that is looping).
struct SScriptFlow {
  std::vector<uint8_t> ifStack;  // back: the innermost open block
  std::vector<uint8_t> whileStack;
  std::vector<int32_t> loopStarts;
  int32_t ifSkip = 0;
  int32_t whileSkip = 0;

  void ResetStacks() {
    ifStack.clear();
    whileStack.clear();
    loopStarts.clear();
    ifSkip = 0;
  }
  void Save(CStateWriter& out) const;
  bool Restore(CStateReader& in);
};

// The condition language: terms joined by "&&" (all true) or "||" (any
// true), spaces ignored; every term is evaluated.
bool EvalScriptCondition(const BrelWString& condition, IScriptCharacter& character);

// Applies the control flow to a command; true when the executor is to run
// it (not a flow command and not in a skipped block).
bool ScriptFlowGate(SScriptFlow& flow, IScriptCharacter& character, const SActorCommand& command);
