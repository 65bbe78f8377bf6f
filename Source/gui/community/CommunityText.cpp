/*
 * Fills localized texts with typed arguments, and reads the events and fixed byte fields the
 * community screens work on. Text fetches a string and hands it to Format, which walks it once and
 * takes the arguments in order; Message shows the result. The event readers share one checked cast
 * and fall back to 0 or an empty name.
 */
#include "gui/community/CommunityText.h"

#include <cstdio>

#include "Platform/ByteOrder.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"

namespace community {

namespace {

// The sign comes off first, so that zeros go behind it and spaces before it: -5 in width 4 gives
// "-005" or "  -5". The width is a minimum, and longer numbers are not cut. The unsigned form
// keeps the low 32 bits, so -1 gives 4294967295.
std::u16string Number(int64_t v, int width, bool zeroPad, bool asUnsigned) {
  std::string digits = asUnsigned ? std::to_string(static_cast<uint32_t>(v)) : std::to_string(v);
  const bool negative = !digits.empty() && digits[0] == '-';
  std::string body = negative ? digits.substr(1) : digits;
  const int have = static_cast<int>(body.size()) + (negative ? 1 : 0);
  if (width > have) body.insert(0, static_cast<size_t>(width - have), zeroPad ? '0' : ' ');
  if (negative) body.insert(zeroPad ? 0 : body.find_first_not_of(' '), "-");
  return Widen(body);
}

}  // namespace

std::u16string Format(const std::u16string& format, const std::vector<FormatArg>& args) {
  std::u16string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    if (c != u'%' || i + 1 >= format.size()) {
      out.push_back(c);
      continue;
    }
    if (format[i + 1] == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    // An optional zero flag and a width of at most two digits.
    size_t j = i + 1;
    bool zeroPad = false;
    if (format[j] == u'0') {
      zeroPad = true;
      ++j;
    }
    int width = 0;
    for (int digits = 0; j < format.size() && digits < 2 && format[j] >= u'0' && format[j] <= u'9'; ++digits, ++j)
      width = width * 10 + (format[j] - u'0');
    // The text ended inside a conversion, as in "50%0"; the rest is copied as it stands.
    if (j >= format.size()) {
      out.append(format, i, std::u16string::npos);
      break;
    }
    const char16_t conv = format[j];
    const bool number = conv == u'd' || conv == u'u';
    const bool text = (conv == u's' || conv == u'S') && width == 0 && !zeroPad;
    if ((number || text) && next < args.size()) {
      // A mismatch does not use the argument up: "%s %d" given just the number 5 becomes "%s 5".
      const FormatArg& a = args[next];
      if (number && std::holds_alternative<int64_t>(a)) {
        out += Number(std::get<int64_t>(a), width, zeroPad, conv == u'u');
        ++next;
        i = j;
        continue;
      }
      if (text && std::holds_alternative<std::u16string>(a)) {
        out += std::get<std::u16string>(a);
        ++next;
        i = j;
        continue;
      }
    }
    // Not a conversion this text was given an argument for: kept literally.
    out.append(format, i, j - i + 1);
    i = j;
  }
  return out;
}

std::u16string Text(int id, const std::vector<FormatArg>& args) {
  // Without arguments Format is skipped, so a "%%" in such a text stays two signs.
  const std::u16string t = GuiServices().GetResString(id);
  return args.empty() ? t : Format(t, args);
}

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The format must hold exactly one int conversion. A name longer than 127 characters is cut.
std::string Name(const char* format, int i) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, i);
  return buf;
}

namespace {
const BRELGUIX::CWidgetEventArgs* Args(const BRELGUI::CEventArgs& e) {
  return dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
}
}  // namespace

int Button(const BRELGUI::CEventArgs& e) {
  // An event that is no widget event reads as button 0, the same value as the button the handlers
  // act on.
  const auto* w = Args(e);
  return w ? w->GetMouseButton() : 0;
}

uint32_t Data(const BRELGUI::CEventArgs& e) {
  const auto* w = Args(e);
  return w ? w->GetUserData() : 0;
}

std::string WidgetName(const BRELGUI::CEventArgs& e) {
  const auto* w = Args(e);
  return w ? w->GetWidgetName() : std::string();
}

bool ImeOn(const BRELGUI::CEventArgs& e) {
  if (g_pGUISystem) {
    BRELGUIX::CWidget w = BRELGUIX::GetWidget(e);
    g_pGUISystem->SetImeActive(true, &w);
  }
  return true;
}

bool ImeOff(const BRELGUI::CEventArgs&) {
  if (g_pGUISystem) g_pGUISystem->SetImeActive(false, nullptr);
  return true;
}

void Message(int id, const std::vector<FormatArg>& args) {
  if (g_pGUISystem) g_pGUISystem->ShowMessageW(Text(id, args), GuiServices().GetMessageFont().c_str());
}

std::u16string FieldText(const uint8_t* data, size_t bytes) {
  std::u16string s;
  if (!data) return s;
  // The bound leaves out an odd last byte, so no read passes the field: 64 bytes give at most 32
  // units.
  for (size_t at = 0; at + 1 < bytes; at += 2) {
    const char16_t c = yb::LoadLE<uint16_t>(data + at);
    if (c == 0) break;
    s.push_back(c);
  }
  return s;
}

std::string FieldTextA(const uint8_t* data, size_t bytes) {
  std::string s;
  if (!data) return s;
  for (size_t at = 0; at < bytes && data[at] != 0; ++at) s.push_back(static_cast<char>(data[at]));
  return s;
}

}  // namespace community
