// The replayer: runs the harness over every file of the given corpus
// folders (or files), the way the fuzzer would, and fails on nothing but a
// crash or a sanitizer report.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void RunFile(const std::filesystem::path& p, int& runs) {
  std::ifstream in(p, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  ++runs;
}

int main(int argc, char** argv) {
  int runs = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) RunFile(e.path(), runs);
    } else if (std::filesystem::is_regular_file(p)) {
      RunFile(p, runs);
    }
  }
  // Empty and tiny inputs always run too.
  const uint8_t tiny[2] = {1, 0};
  LLVMFuzzerTestOneInput(nullptr, 0);
  LLVMFuzzerTestOneInput(tiny, 1);
  LLVMFuzzerTestOneInput(tiny, 2);
  std::printf("replayed %d inputs\n", runs + 3);
  return 0;
}
