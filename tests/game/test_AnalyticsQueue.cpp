// The analytics queue on the device: events survive a restart in order, whatever a kill or a
// bad disk leaves behind is set aside and never breaks the next start, and the file stays
// within its bound by dropping the oldest events.
#include "game/sdk/AnalyticsQueue.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/game/harness.h"

namespace {

namespace fs = std::filesystem;
using game::AnalyticsQueue;
using nlohmann::json;
using nlohmann::ordered_json;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Whole lines of a file (the text after the last newline is not one).
std::vector<std::string> wholeLines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  for (size_t nl; (nl = text.find('\n', pos)) != std::string::npos; pos = nl + 1)
    out.push_back(text.substr(pos, nl - pos));
  return out;
}

ordered_json event(const std::string& name) { return {{"kind", "custom"}, {"name", name}}; }

struct Warnings {
  std::vector<std::string> lines;
  AnalyticsQueue::Warn sink() {
    return [this](const std::string& w) { lines.push_back(w); };
  }
};

std::vector<std::string> names(const AnalyticsQueue& q) {
  std::vector<std::string> out;
  for (const auto& l : q.lines()) out.push_back(json::parse(l)["name"].get<std::string>());
  return out;
}

TEST(AnalyticsQueue, EventsOutliveTheRunInOrderAndNumberingGoesOn) {
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  Warnings w;
  {
    AnalyticsQueue q(path, w.sink());
    q.append(event("a"));
    q.append(event("b"));
    ASSERT_TRUE(q.flush());
    q.append(event("c"));  // written as the queue closes
  }
  AnalyticsQueue again(path, w.sink());
  again.append(event("d"));
  again.flush();
  EXPECT_EQ(names(again), (std::vector<std::string>{"a", "b", "c", "d"}));
  std::vector<long long> seqs;
  for (const auto& l : wholeLines(readAll(path))) seqs.push_back(json::parse(l)["seq"]);
  EXPECT_EQ(seqs, (std::vector<long long>{1, 2, 3, 4}));
  EXPECT_TRUE(w.lines.empty());
}

TEST(AnalyticsQueue, NothingReachesTheFileBeforeTheBatchIsWrittenUnlessTheBatchIsFull) {
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  AnalyticsQueue q(path, {});
  q.append(event("first"));
  EXPECT_EQ(readAll(path), "");
  for (size_t i = 1; i < AnalyticsQueue::kBatchEvents; ++i) q.append(event("more"));
  EXPECT_EQ(wholeLines(readAll(path)).size(), AnalyticsQueue::kBatchEvents);
}

