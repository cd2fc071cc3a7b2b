// The engine over a real DOS file in a temporary directory, as the name list runs it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/error_trap.h"
#include "support/headless.h"
#include "support/temp_dir.h"
#include "tav/newbpt/engine.h"

namespace newbpt {
namespace {

// Runs the engine on a real index file: open, insert, close, then a re-open through the guarded
// IDXOPEN, a walk, and an open that must fail once the file is removed. Call keeps the arguments
// IDXCALL can change, so results stay readable after each call. Its locate is also an input and
// carries over from one call to the next.
struct Call {
  explicit Call(Engine& engine) : e(engine) {}
  Engine& e;
  int locate = 0;
  int status = 0;
  std::string key;
  int record = 0;
  void operator()(const std::string& op, int index, std::string k = "", int rec = 0) {
    std::string file = "Contacts", operation = op, ikey = k, nkey = k;
    e.AIN = index;
    record = rec;
    e.IDXCALL(file, operation, locate, status, key, record, ikey, nkey);
  }
};

TEST(EngineOnDisk, CreatesWalksAndReopensTheListsIndexFile) {
  testsupport::TempDir dir;
  testsupport::ScopedCwd cwd(dir.path());
  testsupport::HeadlessMachine machine;
  Engine engine;
  engine.MULTKEY = 1;
  Call call{engine};

  call("O", 1);
  for (int i = 1; i <= 5; ++i) call("I", i, "--999", 0);
  // Records 7 to 206 share 50 names, four records to a name; the record number keeps their keys
  // apart.
  for (int r = 7; r < 207; ++r) call("I", 1, "NAME" + std::to_string(r % 50), r);
  call("C", 1);
  const std::string bytes = dir.read("CONTACTS.IDX");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.size() % 256, 0u);
  EXPECT_EQ(bytes.substr(0, 18), "12-31-198910:30:00");

  std::string name = "Contacts.IDX";
  int code = kLocateOpen;
  int status = -1;
  engine.IDXOPEN(name, code, status);
  EXPECT_EQ(status, 0);
  call("F", 1);
  int count = 0;
  std::string last;
  while (call.locate == 1) {
    // Equal neighbours are allowed, since keys come back without their record bytes.
    EXPECT_LE(last, call.key);
    last = call.key;
    ++count;
    call("N", 1);
  }
  // The 200 names and the start entry "--999".
  EXPECT_EQ(count, 201);
  code = kLocateClose;
  engine.IDXCLOSE(name, code, status);
  EXPECT_FALSE(engine.isOpen());

  std::filesystem::remove(dir.path() / "CONTACTS.IDX");
  std::string shown;
  engine.setCantContinue([&](const std::string& m) { shown = m; });
  code = kLocateOpen;
  EXPECT_THROW(engine.IDXOPEN(name, code, status), platform::ProgramEnd);
  EXPECT_EQ(shown, "Can't open [Contacts.IDX(Idx)].  Can't Continue. Press a key to end.");
}

}  // namespace
}  // namespace newbpt
