#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "kit/window/single_instance.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// Sets the environment variables of the lock's folders for one test, and puts them back after it.
class LockFolders : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/yokero-lock.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (size_t i = 0; i < std::size(kNames); ++i) {
      const char* value = std::getenv(kNames[i]);
      if (value) saved_[i] = value;
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      saved_[i] ? setenv(kNames[i], saved_[i]->c_str(), 1) : unsetenv(kNames[i]);
    }
    fs::remove_all(root_);
  }
  // A folder under the test's own, made with `mode`.
  std::string Folder(const std::string& name, mode_t mode) {
    const std::string path = root_ + "/" + name;
    fs::create_directories(path);
    chmod(path.c_str(), mode);
    return path;
  }
  static void Set(const char* name, const std::string& value) {
    value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
  }

  static constexpr const char* kNames[] = {"XDG_RUNTIME_DIR", "XDG_STATE_HOME", "HOME"};
  std::string root_;
  std::optional<std::string> saved_[std::size(kNames)];
};

TEST_F(LockFolders, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  const std::string path = Folder("run", 0700) + "/yokero.lock";
  SingleInstance first;
  SingleInstance second;
  std::string why;
  ASSERT_TRUE(first.Acquire(path, why)) << why;
  EXPECT_FALSE(second.Acquire(path, why));
  EXPECT_EQ(why, "Yokero is already running.");
  first.Release();
  EXPECT_TRUE(second.Acquire(path, why)) << why;
  {
    SingleInstance ended;
    second.Release();
    ASSERT_TRUE(ended.Acquire(path, why)) << why;
  }
  EXPECT_TRUE(first.Acquire(path, why)) << why;
}

// Any user can bind an abstract socket named yokero-<uid> first, as a squatter on a name in that
// namespace would: the lock is a file that only the user can reach, so such a bind stands in no one's way.
TEST_F(LockFolders, ASocketBoundInTheUsersNameDoesNotBlock) {
  const int squatter = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(squatter, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "yokero-" + std::to_string(getuid());
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  const bool bound = bind(squatter, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  Set("XDG_RUNTIME_DIR", Folder("run", 0700));
  std::string why;
  const std::string path = GameLockPath(why);
  SingleInstance lock;
  EXPECT_TRUE(lock.Acquire(path, why)) << why << (bound ? "" : " (the name was bound already)");
  close(squatter);
}

struct Place {
  const char* name;
  const char* runtime;  // under the test's folder, with its mode; "": unset
  mode_t runtimeMode;
  const char* state;  // XDG_STATE_HOME under the test's folder; "": unset
  mode_t stateMode;   // of STATE/yokero when the row makes it beforehand; 0: it is missing
  const char* lock;   // the lock file, under the test's folder; "": none can be had
};

// Where the lock lies: in the runtime folder only when it is the user's own and no one else may write it,
// else in the state folder, never anywhere another user could write.
const Place kPlaces[] = {
    {"RuntimeFolder", "run", 0700, "state", 0, "run/yokero.lock"},
    {"StateFolderWithoutARuntimeOne", "", 0, "state", 0, "state/yokero/yokero.lock"},
    {"StateFolderUnderHome", "", 0, "", 0, "home/.local/state/yokero/yokero.lock"},
    {"RuntimeFolderAnyoneMayWrite", "run", 01777, "state", 0, "state/yokero/yokero.lock"},
    {"RuntimeFolderOthersMayWrite", "run", 0770, "state", 0, "state/yokero/yokero.lock"},
    {"StateFolderOfTheUsersOwn", "", 0, "state", 0755, "state/yokero/yokero.lock"},
    {"StateFolderOthersMayWrite", "", 0, "state", 0777, ""},
};

class LockPlace : public LockFolders, public testing::WithParamInterface<Place> {};

TEST_P(LockPlace, LiesWhereOnlyTheUserCanWrite) {
  const Place& c = GetParam();
  Set("XDG_RUNTIME_DIR", *c.runtime ? Folder(c.runtime, c.runtimeMode) : "");
  Set("XDG_STATE_HOME", *c.state ? root_ + "/" + c.state : "");
  Set("HOME", root_ + "/home");
  if (c.stateMode != 0) Folder(std::string(c.state) + "/yokero", c.stateMode);
  std::string why;
  const std::string path = GameLockPath(why);
  if (*c.lock == '\0') {
    EXPECT_EQ(path, "");
    EXPECT_NE(why.find("is not a folder that only you can write"), std::string::npos) << why;
    return;
  }
  EXPECT_EQ(path, root_ + "/" + c.lock) << why;
  struct stat st {};
  ASSERT_EQ(stat(fs::path(path).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 022, 0u);
  SingleInstance lock;
  EXPECT_TRUE(lock.Acquire(path, why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Places, LockPlace, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<Place>& info) { return info.param.name; });

}  // namespace
}  // namespace kit
