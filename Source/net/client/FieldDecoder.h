#pragma once
// Decoders of message bodies that are a few fixed-offset fields handed
// straight to one handler operation. A decoder is named by the handler and
// the descriptors of its fields, in the handler's argument order:
//
//   FieldDecoder<&Handlers::OnMSG_X, netfield::U32<4>, netfield::Rest<8>>::Recv(target, body, length, "X");
//
// Every field is read through CNetBodyReader, in that order, so a short or
// malformed body is logged and dropped before the handler runs.
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "net/transport/NetBodyReader.h"

namespace netfield {

// Field descriptors: where a field lies, how the reader checks it, and the
// form the handler takes it in.
template <typename T, uint32_t Offset>
struct Field {
  using Value = T;
  static bool Read(CNetBodyReader& r, T& v) { return r.ReadAt(Offset, v); }
  static T Arg(const T& v) { return v; }
};
template <uint32_t Offset>
using U8 = Field<uint8_t, Offset>;
template <uint32_t Offset>
using I8 = Field<int8_t, Offset>;
template <uint32_t Offset>
using U16 = Field<uint16_t, Offset>;
template <uint32_t Offset>
using I16 = Field<int16_t, Offset>;
template <uint32_t Offset>
using U32 = Field<uint32_t, Offset>;
template <uint32_t Offset>
using F64 = Field<double, Offset>;

// A text of Width bytes (up to the end of the body when 0) that must hold
// its terminator; the handler gets the terminated copy.
template <uint32_t Offset, uint32_t Width = 0>
struct Text {
  using Value = CNetText;
  static bool Read(CNetBodyReader& r, CNetText& v) { return r.TextAt(Offset, Width, v); }
  static const char16_t* Arg(const CNetText& v) { return v.c_str(); }
};

// A name in its fixed 64-byte area (at most 32 UTF-16 characters). When the
// whole area lies in the body it is read bounded and needs no terminator,
// since a 32-character name fills it; an area the body cuts short must hold
// its terminator.
inline bool NameAt(CNetBodyReader& r, uint32_t offset, CNetText& out) {
  constexpr uint32_t kArea = 64;
  CNetBytes area;
  if (offset <= r.Length() && r.Length() - offset >= kArea && r.BytesAt(offset, kArea, area)) {
    out.AssignBounded(area.data, area.size, kArea / 2);
    return true;
  }
  return r.TextAt(offset, kArea, out);
}
template <uint32_t Offset>
struct Name {
  using Value = CNetText;
  static bool Read(CNetBodyReader& r, CNetText& v) { return NameAt(r, Offset, v); }
  static const char16_t* Arg(const CNetText& v) { return v.c_str(); }
};

// Every byte from Offset to the end of the body.
template <uint32_t Offset>
struct Rest {
  using Value = CNetBytes;
  static bool Read(CNetBodyReader& r, CNetBytes& v) { return r.RestAt(Offset, v); }
  static CNetBytes Arg(const CNetBytes& v) { return v; }
};

// Size bytes at Offset.
template <uint32_t Offset, uint32_t Size>
struct Bytes {
  using Value = CNetBytes;
  static bool Read(CNetBodyReader& r, CNetBytes& v) { return r.BytesAt(Offset, Size, v); }
  static CNetBytes Arg(const CNetBytes& v) { return v; }
};

template <typename Handler>
struct HandlerParams;
template <typename C, typename... A>
struct HandlerParams<void (C::*)(A...)> {
  using Target = C;
  using Types = std::tuple<A...>;
};

}  // namespace netfield

template <auto Handler, typename... Fields>
struct FieldDecoder {
  using Target = typename netfield::HandlerParams<decltype(Handler)>::Target;

  // A field of another width or kind than the handler's parameter would be
  // converted silently and checked against the wrong bounds.
  static_assert(std::is_same_v<typename netfield::HandlerParams<decltype(Handler)>::Types,
                               std::tuple<decltype(Fields::Arg(std::declval<const typename Fields::Value&>()))...>>,
                "the fields must match the handler's parameters");

  // Reads the fields, stopping at the first that does not hold (the reader
  // logs it), then calls the handler on target (when there is one).
  static void Recv(Target* target, const uint8_t* body, uint32_t length, const char* what) {
    CNetBodyReader r(body, length, what);
    Call(target, r, std::index_sequence_for<Fields...>{});
  }

 private:
  template <std::size_t... I>
  static void Call(Target* target, [[maybe_unused]] CNetBodyReader& r, std::index_sequence<I...>) {
    std::tuple<typename Fields::Value...> values;
    if (!(Fields::Read(r, std::get<I>(values)) && ...)) return;
    if (target) (target->*Handler)(Fields::Arg(std::get<I>(values))...);
  }
};
