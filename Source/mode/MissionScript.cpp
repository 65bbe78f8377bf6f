#include "mode/MissionScript.h"

#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelStringConverter.h"
#include "game/EventScript.h"
#include "game/MatchState.h"
#include "mode/MissionProcess.h"

namespace {
constexpr const char* kKind = "mission script";
// Restore refuses a larger count than this, so the same limit in Read keeps a loaded script
// restorable.
constexpr uint32_t kMaxLines = 1u << 16;

struct SName {
  const char* text;
  int32_t code;
};
constexpr SName kCommands[] = {
    {"WHILE", kMissionWhile}, {"MISSIONBEGIN", kMissionBegin}, {"MISSIONEND", kMissionEnd},
    {"PROCESSESBEGIN", kMissionProcessesBegin}, {"PROCESSESEND", kMissionProcessesEnd},
    {"INITPROCESS", kMissionInitProcess}, {"STARTGUIDE", kMissionStartGuide},
    {"STARTPROCESS", kMissionStartProcess}, {"STARTWAIT", kMissionStartWait},
    {"CALCULATERESULT", kMissionCalculateResult}, {"STARTRESULT", kMissionStartResult},
};
constexpr SName kWaits[] = {
    {"FLAG_WAITTIMEOUT", kWaitTimeout}, {"FLAG_PROCESSOVER", kWaitProcessOver},
    {"FLAG_RESULTTIMEOUT", kWaitResultTimeout}, {"FLAG_GUIDEOVER", kWaitGuideOver},
};

// The match is exact and case-sensitive; an empty or unlisted word gives `none`.
template <size_t N>
int32_t Lookup(const SName (&t)[N], const std::string& s, int32_t none) {
  for (const SName& n : t)
    if (s == n.text) return n.code;
  return none;
}

// Frames of `seconds` at `fps`, kept inside int32.
int32_t Frames(int64_t seconds, int32_t fps) {
  // The product is formed in 64 bits before clamping: at 60 fps, 36,000,000 seconds would be
  // 2,160,000,000 frames, which becomes INT32_MAX. A negative product becomes 0.
  const int64_t f = seconds * fps;
  return f > INT32_MAX ? INT32_MAX : f < 0 ? 0 : static_cast<int32_t>(f);
}
}  // namespace

std::string CMissionScriptRunner::ScriptPath(const std::string& root, const std::string& mission) {
  return root + mission + "/" + mission + ".xml";
}

bool CMissionScriptRunner::Read(const BREL_CXmlElemList& doc, const std::string& source) {
  BREL_CXmlElemList list;
  if (!doc.GetChildElemList("scripts", "script", list)) {
    scripttext::LogLine(kKind, source, 0, "no scripts element", "");
    return false;
  }
  for (int i = 0; i < list.GetElemNum() && m_lines.size() < kMaxLines; ++i) {
    BREL_CXmlElem e;
    list.GetElem(i, e);
    const std::string command = e["command"];
    const std::string parameter = e["parameter"];
    CMissionScriptLine l;
    l.code = Lookup(kCommands, command, kMissionUnknown);
    switch (l.code) {
      case kMissionWhile:
        l.number = Lookup(kWaits, parameter, kWaitTimeout);
        // The fallback code equals that of the valid FLAG_WAITTIMEOUT, so only the text tells a
        // wrong word from a right one.
        if (l.number == kWaitTimeout && parameter != "FLAG_WAITTIMEOUT") {
          scripttext::LogLine(kKind, source, i, "unknown condition, waits for the countdown", parameter.c_str());
          ++m_rejected;
        }
        break;
      case kMissionProcessesBegin:
      case kMissionInitProcess:
      case kMissionStartWait:
      case kMissionStartResult:
        if (!scripttext::IsNumber(parameter)) {
          scripttext::LogLine(kKind, source, i, "parameter is not a number", parameter.c_str());
          ++m_rejected;
        }
        // A parameter that is not a number is logged and counted, but the line stays, with
        // whatever ToInt makes of the text.
        l.number = BrelStringConverter::ToInt(parameter);
        break;
      case kMissionStartGuide:
      case kMissionStartProcess:
        l.text = scripttext::Widen(parameter.c_str());
        break;
      case kMissionUnknown:
        scripttext::LogLine(kKind, source, i, "unknown command", command.c_str());
        ++m_rejected;
        break;
      default:
        break;
    }
    // Unknown commands are stored as well; in Step they do nothing but use up one call.
    m_lines.push_back(std::move(l));
  }
  if (!m_lines.empty()) m_running = 1;
  m_line = 0;
  return true;
}

