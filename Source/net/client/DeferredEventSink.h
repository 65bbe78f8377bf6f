#pragma once
// Where the item handlers queue their deferred result events: the text
// (event kind first, then the fields, joined with "@") and, for the kinds
// that carry one, a heap copy of an item block. The game client's event
// task takes them and hands them to the open screens on its next run; it
// owns the record from then on, so no address ever travels inside the text.
#include <cstdint>
#include <memory>
#include <string>

#include "net/client/ScreenInterfaces.h"

class IDeferredEventSink {
 public:
  virtual ~IDeferredEventSink() = default;
  virtual void PushEvent(const std::string& text, std::unique_ptr<ItemBlockBytes> record) = 0;
};

// Builds one event text: the kind, then each field after a "@". Signed
// fields by the integer conversion, unsigned ones by the unsigned, the one
// date by "%f".
class CDeferredEventText {
 public:
  explicit CDeferredEventText(int kind) : m_text(std::to_string(kind)) {}
  CDeferredEventText& I(int64_t v) {
    m_text += '@';
    m_text += std::to_string(static_cast<int32_t>(v));
    return *this;
  }
  CDeferredEventText& U(uint32_t v) {
    m_text += '@';
    m_text += std::to_string(v);
    return *this;
  }
  CDeferredEventText& F(double v);
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};
