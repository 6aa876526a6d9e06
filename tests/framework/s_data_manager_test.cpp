// SPDX-License-Identifier: MIT
#include "framework/s_data_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base64.h"
#include "platform/engine_time.h"
#include "platform/memory_settings_store.h"
#include "support/alloc_counter.h"
#include "support/log_capture.h"

namespace hd {
namespace {

struct Counter {
  int32_t value = 0;
  bool operator==(const Counter&) const = default;
};

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, Counter>
void VisitFields(V&& visit, Self& self) {
  visit("value", self.value);
}

/// Records every write in order, so a test sees what was written when, and how often.
class RecordingStore : public MemorySettingsStore {
 public:
  void Set(std::string_view key, SettingValue value) override {
    writes.emplace_back(key);
    MemorySettingsStore::Set(key, std::move(value));
  }
  std::vector<std::string> writes;
};

class DataManagerTest : public ::testing::Test {
 protected:
  // The order matters: the recording store is in place and both options are registered before
  // CheckInit, because CheckInit loads the registered records from the installed store. Prefs owns
  // the store and SDataManager owns the options, so the raw pointers are good only until TearDown
  // resets both.
  void SetUp() override {
    SDataManager::ResetShared();
    EngineTime::Reset();
    auto owned = std::make_unique<RecordingStore>();
    store = owned.get();
    Prefs::Install(std::move(owned));
    first = SDataManager::AddOption<Counter>("First");
    second = SDataManager::AddOption<Counter>("Second");
    manager.CheckInit();
  }
  void TearDown() override {
    SDataManager::ResetShared();
    Prefs::Reset();
  }

  // The time step has to be set before Update, which measures the waiting time of dirty records
  // with it.
  void Frame(float dt) {
    EngineTime::BeginFrame(dt);
    manager.Update();
  }

  int32_t StoredValue(const std::string& key) {
    auto text = base64::Decode(store->GetString(key));
    EXPECT_TRUE(text.has_value()) << key;
    Counter counter;
    // FromJsonText returns a value only on failure, so an empty result means the text was read
    // into the counter.
    EXPECT_FALSE(record_json::FromJsonText(*text, counter).has_value()) << *text;
    return counter.value;
  }