bool CMissionScriptRunner::Parse(const char* data, size_t size, const std::string& source) {
  BREL_CXmlElemList doc;
  return scripttext::ParseBuffer(data, size, source, doc, kKind) && Read(doc, source);
}

bool CMissionScriptRunner::Load(const std::string& path) {
  BREL_CXmlElemList doc;
  return scripttext::ParseFile(path, doc, kKind) && Read(doc, path);
}

void CMissionScriptRunner::Stop() {
  m_lines.clear();
  m_line = -1;
  m_running = 0;
}

void CMissionScriptRunner::JumpToCommand(int32_t code) {
  // The search starts at the top, so the first match wins even when it lies behind the current
  // line. Without a match the position stays as it was.
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (m_lines[i].code == code) {
      m_line = static_cast<int32_t>(i);
      return;
    }
}

void CMissionScriptRunner::NextStep(IMissionScriptHost& host) {
  // Only the guide state stops the scripts here. The position may move past the last line, which
  // Step checks before it reads.
  if (m_processState == kProcessGuide) host.StopActorScripts();
  ++m_line;
}

// True lets Step move on to the next line, false holds it here for another try at the next call.
// The actions of a case run once, when its condition is met. The flags are not cleared here, so a
// second WHILE on the same flag passes at once until BeginSetup resets it.
bool CMissionScriptRunner::Wait(const CMissionScriptLine& l, IMissionScriptHost& host) {
  switch (l.number) {
    case kWaitProcessOver:
      if (!m_processOver) return false;
      host.PauseMissionTask(true);
      host.PauseTimeCount(true);
      if (host.OptionsPanelShown()) host.HideOptionsPanel();
      host.StopActorScripts();
      return true;
    case kWaitResultTimeout:
      if (!m_resultTimeout) return false;
      host.StopActorScripts();
      return true;
    case kWaitGuideOver:
      // The guide's end has no flag of its own; the host is asked again at each Step.
      if (!host.AreScriptsFinished()) return false;
      host.StopActorScripts();
      return true;
    default:
      if (!m_waitTimeout) return false;
      host.ShowProcessHud(true);
      host.StopActorScripts();
      return true;
  }
}

