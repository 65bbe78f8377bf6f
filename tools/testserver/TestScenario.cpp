#include "TestScenario.h"

#include <fstream>
#include <sstream>

namespace {

bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stoll(s, &used, 10);
  } catch (...) {
    return false;
  }
  return used == s.size() && out >= lo && out <= hi;
}

}  // namespace

bool TestScenario::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  name = path;
  return Parse(text.str(), error);
}

bool TestScenario::Parse(const std::string& text, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    long long v = 0;
    auto one = [&](long long lo, long long hi) { return args.size() == 1 && ToInt(args[0], lo, hi, v); };
    if (key == "account" && args.size() == 1) {
      account = args[0];
    } else if (key == "password" && args.size() == 1) {
      password = args[0];
    } else if (key == "player" && one(1, 0xFFFFFFFFll)) {
      player = static_cast<uint32_t>(v);
    } else if (key == "result" && !args.empty()) {
      if (args[0] == "accept" && args.size() == 1) {
        result = Result::Accept;
      } else if (args[0] == "close" && args.size() == 1) {
        result = Result::Close;
      } else if (args[0] == "msgerror" && args.size() == 1) {
        result = Result::MsgError;
      } else if (args[0] == "refuse" && args.size() == 2 && ToInt(args[1], 0, 8, v) && v != 3) {
        result = Result::Refuse;
        refuseCode = static_cast<int>(v);
      } else if (args[0] == "queue" && args.size() == 2 && ToInt(args[1], 1, 30000, v)) {
        result = Result::Queue;
        queuePosition = static_cast<int>(v);
      } else {
        return fail("expected: result accept | refuse <0..8 but 3> | queue <1..30000> | close | msgerror");
      }
    } else if (key == "queue_step" && one(1, 1000)) {
      queueStep = static_cast<int>(v);
    } else if (key == "online_time" && one(-1, 0x7FFFFFFF)) {
      onlineTime = static_cast<int32_t>(v);
    } else if (key == "relay" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      relay = args[0] == "on";
    } else if (key == "ping" && args.size() == 1 && (args[0] == "echo" || args[0] == "silent")) {
      pingEcho = args[0] == "echo";
    } else if (key == "ping_delay" && one(0, 60000)) {
      pingDelayMs = static_cast<int>(v);
    } else if (key == "close_after" && one(0, 600000)) {
      closeAfterMs = static_cast<int>(v);
    } else if (key == "udp" && args.size() == 1 && (args[0] == "off" || args[0] == "ack" || args[0] == "silent")) {
      udp = args[0] == "off" ? Udp::Off : args[0] == "ack" ? Udp::Ack : Udp::Silent;
    } else if (key == "lobby" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      lobby = args[0] == "on";
    } else {
      return fail("unknown or malformed \"" + key + "\"");
    }
  }
  if (account.empty() || password.empty()) {
    number = 0;
    return fail("a scenario needs its account and password");
  }
  return true;
}
