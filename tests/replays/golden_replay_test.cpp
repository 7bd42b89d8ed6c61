// Golden replays: each script in this folder is played by yokero-sim, and its trace must give the
// facts written in NAME.expected, each checked on its own, and the same SHA-256 as recorded there. A
// changed digest with unchanged facts still fails: something the facts do not name has moved.
//
// To rewrite the expected files on purpose: YOKERO_REGENERATE_REPLAYS=1 ctest -R GoldenReplay
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "sha256.h"
#include "sim_process.h"
#include "tests/support/test_paths.h"
#include "trace_facts.h"
#include "trace_reader.h"

namespace {

// Shared by the reader and the writer, trailing space included, so that what one writes the other
// recognises.
const std::string kDigestPrefix = "digest sha256 ";

struct Expected {
  std::vector<std::string> facts;
  std::string digest;
};

// Keeps the facts in file order, since the test compares their order too. A file that cannot be
// opened gives no facts and an empty digest, which the caller's check for empty facts reports.
Expected ReadExpected(const std::string& path) {
  Expected expected;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // Searching backwards from position 0 matches only at the start of the line: "digest sha256
    // ab12" gives "ab12", while a fact that mentions the prefix later stays a fact.
    if (line.rfind(kDigestPrefix, 0) == 0) {
      expected.digest = line.substr(kDigestPrefix.size());
    } else {
      expected.facts.push_back(line);
    }
  }
  return expected;
}

// Replaces the whole file. The heading lines start with '#', so ReadExpected skips them and gets
// back just the facts and the digest.
void WriteExpected(const std::string& path, const std::string& name, const std::vector<std::string>& facts,
                   const std::string& digest) {
  std::ofstream out(path, std::ios::trunc);
  out << "# What " << name << ".script shows when yokero-sim replays it: each fact is checked on its own,\n"
      << "# then the SHA-256 of the whole trace (sha256sum of yokero-sim's --trace output).\n"
      << "# Rewritten only on purpose: YOKERO_REGENERATE_REPLAYS=1 ctest -R GoldenReplay\n";
  for (const std::string& fact : facts) out << fact << "\n";
  out << kDigestPrefix << digest << "\n";
}

class GoldenReplayTest : public testing::TestWithParam<const char*> {};

TEST_P(GoldenReplayTest, GivesItsFactsAndDigest) {
  const std::string name = GetParam();
  const std::string dir = test_paths::ReplaysDir();
  const SimResult sim =
      RunSim(dir + "/" + name + ".script", test_paths::OutputDir("replays") + "/" + name + ".jsonl");
  std::vector<Json> trace;
  std::string error;
  ASSERT_TRUE(ParseJsonLines(sim.trace, &trace, &error)) << error;
  ASSERT_FALSE(trace.empty());
  const std::vector<std::string> facts = TraceFacts(trace);
  // Taken over the raw text, not the parsed values, so even a change of spacing or key order in
  // the trace alters it.
  const std::string digest = Sha256Hex(sim.trace);
  // A process status keeps only the low eight bits: a traced exit of -1 arrives as 255.
  EXPECT_EQ(sim.status, static_cast<int>(trace.back()["exit"].number & 0xFF))
      << "the process exits as traced";

  const std::string expectedPath = dir + "/" + name + ".expected";
  const char* regenerate = std::getenv("YOKERO_REGENERATE_REPLAYS");
  // Comes before the expected file is read, so a new script can get its first one. A trace that is
  // empty or does not parse has already ended the test, so none is written from it.
  if (regenerate != nullptr && std::string(regenerate) == "1") {
    WriteExpected(expectedPath, name, facts, digest);
    GTEST_SKIP() << "rewrote " << expectedPath;
  }

  const Expected expected = ReadExpected(expectedPath);
  ASSERT_FALSE(expected.facts.empty()) << "no expected facts in " << expectedPath;
  // The sets let each missing or extra fact be named by itself, but they hide repeats: a fact seen
  // twice and expected once passes both loops and fails only the comparison of the lists.
  const std::set<std::string> seen(facts.begin(), facts.end());
  const std::set<std::string> wanted(expected.facts.begin(), expected.facts.end());
  for (const std::string& fact : expected.facts) {
    EXPECT_TRUE(seen.count(fact)) << "expected, not seen: " << fact;
  }
  for (const std::string& fact : facts) {
    EXPECT_TRUE(wanted.count(fact)) << "seen, not expected: " << fact;
  }
  EXPECT_EQ(facts, expected.facts) << "the facts come in another order";
  EXPECT_EQ(digest, expected.digest) << "the trace changed: compare " << test_paths::OutputDir("replays")
                                     << "/" << name << ".jsonl with a trace of the previous version";
}

INSTANTIATE_TEST_SUITE_P(Replays, GoldenReplayTest,
                         testing::Values("win", "dodge", "wanderer", "missile", "close_during_wait"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Becomes part of the test's name, so script names must keep to
                           // letters, digits and underscores.
                           return std::string(info.param);
                         });

}  // namespace
