// The outbox and the device's key: what is told to the games service is kept whole across kills
// and launches, bounded, and never lost to a full disk or a damaged file.
#include <sys/stat.h>

#include "OnlineFixture.h"
#include "harness/FileSizeLimit.h"
#include "harness/OutOfReachFile.h"
#include "platform/online/DeviceKey.h"
#include "platform/online/Outbox.h"

namespace zarvik::testing {
namespace {

using nlohmann::json;
using OutboxFile = OnlineTest;

// The data of an achievement entry. Its percentage may not pass 100: a line with 150 is treated as
// damage below.
json Achievement(const std::string& id) {
    return {{"achievement", id}, {"percent", 100.0}};
}

// The data of a run for the all-time board. The empty run id leaves it to the server to give one.
json RunData(int64_t score) {
    return {{"board", "best"}, {"run", ""}, {"score", score}, {"level", 3}, {"frames", 900}};
}

std::vector<std::string> Ids(const Outbox& o) {
    std::vector<std::string> out;
    for (const auto& e : o.entries()) out.push_back(e.id);
    return out;
}

TEST_F(OutboxFile, EntriesOutliveTheProgramInOrderEachWithItsOwnRequestId) {
    {
        Outbox o(dir, "dev");
        // Add and Remove return the reason they failed, or nothing once the change is kept, so
        // ASSERT_FALSE here means success.
        ASSERT_FALSE(o.Add("achievement", Achievement("a")));
        ASSERT_FALSE(o.Add("name", {{"name", "Smith"}}));
        ASSERT_FALSE(o.Add("achievement", Achievement("b")));
        ASSERT_FALSE(o.Remove("dev-2"));
    }
    // The first outbox is gone, so what this one knows comes from the file alone.
    Outbox again(dir, "dev");
    EXPECT_TRUE(again.warnings.empty());
    EXPECT_EQ(Ids(again), (std::vector<std::string>{"dev-1", "dev-3"}));
    // A removed entry's id is never given again: a resend of it would be taken for the new one.
    ASSERT_FALSE(again.Add("achievement", Achievement("c")));
    // The file keeps the next number beside the entries: three ids were given, so the next is 4
    // although two entries are left.
    EXPECT_EQ(again.entries().back().id, "dev-4");
    EXPECT_EQ(again.entries().back().data, Achievement("c"));
}

TEST_F(OutboxFile, AFullDiskKeepsTheOutboxAsItWasAndSaysWhy) {
    Outbox o(dir, "dev");
    ASSERT_FALSE(o.Add("achievement", Achievement("a")));
    const std::string before = Read(dir / Outbox::kFileName);
    std::optional<std::string> err;
    {
        // Too small even for the present contents, so the rewrite cannot be completed.
        FileSizeLimit full(before.size() / 2);
        err = o.Add("achievement", Achievement("b"));
    }
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("cannot"), std::string::npos) << *err;
    EXPECT_EQ(Read(dir / Outbox::kFileName), before);
    EXPECT_EQ(Ids(o), (std::vector<std::string>{"dev-1"}));
    ASSERT_FALSE(o.Add("achievement", Achievement("b"))) << "room again: it takes it";
    // The failed Add used up no number: the entry added once there is room becomes dev-2, and a
    // fresh read of the file finds both.
    EXPECT_EQ(Ids(Outbox(dir, "dev")), (std::vector<std::string>{"dev-1", "dev-2"}));
}

TEST_F(OutboxFile, ADamagedLineCostsOnlyItselfAndIsKeptAside) {
    Outbox::Contents good;
    // One past the highest id below, dev-3, so that a repaired outbox goes on with dev-4.
    good.next = 4;
    good.player = "p1";
    good.entries = {{"dev-1", "name", {{"name", "Ann"}}, {}}, {"dev-3", "achievement", Achievement("a"), {}}};
    const std::string goodText = Outbox::Format(good);
    // Keeps the newline, so header, entries and a bad line can be joined again as whole lines.
    const std::string header = goodText.substr(0, goodText.find('\n') + 1);
    const std::string entries = goodText.substr(header.size());
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"half a line", "{\"entry\": {\"id\": \"dev-2\", \"ki"},
        {"an unknown kind", R"({"entry":{"id":"dev-2","kind":"delete everything","data":{}}})"},
        {"a percentage past 100",
         R"({"entry":{"id":"dev-2","kind":"achievement","data":{"achievement":"a","percent":150}}})"},
        {"a recording outside its folder",
         R"({"entry":{"id":"dev-2","kind":"run","recordings":["../prefs.txt"],"data":{"board":"best","run":"",)"
         R"("score":1,"level":1,"frames":1}}})"},
        {"one id twice", R"({"entry":{"id":"dev-1","kind":"name","data":{"name":"b"}}})"},
        {"neither entry nor verdict", R"({"delete":"everything"})"},
        {"a second header", header.substr(0, header.size() - 1)},
    };
    for (const auto& [what, line] : damaged) {
        SCOPED_TRACE(what);
        // An empty directory for each case, so the file kept aside gets the plain name
        // outbox.txt.bad and not a numbered one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string text = header + entries + line + "\n";
        Write(dir / Outbox::kFileName, text);
        Outbox o(dir, "dev");
        EXPECT_EQ(Ids(o), (std::vector<std::string>{"dev-1", "dev-3"})) << "the good entries are kept";
        EXPECT_EQ(o.player(), "p1");
        ASSERT_EQ(o.warnings.size(), 2u) << ::testing::PrintToString(o.warnings);
        EXPECT_NE(o.warnings[0].find("line 4 "), std::string::npos) << o.warnings[0];
        EXPECT_NE(o.warnings[1].find("kept as"), std::string::npos) << o.warnings[1];
        EXPECT_EQ(Read(dir / "outbox.txt.bad"), text) << "kept as it was, for whoever looks into it";
        // Format gives the same text for the same contents, so the repaired file can be compared
        // byte for byte.
        EXPECT_EQ(Read(dir / Outbox::kFileName), goodText) << "written again without the bad line";
        ASSERT_FALSE(o.Add("achievement", Achievement("b"))) << "and the rest works";
        EXPECT_EQ(o.entries().back().id, "dev-4");
        EXPECT_TRUE(Outbox(dir, "dev").warnings.empty()) << "the damage is not found again";
    }

    // Without its header the entries still go, and no request id is given twice.
    Write(dir / Outbox::kFileName, entries);
    Outbox headless(dir, "dev");
    EXPECT_EQ(Ids(headless), (std::vector<std::string>{"dev-1", "dev-3"}));
    // With the header gone the next number is found from the entries: the highest is dev-3, so the
    // next is dev-4. The loss is still told as a warning.
    EXPECT_FALSE(headless.warnings.empty());
    ASSERT_FALSE(headless.Add("achievement", Achievement("b")));
    EXPECT_EQ(headless.entries().back().id, "dev-4");

    // A file of nothing but garbage keeps nothing, but is kept.
    Write(dir / Outbox::kFileName, "\x01\x02garbage\n{\"format\": 1, \"next\"");
    Outbox garbage(dir, "dev");
    EXPECT_TRUE(garbage.entries().empty());
    // The last turn of the loop left an outbox.txt.bad here, and a later damaged file takes a
    // numbered name instead of replacing it.
    EXPECT_TRUE(fs::exists(dir / "outbox.txt.bad.1"));
}