struct Damage {
  const char* what;
  std::string tail;  // after two good lines
  int badLines;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class DamagedQueue : public testing::TestWithParam<Damage> {};

TEST_P(DamagedQueue, IsSetAsideWithOneWarningAndTheRestIsRead) {
  const std::string dir = gametest::scratchDir("q");
  const std::string path = dir + "/queue.jsonl";
  const std::string good = R"({"seq":1,"kind":"custom","name":"a"})"
                           "\n"
                           R"({"seq":2,"kind":"custom","name":"b"})"
                           "\n";
  writeAll(path, good + GetParam().tail);
  Warnings w;
  {
    AnalyticsQueue q(path, w.sink());
    EXPECT_EQ(names(q), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_NE(w.lines[0].find(std::to_string(GetParam().badLines) + " damaged line"),
              std::string::npos)
        << w.lines[0];
    // Kept for whoever wants to look, not deleted.
    EXPECT_EQ(wholeLines(readAll(q.asidePath())).size(), static_cast<size_t>(GetParam().badLines));
    q.append(event("c"));
  }
  // New events go on after the good ones, on a line of their own; the next start is clean.
  Warnings later;
  AnalyticsQueue again(path, later.sink());
  EXPECT_EQ(names(again), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(later.lines.empty());
  EXPECT_EQ(json::parse(again.lines().back())["seq"], 3);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedQueue,
    testing::Values(Damage{"torn last line", R"({"seq":3,"kind":"cus)", 1},
                    Damage{"torn line that parses", R"({"seq":3})", 1},
                    Damage{"garbage", std::string("\x01\xff\x00junk\n", 8) + "more junk\n", 2},
                    Damage{"not an object", "[1, 2]\n\"text\"\n", 2},
                    Damage{"garbage then a torn line", "junk\n{\"seq\":", 2}),
    [](const testing::TestParamInfo<Damage>& i) {
      std::string n = i.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST(AnalyticsQueue, AtItsBoundTheOldestGoFirstWithOneWarning) {
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  constexpr size_t kMax = 2000;
  Warnings w;
  AnalyticsQueue q(path, w.sink(), kMax);
  for (int i = 1; i <= 300; ++i) {
    q.append(event(std::to_string(i)));
    q.flush();
    EXPECT_LE(fs::file_size(path), kMax) << "after event " << i;
  }
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_NE(w.lines[0].find("oldest"), std::string::npos) << w.lines[0];
  // What is left is the newest events, none missing between them.
  std::vector<std::string> left = names(q);
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.back(), "300");
  for (size_t i = 1; i < left.size(); ++i)
    EXPECT_EQ(std::stoi(left[i]), std::stoi(left[i - 1]) + 1);
  EXPECT_EQ(names(AnalyticsQueue(path, {}, kMax)), left);
}

TEST(AnalyticsQueue, AFileOverTheBoundKeepsItsNewestEvents) {
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  {
    AnalyticsQueue big(path, {});
    for (int i = 1; i <= 100; ++i) big.append(event(std::to_string(i)));
  }
  Warnings w;
  AnalyticsQueue q(path, w.sink(), 1000);
  EXPECT_LE(fs::file_size(path), 1000u);
  ASSERT_FALSE(q.lines().empty());
  EXPECT_EQ(names(q).back(), "100");
  EXPECT_EQ(w.lines.size(), 1u);
}

std::vector<long long> seqs(const AnalyticsQueue& q) {
  std::vector<long long> out;
  for (const auto& l : q.lines()) out.push_back(json::parse(l)["seq"]);
  return out;
}

TEST(AnalyticsQueue, ClearEmptiesItOnDiskToo) {
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  {
    AnalyticsQueue q(path, {});
    q.append(event("a"));
    q.flush();
    ASSERT_TRUE(q.clear());
    EXPECT_EQ(q.size(), 0u);
  }
  EXPECT_EQ(readAll(path), "");
  EXPECT_TRUE(AnalyticsQueue(path, {}).lines().empty());
}

// A receiver orders and de-duplicates by "seq": after a clear, in the same run or any later one
// (the command line's clear is a run of its own), the numbering goes on and never repeats.
TEST(AnalyticsQueue, TheNumberingGoesOnAfterAClear) {
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  Warnings w;
  {
    AnalyticsQueue q(path, w.sink());
    for (const char* name : {"a", "b", "c"}) q.append(event(name));
    q.flush();
    q.append(event("d"));  // written as the queue closes
  }
  {
    AnalyticsQueue q(path, w.sink());
    q.append(event("x"));  // not written yet: the clear drops it, but its number was used
    ASSERT_TRUE(q.clear());
    q.append(event("e"));
    EXPECT_EQ(seqs(q), std::vector<long long>{6});
  }
  {
    AnalyticsQueue q(path, w.sink());
    q.append(event("f"));
    EXPECT_EQ(seqs(q), (std::vector<long long>{6, 7}));
    ASSERT_TRUE(q.clear());
  }
  {
    AnalyticsQueue cleared(path, w.sink());  // an empty queue, twice cleared
    EXPECT_EQ(cleared.size(), 0u);
    ASSERT_TRUE(cleared.clear());
  }
  AnalyticsQueue q(path, w.sink());
  q.append(event("g"));
  q.flush();
  EXPECT_EQ(seqs(q), std::vector<long long>{8});
  EXPECT_EQ(wholeLines(readAll(path)).size(), 1u) << "the number is kept beside, not in, the queue";
  EXPECT_TRUE(w.lines.empty());
}

// Queues written before a clear kept its number (no file beside them), and a kept number that
// is damaged or behind the queue: the queue's own highest "seq" still leads.
struct KeptSeq {
  const char* what;
  const char* kept;  // the file beside the queue; null: none
  long long next;
  size_t warnings;
};
class KeptSeqs : public testing::TestWithParam<KeptSeq> {};

TEST_P(KeptSeqs, TheNextEventFollowsTheHighestNumberKnown) {
  const KeptSeq c = GetParam();
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  writeAll(path, R"({"seq":4,"kind":"custom","name":"a"})"
                 "\n"
                 R"({"kind":"custom","name":"no number"})"
                 "\n"
                 R"({"seq":"5","kind":"custom","name":"not a number"})"
                 "\n");
  if (c.kept) writeAll(path + ".seq", c.kept);
  Warnings w;
  AnalyticsQueue q(path, w.sink());
  q.append(event("next"));
  EXPECT_EQ(names(q), (std::vector<std::string>{"a", "no number", "not a number", "next"}));
  EXPECT_EQ(json::parse(q.lines().back())["seq"], c.next);
  EXPECT_EQ(w.lines.size(), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptSeqs,
                         testing::Values(KeptSeq{"a queue from before", nullptr, 5, 0},
                                         KeptSeq{"a kept number ahead", "{\"seq\": 41}\n", 42, 0},
                                         KeptSeq{"a kept number behind", "{\"seq\": 2}\n", 5, 0},
                                         KeptSeq{"a torn kept number", "{\"seq\": 4", 5, 1},
                                         KeptSeq{"a kept number that is no number",
                                                 "{\"seq\": \"x\"}", 5, 1},
                                         KeptSeq{"a negative kept number", "{\"seq\": -3}", 5, 1}));

// Emptying the queue without keeping its number would make the next events repeat old ones:
// when the number can't be kept, nothing is emptied.
TEST(AnalyticsQueue, AClearThatCantKeepTheNumberEmptiesNothing) {
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  fs::create_directories(path + ".seq");  // in the way of the kept number
  {
    AnalyticsQueue q(path, {});
    q.append(event("a"));
    q.flush();
    EXPECT_FALSE(q.clear());
    EXPECT_EQ(names(q), std::vector<std::string>{"a"});
  }
  AnalyticsQueue q(path, {});
  EXPECT_EQ(names(q), std::vector<std::string>{"a"});
}

TEST(AnalyticsQueue, AnUnwritablePlaceKeepsEventsInMemoryWithOneWarning) {
  const std::string dir = gametest::scratchDir("q");
  writeAll(dir + "/file", "not a folder");
  Warnings w;
  AnalyticsQueue q((fs::path(dir) / "file" / "queue.jsonl").string(), w.sink());
  for (const char* name : {"e0", "e1", "e2"}) {
    q.append(event(name));
    EXPECT_FALSE(q.flush());
  }
  EXPECT_EQ(names(q), (std::vector<std::string>{"e0", "e1", "e2"}));
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_NE(w.lines[0].find("can't be written"), std::string::npos);
}

// A rewrite cut short by a kill leaves its temporary file; the next start removes it and reads
// the queue, which the rename never replaced, as it was.
TEST(AnalyticsQueue, ATemporaryFileLeftByAKillIsRemovedAtTheNextStart) {
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  {
    AnalyticsQueue q(path, {});
    q.append(event("kept"));
  }
  const std::string queued = readAll(path);
  writeAll(path + ".tmp", R"({"seq":1,"kind":"custom","name":"kept"})"
                          "\n"
                          R"({"seq":2,"kind":"cus)");
  Warnings w;
  AnalyticsQueue q(path, w.sink());
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  EXPECT_EQ(readAll(path), queued);
  EXPECT_EQ(names(q), (std::vector<std::string>{"kept"}));
  EXPECT_TRUE(w.lines.empty());
}

// A queue file that is there but can't be read (here: another user's, in a folder anyone may
// write) is never written over nor emptied: its events may still be read by a later run. The
// run's events wait in memory, with one warning. Run in a child process that is not the file's
// owner.
TEST(AnalyticsQueue, AFileThatCantBeReadIsNeverWrittenOver) {
  const std::string dir = gametest::scratchDir("q");
  const std::string path = dir + "/queue.jsonl";
  const std::string theirs = R"({"seq":1,"kind":"custom","name":"theirs"})"
                             "\n";
  writeAll(path, theirs);
  fs::permissions(dir, fs::perms::all);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() != 0)
      fs::permissions(path, fs::perms::none);  // the owner locks itself out
    else if (::setgid(65534) != 0 || ::setuid(65534) != 0)
      ::_exit(4);
    if (::access(path.c_str(), R_OK) == 0) ::_exit(5);
    int warnings = 0;
    {
      AnalyticsQueue q(path, [&](const std::string&) { ++warnings; });
      q.append(event("mine"));
      q.flush();
      q.append(event("mine too"));
      if (q.size() != 2 || q.clear()) ::_exit(3);
    }
    ::_exit(warnings == 1 ? 0 : 6);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 4 || WEXITSTATUS(status) == 5)
    GTEST_SKIP() << "can't make a file this process can't read";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readAll(path), theirs);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// A disk that fills up half way through a batch: the half-written batch is cut back, so the
// file holds only whole lines and the events wait in memory. Run in a child process, whose
// file-size limit stands for the full disk.
TEST(AnalyticsQueue, AWriteCutShortByAFullDiskLeavesNoTornLine) {
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  {
    AnalyticsQueue q(path, {});
    q.append(event("before"));
  }
  const auto before = fs::file_size(path);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{static_cast<rlim_t>(before + 60), static_cast<rlim_t>(before + 60)};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    bool warned = false;
    {
      AnalyticsQueue q(path, [&](const std::string&) { warned = true; });
      for (int i = 0; i < 5; ++i) q.append(event("too much for the disk"));
      const bool wrote = q.flush();
      if (wrote || !warned || q.size() != 6) ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fs::file_size(path), before);
  EXPECT_EQ(names(AnalyticsQueue(path, {})), (std::vector<std::string>{"before"}));
}

// A child writes bursts of events in batches of random sizes and is killed at random moments;
// after each kill the queue is read as the next start would. Every line on disk is whole but
// the last, which a kill may tear; once read, the queue holds each event once and in order.
TEST(AnalyticsQueue, AKillAtAnyMomentLosesAtMostTheLastBatch) {
  const std::string path = gametest::scratchDir("q") + "/queue.jsonl";
  constexpr size_t kMax = 48 * 1024;  // small enough that the bound's rewrites are killed too
  std::mt19937 rng(20240611u);
  long long lastSeq = 0;
  for (int round = 0; round < 30; ++round) {
    const unsigned childSeed = rng();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::mt19937 r(childSeed);
      AnalyticsQueue q(path, {}, kMax);
      for (;;) {
        const int batch = 1 + static_cast<int>(r() % 40);
        for (int i = 0; i < batch; ++i) q.append(event("burst " + std::to_string(r() % 1000)));
        q.flush();
      }
    }
    ::usleep(1000 + rng() % 25000);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string text = readAll(path);
    const std::vector<std::string> whole = wholeLines(text);
    for (const auto& l : whole) {
      json j = json::parse(l, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << "round " << round << ": " << l;
    }
    AnalyticsQueue next(path, {}, kMax);
    std::vector<std::string> read = next.lines();
    ASSERT_EQ(read, whole) << "round " << round;
    ASSERT_FALSE(read.empty()) << "round " << round;
    long long prev = -1;
    for (const auto& l : read) {
      long long seq = json::parse(l)["seq"];
      if (prev >= 0) {
        ASSERT_EQ(seq, prev + 1) << "round " << round;
      }
      prev = seq;
    }
    // Nothing read before is ever lost again (only a batch a kill caught unwritten goes).
    EXPECT_GE(prev, lastSeq) << "round " << round;
    lastSeq = prev;
  }
}

}  // namespace
