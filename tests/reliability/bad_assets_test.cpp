// Broken asset files, one at a time, through the whole game: yokero-sim replays a recorded game over a
// copy of the assets folder in which one file is missing, empty, cut short, garbage, (a picture)
// declares a huge size, or is no file at all: a pipe, a folder, a device, a dangling link or a link loop. The
// run must end as the good run does, with the same states frame by frame, and say once on stderr which file
// it could not use. A broken sound played in the waiting mode waits for nothing, which moves virtual time and
// so the dice: the states are compared up to that play.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../kit/fixtures.h"
#include "sim_process.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

enum class Damage {
  Missing,
  Empty,
  Truncated,
  Garbage,
  HugeSize,
  Pipe,
  Folder,
  Device,
  DanglingLink,
  LinkLoop,
};

struct BadAsset {
  const char* name;
  const char* file;  // in the assets folder
  Damage damage;
  const char* script;       // a recorded game in tests/replays that loads and uses the file
  const char* waitingPlay;  // the trace's call that waits for the file's sound, or null
  const char* reason = "";  // what the line says besides the file's name
};

constexpr const char* kJingleWait = "[\"PlaySoundClip\",\"clearJingle\",0]";
constexpr const char* kDefeatWait = "[\"PlaySoundFileOnce\",\"音楽/se.ogg\",0]";

struct SimRun {
  int status = -1;  // exit status, or -1 when the process did not exit by itself
  std::vector<std::string> trace;
  std::vector<std::string> stderrLines;
};

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

SimRun RunSim(const std::string& script, const std::string& assets, const std::string& outDir) {
  const std::string tracePath = outDir + "/trace.jsonl";
  const SimResult result = RunSimArgs({script, "--trace", tracePath, "--assets", assets});
  SimRun run;
  run.status = result.status;
  run.trace = Lines(tracePath);
  std::istringstream err(result.stderrText);
  for (std::string line; std::getline(err, line);) run.stderrLines.push_back(line);
  return run;
}

// A trace object without its kit calls: the frame, screen, time, keys and every field of the state.
// The calls differ on purpose (a broken file's handle is -1), the states must not.
std::string StateOf(const std::string& line) { return line.substr(0, line.find(",\"calls\":")); }

// The good run of each script, made once.
const SimRun& GoodRun(const std::string& script) {
  static std::map<std::string, SimRun> runs;
  auto found = runs.find(script);
  if (found == runs.end()) {
    found = runs.emplace(script, RunSim(script, test_paths::AssetsDir(), fixtures::TempDir())).first;
  }
  return found->second;
}

std::string Garbage() {
  std::string bytes(4096, '\0');
  uint32_t x = 12345;
  for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return bytes;
}

// The PNG with its header declaring 60000 x 60000 pixels (about 14 GB decoded), its checksum mended.
std::string WithHugeSize(std::string png) {
  auto* ihdr = reinterpret_cast<unsigned char*>(&png[12]);  // chunk type, then width and height
  for (int i : {4, 8}) {
    ihdr[i] = 0, ihdr[i + 1] = 0, ihdr[i + 2] = 0xEA, ihdr[i + 3] = 0x60;
  }
  const uLong crc = crc32(0, ihdr, 17);
  for (int i = 0; i < 4; ++i) ihdr[17 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  return png;
}

// A copy of the assets folder with the case's damage done.
std::string BrokenAssets(const BadAsset& c) {
  const std::string dir = fixtures::TempDir() + "/assets";
  fs::create_directory(dir);
  fs::copy(test_paths::AssetsDir(), dir, fs::copy_options::recursive);
  const std::string path = dir + "/" + c.file;
  const std::string good = fixtures::ReadBytes(path);
  fs::remove(path);
  switch (c.damage) {
    case Damage::Missing:
      break;
    case Damage::Empty:
      fixtures::WriteBytes(path, "");
      break;
    case Damage::Truncated:
      // A picture cut anywhere lacks its image data; a sound is cut inside its headers (a sound cut
      // in its audio is a shorter sound that plays).
      fixtures::WriteBytes(path, good.substr(0, good.find("OggS") == 0 ? 1000 : good.size() / 2));
      break;
    case Damage::Garbage:
      fixtures::WriteBytes(path, Garbage());
      break;
    case Damage::HugeSize:
      fixtures::WriteBytes(path, WithHugeSize(good));
      break;
    case Damage::Pipe:
      EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);  // no writer: a blocking open would wait for ever
      break;
    case Damage::Folder:
      fs::create_directory(path);
      break;
    case Damage::Device:
      fs::create_symlink("/dev/zero", path);
      break;
    case Damage::DanglingLink:
      fs::create_symlink(path + ".gone", path);
      break;
    case Damage::LinkLoop:
      fs::create_symlink(path, path);
      break;
  }
  return dir;
}

