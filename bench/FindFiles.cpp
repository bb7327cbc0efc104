// The automatic file name's counter search: one FindFirstFileA per candidate number
// in a folder that already holds many pictures. And a name without wildcards looked up in a
// folder of 3000 thumbnails, as a refresh looks up each picture's thumbnail, against a plain
// stat of the same file in the same rounds.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AnchoredRounds.h"
#include "Config.h"
#include "Yardstick.h"
#include "windows.h"

namespace {

std::string Root() {
  static const std::string root =
      std::filesystem::temp_directory_path().string() + "/lumora-bench-find-" + std::to_string(getpid());
  return root;
}

// Native folder `folder` of drive C: made anew with files `format` numbered 1 to `count`.
void MakeFolder(const std::string& folder, const char* format, int count) {
  plat::config::Set("DRIVE_C", Root());
  std::filesystem::remove_all(Root() + folder);
  std::filesystem::create_directories(Root() + folder);
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, format, i);
    std::ofstream(Root() + folder + name) << "x";
  }
}

void Setup(int files) {
  static int made = 0;
  if (made == files) return;
  MakeFolder("/Image", "/Img_%04d.jpg", files);
  made = files;
}

void CounterSearch(benchmark::State& state) {
  Setup(static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    char pattern[64];
    std::snprintf(pattern, sizeof pattern, "C:\\Image\\Img_%04d*", 1 + n++ % 1000);
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern, &data);
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
  }
}
BENCHMARK(CounterSearch)->Arg(100)->Arg(1000);

void OpenMixedCase(benchmark::State& state) {
  Setup(1000);
  for (auto _ : state) {
    HANDLE h = CreateFileA("c:\\IMAGE\\img_0500.JPG", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    CloseHandle(h);
  }
}
BENCHMARK(OpenMixedCase);

constexpr int kThumbnails = 3000;
constexpr int kLookUpsPerRound = 300;

// C:\Thumbs beside C:\Image: 3000 thumbnails' long names ("Img_0001j.jpg"), each with a
// short name that depends on the others.
void MakeThumbnails() {
  Setup(1000);
  static bool made = false;
  if (!made) MakeFolder("/Thumbs", "/Img_%04dj.jpg", kThumbnails);
  made = true;
}

// Arg 0: the name as on disk; 1: in other case; 2: an 8.3 name (in C:\Image); 3: a name
// that is not there. The anchor stats the native file of the same name.
void ExactName(benchmark::State& state) {
  MakeThumbnails();
  const int kind = static_cast<int>(state.range(0));
  const char* windows[] = {"C:\\Thumbs\\Img_%04dj.jpg", "c:\\THUMBS\\IMG_%04dJ.JPG", "C:\\Image\\Img_%04d.jpg",
                           "C:\\Thumbs\\Gone_%04d.jpg"};
  const char* native[] = {"/Thumbs/Img_%04dj.jpg", "/Thumbs/Img_%04dj.jpg", "/Image/Img_%04d.jpg", "/Thumbs/Gone_%04d.jpg"};
  const int count = kind == 2 ? 1000 : kThumbnails;
  std::vector<std::string> names, paths;
  for (int i = 0; i < kLookUpsPerRound; ++i) {
    char name[64];
    const int number = 1 + (i * 997) % count;  // spread over the folder
    std::snprintf(name, sizeof name, windows[kind], number);
    names.push_back(name);
    std::snprintf(name, sizeof name, native[kind], number);
    paths.push_back(Root() + name);
  }
  bool found = true;
  bench::AnchoredRounds(
      state,
      [&] {
        for (const std::string& name : names) {
          WIN32_FIND_DATAA data;
          HANDLE h = FindFirstFileA(name.c_str(), &data);
          found = found && (h != INVALID_HANDLE_VALUE) == (kind != 3);
          if (h != INVALID_HANDLE_VALUE) FindClose(h);
        }
      },
      [&] {
        struct stat st;
        for (const std::string& path : paths) benchmark::DoNotOptimize(stat(path.c_str(), &st));
      });
  if (!found) state.SkipWithError("a look-up gave the wrong answer");
}
BENCHMARK(ExactName)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  const int result = bench::RunAgainstYardstick(argc, argv, "OpenMixedCase");
  std::filesystem::remove_all(Root());
  return result;
}
