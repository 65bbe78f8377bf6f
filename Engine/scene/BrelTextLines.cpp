/*
 * Walks a text line by line and cuts each line into tokens that are views into that text, so the
 * text must outlive both the reader and the tokens and must not change meanwhile. Next moves on
 * the position and the line count that Error reports; the static number parsers take one token and
 * succeed only if all of it was used.
 */
#include "Engine/scene/BrelTextLines.h"

#include <charconv>
#include <cmath>

bool BrelTextLines::Next(std::vector<std::string_view>& tokens) {
  tokens.clear();
  while (pos_ < text_.size()) {
    size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    std::string_view line(text_.data() + pos_, end - pos_);
    pos_ = end + 1;
    // Blank and comment lines count too, so Error names the real line of the file.
    ++line_;
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      // A name with blanks stands in double quotes ("Bone (1)").
      if (i < line.size() && line[i] == '"') {
        const size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) {
          // Unclosed: the line reads as one token no record has.
          tokens.assign(1, std::string_view("\""));
          return true;
        }
        // Empty quotes still give a token, an empty one, unlike a run of blanks.
        tokens.push_back(line.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
      if (j > i) tokens.push_back(line.substr(i, j - i));
      i = j;
    }
    if (!tokens.empty()) return true;
  }
  return false;
}

BrelString BrelTextLines::Error(const char* reason) const {
  return BrelString::Format("%s:%d: %s", file_.c_str(), line_, reason);
}

bool BrelTextLines::Float(std::string_view t, float& out) {
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  auto r = std::from_chars(t.data(), t.data() + t.size(), out, std::chars_format::general);
  // from_chars also reads "inf" and "nan", which isfinite turns away; out may already be written
  // when this returns false.
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

bool BrelTextLines::Int(std::string_view t, long long& out) {
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  auto r = std::from_chars(t.data(), t.data() + t.size(), out, 10);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool BrelTextLines::Mask(std::string_view t, uint32_t& out) {
  int base = 10;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    t.remove_prefix(2);
    base = 16;
  }
  // A negative decimal becomes its 32-bit two's complement pattern: -1 gives 0xFFFFFFFF.
  if (base == 10 && !t.empty() && t[0] == '-') {
    long long v = 0;
    if (!Int(t, v) || v < -2147483648LL) return false;
    out = static_cast<uint32_t>(static_cast<int32_t>(v));
    return true;
  }
  auto r = std::from_chars(t.data(), t.data() + t.size(), out, base);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}
