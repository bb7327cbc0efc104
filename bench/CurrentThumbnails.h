// A save folder whose thumbnails are all current, as the refresh benchmarks find it.
#pragma once
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

// Pictures "Img_0001.jpg" ... beside their thumbnails "s\Img_0001j.jpg" in native folder
// `folder`. A thumbnail is current when its creation time is its picture's; neither keeps one
// of its own here, so their common last-write time stands for it.
inline void FillWithCurrentThumbnails(const std::string& folder, int pictures) {
  namespace fs = std::filesystem;
  fs::create_directories(folder + "/s");
  const auto written = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (int i = 1; i <= pictures; ++i) {
    char picture[32], thumbnail[32];
    std::snprintf(picture, sizeof picture, "/Img_%04d.jpg", i);
    std::snprintf(thumbnail, sizeof thumbnail, "/s/Img_%04dj.jpg", i);
    for (const std::string& path : {folder + picture, folder + thumbnail}) {
      std::ofstream(path) << "x";
      fs::last_write_time(path, written);
    }
  }
}

}  // namespace bench
