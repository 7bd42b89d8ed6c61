// The trace writer on its own: fed the observer's events by hand, it must write each evaluation once,
// with its keys only when it passed, name slots and clips, and keep the protocol's own clear out.
#include "programs/replay/trace_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The calls part of a frame object: everything after "calls":.
std::string CallsOf(const std::string& line) { return line.substr(line.find("\"calls\":") + 8); }

// Plays the observer's part for a TraceWriter that writes into a string. The constructor gives it
// tables with known handles, so a test can tell a handle from the slot or clip name that should
// replace it.
class TraceWriterTest : public testing::Test {
 protected:
  TraceWriterTest() {
    pictures_.fill(-1);
    // Slots 0 to 4 get the handles 100 to 104 and the others stay at -1, so a slot number in the
    // output cannot be a handle passed straight through.
    for (int slot = 0; slot < 5; ++slot) pictures_[static_cast<size_t>(slot)] = 100 + slot;
    sounds_.music1 = 7;
    sounds_.clearJingle = 3;
    writer_.OnTablesLoaded(pictures_, sounds_);
  }
  // One whole evaluation of the frame protocol: begin, a clear, done. `down` lists the key codes
  // held; each is an index into the snapshot.
  void Evaluate(bool passed, std::vector<int> down = {}) {
    writer_.OnFrameProtocol(Screen::Play, GameState{});
    writer_.OnCall({kit::KitOp::ClearFrame, {}});  // inside the protocol: not listed
    KeySnapshot keys{};
    for (int code : down) keys[static_cast<size_t>(code)] = 1;
    writer_.OnFrameProtocolDone(passed, keys);
  }

  std::ostringstream out_;
  // Declared after out_, because members are built in this order and the writer is given the
  // stream.
  replay::TraceWriter writer_{out_};
  PictureTable pictures_{};
  SoundTable sounds_;
};

// The codes are handed over out of order, and the failed evaluation does have a key down, so the
// test shows both that the list is sorted and that a failure drops its keys.
TEST_F(TraceWriterTest, WritesKeysAscendingForAPassedEvaluationAndNoneForAFailedOne) {
  Evaluate(true, {205, 1, 57});
  Evaluate(false, {57});
  writer_.Finish(0);
  const auto lines = Lines(out_.str());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("{\"frame\":0,\"screen\":\"play\","), std::string::npos);
  EXPECT_NE(lines[0].find("\"keys\":[1,57,205],\"state\":{\"playerX\":0,"), std::string::npos);
  EXPECT_NE(lines[1].find("{\"frame\":1,"), std::string::npos);
  EXPECT_NE(lines[1].find("\"keys\":[],"), std::string::npos);
  EXPECT_EQ(lines[2], "{\"exit\":0,\"calls\":[]}");
}

// Calls made between two evaluations belong to the second one's object, so the first lists none,
// and a call after the last evaluation goes to the exit object.
TEST_F(TraceWriterTest, ListsTheCallsSinceThePreviousObjectBySlotAndClipName) {
  Evaluate(true);
  // Handle 103 was loaded into slot 3, so 3 is expected.
  writer_.OnCall({kit::KitOp::DrawPicture, {int64_t{10}, int64_t{-20}, int64_t{103}}});
  writer_.OnCall({kit::KitOp::DrawPicture, {int64_t{0}, int64_t{0}, int64_t{-1}}});  // a failed load stays -1
  writer_.OnCall(
      {kit::KitOp::DrawLabel, {int64_t{10}, int64_t{200}, std::string("あ\"\\\n"), int64_t{0xFF000000}}});
  writer_.OnCall({kit::KitOp::ClearFrame, {}});  // outside the protocol, as a defeat clears
  // Handle 7 is music1 and handle 3 below is clearJingle; -1 belongs to no loaded clip and is
  // expected as the plain number.
  writer_.OnCall({kit::KitOp::StopSoundClip, {int64_t{7}}});
  writer_.OnCall({kit::KitOp::PlaySoundClip, {int64_t{3}, int64_t{0}}});
  writer_.OnCall({kit::KitOp::PlaySoundClip, {int64_t{-1}, int64_t{3}}});
  writer_.OnCall({kit::KitOp::PlaySoundFileOnce, {std::string("音楽/se.ogg"), int64_t{0}}});
  writer_.OnCall({kit::KitOp::Sleep, {int64_t{1000}}});
  Evaluate(true);
  writer_.OnCall({kit::KitOp::KitEnd, {}});
  writer_.Finish(1);
  const auto lines = Lines(out_.str());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(CallsOf(lines[0]), "[]}");
  EXPECT_EQ(
      CallsOf(lines[1]),
      "[[\"DrawPicture\",10,-20,3],[\"DrawPicture\",0,0,-1],[\"DrawLabel\",10,200,\"あ\\\"\\\\\\u000a\","
      "4278190080],[\"ClearFrame\"],[\"StopSoundClip\",\"music1\"],[\"PlaySoundClip\",\"clearJingle\",0],"
      "[\"PlaySoundClip\",-1,3],[\"PlaySoundFileOnce\",\"音楽/se.ogg\",0],[\"Sleep\",1000]]}");
  EXPECT_EQ(lines[2], "{\"exit\":1,\"calls\":[[\"KitEnd\"]]}");
}

// OnFrameProtocolDone is not called here, so Finish itself must write the open evaluation, with no
// keys, before the exit object.
TEST_F(TraceWriterTest, WritesAnEvaluationLeftUnfinishedAsFailed) {
  writer_.OnFrameProtocol(Screen::Ending, GameState{});
  writer_.Finish(0);
  const auto lines = Lines(out_.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"screen\":\"ending\""), std::string::npos);
  EXPECT_NE(lines[0].find("\"keys\":[],"), std::string::npos);
}

}  // namespace