TEST_F(OutboxFile, AnOutboxOutOfReachIsLeftAsItIsAndKeptInMemory) {
    fs::create_directories(dir / Outbox::kRecordingsDir);
    {
        Outbox o(dir, "dev");
        // The entry names run.gz, but once the file is out of reach the new outbox cannot know
        // that.
        ASSERT_FALSE(o.Add("run", RunData(5), {"run.gz"}));
    }
    Write(dir / Outbox::kRecordingsDir / "run.gz", "recording");
    const std::string before = Read(dir / Outbox::kFileName);
    std::optional<zarvik::OutOfReachFile> guard(std::in_place, dir / Outbox::kFileName);
    if (!guard->holds()) GTEST_SKIP() << zarvik::OutOfReachFile::kWhyNot;
    Outbox o(dir, "dev");
    // Kept apart from the warnings: a file that cannot be read may be whole, so it must not be set
    // aside or written again as a damaged one would be.
    ASSERT_TRUE(o.readError());
    EXPECT_NE(o.readError()->find("Permission denied"), std::string::npos) << *o.readError();
    EXPECT_TRUE(o.warnings.empty()) << "not damage";
    ASSERT_FALSE(o.Add("achievement", Achievement("a"))) << "this run's entries are kept, in memory";
    EXPECT_EQ(o.entries().size(), 1u);
    ASSERT_FALSE(o.Remove(o.entries()[0].id));
    // Nothing in memory names run.gz and the list of files to keep is empty, so an ordinary sweep
    // would delete it.
    o.SweepRecordings({});
    EXPECT_TRUE(fs::exists(dir / Outbox::kRecordingsDir / "run.gz")) << "the file out of reach may name it";
    EXPECT_FALSE(fs::exists(dir / "outbox.txt.bad"));
    guard.reset();
    EXPECT_EQ(Read(dir / Outbox::kFileName), before) << "nothing moved, nothing written over";
}

