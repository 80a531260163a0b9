#include "platform/disk_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace harvanta {
namespace {

using namespace std::chrono_literals;

TEST(DiskWriter, WorksInOrderElsewhereAndTellsInOrderOnTheCallersThreadWhenAsked) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<int> worked;  // written by the writing thread only
  std::vector<int> told;
  std::atomic<bool> workedOnCaller{false};
  bool toldElsewhere = false;
  DiskWriter writer;
  for (int i = 0; i < 200; ++i) {
    writer.Post(
        [&, i] {
          if (std::this_thread::get_id() == caller) workedOnCaller = true;
          worked.push_back(i);
        },
        [&, i] {
          if (std::this_thread::get_id() != caller) toldElsewhere = true;
          told.push_back(i);
        });
  }
  EXPECT_TRUE(writer.Pending());
  // Nothing is told before the caller asks, however long the work has been done.
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(told.empty());
  writer.Finish();
  EXPECT_FALSE(writer.Pending());
  ASSERT_EQ(told.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(worked[i], i);
    EXPECT_EQ(told[i], i);
  }
  EXPECT_FALSE(workedOnCaller);
  EXPECT_FALSE(toldElsewhere);
}

TEST(DiskWriter, AFewJobsGetDoneWithoutAnyoneWaitingForThem) {
  // Fewer jobs than a batch: the writer is woken for them once they have waited a moment, when
  // the caller next asks for what is done, not only when it waits or finishes.
  DiskWriter writer;
  std::atomic<bool> worked{false};
  bool told = false;
  writer.Post([&] { worked = true; }, [&] { told = true; });
  const auto until = std::chrono::steady_clock::now() + 2s;
  while (!told && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(1ms);
    writer.RunFinished();
  }
  EXPECT_TRUE(worked);
  EXPECT_TRUE(told);
}

TEST(DiskWriter, PostingWaitsWhileTooManyBytesWait) {
  DiskWriter writer(/*queuedByteLimit=*/100);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  writer.Post([released] { released.wait(); }, {}, 80);
  std::atomic<bool> posted{false};
  std::thread poster([&] {
    writer.Post({}, {}, 30);  // 80 + 30 is over the limit
    posted = true;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(posted);
  release.set_value();
  poster.join();
  EXPECT_TRUE(posted);
  // One job larger than the whole limit still goes once nothing else waits.
  writer.Post({}, {}, 1000);
  writer.Finish();
  EXPECT_FALSE(writer.Pending());
}

TEST(DiskWriter, FinishAlsoWaitsForWhatItsThensPost) {
  std::string trail;
  {
    DiskWriter writer;
    writer.Post({}, [&] {
      trail += "a";
      writer.Post({}, [&] { trail += "b"; });
    });
    writer.WaitForOne();
    EXPECT_EQ(trail, "a");
    EXPECT_TRUE(writer.Pending());
    writer.Finish();
    EXPECT_EQ(trail, "ab");
    writer.Post([&] { trail += "c"; });
  }  // the writer ends only after what was posted
  EXPECT_EQ(trail, "abc");
  // Without a writer, the work and then what follows run at once.
  PostOrRun(
      nullptr, [&] { trail += "d"; }, [&] { trail += "e"; });
  EXPECT_EQ(trail, "abcde");
}

}  // namespace
}  // namespace harvanta