class BadAssetRun : public testing::TestWithParam<BadAsset> {};

TEST_P(BadAssetRun, EndsNormallyWithTheGoodStatesAndOneLine) {
  const BadAsset& c = GetParam();
  const std::string script = test_paths::ReplaysDir() + "/" + c.script;
  const SimRun& good = GoodRun(script);
  ASSERT_FALSE(good.trace.empty());
  ASSERT_EQ(good.stderrLines, std::vector<std::string>{}) << "the good assets load without a word";

  // The states agree up to the object that lists the waiting play of the broken sound.
  size_t compared = good.trace.size();
  if (c.waitingPlay != nullptr) {
    compared = 0;
    while (compared < good.trace.size() && good.trace[compared].find(c.waitingPlay) == std::string::npos) {
      ++compared;
    }
    ASSERT_LT(compared, good.trace.size()) << c.script << " no longer reaches " << c.waitingPlay;
  }

  const SimRun broken = RunSim(script, BrokenAssets(c), fixtures::TempDir());
  EXPECT_EQ(broken.status, good.status);
  ASSERT_FALSE(broken.trace.empty());
  EXPECT_EQ(broken.trace.back().rfind("{\"exit\":", 0), 0u) << "the run did not reach its end";
  if (c.waitingPlay == nullptr) {
    EXPECT_EQ(broken.trace.size(), good.trace.size());
  }
  ASSERT_GE(broken.trace.size(), compared);
  for (size_t i = 0; i < compared; ++i) {
    ASSERT_EQ(StateOf(broken.trace[i]), StateOf(good.trace[i])) << "trace line " << i + 1;
  }

  ASSERT_EQ(broken.stderrLines.size(), 1u);
  EXPECT_NE(broken.stderrLines[0].find(c.file), std::string::npos) << broken.stderrLines[0];
  EXPECT_NE(broken.stderrLines[0].find(c.reason), std::string::npos) << broken.stderrLines[0];
}

std::string CaseName(const testing::TestParamInfo<BadAsset>& info) { return info.param.name; }

// Every kind of no file at all in place of `file`, each refused before a byte is read with the true
// reason, then the damages of its content `damaged`; each in a replay of `script` (see BadAsset).
std::vector<BadAsset> Cases(const char* file, const char* script, const char* waitingPlay,
                            std::initializer_list<std::pair<const char*, Damage>> damaged) {
  constexpr const char* kNotAFile = "not a regular file";
  constexpr const char* kNoSuchFile = "cannot open the file: No such file or directory";
  std::vector<BadAsset> cases = {
      {"missing", file, Damage::Missing, script, waitingPlay, kNoSuchFile},
      {"empty", file, Damage::Empty, script, waitingPlay, "the file is empty"},
      {"pipe", file, Damage::Pipe, script, waitingPlay, kNotAFile},
      {"folder", file, Damage::Folder, script, waitingPlay, kNotAFile},
      {"device", file, Damage::Device, script, waitingPlay, kNotAFile},
      {"dangling_link", file, Damage::DanglingLink, script, waitingPlay, kNoSuchFile},
      {"link_loop", file, Damage::LinkLoop, script, waitingPlay,
       "cannot open the file: Too many levels of symbolic links"},
  };
  for (const auto& [name, damage] : damaged) cases.push_back({name, file, damage, script, waitingPlay});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Picture, BadAssetRun,
                         testing::ValuesIn(Cases("画像/chara2.png", "win.script", nullptr,
                                                 {{"truncated", Damage::Truncated},
                                                  {"garbage", Damage::Garbage},
                                                  {"huge_size", Damage::HugeSize}})),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(ClearJingle, BadAssetRun,
                         testing::ValuesIn(Cases("音楽/kuria.ogg", "win.script", kJingleWait,
                                                 {{"truncated", Damage::Truncated},
                                                  {"garbage", Damage::Garbage}})),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(
    DefeatSound, BadAssetRun,
    testing::Values(BadAsset{"missing", "音楽/se.ogg", Damage::Missing, "wanderer.script", kDefeatWait},
                    BadAsset{"empty", "音楽/se.ogg", Damage::Empty, "wanderer.script", kDefeatWait},
                    BadAsset{"truncated", "音楽/se.ogg", Damage::Truncated, "wanderer.script", kDefeatWait},
                    BadAsset{"garbage", "音楽/se.ogg", Damage::Garbage, "wanderer.script", kDefeatWait}),
    CaseName);

}  // namespace