TEST_F(OutboxFile, IsBoundedAndRefusesTheNewestPastItsBounds) {
    Outbox o(dir, "dev");
    for (size_t i = 0; i < Outbox::kMaxEntries; ++i) ASSERT_FALSE(o.Add("name", {{"name", "n"}}));
    auto err = o.Add("name", {{"name", "one too many"}});
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("full"), std::string::npos);
    EXPECT_EQ(o.entries().size(), Outbox::kMaxEntries);
    EXPECT_EQ(o.entries().back().data["name"], "n") << "none of those in it goes";

    // Starts afresh, so that the bound on recordings is met without the entries of the first part.
    // The outbox `o` is not used after this.
    fs::remove_all(dir);
    fs::create_directories(dir / Outbox::kRecordingsDir);
    Outbox r(dir, "dev");
    // Just over half the bound: one entry fits and two do not. With a bound of 100 the file has 51
    // bytes and two entries make 102, because a recording counts for each entry that names it,
    // even when it is the same file.
    Write(r.RecordingPath("big.gz"), std::string(Outbox::kMaxRecordingBytes / 2 + 1, 'x'));
    ASSERT_FALSE(r.Add("run", RunData(1), {"big.gz"}));
    EXPECT_TRUE(r.Add("run", RunData(2), {"big.gz"})) << "past the recordings' bound";
}

TEST_F(OutboxFile, ARecordingGoesWithTheLastEntryThatNamesItAndStraysAreSwept) {
    fs::create_directories(dir / Outbox::kRecordingsDir);
    Outbox o(dir, "dev");
    for (const char* f : {"run.gz", "stray.gz", "chain.replay"}) Write(o.RecordingPath(f), f);
    // A daily run goes to two boards with the same recordings.
    std::vector<Outbox::Entry> both{{"", "run", RunData(5), {"run.gz"}}, {"", "run", RunData(5), {"run.gz"}}};
    both[1].data["board"] = "daily-2025-03-01";
    ASSERT_FALSE(o.Add(both));
    // The argument lists files to keep that no entry names. run.gz stays because the entries name
    // it, chain.replay because it is listed, and stray.gz has neither.
    o.SweepRecordings({"chain.replay"});
    EXPECT_FALSE(fs::exists(o.RecordingPath("stray.gz")));
    EXPECT_TRUE(fs::exists(o.RecordingPath("chain.replay"))) << "the run under way keeps its links";
    Outbox::Verdict v;
    v.request = "dev-1";
    v.run = "r1";
    v.board = "best";
    v.status = "pending";
    // The verdict is stored in the same call that removes its entry, so the request is at no point
    // without either.
    ASSERT_FALSE(o.Remove("dev-1", v));
    EXPECT_TRUE(fs::exists(o.RecordingPath("run.gz"))) << "the day's entry still needs it";
    ASSERT_FALSE(o.Remove("dev-2"));
    EXPECT_FALSE(fs::exists(o.RecordingPath("run.gz")));
    Outbox again(dir, "dev");
    ASSERT_EQ(again.verdicts().size(), 1u);
    EXPECT_EQ(again.verdicts()[0], v);
}

TEST_F(OutboxFile, TheDeviceKeyIsMadeOnceAndOnlyItsOwnerMayReadIt) {
    std::vector<std::string> notes;
    std::optional<std::string> error;
    const DeviceKey first = DeviceKey::LoadOrCreate(dir, notes, error).value();
    ASSERT_FALSE(error);
    // Lengths in characters of the text as held in memory.
    EXPECT_EQ(first.device.size(), 32u);
    EXPECT_EQ(first.secret.size(), 64u);
    struct stat st {};
    ASSERT_EQ(::stat((dir / DeviceKey::kFileName).c_str(), &st), 0);
    // The mask leaves the permission bits of st_mode; 0600 is reading and writing for the owner
    // and nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const DeviceKey again = DeviceKey::LoadOrCreate(dir, notes, error).value();
    EXPECT_EQ(again.device, first.device);
    EXPECT_EQ(again.secret, first.secret);
    EXPECT_TRUE(notes.empty());

    ::chmod((dir / DeviceKey::kFileName).c_str(), 0644);
    DeviceKey::LoadOrCreate(dir, notes, error);
    ASSERT_EQ(::stat((dir / DeviceKey::kFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a key others could read is made private";
    // One note tells of the changed permissions; the two ordinary loads before it added none.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].find(first.secret), std::string::npos);

    // A key file cut short: the device is too brief and there is no secret. It is set aside as
    // device.key.bad and a new identity is made, unlike a file that merely cannot be opened.
    Write(dir / DeviceKey::kFileName, "zarvik-device 1\ndevice 12\n");
    notes.clear();
    const DeviceKey made = DeviceKey::LoadOrCreate(dir, notes, error).value();
    EXPECT_NE(made.secret, first.secret);
    EXPECT_TRUE(fs::exists(dir / "device.key.bad"));
    for (const std::string& n : notes) EXPECT_EQ(n.find(made.secret), std::string::npos);
    // Each key is made anew, so two made in a row differ.
    EXPECT_NE(DeviceKey::Make().secret, DeviceKey::Make().secret);
}

}  // namespace
}  // namespace zarvik::testing
