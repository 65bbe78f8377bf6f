#include "game/Replay.h"

#include <libdeflate.h>
#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "game/MatchWorld.h"
#include "data/AppResources.h"
#include "data/SettingTable.h"

CReplay* g_pReplay = nullptr;

namespace replayfile {

const char* SidesText(int32_t players) {
  switch (players) {
    case 3: return "2V1";
    case 4: return "2V2";
    case 5: return "3V2";
    case 6: return "3V3";
    default: return "1V1";
  }
}

bool BuildFromVersion(const char (&version)[kVersionSize], int32_t& build) {
  static constexpr char kCurrent[8] = {'1', '.', '5', '.', '3', '.', '0', '\0'};
  if (std::memcmp(version, kCurrent, sizeof kCurrent) == 0) {
    build = -1;
    return true;
  }
  const size_t len = strnlen(version, kVersionSize);
  const std::string_view text(version, len);
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == len) return false;
  // Any number of digits; one that does not fit a build number is refused.
  int64_t value = 0;
  for (size_t i = dot + 1; i < len; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) return false;
  }
  build = static_cast<int32_t>(value);
  return true;
}

}  // namespace replayfile

using namespace replayfile;

namespace {

// Copies at most `bytes` / 2 - 1 characters and leaves the rest zero.
void PutWide(uint8_t* dst, int32_t bytes, const std::u16string& text) {
  const size_t n = std::min(text.size(), static_cast<size_t>(bytes / 2 - 1));
  for (size_t i = 0; i < n; ++i) yb::StoreLE<uint16_t>(dst + 2 * i, text[i]);
}

std::u16string GetWide(const uint8_t* src, int32_t bytes) {
  std::u16string out;
  for (int32_t i = 0; i + 1 < bytes; i += 2) {
    const char16_t c = yb::LoadLE<uint16_t>(src + i);
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

// A replay file name part: characters that a file name cannot hold become '_'.
std::string FileNamePart(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out.push_back(c < 0x20 || std::strchr("/\\:*?\"<>|", c) ? '_' : static_cast<char>(c));
  return out.empty() ? std::string("_") : out;
}

std::string ModeText(int32_t roomType) {
  int id = 0;
  const char* fallback = "Other";
  if (roomType == 1 || roomType == 4) id = 2100, fallback = "Normal";
  else if (roomType == 2) id = 2101, fallback = "Item";
  else if (roomType == 3) id = 2102, fallback = "Extreme";
  else if (roomType == 6) id = 2112, fallback = "Friendly";
  else if (roomType >= 16 && roomType <= 20) id = 2118, fallback = "Co-op";
  if (id != 0 && AppResources()) {
    const char16_t* text = GetResString(id);
    if (text && text[0]) return yb::Utf16ToUtf8(text);
  }
  return fallback;
}

// The 14 date digits of the header (the buffer leaves room for the snprintf terminator).
void FormatDigits(const std::tm& t, char (&out)[32]) {
  std::snprintf(out, sizeof out, "%04d%02d%02d%02d%02d%02d", (t.tm_year + 1900) % 10000, (t.tm_mon + 1) % 100,
                t.tm_mday % 100, t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
}

// The fastest deflate: any level inflates the same, and the records of a
// whole match must pack in milliseconds.
constexpr int kRecordLevel = Z_BEST_SPEED;

bool Compress(const uint8_t* data, size_t length, std::vector<uint8_t>& out, int level = Z_DEFAULT_COMPRESSION) {
  uLongf size = compressBound(static_cast<uLong>(length));
  out.resize(size);
  if (compress2(out.data(), &size, data, static_cast<uLong>(length), level) != Z_OK) return false;
  out.resize(size);
  return true;
}

void PutCommand(uint8_t* w, int32_t frame, const CCommandRecord& r) {
  yb::StoreLE<int32_t>(w + 0, 0);
  yb::StoreLE<int32_t>(w + 4, frame);
  yb::StoreLE<int32_t>(w + 8, r.m_nSequence);
  yb::StoreLE<int32_t>(w + 12, r.m_nKind);
  yb::StoreLE<int32_t>(w + 16, r.m_nId);
  for (int a = 0; a < 3; ++a) yb::StoreLE<float>(w + 20 + 4 * a, r.m_vPosition[a]);
  w[32] = r.m_byFlag;
}

// A compressed section of the file; size 0 stands for an empty section.
struct SectionView {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// Inflates into `work` (kWorkBufferSize bytes); the decompressed length, or
// -1 when the data is not a whole zlib stream that fits.
long Inflate(const SectionView& s, uint8_t* work) {
  if (s.size == 0) return 0;
  uLongf length = kWorkBufferSize;
  if (uncompress(work, &length, s.data, s.size) != Z_OK) return -1;
  return static_cast<long>(length);
}

// The processors this process may run on: threads past them would only
// take turns with the loading thread.
size_t UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// The frame records read into emptied maps (which keep their storage), as
// their bytes come: Take reads every whole record before `end` and keeps a record cut by
// `end` for the next call; Finish, at the section's end, refuses one left
// cut short. The first fault (Error) stops the reading.
class CRecordReader {
 public:
  CRecordReader(ReplayCommandMap& commands, ReplayActionMap& items, ReplayActionMap& specials)
      : m_commands(commands), m_items(items), m_specials(specials) {
    m_commands.clear();
    m_items.clear();
    m_specials.clear();
  }

  void Take(const uint8_t* work, long end) {
    while (m_error.empty()) {
      const long left = end - m_at;
      if (left < 8) return;
      const uint8_t* r = work + m_at;
      const int32_t tag = yb::LoadLE<int32_t>(r);
      const int32_t frame = yb::LoadLE<int32_t>(r + 4);
      if (tag == 0) {
        if (left < kCommandRecordSize) return;
        // The frame's run of command records within the bytes at hand, found
        // first: its list is looked up and grown once, and the loop that
        // fills it asks nothing more of the bytes.
        long runEnd = m_at + kCommandRecordSize;
        while (end - runEnd >= kCommandRecordSize && yb::LoadLE<int32_t>(work + runEnd) == 0 &&
               yb::LoadLE<int32_t>(work + runEnd + 4) == frame)
          runEnd += kCommandRecordSize;
        const size_t count = static_cast<size_t>((runEnd - m_at) / kCommandRecordSize);
        std::vector<CCommandRecord>& to = m_commands[frame];
        // A frame whose records come in several runs (a file that interleaves
        // them) still grows its list geometrically.
        if (to.capacity() - to.size() < count) to.reserve(std::max(to.size() + count, 2 * to.capacity()));
        for (const uint8_t* q = r; q < work + runEnd; q += kCommandRecordSize) {
          m_c.m_nSequence = yb::LoadLE<int32_t>(q + 8);
          m_c.m_nKind = yb::LoadLE<int32_t>(q + 12);
          m_c.m_nId = yb::LoadLE<int32_t>(q + 16);
          for (int a = 0; a < 3; ++a) m_c.m_vPosition[a] = yb::LoadLE<float>(q + 20 + 4 * a);
          m_c.m_byFlag = q[32];
          m_c.m_byKind = static_cast<uint8_t>(m_c.m_nKind & 0xFF);
          m_c.m_byId = static_cast<uint8_t>(m_c.m_nId & 0xFF);
          to.push_back(m_c);
        }
        m_at = runEnd;
      } else if (tag == 1 || tag == 2) {
        if (left < kActionRecordSize) return;
        SActionRecord a;
        a.playerId = r[8];
        a.value = r[9];
        a.id = yb::LoadLE<int32_t>(r + 10);
        (tag == 1 ? m_items : m_specials)[frame].push_back(a);
        m_at += kActionRecordSize;
      } else {
        m_error = "unknown frame record tag " + std::to_string(tag) + " at byte " + std::to_string(m_at);
      }
    }
  }

  // False, with Error, when a record is bad or the section ends inside one.
  bool Finish(const uint8_t* work, long end) {
    Take(work, end);
    if (m_error.empty() && m_at < end) {
      const long left = end - m_at;
      const int32_t tag = left >= 8 ? yb::LoadLE<int32_t>(work + m_at) : -1;
      m_error = std::string(left < 8 ? "a frame record" : tag == 0 ? "a command record" : "an action record") +
                " is cut short at byte " + std::to_string(m_at);
    }
    return m_error.empty();
  }
  const std::string& Error() const { return m_error; }

 private:
  ReplayCommandMap& m_commands;
  ReplayActionMap& m_items;
  ReplayActionMap& m_specials;
  // One record refilled for every command: a fresh one each time costs a
  // clearing of the whole object, and the fields the loop leaves alone
  // stay as constructed.
  CCommandRecord m_c;
  long m_at = 0;
  std::string m_error;
};

std::filesystem::path Utf16Path(const std::u16string& name) {
  const std::string utf8 = yb::Utf16ToUtf8(name);
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

bool SReplaySetup::operator==(const SReplaySetup& o) const {
  auto same = [](const SReplayPlayer& a, const SReplayPlayer& b) { return a.key == b.key && a.record == b.record; };
  return ownKey == o.ownKey && savedMapId == o.savedMapId && roomValue == o.roomValue && mapId == o.mapId &&
         std::equal(players.begin(), players.end(), o.players.begin(), o.players.end(), same) &&
         roomType == o.roomType && ruleValue == o.ruleValue && matchLength == o.matchLength &&
         setupWord == o.setupWord && intro == o.intro && countdown == o.countdown && singlePeriod == o.singlePeriod &&
         ruleParam == o.ruleParam && timedMatch == o.timedMatch && halfTime == o.halfTime && wordA == o.wordA &&
         recordNaming == o.recordNaming && block == o.block && roomName.substr(0, 23) == o.roomName.substr(0, 23);
}

// Section 3 deflated while the match records it: the command records of
// every frame before the newest, in frame order. A record for a frame
// already deflated (never from a live match) breaks the stream, and the
// save deflates the section whole as before.
struct CReplay::SRecordStream {
  z_stream zs{};
  bool open = false;
  bool broken = false;
  bool finished = false;
  int32_t through = INT32_MIN;  // the last frame taken
  std::vector<uint8_t> packed;
  // Taken records wait here for deflate: one call per frame would cost
  // more than the packing itself.
  std::vector<uint8_t> bytes;
  static constexpr size_t kBatch = 64 * 1024;
  // Every kPiece bytes of records the dictionary restarts (a full flush),
  // so that a load can inflate the pieces side by side; the section stays
  // one ordinary zlib stream.
  static constexpr size_t kPiece = 2 * kBatch;
  size_t sinceRestart = 0;

  SRecordStream() { open = deflateInit(&zs, kRecordLevel) == Z_OK; }
  ~SRecordStream() {
    if (open) deflateEnd(&zs);
  }
  SRecordStream(const SRecordStream&) = delete;
  SRecordStream& operator=(const SRecordStream&) = delete;
  bool Usable() const { return open && !broken; }
  bool Deflate(const uint8_t* data, size_t n, int flush) {
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(n);
    for (;;) {
      if (packed.size() - zs.total_out < 4096) packed.resize(packed.size() + std::max<size_t>(packed.size() / 2, 65536));
      zs.next_out = packed.data() + zs.total_out;
      zs.avail_out = static_cast<uInt>(packed.size() - zs.total_out);
      const int r = deflate(&zs, flush);
      if (r == Z_STREAM_END) return true;
      if (r != Z_OK && r != Z_BUF_ERROR) return false;
      if (flush != Z_FINISH && zs.avail_in == 0 && zs.avail_out != 0) return true;
      if (r == Z_BUF_ERROR && zs.avail_out != 0) return false;  // no progress possible
    }
  }
  bool Frame(int32_t frame, const std::vector<CCommandRecord>& records) {
    const size_t at = bytes.size();
    bytes.resize(at + records.size() * kCommandRecordSize);
    for (size_t i = 0; i < records.size(); ++i) PutCommand(bytes.data() + at + i * kCommandRecordSize, frame, records[i]);
    through = frame;
    if (bytes.size() < kBatch) return true;
    sinceRestart += bytes.size();
    const bool restart = sinceRestart >= kPiece;
    if (restart) sinceRestart = 0;
    const bool ok = Deflate(bytes.data(), bytes.size(), restart ? Z_FULL_FLUSH : Z_NO_FLUSH);
    bytes.clear();
    return ok;
  }
  // The waiting records, then `rest`, and the stream's end.
  bool Finish(const std::vector<uint8_t>& rest) {
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    const bool ok = Deflate(bytes.data(), bytes.size(), Z_FINISH);
    bytes.clear();
    bytes.shrink_to_fit();
    finished = true;
    packed.resize(zs.total_out);
    return ok;
  }
};

// The frame records of a file whose stream restarts its dictionary, each
// piece (up to and with the empty stored block of a full flush) inflated on
// its own and checked to end on a block boundary, so that the pieces give
// exactly what one pass gives. Any doubt (a stream that does not restart,
// a marker that is not one, damage) leaves the verdict to the single pass.
struct CReplay::SRecordPieces {
  struct SPiece {
    const uint8_t* in = nullptr;
    size_t inSize = 0;
    std::unique_ptr<uint8_t[]> out;  // kept from one load to the next
    size_t capacity = 0;
    size_t outSize = 0;
    uLong check = 1;      // the Adler-32 of the piece's bytes
    uint32_t trailer = 0; // the last piece: the stream's check value
    bool ok = false;
  };
  std::vector<SPiece> pieces;
  size_t count = 0;
  static constexpr int kMaxThreads = 8;

  // The pieces of `data`; false when the stream has no restart.
  bool Split(const uint8_t* data, uint32_t size) {
    static constexpr uint8_t kMarker[4] = {0x00, 0x00, 0xFF, 0xFF};
    count = 0;
    const uint8_t* start = data;
    const uint8_t* const end = data + size;
    // Found by its first 0xFF: memchr runs far ahead of a general search.
    for (const uint8_t* at = data + 4; end - at >= 2;) {
      const void* hit = std::memchr(at, 0xFF, static_cast<size_t>(end - at - 1));
      if (hit == nullptr) break;
      const uint8_t* const ff = static_cast<const uint8_t*>(hit);
      if (ff[1] != 0xFF || std::memcmp(ff - 2, kMarker, sizeof kMarker) != 0) {
        at = ff + 1;
        continue;
      }
      const uint8_t* const next = ff + 2;
      Add(start, next);
      start = next;
      at = next + 2;
    }
    if (count == 0) return false;
    Add(start, end);
    return true;
  }
  void Add(const uint8_t* from, const uint8_t* to) {
    if (pieces.size() <= count) pieces.emplace_back();
    pieces[count].in = from;
    pieces[count].inSize = static_cast<size_t>(to - from);
    ++count;
  }

  // One thread's inflater: its decoder and a copy of the piece it reads.
  struct SInflater {
    libdeflate_decompressor* decoder = libdeflate_alloc_decompressor();
    std::vector<uint8_t> copy;
    SInflater() = default;
    SInflater(const SInflater&) = delete;
    SInflater& operator=(const SInflater&) = delete;
    ~SInflater() {
      if (decoder != nullptr) libdeflate_free_decompressor(decoder);
    }
  };

  // The first piece carries the zlib header, the last the stream's end and
  // its check value; every other ends where a block ends. The decoder stops
  // only after a last block, so a middle piece is read from a copy with an
  // empty last block behind it and must be used up to that block's end: a
  // piece that stops anywhere else does not end on a block's boundary.
  // Into the piece's own buffer, grown as needed, or into `fixed` (room for
  // `room` bytes) when given.
  static void Inflate(SInflater& with, SPiece& p, bool first, bool last, uint8_t* fixed = nullptr, size_t room = 0) {
    p.ok = false;
    p.outSize = 0;
    if (with.decoder == nullptr) return;
    const uint8_t* in = p.in;
    size_t inSize = p.inSize;
    if (first) {
      // Deflate, a window of at most 32 KiB, no preset dictionary.
      if (inSize < 2 || (in[0] & 0x0F) != 8 || (in[0] >> 4) > 7 || (in[1] & 0x20) != 0 ||
          (static_cast<unsigned>(in[0]) << 8 | in[1]) % 31 != 0)
        return;
      in += 2;
      inSize -= 2;
    }
    if (!last) {
      if (with.copy.size() < inSize + 2) with.copy.resize(inSize + 2);
      std::memcpy(with.copy.data(), in, inSize);
      with.copy[inSize] = 0x03;  // a last block of fixed codes: only its end code
      with.copy[inSize + 1] = 0x00;
      in = with.copy.data();
      inSize += 2;
    }
    size_t used = 0;
    for (;;) {
      uint8_t* out = fixed;
      size_t capacity = room;
      if (fixed == nullptr) {
        if (p.capacity == 0) {
          const size_t guess = std::min<size_t>(kWorkBufferSize, 4 * p.inSize + 65536);
          p.out.reset(new uint8_t[guess]);
          p.capacity = guess;
        }
        out = p.out.get();
        capacity = p.capacity;
      }
      const libdeflate_result r = libdeflate_deflate_decompress_ex(with.decoder, in, inSize, out, capacity, &used, &p.outSize);
      if (r == LIBDEFLATE_SUCCESS) break;
      p.outSize = 0;
      if (r != LIBDEFLATE_INSUFFICIENT_SPACE || fixed != nullptr || p.capacity >= static_cast<size_t>(kWorkBufferSize))
        return;  // damaged, or more than a section holds
      const size_t grown = std::min<size_t>(kWorkBufferSize, 2 * p.capacity);
      p.out.reset(new uint8_t[grown]);
      p.capacity = grown;
    }
    const uint8_t* const out = fixed != nullptr ? fixed : p.out.get();
    if (last) {
      // The four check bytes (big-endian) follow the stream.
      if (inSize - used < 4) return;
      const uint8_t* t = in + used;
      p.trailer = static_cast<uint32_t>(t[0]) << 24 | static_cast<uint32_t>(t[1]) << 16 |
                  static_cast<uint32_t>(t[2]) << 8 | t[3];
    } else if (used != inSize) {
      return;
    }
    p.ok = true;
    p.check = libdeflate_adler32(1, out, p.outSize);
  }

  // The records joined into `work` in file order: their length, or -1 for
  // the single pass to decide. `take(end)` hears each time the joined bytes
  // grow to `end`, while the later pieces still inflate, so that the caller
  // reads the records beside the inflating. The caller's thread inflates
  // too whenever the next piece in order is not there yet.
  template <class Take>
  long Run(uint8_t* work, Take&& take) {
    if (doneCapacity < count) {
      done.reset(new std::atomic<uint8_t>[count]);
      doneCapacity = count;
    }
    for (size_t i = 0; i < count; ++i) done[i].store(0, std::memory_order_relaxed);
    std::atomic<size_t> next{0};
    auto inflateNext = [this, &next](SInflater& with) {
      const size_t i = next.fetch_add(1);
      if (i >= count) return false;
      Inflate(with, pieces[i], i == 0, i + 1 == count);
      done[i].store(1, std::memory_order_release);
      done[i].notify_one();
      return true;
    };
    auto worker = [&inflateNext] {
      SInflater own;
      while (inflateNext(own)) {
      }
    };
    const size_t helpers = std::min<size_t>({count, UsableCores(), kMaxThreads}) - 1;
    if (helpers == 0) return RunAlone(work, take);
    std::thread threads[kMaxThreads];
    for (size_t t = 0; t < helpers; ++t) {
      try {
        threads[t] = std::thread(worker);
      } catch (const std::system_error&) {
        break;  // no thread to spare: this one does the rest
      }
    }
    size_t total = 0;
    uLong check = 1;
    bool good = true;
    for (size_t k = 0; k < count; ++k) {
      while (done[k].load(std::memory_order_acquire) == 0) {
        if (!inflateNext(inflater)) done[k].wait(0, std::memory_order_acquire);
      }
      const SPiece& p = pieces[k];
      if (!good || !p.ok || p.outSize > static_cast<size_t>(kWorkBufferSize) - total) {
        good = false;
        continue;  // the helpers still finish their pieces before the join
      }
      if (p.outSize != 0) std::memcpy(work + total, p.out.get(), p.outSize);
      check = adler32_combine(check, p.check, static_cast<z_off_t>(p.outSize));
      total += p.outSize;
      take(total);
    }
    for (std::thread& t : threads)
      if (t.joinable()) t.join();
    if (!good || check != pieces[count - 1].trailer) return -1;
    return static_cast<long>(total);
  }
  // One core: each piece inflates where its bytes belong, in order, and
  // is read while it is still in the cache.
  template <class Take>
  long RunAlone(uint8_t* work, Take&& take) {
    size_t total = 0;
    uLong check = 1;
    for (size_t k = 0; k < count; ++k) {
      SPiece& p = pieces[k];
      Inflate(inflater, p, k == 0, k + 1 == count, work + total, static_cast<size_t>(kWorkBufferSize) - total);
      if (!p.ok) return -1;
      check = adler32_combine(check, p.check, static_cast<z_off_t>(p.outSize));
      total += p.outSize;
      take(total);
    }
    if (check != pieces[count - 1].trailer) return -1;
    return static_cast<long>(total);
  }
  std::unique_ptr<std::atomic<uint8_t>[]> done;  // a piece's bytes are ready
  size_t doneCapacity = 0;
  SInflater inflater;  // the loading thread's
};


void CReplay::StreamCommandsBefore(int32_t frame) {
  if (!m_stream) m_stream = std::make_unique<SRecordStream>();
  SRecordStream& st = *m_stream;
  if (!st.Usable()) return;
  if (st.finished || frame <= st.through) {
    st.broken = true;
    return;
  }
  for (auto it = m_commands.upper_bound(st.through); it != m_commands.end() && it->first < frame; ++it)
    if (!st.Frame(it->first, it->second)) {
      st.broken = true;
      return;
    }
}

CReplay::CReplay() : CSingleton<CReplay>(g_pReplay, this) {
  std::error_code ec;
  std::filesystem::create_directories(kFolder, ec);
  std::filesystem::create_directories(kResourceFolder, ec);
}

CReplay::~CReplay() {
  m_nState = REPLAY_DESTROYED;
  if (g_pReplay == this) g_pReplay = nullptr;
}

int32_t CReplay::BeginRecording() { return BeginRecording(g_pGameDataManager && g_pGameDataManager->m_bReplay); }

int32_t CReplay::BeginRecording(bool playback) {
  if (playback) return m_nState;
  if (m_nState == REPLAY_RECORDED) m_nState = REPLAY_IDLE;
  if (m_nState == REPLAY_IDLE) {
    m_commands.clear();
    m_items.clear();
    m_specials.clear();
    m_stream.reset();
    m_aHeader[0] = m_aHeader[1] = 0;
    m_setup = SReplaySetup();
    m_nState = REPLAY_RECORDING;
  }
  return m_nState;
}

int32_t CReplay::SetHeaderValue(int32_t index, int32_t value) {
  if (m_nState == REPLAY_RECORDING && (index == 0 || index == 1)) m_aHeader[index] = value;
  return m_nState;
}

int32_t CReplay::GetHeaderValue(int32_t index) const {
  if (m_nState == REPLAY_PLAYING && (index == 0 || index == 1)) return m_aHeader[index];
  return m_nState;
}

int32_t CReplay::SetMatchSetup(const SReplaySetup& setup) {
  if (m_nState == REPLAY_RECORDING) {
    m_setup = setup;
    // What the recorder writes, whatever the caller's set-up says.
    m_setup.recordNaming = kRecordsByKey;
  }
  return m_nState;
}

int32_t CReplay::AddCommandRecord(int32_t frame, const CCommandRecord& record) {
  if (m_nState == REPLAY_RECORDING) {
    StreamCommandsBefore(frame);
    m_commands[frame].push_back(record);
  }
  return m_nState;
}

int32_t CReplay::AddItemRecord(int32_t frame, const SActionRecord& record) {
  if (m_nState == REPLAY_RECORDING) {
    if (m_stream && m_stream->finished) m_stream->broken = true;
    m_items[frame].push_back(record);
  }
  return m_nState;
}

int32_t CReplay::AddSpecialActionRecord(int32_t frame, const SActionRecord& record) {
  if (m_nState == REPLAY_RECORDING) {
    if (m_stream && m_stream->finished) m_stream->broken = true;
    m_specials[frame].push_back(record);
  }
  return m_nState;
}

namespace {
template <typename Map>
const typename Map::mapped_type* FrameEntry(const Map& map, int32_t frame, int32_t state) {
  if (state != REPLAY_PLAYING) return nullptr;
  const auto it = map.find(frame);
  return it == map.end() ? nullptr : &it->second;
}
}  // namespace

const std::vector<CCommandRecord>* CReplay::GetCommandRecords(int32_t frame) const {
  return FrameEntry(m_commands, frame, m_nState);
}
const std::vector<SActionRecord>* CReplay::GetItemRecords(int32_t frame) const {
  return FrameEntry(m_items, frame, m_nState);
}
const std::vector<SActionRecord>* CReplay::GetSpecialActionRecords(int32_t frame) const {
  return FrameEntry(m_specials, frame, m_nState);
}

void CReplay::RecordFrameInput(const CMatchWorld& world, const SMatchFrameInput& input) {
  if (m_nState != REPLAY_RECORDING) return;
  const auto frame = static_cast<int32_t>(world.Frame());
  for (int s = 0; s < world.SlotCount(); ++s) {
    const SSlotInput& in = input.slots[s];
    if (in.Empty()) continue;
    const int32_t playerId = world.Slot(s).playerId;
    const int32_t index = world.PlayerIndex(playerId);
    if (index < 0) continue;
    const auto wireId = static_cast<uint8_t>(playerId & 0xFF);
    for (int k = 0; k < in.controlCount; ++k) {
      const SMatchCommand& c = in.control[k];
      if (c.playerId != wireId || !IsIssuedCommandKind(c.kind)) continue;
      CCommandRecord r;
      r.Set(0, c.kind, playerId, c.point, c.flag);
      for (int a = 0; a < 3; ++a) r.m_packed[a] = c.packed[a];
      AddCommandRecord(frame, r);
    }
    // The record's byte holds the player's match index, not his id.
    const auto named = [index](SActionRecord r) {
      r.playerId = static_cast<uint8_t>(index);
      return r;
    };
    for (int k = 0; k < in.saCount; ++k)
      if (in.sa[k].playerId == wireId) AddSpecialActionRecord(frame, named(in.sa[k]));
    for (int k = 0; k < in.itemCount; ++k)
      if (in.item[k].playerId == wireId) AddItemRecord(frame, named(in.item[k]));
  }
}

namespace {
// The packed coordinate a stored point was unpacked from: the nearest
// 16-bit value (the point is packed x 0.0030518507, so this is exact for
// recorded points; damaged values clamp the same way on every machine).
int16_t RepackCoordinate(float point) {
  const double v = static_cast<double>(point) / static_cast<double>(CCommandRecord::kUnpackScale);
  if (!(v == v)) return 0;
  if (v >= 32767.0) return 32767;
  if (v <= -32768.0) return -32768;
  return static_cast<int16_t>(std::lround(v));
}

// A player's match index among the given ids: his rank by id as unsigned.
int32_t RankAmong(const int32_t* ids, int count, int32_t id) {
  int32_t rank = 0;
  for (int k = 0; k < count; ++k)
    if (static_cast<uint32_t>(ids[k]) < static_cast<uint32_t>(id)) ++rank;
  return rank <= matchindex::kMax ? rank : -1;
}
}  // namespace

bool CReplay::PlaybackFrameInput(const CMatchWorld& world, uint32_t frame, SMatchFrameInput& out) const {
  SPlaybackSlot slots[matchinput::kMaxSlots];
  const int n = world.SlotCount() < matchinput::kMaxSlots ? world.SlotCount() : matchinput::kMaxSlots;
  for (int s = 0; s < n; ++s) slots[s] = {world.Slot(s).playerId, world.PlayerIndex(world.Slot(s).playerId)};
  return Playback(slots, n, frame, out);
}

bool CReplay::PlaybackFrameInput(const int32_t* slotPlayerIds, int slotCount, uint32_t frame,
                                 SMatchFrameInput& out) const {
  SPlaybackSlot slots[matchinput::kMaxSlots];
  const int n = slotCount < matchinput::kMaxSlots ? slotCount : matchinput::kMaxSlots;
  for (int s = 0; s < n; ++s) slots[s] = {slotPlayerIds[s], RankAmong(slotPlayerIds, n, slotPlayerIds[s])};
  return Playback(slots, n, frame, out);
}

bool CReplay::Playback(const SPlaybackSlot* slots, int slotCount, uint32_t frame, SMatchFrameInput& out) const {
  out.Clear();
  out.frame = frame;
  if (m_nState != REPLAY_PLAYING) return false;
  const auto key = static_cast<int32_t>(frame);
  const auto slotOf = [&](auto same) {
    for (int s = 0; s < slotCount; ++s)
      if (same(slots[s])) return s;
    return -1;
  };
  bool any = false;
  if (const auto* v = GetCommandRecords(key)) {
    for (const CCommandRecord& r : *v) {
      const int s = slotOf([&r](const SPlaybackSlot& p) { return p.playerId == r.m_nId; });
      if (s < 0 || out.slots[s].controlCount >= matchinput::kMaxRecords) continue;
      SMatchCommand& c = out.slots[s].control[out.slots[s].controlCount++];
      c.kind = static_cast<uint8_t>(r.m_nKind & 0xFF);
      c.playerId = static_cast<uint8_t>(slots[s].playerId & 0xFF);
      c.flag = r.m_byFlag;
      c.SetPacked(RepackCoordinate(r.m_vPosition[0]), RepackCoordinate(r.m_vPosition[1]),
                  RepackCoordinate(r.m_vPosition[2]));
      any = true;
    }
  }
  auto take = [&](const std::vector<SActionRecord>* v, bool special) {
    if (!v) return;
    for (const SActionRecord& r : *v) {
      const int s = slotOf([&r](const SPlaybackSlot& p) { return p.index >= 0 && p.index == r.playerId; });
      if (s < 0) continue;
      SSlotInput& in = out.slots[s];
      uint8_t& count = special ? in.saCount : in.itemCount;
      if (count >= matchinput::kMaxRecords) continue;
      SActionRecord& to = (special ? in.sa : in.item)[count++];
      to = r;
      to.playerId = static_cast<uint8_t>(slots[s].playerId & 0xFF);
      any = true;
    }
  };
  take(GetSpecialActionRecords(key), true);
  take(GetItemRecords(key), false);
  return any;
}

void CReplay::OnWorldCreated(CMatchRandom& random) {
  if (IsPlayback()) {
    random.SetSeed(static_cast<uint32_t>(GetHeaderValue(0)));
    return;
  }
  // Not while the data manager says a replay is being set up for playback.
  BeginRecording();
  SetHeaderValue(0, static_cast<int32_t>(random.GetSeed()));
}

void CReplay::OnSceneLinked(CMatchWorld& world, const SReplaySetup& setup) {
  if (IsPlayback()) {
    world.Random().SetSeed(static_cast<uint32_t>(GetHeaderValue(1)));
    m_playbackSlots.clear();
    for (int s = 0; s < world.SlotCount(); ++s)
      m_playbackSlots.push_back({world.Slot(s).playerId, world.PlayerIndex(world.Slot(s).playerId)});
    return;
  }
  SetHeaderValue(1, static_cast<int32_t>(world.Random().GetSeed()));
  SetMatchSetup(setup);
  if (m_nState != REPLAY_RECORDING || g_pGameDataManager == nullptr) return;
  // The names the file takes from the game data: the recording character's
  // (the names block) and the map table's name of the match's map (the
  // automatic file name).
  if (m_setup.recorderName.empty())
    if (const SCharacterRecord* r = g_pGameDataManager->GetCurCharacter()) m_setup.recorderName = r->GetName();
  if (m_setup.mapName.empty()) {
    const auto it = g_pGameDataManager->m_mapMaps.find(m_setup.mapId);
    if (it != g_pGameDataManager->m_mapMaps.end()) m_setup.mapName = yb::Utf8ToUtf16(it->second.Name.c_str());
  }
}

bool CReplay::ReadFrame(uint32_t frame, SMatchFrameInput& out) {
  const int n = static_cast<int>(std::min<size_t>(m_playbackSlots.size(), matchinput::kMaxSlots));
  return Playback(m_playbackSlots.data(), n, frame, out);
}

void PackMatchPlayerRecord(const SMatchPlayerInfo& p, int32_t worldSlot, uint8_t* out) {
  std::memset(out, 0, kPlayerRecordSize);
  out[0] = p.present;
  yb::StoreLE<int32_t>(out + 4, p.team);
  yb::StoreLE<int32_t>(out + 8, p.slot);
  yb::StoreLE<int32_t>(out + 12, p.playerId);
  yb::StoreLE<int32_t>(out + 16, p.position);
  out[20] = p.attackZoneOn;
  out[21] = p.attackZoneOnInitial;
  yb::StoreLE<float>(out + 24, p.attackZoneHeight);
  yb::StoreLE<int32_t>(out + 28, p.reserved0[0]);
  yb::StoreLE<int32_t>(out + 32, p.reserved0[1]);
  yb::StoreLE<float>(out + 36, p.attackZoneAngle);
  std::memcpy(out + 40, p.character.bytes, kMatchCharacterBlockSize);
  yb::StoreLE<int32_t>(out + 504, p.rankIcon);
  for (int k = 0; k < 3; ++k) yb::StoreLE<int32_t>(out + 508 + 4 * k, p.emblemIds[k]);
  yb::StoreLE<int32_t>(out + 520, p.itemSlots);
  for (int k = 1; k < 4; ++k) yb::StoreLE<int32_t>(out + kRecordWorldSlotOffset + 4 * k, p.reserved1[k]);
  yb::StoreLE<int32_t>(out + kRecordWorldSlotOffset, worldSlot);
  out[540] = p.computer;
  out[541] = p.specialFlag;
  yb::StoreLE<int32_t>(out + 544, p.specialCount);
  yb::StoreLE<int32_t>(out + 548, p.specialActionId);
}

SMatchPlayerInfo UnpackMatchPlayerRecord(const uint8_t* in) {
  SMatchPlayerInfo p;
  p.present = in[0];
  p.team = yb::LoadLE<int32_t>(in + 4);
  p.slot = yb::LoadLE<int32_t>(in + 8);
  p.playerId = yb::LoadLE<int32_t>(in + 12);
  p.position = yb::LoadLE<int32_t>(in + 16);
  p.attackZoneOn = in[20];
  p.attackZoneOnInitial = in[21];
  p.attackZoneHeight = yb::LoadLE<float>(in + 24);
  p.reserved0[0] = yb::LoadLE<int32_t>(in + 28);
  p.reserved0[1] = yb::LoadLE<int32_t>(in + 32);
  p.attackZoneAngle = yb::LoadLE<float>(in + 36);
  std::memcpy(p.character.bytes, in + 40, kMatchCharacterBlockSize);
  p.rankIcon = yb::LoadLE<int32_t>(in + 504);
  for (int k = 0; k < 3; ++k) p.emblemIds[k] = yb::LoadLE<int32_t>(in + 508 + 4 * k);
  p.itemSlots = yb::LoadLE<int32_t>(in + 520);
  for (int k = 1; k < 4; ++k) p.reserved1[k] = yb::LoadLE<int32_t>(in + kRecordWorldSlotOffset + 4 * k);
  p.computer = in[540];
  p.specialFlag = in[541];
  p.specialCount = yb::LoadLE<int32_t>(in + 544);
  p.specialActionId = yb::LoadLE<int32_t>(in + 548);
  return p;
}

SReplaySetup ReplaySetupFromSlots(int32_t ownId, int32_t mapId, const SMatchSlot* slots, int count,
                                  int32_t matchFrames, bool intro, bool halfTime, bool countdown, bool singlePeriod,
                                  const SMatchPlayerInfo* records) {
  SReplaySetup s;
  s.ownKey = ownId;
  s.mapId = s.savedMapId = mapId;
  for (int i = 0; i < count; ++i) {
    SReplayPlayer p;
    p.key = slots[i].playerId;
    SMatchPlayerInfo record = records ? records[i] : SMatchPlayerInfo{};
    if (!records) record.playerId = slots[i].playerId;
    record.team = slots[i].team;
    PackMatchPlayerRecord(record, i, p.record.data());
    p.name = record.character.Name();
    s.players.push_back(p);
  }
  s.roomType = 1;
  s.matchLength = matchFrames;
  s.intro = intro ? 1 : 0;
  s.countdown = countdown ? 1 : 0;
  s.singlePeriod = singlePeriod ? 1 : 0;
  s.halfTime = halfTime ? 1 : 0;
  s.timedMatch = matchFrames > 0 ? 1 : 0;
  return s;
}

namespace {

// The record of a file saved before the world slot was kept at 524: the
// player's id in the first word, team and world slot at 4 and 8, nothing
// at 524. Only a match of two or more players tells it apart (a new file
// numbers its slots 0 to n-1 there).
bool IsOldRecordLayout(const SReplaySetup& setup) {
  if (setup.players.size() < 2) return false;
  for (const SReplayPlayer& p : setup.players)
    if (yb::LoadLE<int32_t>(p.record.data() + kRecordWorldSlotOffset) != 0 ||
        yb::LoadLE<int32_t>(p.record.data()) != p.key)
      return false;
  return true;
}

}  // namespace

namespace {

// The frame records of a file whose records name their players by the low
// byte of their ids (kRecordsByLowByte), turned into the current form: a
// command record by the player's key, an item use or a special action by
// his match index, the named player of a pass (kind 11, flag 1) or a call
// for the ball (kind 14) by his match index. A record whose byte names no
// player is dropped (playback never handed it to anyone); a byte two
// players share cannot tell whose record it is, and the file is refused.
bool ReadLowByteRecords(const SReplaySetup& setup, ReplayCommandMap& commands, ReplayActionMap& items,
                        ReplayActionMap& specials, std::string& error) {
  struct SPlayer {
    int32_t key;
    int32_t index;
  };
  std::vector<SPlayer> players;
  bool idsInPoints = false;  // a key a point could carry (the point tops out at 100)
  for (const SReplayPlayer& p : setup.players) {
    int32_t rank = 0;
    for (const SReplayPlayer& o : setup.players)
      if (static_cast<uint32_t>(o.key) < static_cast<uint32_t>(p.key)) ++rank;
    players.push_back({p.key, rank});
    if (p.key >= 0 && p.key <= matchindex::kMax) idsInPoints = true;
  }
  const auto byByte = [&](int32_t byte, const SPlayer*& found) {
    found = nullptr;
    for (const SPlayer& p : players) {
      if ((p.key & 0xFF) != (byte & 0xFF)) continue;
      if (found) {
        error = "the frame records name players by the low byte of their ids, which players " +
                std::to_string(found->key) + " and " + std::to_string(p.key) +
                " share: the file cannot tell whose records are whose";
        return false;
      }
      found = &p;
    }
    return true;
  };
  // The index a point naming a player by his id names him by now. Without
  // a key a point could carry, the point already held an index (files
  // saved between the two changes) or ~100, which names nobody either way.
  const auto pointIndex = [&](float x) {
    if (x >= 0.0f) {
      const auto id = static_cast<int32_t>(x + 0.5f);
      for (const SPlayer& p : players)
        if (p.key == id) return p.index;
    }
    if (!idsInPoints) {
      const int32_t index = matchindex::FromCoordinate(x);
      if (index >= 0 && static_cast<size_t>(index) < players.size()) return index;
    }
    return -1;
  };
  for (auto it = commands.begin(); it != commands.end();) {
    std::vector<CCommandRecord>& v = it->second;
    size_t kept = 0;
    for (size_t k = 0; k < v.size(); ++k) {
      CCommandRecord r = v[k];
      const SPlayer* p = nullptr;
      if (!byByte(r.m_nId, p)) return false;
      if (p == nullptr) continue;
      r.m_nId = p->key;
      r.m_byId = static_cast<uint8_t>(p->key & 0xFF);
      if ((r.m_nKind == kCmdPassToPlayer && r.m_byFlag == 1) || r.m_nKind == kCmdCallBall) {
        const auto x = static_cast<float>(pointIndex(r.m_vPosition[0]));
        const float point[3] = {x, x, x};
        SMatchCommand c;
        c.SetPoint(point);
        for (int a = 0; a < 3; ++a) {
          r.m_vPosition[a] = c.point[a];
          r.m_packed[a] = c.packed[a];
        }
      }
      v[kept++] = r;
    }
    v.resize(kept);
    ++it;
  }
  commands.EraseEmpty();
  for (ReplayActionMap* map : {&items, &specials}) {
    for (auto it = map->begin(); it != map->end();) {
      std::vector<SActionRecord>& v = it->second;
      size_t kept = 0;
      for (size_t k = 0; k < v.size(); ++k) {
        const SPlayer* p = nullptr;
        if (!byByte(v[k].playerId, p)) return false;
        if (p == nullptr) continue;
        v[kept] = v[k];
        v[kept++].playerId = static_cast<uint8_t>(p->index);
      }
      v.resize(kept);
      ++it;
    }
    map->EraseEmpty();
  }
  return true;
}

}  // namespace

bool SlotsFromReplay(const SReplaySetup& setup, std::vector<SMatchSlot>& out) {
  out.assign(setup.players.size(), SMatchSlot{});
  std::vector<bool> taken(setup.players.size(), false);
  const bool old = IsOldRecordLayout(setup);
  if (old) BREL_Print("Replay: a file without world slots at offset 524: each slot from the old record's word at 8\n");
  const int32_t at = old ? 8 : kRecordWorldSlotOffset;
  for (const SReplayPlayer& p : setup.players) {
    const int32_t index = yb::LoadLE<int32_t>(p.record.data() + at);
    SMatchSlot slot;
    slot.playerId = p.key;
    slot.team = yb::LoadLE<int32_t>(p.record.data() + 4);
    if (slot.team != 0 && slot.team != 1) {
      BREL_Print("Replay: player %d plays for team %d\n", p.key, slot.team);
      return false;
    }
    if (index < 0 || static_cast<size_t>(index) >= out.size() || taken[static_cast<size_t>(index)]) {
      BREL_Print("Replay: player %d names world slot %d, not one of 0 to %zu once each\n", p.key, index,
                 out.size() - 1);
      return false;
    }
    taken[static_cast<size_t>(index)] = true;
    out[static_cast<size_t>(index)] = slot;
  }
  return true;
}

int32_t CReplay::EndSession() {
  if (m_nState == REPLAY_RECORDING) m_nState = REPLAY_RECORDED;
  else if (m_nState == REPLAY_PLAYING) m_nState = REPLAY_IDLE;
  return m_nState;
}

bool CReplay::Fail(std::string message) {
  m_lastError = std::move(message);
  BREL_Print("Replay: %s\n", m_lastError.c_str());
  return false;
}

std::string CReplay::MakeFileName(const std::tm& t) const {
  const std::string map =
      m_setup.mapName.empty() ? "Map" + std::to_string(m_setup.mapId) : yb::Utf16ToUtf8(m_setup.mapName);
  const std::string sides = SidesText(static_cast<int32_t>(m_setup.players.size()));
  const std::string mode = ModeText(m_setup.roomType);
  char buf[1024];
  std::snprintf(buf, sizeof buf, "%s%04d%02d%02d_%02dh%02dm%02ds_%s_%s_%s.kjp", kFolder, t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, FileNamePart(map).c_str(),
                FileNamePart(sides).c_str(), FileNamePart(mode).c_str());
  return buf;
}

bool CReplay::BuildFile(const std::tm& localTime, std::vector<uint8_t>& out) {
  if (m_nState != REPLAY_RECORDED) return Fail("there is no finished recording to save");
  std::vector<SReplayPlayer> players = m_setup.players;
  std::stable_sort(players.begin(), players.end(), [](auto& a, auto& b) { return a.key < b.key; });
  const int32_t n = static_cast<int32_t>(players.size());
  if (n > kMaxPlayers) return Fail("a replay holds at most 6 players");

  // Section 1: the names block for the browser.
  std::vector<uint8_t> names(kNamesBlockSize, 0);
  PutWide(names.data(), kNameSlotBytes, m_setup.recorderName);
  yb::StoreLE<int32_t>(names.data() + kNamesMapIdOffset, m_setup.mapId);
  PutWide(names.data() + kNamesRoomOffset, kNamesRoomBytes, m_setup.roomName);
  for (int32_t k = 0; k < n; ++k) PutWide(names.data() + kNameSlotBytes * (k + 1), kNameSlotBytes, players[k].name);

  // Section 2: the match set-up.
  std::vector<uint8_t> setup(static_cast<size_t>(SetupLength(n)), 0);
  uint8_t* s = setup.data();
  yb::StoreLE<int32_t>(s + 0, m_aHeader[0]);
  yb::StoreLE<int32_t>(s + 4, m_aHeader[1]);
  yb::StoreLE<int32_t>(s + 8, m_setup.ownKey);
  yb::StoreLE<int32_t>(s + 12, m_setup.savedMapId);
  yb::StoreLE<int32_t>(s + 16, m_setup.roomValue);
  yb::StoreLE<int32_t>(s + 20, m_setup.mapId);
  yb::StoreLE<int32_t>(s + 24, n);
  for (int32_t i = 0; i < n; ++i) {
    uint8_t* p = s + kSetupPlayersOffset + kPlayerSlotSize * i;
    yb::StoreLE<int32_t>(p, players[i].key);
    std::memcpy(p + 4, players[i].record.data(), kPlayerRecordSize);
  }
  uint8_t* b = s + kSetupPlayersOffset + kPlayerSlotSize * n;
  yb::StoreLE<int32_t>(b + 0, m_setup.roomType);
  yb::StoreLE<int32_t>(b + 4, m_setup.ruleValue);
  yb::StoreLE<int32_t>(b + 8, m_setup.matchLength);
  yb::StoreLE<int32_t>(b + 12, m_setup.setupWord);
  b[16] = m_setup.intro;
  b[17] = m_setup.countdown;
  b[18] = m_setup.singlePeriod;
  yb::StoreLE<int32_t>(b + 19, m_setup.ruleParam);
  yb::StoreLE<int32_t>(b + 23, m_setup.timedMatch);
  b[27] = m_setup.halfTime;
  yb::StoreLE<int32_t>(b + 28, m_setup.wordA);
  yb::StoreLE<int32_t>(b + 32, m_setup.recordNaming);
  std::memcpy(b + 36, m_setup.block.data(), kSetupBlockSize);
  PutWide(b + 388, kSetupRoomNameBytes, m_setup.roomName);

  // Section 3: command records, then item uses, then special actions.
  size_t recordBytes = 0;
  for (auto& [frame, v] : m_commands) recordBytes += v.size() * kCommandRecordSize;
  for (auto& [frame, v] : m_items) recordBytes += v.size() * kActionRecordSize;
  for (auto& [frame, v] : m_specials) recordBytes += v.size() * kActionRecordSize;
  if (recordBytes > static_cast<size_t>(kWorkBufferSize)) return Fail("the recording is too long for a replay file");
  // The commands the stream has not taken yet, then the actions.
  SRecordStream* stream = m_stream && m_stream->Usable() ? m_stream.get() : nullptr;
  size_t streamed = 0;
  if (stream != nullptr && !stream->finished)
    for (auto it = m_commands.begin(); it != m_commands.end() && it->first <= stream->through; ++it)
      streamed += it->second.size() * kCommandRecordSize;
  std::vector<uint8_t> records(stream != nullptr && stream->finished ? 0 : recordBytes - streamed);
  uint8_t* w = records.data();
  if (stream == nullptr || !stream->finished) {
    for (auto it = stream != nullptr ? m_commands.upper_bound(stream->through) : m_commands.begin();
         it != m_commands.end(); ++it) {
      for (const CCommandRecord& r : it->second) {
        PutCommand(w, it->first, r);
        w += kCommandRecordSize;
      }
    }
  }
  auto writeActions = [&w](const ReplayActionMap& map, int32_t tag) {
    for (auto& [frame, v] : map) {
      for (const SActionRecord& r : v) {
        yb::StoreLE<int32_t>(w + 0, tag);
        yb::StoreLE<int32_t>(w + 4, frame);
        w[8] = r.playerId;
        w[9] = r.value;
        yb::StoreLE<int32_t>(w + 10, r.id);
        w += kActionRecordSize;
      }
    }
  };
  if (stream == nullptr || !stream->finished) {
    writeActions(m_items, 1);
    writeActions(m_specials, 2);
  }

  // Section 4: the tuning values.
  std::vector<uint8_t> tuning(SettingCache().size() * kTuningPairSize);
  tuning.resize(static_cast<size_t>(SaveSettingValues(tuning.data(), static_cast<int>(tuning.size()))));

  std::vector<uint8_t> packed[kSectionCount];
  const std::vector<uint8_t>* raw[kSectionCount] = {&names, &setup, &records, &tuning};
  for (int i = 0; i < kSectionCount; ++i) {
    if (i == 2 && stream != nullptr) {
      // The stream ends with what it had not taken; once ended it stands
      // for the section until the recording changes.
      if (!stream->finished && !stream->Finish(records)) {
        stream->broken = true;
        return Fail("a replay section did not compress");
      }
      packed[i] = stream->packed;
      continue;
    }
    if (!Compress(raw[i]->data(), raw[i]->size(), packed[i], i == 2 ? kRecordLevel : Z_DEFAULT_COMPRESSION))
      return Fail("a replay section did not compress");
  }

  out.assign(kHeaderSize, 0);
  std::memcpy(out.data(), kVersionText, std::strlen(kVersionText));
  char digits[32];
  FormatDigits(localTime, digits);
  std::memcpy(out.data() + 16, digits, kDateSize);
  yb::StoreLE<int32_t>(out.data() + 30, n);
  yb::StoreLE<int32_t>(out.data() + 34, m_setup.roomType);
  yb::StoreLE<int32_t>(out.data() + 38, kSectionCount);
  for (int i = 0; i < kSectionCount; ++i)
    yb::StoreLE<int32_t>(out.data() + 42 + 4 * i, static_cast<int32_t>(packed[i].size()));
  for (auto& p : packed) out.insert(out.end(), p.begin(), p.end());
  return true;
}

bool CReplay::Save(const std::u16string& fileName) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return SaveAt(fileName, local);
}

bool CReplay::SaveAt(const std::u16string& fileName, const std::tm& localTime) {
  std::vector<uint8_t> bytes;
  if (!BuildFile(localTime, bytes)) return false;
  const std::u16string name = fileName.empty() ? yb::Utf8ToUtf16(MakeFileName(localTime)) : fileName;
  const std::filesystem::path path = Utf16Path(name);
  std::filesystem::path temp = path;
  temp += ".part";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) return Fail("cannot create " + yb::Utf16ToUtf8(name));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return Fail("cannot write " + yb::Utf16ToUtf8(name));
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return Fail("cannot replace " + yb::Utf16ToUtf8(name));
  }
  m_lastFileName = name;
  m_nState = REPLAY_IDLE;
  return true;
}

bool CReplay::Load(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // Four sections that each inflate to at most 16 MiB cannot be much larger.
  const uintmax_t limit = kHeaderSize + 4ull * compressBound(kWorkBufferSize);
  if (ec) return Fail("cannot open " + path);
  if (size > limit) return Fail(path + " is too large for a replay file");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream f(path, std::ios::binary);
  if (!f || !f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Fail("cannot read " + path);
  return LoadFromMemory(bytes.data(), bytes.size());
}

bool CReplay::LoadFromMemory(const uint8_t* data, size_t size) {
  if (!data || size < static_cast<size_t>(kHeaderSize - 4 * kSectionCount))
    return Fail("the file is shorter than a replay header");
  char version[kVersionSize];
  std::memcpy(version, data, kVersionSize);
  int32_t build = -1;
  if (!BuildFromVersion(version, build)) return Fail("the version text names no data build");
  const int32_t headerPlayers = yb::LoadLE<int32_t>(data + 30);
  const int32_t sectionCount = yb::LoadLE<int32_t>(data + 38);
  if (sectionCount < 2 || sectionCount > kSectionCount)
    return Fail("the file has " + std::to_string(sectionCount) + " sections, not 2 to 4");
  const size_t sizesEnd = 42 + 4 * static_cast<size_t>(sectionCount);
  if (size < sizesEnd) return Fail("the file ends inside its section sizes");
  SectionView sections[kSectionCount];
  size_t pos = sizesEnd;
  for (int32_t i = 0; i < sectionCount; ++i) {
    const int32_t s = yb::LoadLE<int32_t>(data + 42 + 4 * i);
    if (s < 0) return Fail("section " + std::to_string(i + 1) + " has a negative size");
    if (size - pos < static_cast<size_t>(s)) return Fail("section " + std::to_string(i + 1) + " runs past the file's end");
    sections[i] = {data + pos, static_cast<uint32_t>(s)};
    pos += static_cast<size_t>(s);
  }

  // Two buffers: the frame records stay readable while the tuning values
  // are checked (pages never written cost nothing).
  if (!m_work) m_work.reset(new uint8_t[2 * static_cast<size_t>(kWorkBufferSize)]);
  uint8_t* const work = m_work.get();
  uint8_t* const tuning = work + kWorkBufferSize;

  // Section 2: the match set-up.
  const long setupLength = Inflate(sections[1], work);
  if (setupLength < 0) return Fail("the match set-up does not inflate");
  if (setupLength < SetupLength(0)) return Fail("the match set-up is too short");
  const uint8_t* s = work;
  const int32_t n = yb::LoadLE<int32_t>(s + 24);
  if (n < 0 || n > kMaxPlayers) return Fail("the match set-up names " + std::to_string(n) + " players");
  if (setupLength != SetupLength(n)) return Fail("the match set-up's size does not match its player count");
  if (headerPlayers != n) return Fail("the header's player count differs from the match set-up's");
  SReplaySetup setup;
  const int32_t header0 = yb::LoadLE<int32_t>(s + 0);
  const int32_t header1 = yb::LoadLE<int32_t>(s + 4);
  setup.ownKey = yb::LoadLE<int32_t>(s + 8);
  setup.savedMapId = yb::LoadLE<int32_t>(s + 12);
  setup.roomValue = yb::LoadLE<int32_t>(s + 16);
  setup.mapId = yb::LoadLE<int32_t>(s + 20);
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* p = s + kSetupPlayersOffset + kPlayerSlotSize * i;
    SReplayPlayer player;
    player.key = yb::LoadLE<int32_t>(p);
    std::memcpy(player.record.data(), p + 4, kPlayerRecordSize);
    for (const SReplayPlayer& other : setup.players)
      if (other.key == player.key) return Fail("the match set-up names player " + std::to_string(player.key) + " twice");
    setup.players.push_back(player);
  }
  const uint8_t* b = s + kSetupPlayersOffset + kPlayerSlotSize * n;
  setup.roomType = yb::LoadLE<int32_t>(b + 0);
  setup.ruleValue = yb::LoadLE<int32_t>(b + 4);
  setup.matchLength = yb::LoadLE<int32_t>(b + 8);
  setup.setupWord = yb::LoadLE<int32_t>(b + 12);
  setup.intro = b[16];
  setup.countdown = b[17];
  setup.singlePeriod = b[18];
  setup.ruleParam = yb::LoadLE<int32_t>(b + 19);
  setup.timedMatch = yb::LoadLE<int32_t>(b + 23);
  setup.halfTime = b[27];
  setup.wordA = yb::LoadLE<int32_t>(b + 28);
  setup.recordNaming = yb::LoadLE<int32_t>(b + 32);
  if (setup.recordNaming != kRecordsByLowByte && setup.recordNaming != kRecordsByKey)
    return Fail("the frame records name their players in a form this client does not know (" +
                std::to_string(setup.recordNaming) + ")");
  std::memcpy(setup.block.data(), b + 36, kSetupBlockSize);
  setup.roomName = GetWide(b + 388, kSetupRoomNameBytes);

  // Section 3: the frame records, read into the spare maps (refilled on the
  // storage of the replay before the last) while the pieces still inflate;
  // the store takes them only once the whole file is good. A stream that
  // does not restart its dictionary, or any doubt about the pieces, is
  // read again from one single pass.
  long recordLength = 0;
  std::string recordError;
  if (sectionCount >= 3) {
    bool read = false;
    const SectionView& records = sections[2];
    if (records.size > 2) {
      if (!m_pieces) m_pieces = std::make_unique<SRecordPieces>();
      if (m_pieces->Split(records.data, records.size)) {
        CRecordReader reader(m_spareCommands, m_spareItems, m_spareSpecials);
        recordLength = m_pieces->Run(work, [&](size_t end) { reader.Take(work, static_cast<long>(end)); });
        if (recordLength >= 0) {
          read = true;
          if (!reader.Finish(work, recordLength)) recordError = reader.Error();
        }
      }
    }
    if (!read) {
      recordLength = Inflate(records, work);
      if (recordLength < 0) return Fail("the frame records do not inflate");
      CRecordReader reader(m_spareCommands, m_spareItems, m_spareSpecials);
      if (!reader.Finish(work, recordLength)) recordError = reader.Error();
    }
  } else {
    CRecordReader reader(m_spareCommands, m_spareItems, m_spareSpecials);
    reader.Finish(work, 0);
  }
  if (!recordError.empty()) return Fail(recordError);
  if (setup.recordNaming == kRecordsByLowByte) {
    if (!ReadLowByteRecords(setup, m_spareCommands, m_spareItems, m_spareSpecials, recordError))
      return Fail(recordError);
    BREL_Print("Replay: a file whose records name their players by the low byte of their ids: read by the "
               "players of its set-up\n");
    setup.recordNaming = kRecordsByKey;
  }

  // Section 4: the tuning values (applied once the whole file is good).
  const long tuningLength = sectionCount >= 4 ? Inflate(sections[3], tuning) : 0;
  if (tuningLength < 0) return Fail("the tuning values do not inflate");
  if (tuningLength % kTuningPairSize != 0) return Fail("the tuning values end in a partial pair");

  // The whole file is good: the store takes it over, and keeps the maps it
  // had for the next load to rebuild on.
  m_commands.swap(m_spareCommands);
  m_items.swap(m_spareItems);
  m_specials.swap(m_spareSpecials);
  m_nState = REPLAY_LOADING;
  m_aHeader[0] = header0;
  m_aHeader[1] = header1;
  m_setup = std::move(setup);
  m_stream.reset();
  RestoreSettingValues(tuning, static_cast<int>(tuningLength));
  m_nLoadedBuild = build;
  // The pack of that build is a data archive of the installation, named by
  // the number alone; a missing one leaves the loaded packs as they are.
  if (BREL_IsLoadXmlFromPack() && AppResources() && !AppResources()->ReloadDataPack(build))
    BREL_Print("Replay: the data pack of build %d is not installed; the current data stays\n", build);
  m_lastError.clear();
  m_nState = REPLAY_PLAYING;
  return true;
}
