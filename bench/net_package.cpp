// Package framing throughput: packing and unpacking 64 B, 1 KiB and 16 KiB
// bodies beside one zlib CRC-32 pass over the same bytes, and the allocations
// per package once warm (counted by the replaced global operator new).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <vector>

#include "bench/AllocCounter.h"
#include "Platform/ByteOrder.h"
#include "net/transport/DataQue.h"
#include "net/transport/MessageEmit.h"
#include "net/transport/NetMessage.h"
#include "net/transport/NetPacker.h"

namespace {

constexpr uint16_t kBenchId = 0x7E01;
uint64_t g_sink = 0;

void Sink(const uint8_t* body, uint32_t length, CNetSocketLink*, const uint8_t*, uint32_t) {
  g_sink += length + body[0];
}

struct Registered {
  Registered() { QZK::TcpMessageEmitAutoInit reg(kBenchId, Sink); }
} g_registered;

std::vector<uint8_t> MessageOf(uint32_t bodySize) {
  std::vector<uint8_t> m(12 + bodySize);
  for (uint32_t i = 0; i < bodySize; ++i) m[12 + i] = static_cast<uint8_t>(i * 31 + 7);
  yb::StoreLE<uint16_t>(m.data(), kBenchId);
  yb::StoreLE<uint32_t>(m.data() + 8, 12 + bodySize);
  return m;
}

void BM_Pack(benchmark::State& state) {
  const auto msg = MessageOf(static_cast<uint32_t>(state.range(0)));
  CNetPacker packer(1);
  CNetBuffer out;
  for (auto _ : state) {
    out.Clear();
    packer.Pack(out, msg.data(), static_cast<uint32_t>(msg.size()));
    benchmark::DoNotOptimize(out.Data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msg.size()));
}

// Each round restores the wire bytes (a copy of the package) and unpacks
// them: unscramble, checksum, dispatch.
void BM_Unpack(benchmark::State& state) {
  const auto msg = MessageOf(static_cast<uint32_t>(state.range(0)));
  CNetPacker packer(1);
  CNetBuffer wire, work;
  packer.Pack(wire, msg.data(), static_cast<uint32_t>(msg.size()));
  work.Reserve(wire.Size());
  CNetPacker rx(0);
  for (auto _ : state) {
    work.Clear();
    work.Append(wire.Data(), wire.Size());
    rx.SetExpectedIndex(1);
    CNetBufferCursor cur(work);
    int result = 0;
    UnpackTcp(rx, cur, result, nullptr);
    if (result) state.SkipWithError("refused");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msg.size()));
}

// One CRC-32 pass as zlib makes it over the same bytes: the measure pack
// and unpack are held to.
void BM_Checksum(benchmark::State& state) {
  const auto msg = MessageOf(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(crc32_z(0, msg.data(), static_cast<z_size_t>(msg.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msg.size()));
}

void BM_CopyOnly(benchmark::State& state) {
  const auto msg = MessageOf(static_cast<uint32_t>(state.range(0)));
  CNetBuffer work;
  work.Reserve(static_cast<uint32_t>(msg.size()));
  for (auto _ : state) {
    work.Clear();
    work.Append(msg.data(), static_cast<uint32_t>(msg.size()));
    benchmark::DoNotOptimize(work.Data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msg.size()));
}

// Allocations per package after warm-up, over the paths a poll runs:
// building a message, packing, unpacking a plain and a compressed message,
// and the room channel's queue.
void BM_AllocationsPerPackage(benchmark::State& state) {
  const auto plain = MessageOf(1024);
  std::vector<uint8_t> data(4000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 13);
  uLongf zlen = compressBound(data.size());
  std::vector<uint8_t> z(zlen);
  compress(z.data(), &zlen, data.data(), data.size());
  std::vector<uint8_t> compressed(12 + zlen);
  yb::StoreLE<uint16_t>(compressed.data(), kBenchId);
  yb::StoreLE<uint16_t>(compressed.data() + 2, 0x0100);
  yb::StoreLE<uint16_t>(compressed.data() + 4, static_cast<uint16_t>(zlen));
  yb::StoreLE<uint16_t>(compressed.data() + 6, static_cast<uint16_t>(data.size()));
  yb::StoreLE<uint32_t>(compressed.data() + 8, static_cast<uint32_t>(12 + zlen));
  std::copy(z.begin(), z.begin() + static_cast<long>(zlen), compressed.begin() + 12);

  CNetPacker tx(1), rx(0);
  CNetBuffer out, queue;
  CNetMessage message(kBenchId);
  DataQue records;
  auto round = [&] {
    message.Reset(kBenchId);
    message.Append(plain.data() + 12, 1024);
    queue.Clear();
    uint8_t header[12];
    message.WriteHeader(header);
    queue.Append(header, 12);
    queue.Append(message.data.Data(), message.data.Size());
    queue.Append(compressed.data(), static_cast<uint32_t>(compressed.size()));
    out.Clear();
    tx.PackTcp(out, queue);
    CNetBufferCursor cur(out);
    int result = 0;
    UnpackTcp(rx, cur, result, nullptr);
    records.Push(plain.data(), 64);
    records.Pop();
    return result;
  };
  for (int i = 0; i < 100; ++i) round();  // warm-up
  const uint64_t before = bench_alloc::Count();
  uint64_t packages = 0;
  for (auto _ : state) {
    if (round() != 0) state.SkipWithError("refused");
    ++packages;
  }
  const uint64_t allocs = bench_alloc::Count() - before;
  state.counters["allocs_per_package"] = packages ? static_cast<double>(allocs) / static_cast<double>(packages) : 0;
}

}  // namespace

BENCHMARK(BM_Pack)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_Unpack)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_Checksum)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_CopyOnly)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_AllocationsPerPackage);