void CMissionScriptRunner::Step(IMissionScriptHost& host, CMissionProcessSet& processes) {
  if (!m_running || m_line < 0 || static_cast<size_t>(m_line) >= m_lines.size()) return;
  // A copy, because MISSIONEND clears m_lines while this line is being carried out.
  const CMissionScriptLine l = m_lines[static_cast<size_t>(m_line)];
  BrelString mission;
  int32_t time = 0;
  const int32_t fps = host.Fps();
  switch (l.code) {
    case kMissionWhile:
      if (!Wait(l, host)) return;
      break;
    case kMissionEnd:
      host.OnMissionEnd();
      Stop();
      break;
    case kMissionProcessesBegin:
      if (host.MissionRecord(mission, time)) {
        // The limit is cut to whole seconds first: 9050 hundredths give 90 seconds, or 5400 frames
        // at 60 fps.
        const int32_t frames = Frames(time / 100, fps);
        host.CreateMissionTasks(frames);
        m_processCount = l.number;
      }
      break;
    case kMissionProcessesEnd:
      host.SaveSelfPose();
      host.FinishMissionTask();
      host.HideScoreCounter();
      host.ShowProcessHud(false);
      host.ClearEffectRoots();
      break;
    case kMissionInitProcess:
      m_processIndex = l.number;
      // With PROCESSESBEGIN 3, indices 0 to 2 can be set up and 3 is refused. The wait flags are
      // reset only after the host has built the process, so a flag left from the previous one does
      // not release the new waits. On refusal the script still moves on, with the new index
      // already stored.
      if (m_processIndex != -1 && m_processIndex < m_processCount && host.SetupProcess(m_processIndex))
        BeginSetup();
      break;
    case kMissionStartGuide:
      // Without a process record the guide is skipped and the state stays unchanged.
      if (!processes.Process(m_processIndex)) break;
      m_processState = kProcessGuide;
      host.ShowProcessHud(false);
      if (host.MissionRecord(mission, time)) host.LoadActorScripts(mission, m_processIndex, true);
      host.FollowActor(l.text, false);
      break;
    case kMissionStartProcess: {
      m_processState = kProcessRunning;
      const CMissionProcessInfo& p = processes.ProcessOrNew(m_processIndex);
      host.StartObjectScripts(m_processIndex);
      host.PauseMissionTask(false);
      // The time display stays paused for a process without a time limit, though the mission task
      // runs.
      if (p.timeEnabled) host.PauseTimeCount(false);
      if (host.MissionRecord(mission, time)) host.LoadActorScripts(mission, m_processIndex, false);
      if (p.ballGiven) host.ReleaseBall();
      host.ShowProcessHud(true);
      host.FollowActor(l.text, true);
      break;
    }
    case kMissionStartWait:
      host.ShowProcessHud(false);
      m_processState = kProcessCountdown;
      host.StartWaitTask(Frames(l.number, fps));
      break;
    case kMissionCalculateResult:
      host.CalculateResult();
      break;
    case kMissionStartResult:
      // This only sends and shows the result; CALCULATERESULT is the line that has it worked out,
      // so it belongs earlier in the script.
      host.SendMissionResult();
      m_processState = kProcessResult;
      host.StartResultTask(Frames(l.number, fps));
      host.RestoreSelfPose();
      host.ShowResult();
      break;
    default:
      break;  // MISSIONBEGIN and unknown lines
  }
  ++m_line;  // after MISSIONEND: -1 + 1, with no line left
}

// The field order and widths must match Restore exactly. m_rejected is not part of the saved
// state.
void CMissionScriptRunner::Save(CStateWriter& out) const {
  out.U32(static_cast<uint32_t>(m_lines.size()));
  for (const CMissionScriptLine& l : m_lines) {
    out.I32(l.code);
    out.I32(l.link);
    out.I32(l.number);
    scripttext::SaveText(out, l.text);
  }
  out.I32(m_line);
  out.U8(m_running);
  out.I32(m_processIndex);
  out.I32(m_processCount);
  out.I32(m_processState);
  out.U8(m_waitTimeout);
  out.U8(m_processOver);
  out.U8(m_resultTimeout);
}

bool CMissionScriptRunner::Restore(CStateReader& in) {
  const uint32_t n = in.U32();
  // Each saved line takes more than one byte, so a count above the bytes left cannot be genuine
  // and is refused before the vector is allocated.
  if (!in.Ok() || n > kMaxLines || n > in.Left()) return false;
  std::vector<CMissionScriptLine> lines(n);
  for (CMissionScriptLine& l : lines) {
    l.code = in.I32();
    l.link = in.I32();
    l.number = in.I32();
    if (!scripttext::RestoreText(in, l.text)) return false;
  }
  const int32_t line = in.I32();
  const uint8_t running = in.U8();
  const int32_t index = in.I32(), count = in.I32(), state = in.I32();
  const uint8_t w = in.U8(), p = in.U8(), r = in.U8();
  if (!in.Ok()) return false;
  // Members are assigned only after every read has succeeded, so a failed Restore leaves the
  // runner as it was.
  m_lines = std::move(lines);
  m_line = line;
  m_running = running;
  m_processIndex = index;
  m_processCount = count;
  m_processState = state;
  m_waitTimeout = w;
  m_processOver = p;
  m_resultTimeout = r;
  return true;
}
