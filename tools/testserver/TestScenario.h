#pragma once
// A test server scenario: what the servers answer, read from a small text
// file (format in README.md).
#include <cstdint>
#include <string>
#include <vector>

struct TestScenario {
  enum class Result { Accept, Refuse, Queue, Close, MsgError };
  enum class Udp { Off, Ack, Silent };

  std::string account;   // UTF-8
  std::string password;  // UTF-8
  uint32_t player = 1001;
  Result result = Result::Accept;
  int refuseCode = 0;
  int queuePosition = 0;
  int queueStep = 5;
  int32_t onlineTime = -2;  // -2: not sent
  bool relay = false;
  bool pingEcho = true;
  int pingDelayMs = 0;
  int closeAfterMs = -1;  // -1: never
  Udp udp = Udp::Off;
  bool lobby = true;
  std::string name;  // the scenario file's name, for the log

  // False with a message naming the line on a bad file.
  bool Load(const std::string& path, std::string& error);
  bool Parse(const std::string& text, std::string& error);
};
