/*
 * Fills a localized text in one left-to-right pass, keeping a cursor on the next unused argument.
 * Ordinary characters are copied. A conversion that suits the argument is rebuilt as a narrow
 * printf format and printed, and the cursor moves on; one that does not suit leaves the argument
 * waiting for the next conversion.
 */
#include "gui/LocalizedFormat.h"

#include <cstdio>
#include <vector>

std::u16string WidenAscii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

namespace {

bool IsFlag(char16_t c) { return c == u'-' || c == u'+' || c == u' ' || c == u'0' || c == u'#'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::u16string FormatLocalized(const std::u16string& format, std::initializer_list<SFormatArg> args) {
  std::u16string out;
  const SFormatArg* next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    if (c != u'%') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    // Flags, a width and a precision of at most two digits each.
    size_t j = i + 1;
    std::string conversion = "%";
    while (j < format.size() && IsFlag(format[j]) && conversion.size() < 6) conversion += static_cast<char>(format[j++]);
    // A third digit is not taken, so in "%123d" the 3 stands where the type is expected and the
    // conversion is left as written.
    for (int d = 0; d < 2 && j < format.size() && IsDigit(format[j]); ++d) conversion += static_cast<char>(format[j++]);
    if (j < format.size() && format[j] == u'.') {
      conversion += '.';
      ++j;
      for (int d = 0; d < 2 && j < format.size() && IsDigit(format[j]); ++d) conversion += static_cast<char>(format[j++]);
    }
    const char16_t type = j < format.size() ? format[j] : u'\0';
    const bool fits = next != args.end() &&
                      ((next->kind == SFormatArg::kInt && (type == u'd' || type == u'i' || type == u'u')) ||
                       (next->kind == SFormatArg::kReal && type == u'f') ||
                       (next->kind == SFormatArg::kText && type == u's'));
    if (!fits) {
      // Only the percent sign is copied and i stays, so the loop copies the rest as plain text:
      // "%x %d" with 5 gives "%x 5".
      out += c;  // left as written
      continue;
    }
    char buf[64];
    if (next->kind == SFormatArg::kText) {
      // Width and flags of a text conversion are dropped; the text is whole.
      out += next->s ? next->s : u"";
    } else if (next->kind == SFormatArg::kInt) {
      // The argument is held in 64 bits, so the written d, i or u gives way to lld to match it.
      std::snprintf(buf, sizeof buf, (conversion + "lld").c_str(), static_cast<long long>(next->i));
      out += WidenAscii(buf);
    } else {
      std::snprintf(buf, sizeof buf, (conversion + "f").c_str(), next->f);
      out += WidenAscii(buf);
    }
    ++next;
    i = j;
  }
  return out;
}
