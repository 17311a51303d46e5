// Platform services: the preferences file (atomic, robust to bad files and unwritable places),
// web addresses, quitting, random numbers, the log and the trace line format.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/services.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Drives the preferences, platform, log and trace services through a fixture whose trace writes
// into a string stream. The helpers parse that stream back, one JSON object a line, so many checks
// read what was traced or logged, and a malformed line throws and fails its test. The preferences
// tests also look at the files left in a folder made for each test. The services share one trace,
// so its lines pile up in the order of the calls. A loop that counts warnings must therefore empty
// the stream each round or count with a running total.
std::vector<json> lines(const std::ostringstream& out) {
  std::vector<json> v;
  std::istringstream in(out.str());
  std::string l;
  while (std::getline(in, l)) v.push_back(json::parse(l));
  return v;
}

// Binary mode keeps the bytes as they are on disk, so they can be compared exactly. A file that
// can't be opened gives an empty string, which json::parse then rejects by throwing.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each test gets a folder named after the process and the test, so tests run in parallel processes
// don't touch each other's files.
class ServicesTest : public testing::Test {
 protected:
  ServicesTest() {
    dir =
        fs::temp_directory_path() / ("tadka-services-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed never reached the destructor, and process ids come round again, so a
    // leftover folder of the same name is cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    trace.open(&out);
  }
  ~ServicesTest() override { fs::remove_all(dir); }
  // Parses the whole stream on each call, so the result holds every line of that level since the
  // stream was last emptied, oldest first.
  std::vector<std::string> logOf(const std::string& level) const {
    std::vector<std::string> v;
    for (auto& l : lines(out))
      if (l["type"] == "log" && l["level"] == level) v.push_back(l["text"]);
    return v;
  }

  // The order of these members matters: they are built from top to bottom, so the trace exists
  // before the log that takes it, and both before the preferences and the platform. They are
  // destroyed in reverse, so the stream outlives the trace writing to it.
  fs::path dir;
  std::ostringstream out;
  Trace trace;
  Log log{trace};
  Preferences prefs{log, trace};
  Platform platform{log, trace};
};

// ---- preferences ----

TEST_F(ServicesTest, PreferencesStoreIntsInAJsonFileThatANewRunReadsBack) {
  // The folder "sub" doesn't exist yet, so the first save has to create it.
  const fs::path file = dir / "sub" / "prefs.json";
  prefs.open(file.string());
  EXPECT_EQ(prefs.getInt("Consent", 7), 7);  // absent file: defaults
  EXPECT_FALSE(prefs.hasKey("Consent"));
  prefs.setInt("Consent", 1);
  prefs.setInt("IsWeRated", -3);
  prefs.setInt("Consent", 0);
  EXPECT_EQ(json::parse(readFile(file)), (json{{"Consent", 0}, {"IsWeRated", -3}}));

  // This trace is never given an output, so the second set of services adds nothing to the stream
  // checked below.
  Trace t2;
  Log l2{t2};
  Preferences again{l2, t2};
  again.open(file.string());
  // The default 5 differs from the stored 0, so a zero here can only come from the file.
  EXPECT_EQ(again.getInt("Consent", 5), 0);
  EXPECT_EQ(again.getInt("IsWeRated"), -3);
  EXPECT_TRUE(again.hasKey("Consent"));

  // Each set is traced, also one that a later set replaces: Consent shows up with 1 and again with
  // 0, while the file holds just the 0.
  std::vector<std::pair<std::string, int>> traced;
  for (auto& l : lines(out))
    if (l["type"] == "prefs") traced.emplace_back(l["key"], l["value"]);
  EXPECT_EQ(traced, (std::vector<std::pair<std::string, int>>{
                        {"Consent", 1}, {"IsWeRated", -3}, {"Consent", 0}}));
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(ServicesTest, AWriteReplacesTheFileWholeAtTheRenameNeverHalfway) {
  const fs::path file = dir / "prefs.json";
  prefs.open(file.string());
  prefs.setInt("Video1", 1);
  const std::string before = readFile(file);
  bool checked = false;
  // The hook runs inside setInt, after the temporary file is complete and before it takes the real
  // name. It holds references to this test's locals, so no save may follow once they are gone.
  prefs.beforeRename = [&] {
    checked = true;
    EXPECT_EQ(readFile(file), before) << "the old file is untouched until the rename";
    EXPECT_EQ(json::parse(readFile(file.string() + ".tmp")), (json{{"Video1", 1}, {"Video2", 1}}));
  };
  prefs.setInt("Video2", 1);
  // Without this flag, a hook that was never called would skip its checks and the test would still
  // pass.
  EXPECT_TRUE(checked);
  EXPECT_EQ(json::parse(readFile(file)), (json{{"Video1", 1}, {"Video2", 1}}));
}

TEST_F(ServicesTest, AnUnreadableFileGivesDefaultsAWarningAndIsKeptAside) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {{"broken json", "{\"Consent\": 1,"},
                        {"not an object", "[1, 2]"},
                        {"binary", "\x89PNG\r\n\x1a\n"}};
  const fs::path file = dir / "prefs.json";
  // Counts the damaged files so far. The stream isn't emptied in this loop, so it is also the
  // number of warnings expected.
  int n = 0;
  for (const Case& c : cases) {
    {
      std::ofstream f(file, std::ios::binary);
      f << c.text;
    }
    prefs.open(file.string());
    // The round before stored Consent as 1 in the same object, so getting 9 also shows that open
    // drops the values held in memory.
    EXPECT_EQ(prefs.getInt("Consent", 9), 9) << c.what;
    ++n;
    ASSERT_EQ(logOf("warning").size(), static_cast<size_t>(n)) << c.what;
    // A name already taken gets a number: the first file goes to "prefs.json.corrupt", the second
    // to "prefs.json.corrupt1", the third to "prefs.json.corrupt2".
    const std::string aside =
        file.string() + ".corrupt" + (n == 1 ? std::string() : std::to_string(n - 1));
    EXPECT_EQ(readFile(aside), c.text) << c.what << ": kept as it was, never overwritten";
    EXPECT_FALSE(fs::exists(file)) << c.what;
    prefs.setInt("Consent", 1);  // a fresh file is written beside it
    EXPECT_EQ(json::parse(readFile(file)), (json{{"Consent", 1}}));
    // Only the fresh file goes; the copies set aside stay, so the next round has to find a free
    // name.
    fs::remove(file);
  }
}

// A value the game can't use is no reason to lose it: the default stands in for it, one warning
// names it, and every later save writes it back as it was.
TEST_F(ServicesTest, ValuesThatAreNoIntAreKeptInTheFileAndTheDefaultUsed) {
  // The large numbers would look valid if cut to 32 bits: 4294967297 is 2^32 + 1 and would turn
  // into 1, -2147483649 into 2147483647, and 18446744073709551615 into -1.
  const char* values[] = {"true",       "[1]",         "\"yes\"", "2.5",
                          "4294967297", "-2147483649", "1e999",   "18446744073709551615",
                          "{\"a\": 1}", "null"};
  const fs::path file = dir / "prefs.json";
  for (const char* v : values) {
    if (std::string(v) == "1e999") continue;  // not JSON at all: the damaged-file case
    { std::ofstream(file) << "{\"Consent\": 1, \"IsWeRated\": " << v << "}"; }
    const json before = json::parse(readFile(file));
    // Emptied each round, so that the single warning expected below belongs to this value alone.
    out.str("");
    prefs.open(file.string());
    // One odd value doesn't spoil its neighbours: the good key of the same file is still read.
    EXPECT_EQ(prefs.getInt("Consent"), 1) << v;
    EXPECT_EQ(prefs.getInt("IsWeRated", 0), 0) << v << ": the default, never a wrapped value";
    EXPECT_FALSE(prefs.hasKey("IsWeRated")) << v;
    const auto warnings = logOf("warning");
    ASSERT_EQ(warnings.size(), 1u) << v;
    EXPECT_NE(warnings[0].find("IsWeRated"), std::string::npos) << warnings[0];
    prefs.setInt("Video1", 1);  // the menu saves at once
    json after = json::parse(readFile(file));
    EXPECT_EQ(after["IsWeRated"], before["IsWeRated"]) << v << ": kept untouched";
    EXPECT_EQ(after["Video1"], 1);
    // The game storing the key itself replaces the odd value.
    prefs.setInt("IsWeRated", 0);
    EXPECT_EQ(json::parse(readFile(file))["IsWeRated"], 0) << v;
    fs::remove(file);
  }
}

TEST_F(ServicesTest, AFileBeyondASaneSizeIsSetAsideUnreadWithOneWarning) {
  const fs::path file = dir / "prefs.json";
  {
    std::ofstream f(file, std::ios::binary);
    // The padding alone is as long as the limit, so the text around it takes the file over. The
    // content is valid JSON, which leaves size as the only ground for turning it down.
    f << "{\"Consent\": 1, \"pad\": \"" << std::string(Preferences::kMaxFileBytes, 'x') << "\"}";
  }
  // Taken before open, which moves the file to another name.
  const auto size = fs::file_size(file);
  prefs.open(file.string());
  EXPECT_EQ(prefs.getInt("Consent", 5), 5);
  ASSERT_EQ(logOf("warning").size(), 1u);
  EXPECT_NE(logOf("warning")[0].find("damaged"), std::string::npos);
  EXPECT_EQ(fs::file_size(file.string() + ".corrupt"), size);
  prefs.setInt("Consent", 0);
  EXPECT_EQ(json::parse(readFile(file)), (json{{"Consent", 0}}));
}

// A file that is there but can't be read may be a good one: it is never renamed nor written
// over, and the warning says the game plays on defaults without saving.
TEST_F(ServicesTest, AFileThatCantBeReadIsLeftAloneAndNeverSavedOver) {
  struct Case {
    const char* what;
    std::string path;
  };
  std::vector<Case> cases = {{"a folder", (dir / "prefs_dir").string()},
                             // reading a process's memory at address 0 is an I/O error
                             {"an I/O error", "/proc/self/mem"}};
  // The inner folder gives the later check something to find, showing that the directory was
  // neither replaced nor emptied.
  fs::create_directories(dir / "prefs_dir" / "inside");
  // Root reads files whatever their permission bits say, so this case would not fail as wanted
  // there and is left out.
  if (::geteuid() != 0) {
    const fs::path locked = dir / "locked.json";
    { std::ofstream(locked) << R"({"Video1": 1})"; }
    fs::permissions(locked, fs::perms::none);
    cases.push_back({"no permission", locked.string()});
  }
  for (const Case& c : cases) {
    out.str("");
    prefs.open(c.path);
    EXPECT_EQ(prefs.getInt("Video1", 0), 0) << c.what;
    const auto warnings = logOf("warning");
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_NE(warnings[0].find("can't be read"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("not saving over it"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("kept as"), std::string::npos) << warnings[0];
    EXPECT_FALSE(prefs.saving()) << c.what;
    prefs.setInt("Video1", 1);  // plays on in memory
    // With saving off, a set must still change the value that the running game reads.
    EXPECT_EQ(prefs.getInt("Video1"), 1) << c.what;
    EXPECT_FALSE(fs::exists(c.path + ".corrupt")) << c.what;
    EXPECT_FALSE(fs::exists(c.path + ".tmp")) << c.what;
    EXPECT_EQ(logOf("warning").size(), 1u) << c.what << ": no write was tried";
  }
  EXPECT_TRUE(fs::is_directory(dir / "prefs_dir" / "inside"));
  if (::geteuid() != 0) {
    // The test took away its own right to read the file, so it is given back before the content is
    // compared.
    fs::permissions(dir / "locked.json", fs::perms::owner_all);
    EXPECT_EQ(json::parse(readFile(dir / "locked.json")), (json{{"Video1", 1}}));
  }
}

// A damaged file in a folder where nothing can be renamed (/proc) stays where it is: the warning
// says so instead of naming a copy that was never made, and nothing is written over it.
TEST_F(ServicesTest, ADamagedFileThatCantBeMovedAsideIsLeftAloneAndSaidSo) {
  prefs.open("/proc/self/cmdline");  // NUL-separated words, no JSON
  const auto warnings = logOf("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("can't be moved aside"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[0].find("kept as"), std::string::npos) << warnings[0];
  EXPECT_FALSE(prefs.saving());
}

TEST_F(ServicesTest, AnUnwritablePlaceKeepsValuesInMemoryWithOneWarning) {
  // A plain file stands where a folder is needed, so creating the path fails for every user, root
  // included, which permission bits would not ensure.
  const fs::path blocker = dir / "not_a_dir";
  { std::ofstream(blocker) << "x"; }
  prefs.open((blocker / "prefs.json").string());
  prefs.setInt("Consent", 1);
  prefs.setInt("ConsentSet", 1);
  EXPECT_EQ(prefs.getInt("Consent"), 1);
  EXPECT_EQ(prefs.getInt("ConsentSet"), 1);
  // Two sets were made but one warning is expected: a save that keeps failing must not fill the
  // log.
  EXPECT_EQ(logOf("warning").size(), 1u);
  EXPECT_EQ(readFile(blocker), "x");
}

// A child writes preferences as fast as it can and is killed with SIGKILL at a random moment,
// 200 times over: after every kill the file is the old one or the new one, whole, and at most
// the one temporary file of the write cut short is left, which the next start clears.
TEST_F(ServicesTest, WritesKilledAtRandomMomentsLeaveTheOldOrTheNewFileNeverATornOne) {
  const fs::path file = dir / "prefs.json";
  // The padding keys make each write longer and the damage easy to see: a whole file has these 40
  // keys and the counter, 41 in all.
  constexpr int kPads = 40;
  {
    Preferences first{log, trace};
    first.open(file.string());
    for (int i = 0; i < kPads; ++i) first.setInt("pad" + std::to_string(i), 1000 + i);
    first.setInt("Counter", 0);
  }
  // A fixed seed repeats the same delays on each run, though where in a write a kill lands still
  // depends on scheduling.
  std::mt19937 rng(20270101u);
  int last = 0, torn = 0, changed = 0;
  for (int round = 0; round < 200; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never get back into the test framework, so its loop has no end and only the
    // signal stops it. It goes on from the counter on disk, so the numbers keep rising from round
    // to round.
    if (child == 0) {
      Trace t;
      Log l{t};
      Preferences p{l, t};
      p.open(file.string());
      for (int v = p.getInt("Counter") + 1;; ++v) p.setInt("Counter", v);
    }
    ::usleep(std::uniform_int_distribution<unsigned>(0, 3000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Waiting first makes sure that nobody writes any more when the folder is examined. A child
    // that ended by itself, through a crash-free exit, fails here.
    ASSERT_TRUE(WIFSIGNALED(status));

    int entries = 0;
    for (auto& e : fs::directory_iterator(dir)) {
      ++entries;
      const std::string n = e.path().filename().string();
      EXPECT_TRUE(n == "prefs.json" || n == "prefs.json.tmp") << n;
    }
    EXPECT_LE(entries, 2) << "no temporary files pile up";
    // With exceptions turned off, broken text gives a discarded value, so a torn file is counted
    // and the rounds go on.
    const json j = json::parse(readFile(file), nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.size() != kPads + 1u) {
      ++torn;
      continue;
    }
    for (int i = 0; i < kPads; ++i) EXPECT_EQ(j["pad" + std::to_string(i)], 1000 + i);
    const int now = j["Counter"].get<int>();
    EXPECT_GE(now, last) << "never an older file than one already read";
    // Adds one only if this child finished at least one save. A child killed before its first
    // rename leaves the counter equal, which is allowed.
    changed += now > last;
    last = now;
  }
  EXPECT_EQ(torn, 0);
  EXPECT_GT(changed, 0) << "the children must have been killed while writing";
  prefs.open(file.string());
  // The default -1 can't be a stored counter, so a match shows that the last file was really read.
  EXPECT_EQ(prefs.getInt("Counter", -1), last);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "the next start clears the leftover";
  EXPECT_TRUE(logOf("warning").empty());
}

TEST_F(ServicesTest, AnEmptyPathKeepsPreferencesInMemoryOnly) {
  prefs.open("");
  prefs.setInt("Consent", 1);
  EXPECT_EQ(prefs.getInt("Consent"), 1);
  EXPECT_TRUE(logOf("warning").empty());
  // The folder stays empty, so no file or temporary file was written there.
  EXPECT_TRUE(fs::is_empty(dir));
}

// ---- platform ----

TEST(Platform, OnlyWebAndStoreAddressesWithoutSpacesOrControlsAreSafe) {
  struct Case {
    const char* url;
    bool safe;
  };
  // Capitals in the scheme are accepted, while a missing colon, a leading space, a line break or
  // the delete character 0x7f is enough to refuse an address.
  const Case cases[] = {
      {"https://example.com/page?a=1&b=2", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"market://details?id=com.tadkakitchen.cooking", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"https//example.com", false},
      {"", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/;rm -rf ~", false},
      {"https://example.com/\nls", false},
      {"https://example.com/\x7f", false},
      {"mailto:chef@example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isSafeUrl(c.url), c.safe) << c.url;
}

TEST_F(ServicesTest, OpeningAnAddressTracesSafeOnesAndRefusesTheRest) {
  EXPECT_TRUE(platform.openUrl("https://example.com/menu"));
  EXPECT_FALSE(platform.openUrl("file:///etc/passwd"));
  std::vector<std::string> urls;
  for (auto& l : lines(out))
    if (l["type"] == "url") urls.push_back(l["url"]);
  EXPECT_EQ(urls, (std::vector<std::string>{"https://example.com/menu"}));
  // Only the refused address may warn; the accepted one leaves just its url line.
  ASSERT_EQ(logOf("warning").size(), 1u);
}

TEST_F(ServicesTest, TheStorePageCarriesThePackageIdentifierPercentEncoded) {
  struct Case {
    const char* id;
    const char* url;
  };
  // Letters, digits, dots, underscores, hyphens and tildes stay as they are, and other bytes
  // become a percent sign and two capital hex digits. Encoding goes byte by byte, so the two UTF-8
  // bytes of the accented letter give %C3%A9.
  const Case cases[] = {
      {"com.tadkakitchen.cooking", "market://details?id=com.tadkakitchen.cooking"},
      {"com.a_b-c~d", "market://details?id=com.a_b-c~d"},
      {"com.x y&z=1", "market://details?id=com.x%20y%26z%3D1"},
      {"a/b?c#d%", "market://details?id=a%2Fb%3Fc%23d%25"},
      {"caf\xc3\xa9", "market://details?id=caf%C3%A9"},
  };
  for (const Case& c : cases) {
    platform.setPackageIdentifier(c.id);
    EXPECT_EQ(platform.storePageUrl(), c.url);
    // Holds even for the identifier with a space, since encoding has removed what the address
    // check would refuse.
    EXPECT_TRUE(isSafeUrl(platform.storePageUrl())) << c.id;
  }
}

TEST_F(ServicesTest, QuitIsTracedOnce) {
  EXPECT_FALSE(platform.quitRequested());
  platform.quit();
  platform.quit();
  EXPECT_TRUE(platform.quitRequested());
  int quits = 0;
  for (auto& l : lines(out)) quits += l["type"] == "quit";
  EXPECT_EQ(quits, 1);
}

TEST_F(ServicesTest, RandomNumbersStayInTheirRangeAndRepeatForASeed) {
  // Seeding again before each series makes it depend on the seed alone, not on the draws made
  // earlier.
  auto draw = [&](unsigned seed) {
    platform.seed(seed);
    std::vector<int> v;
    for (int i = 0; i < 200; ++i) v.push_back(platform.randomRange(0, 5));
    return v;
  };
  auto a = draw(3);
  EXPECT_EQ(draw(3), a);
  EXPECT_NE(draw(4), a);
  std::set<int> seen(a.begin(), a.end());
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));  // max exclusive, every value reached

  // An empty or reversed range gives its first argument, so (5, 2) yields 5. The range from -2 to
  // -1 holds a single int, as the upper end is left out.
  EXPECT_EQ(platform.randomRange(3, 3), 3);
  EXPECT_EQ(platform.randomRange(5, 2), 5);
  EXPECT_EQ(platform.randomRange(-2, -1), -2);
  for (int i = 0; i < 100; ++i) {
    float f = platform.randomRange(0.5f, 0.75f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 0.75f);
  }
  EXPECT_EQ(platform.randomRange(2.0f, 2.0f), 2.0f);
}

// Many seeded draws reach both ends of every range: an int's min and max - 1 (a cheer from the
// first clip to the last), a float's min and max themselves (where a bought item may land).
TEST_F(ServicesTest, RandomRangesReachBothOfTheirEnds) {
  platform.seed(7);
  const std::pair<int, int> ints[] = {{0, 5}, {-3, 2}, {7, 9}, {0, 31}};
  for (auto [lo, hi] : ints) {
    std::set<int> seen;
    // The widest range has 31 values, so 20000 draws give each about 645 hits on average and a
    // missing value points to the range, not to bad luck.
    for (int i = 0; i < 20000; ++i) seen.insert(platform.randomRange(lo, hi));
    EXPECT_EQ(*seen.begin(), lo) << lo << ".." << hi;
    EXPECT_EQ(*seen.rbegin(), hi - 1) << lo << ".." << hi;
    // With the lowest and highest values already checked, a count of hi - lo means there is no
    // gap: -3 to 2 must give the five values -3 to 1.
    EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo)) << lo << ".." << hi;
  }
  const std::pair<float, float> floats[] = {{0.5f, 0.75f}, {-1.25f, 0.4f}, {-3.1f, -2.9f}};
  for (auto [lo, hi] : floats) {
    int atLo = 0, atHi = 0;
    for (int i = 0; i < 2000000; ++i) {
      const float f = platform.randomRange(lo, hi);
      // Asserts rather than expects, so a wrong range stops at its first bad draw instead of
      // reporting up to two million.
      ASSERT_GE(f, lo);
      ASSERT_LE(f, hi);
      atLo += f == lo;
      atHi += f == hi;
    }
    EXPECT_GT(atLo, 0) << lo << ".." << hi;
    EXPECT_GT(atHi, 0) << lo << ".." << hi;
  }
}

// ---- log and trace ----

TEST_F(ServicesTest, LogLinesCarryTheirLevelAndEchoWhenAsked) {
  std::ostringstream echo;
  // Logged before the echo is set, so it is in the trace but must be missing from the echo.
  log.info("hello");
  log.setEcho(&echo);
  log.warning("careful");
  log.error("broken \"pot\"\n");
  std::vector<std::pair<std::string, std::string>> got;
  for (auto& l : lines(out)) got.emplace_back(l["level"], l["text"]);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                     {"info", "hello"}, {"warning", "careful"}, {"error", "broken \"pot\"\n"}}));
  // The echo ends each message with its own line break, so a text that already ends in one is
  // followed by an empty line.
  EXPECT_EQ(echo.str(), "[warning] careful\n[error] broken \"pot\"\n\n");
}

TEST_F(ServicesTest, TraceLinesStartWithTimeFrameAndTypeThenFieldsInOrder) {
  // The time is the frame number divided by the rate: 45 / 30 gives the 1.5 expected in "t".
  trace.setFps(30);
  trace.setFrame(45);
  trace.line(TraceType::Audio)
      .str("object", "pot")
      .str("op", "play")
      .null("clip")
      .integer("n", -4)
      .boolean("on", true)
      .vec3("position", {1.5f, -2, 0})
      .box("bounds", Bounds{{0, 1, 0}, {2, 3, 0}});
  const std::string text = out.str();
  // Compared as text because parsing would hide the order of the fields. The bounds come out as x
  // and y of the two corners, without z, and whole numbers have no decimal point.
  EXPECT_EQ(text,
            "{\"t\":1.5,\"frame\":45,\"type\":\"audio\",\"object\":\"pot\",\"op\":\"play\","
            "\"clip\":null,\"n\":-4,\"on\":true,\"position\":[1.5,-2,0],\"bounds\":[0,1,2,3]}\n");
}

TEST_F(ServicesTest, TraceNumbersRoundTripAndStayValidJson) {
  const float values[] = {0.1f, 1.0f / 3, 255, 1e-7f, 123456.789f, -0.35f, 3.4e38f, -0.0f};
  for (float v : values) {
    out.str("");
    trace.line(TraceType::Value).num("value", v);
    json j = json::parse(out.str());
    EXPECT_EQ(j["value"].get<float>(), v == 0 ? 0.0f : v) << out.str();
    // Negative zero equals zero, so the comparison above can't tell them apart; only the text
    // shows a stray sign. The value is the last field, hence the closing brace in the search.
    EXPECT_EQ(out.str().find(":-0}"), std::string::npos) << "no negative zero";
  }
  out.str("");
  // JSON has no way to write NaN, so null takes its place and the line can still be parsed.
  trace.line(TraceType::Value).num("value", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(json::parse(out.str())["value"].is_null());
  out.str("");
  // The nine characters include a tab and the control character 0x01, which JSON allows in a
  // string only when escaped.
  trace.line(TraceType::Log).str("text", std::string("tab\there\x01", 9));
  EXPECT_EQ(json::parse(out.str())["text"], std::string("tab\there\x01", 9));
}

TEST(Trace, WithoutAnOutputNothingIsWrittenAndLinesAreInactive) {
  // A trace that was never opened must still accept calls, so callers can build lines without
  // first asking whether tracing is on.
  Trace t;
  EXPECT_FALSE(t.enabled());
  EXPECT_FALSE(t.line(TraceType::Quit).active());
}

}  // namespace
}  // namespace eng