  SDataManager manager;
  RecordingStore* store = nullptr;
  SDataOption<Counter>* first = nullptr;
  SDataOption<Counter>* second = nullptr;
};

TEST_F(DataManagerTest, OptionsKeepRegistrationOrderAndDefaults) {
  ASSERT_EQ(SDataManager::options().size(), 2u);
  EXPECT_EQ(SDataManager::options()[0].get(), first);
  EXPECT_EQ(first->name, "First");
  EXPECT_EQ(first->saveInterval, 10.0f);
  EXPECT_EQ(first->savePassTime, 0.0f);
  EXPECT_FALSE(first->isDirty);
  EXPECT_EQ(first->dataType(), typeid(Counter));
  EXPECT_EQ(SDataManager::FindOption("Second"), second);
  EXPECT_EQ(SDataManager::FindOption("Third"), nullptr);
}

TEST_F(DataManagerTest, SaveOnUpdateWritesOnTheNextFrameAndFlushesOnce) {
  first->data.value = 5;
  first->SetDirty(true);
  // One frame of about 0.017 s is enough: SetDirty(true) skips the 10 s wait.
  Frame(1.0f / 60);
  EXPECT_EQ(store->writes, (std::vector<std::string>{"First"}));
  EXPECT_EQ(StoredValue("First"), 5);
  EXPECT_EQ(store->flushCount(), 1);
  EXPECT_FALSE(first->isDirty);
  Frame(1.0f / 60);  // nothing more to do
  EXPECT_EQ(store->flushCount(), 1);
}

TEST_F(DataManagerTest, WithoutSaveOnUpdateTheRecordWaitsTenSecondsOfUnscaledTime) {
  EngineTime::SetTimeScale(0);  // a paused game still saves
  first->data.value = 1;
  first->SetDirty(false);
  // Nineteen frames of 0.5 s make 9.5 s, just short of the interval; the twentieth reaches 10 s.
  // If SetDirty(false) restarted the wait, no write would come then.
  for (int i = 0; i < 19; ++i) {
    Frame(0.5f);
    first->SetDirty(false);  // dirtied again while waiting: still one write at 10 s
  }
  EXPECT_TRUE(store->writes.empty());
  EXPECT_EQ(store->flushCount(), 0);
  Frame(0.5f);
  EXPECT_EQ(store->writes, (std::vector<std::string>{"First"}));
  EXPECT_EQ(store->flushCount(), 1);
  // Another 15 s is longer than the interval, but the record is clean after its save, so no second
  // write follows.
  for (int i = 0; i < 30; ++i)
    Frame(0.5f);
  EXPECT_EQ(store->writes.size(), 1u);
}

TEST_F(DataManagerTest, TwoRecordsInOneFrameAreWrittenInOrderWithOneFlush) {
  // Marked in the reverse of registration order, which the writes must follow all the same.
  second->SetDirty(true);
  first->SetDirty(true);
  Frame(0.016f);
  EXPECT_EQ(store->writes, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(store->flushCount(), 1);
}

TEST_F(DataManagerTest, SaveNowAndSaveAllDataOnFrame) {
  first->SaveNow();  // clean: nothing to write
  EXPECT_TRUE(store->writes.empty());
  first->data.value = 3;
  first->SetDirty(false);
  first->savePassTime = 4;
  first->SaveNow();
  EXPECT_EQ(store->writes, (std::vector<std::string>{"First"}));
  EXPECT_FALSE(first->isDirty);
  EXPECT_EQ(first->savePassTime, 0.0f);
  // SaveNow only writes to the store; the flush stays pending until the next Update, which does it
  // even when no time has passed.
  EXPECT_TRUE(SDataManager::needFlushData());
  Frame(0);
  EXPECT_EQ(store->flushCount(), 1);

  // Back in the foreground: every dirty record goes out on the next frame.
  first->SetDirty(false);
  second->SetDirty(false);
  manager.SaveAllDataOnFrame();
  Frame(0);
  EXPECT_EQ(store->writes, (std::vector<std::string>{"First", "First", "Second"}));
  EXPECT_EQ(store->flushCount(), 2);

  first->SetDirty(false);
  // Only the first record is dirty, so the write count goes from 3 to 4. No frame follows, so the
  // flush has to be asked for directly.
  manager.SaveAllDataNow();
  EXPECT_EQ(store->writes.size(), 4u);
  SDataManager::FlushIfNeeded();
  EXPECT_EQ(store->flushCount(), 3);
}

TEST_F(DataManagerTest, LoadReadsBackWhatWasSavedAndMissingGivesDefaults) {
  first->data.value = 42;
  SDataManager::SaveData(*first);
  first->data.value = 0;
  second->data.value = 9;
  // Loading replaces what is in memory: 0 becomes the saved 42, and the 9 that was never saved
  // gives way to a default record.
  manager.LoadAllData();
  EXPECT_EQ(first->data.value, 42);
  EXPECT_EQ(second->data.value, 0);  // never stored: a fresh record
  store->SetString("Second", "");
  second->data.value = 9;
  manager.LoadData(*second);
  EXPECT_EQ(second->data.value, 0);
}

TEST_F(DataManagerTest, CheckInitLoadsOnlyOnce) {
  first->data.value = 8;
  SDataManager::SaveData(*first);
  // Memory now holds 1 and the store 8, so a second load would show as 8.
  first->data.value = 1;
  manager.CheckInit();  // already initialised in SetUp
  EXPECT_EQ(first->data.value, 1);
  EXPECT_TRUE(manager.isInit());
}

TEST_F(DataManagerTest, SteadyStateUpdateDoesNotAllocate) {
  first->SetDirty(false);  // dirty but waiting: the common state between saves
  // Ten frames of warm-up keep first-use allocations out of the count. With the 300 counted ones
  // that is 310 × 0.016 = 4.96 s, under the 10 s interval, so no save falls inside the measured
  // stretch.
  for (int i = 0; i < 10; ++i)
    Frame(0.016f);
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "allocation counting is off under ASan";
  test::AllocCounter scope;
  for (int i = 0; i < 300; ++i)
    Frame(0.016f);
  EXPECT_EQ(scope.count(), 0);
}

TEST_F(DataManagerTest, BackupsNeverOverwriteAnOlderDifferentBadText) {
  testing::LogCapture logs;
  store->SetString("First", "bad-1");
  manager.LoadData(*first);
  store->SetString("First", "bad-2");
  manager.LoadData(*first);
  manager.LoadData(*first);  // the same bad text again reuses its backup
  EXPECT_EQ(store->GetString("First.corrupt"), "bad-1");
  EXPECT_EQ(store->GetString("First.corrupt.2"), "bad-2");
  EXPECT_FALSE(store->HasKey("First.corrupt.3"));
  // Loading leaves the bad text under its own key, so the third load fails and logs again, though
  // it adds no backup.
  ASSERT_EQ(logs.Errors().size(), 3u);
  EXPECT_EQ(logs.Errors()[1],
            "DataManager: stored record \"First\" is not valid Base64; kept under "
            "\"First.corrupt.2\", starting fresh");
  EXPECT_TRUE(SDataManager::needFlushData());  // the backup is made durable too
}

TEST_F(DataManagerTest, ANumberUnderARecordKeyIsBadDataToo) {
  testing::LogCapture logs;
  store->SetInt("First", 12);
  first->data.value = 4;
  manager.LoadData(*first);
  EXPECT_EQ(first->data.value, 0);
  // The backup keeps the value's type: it is the integer 12, not a text.
  EXPECT_EQ(store->Get("First.corrupt"), SettingValue(int32_t{12}));
  ASSERT_EQ(logs.Errors().size(), 1u);
  EXPECT_NE(logs.Errors()[0].find("\"First\""), std::string::npos);
}

}  // namespace
}  // namespace hd
