// The outbox and the device's key: what is told to the games service is kept whole across kills
// and launches, bounded, and never lost to a full disk or a damaged file.
#include <sys/stat.h>

#include "OnlineFixture.h"
#include "harness/FileSizeLimit.h"
#include "platform/online/DeviceKey.h"
#include "platform/online/Outbox.h"

namespace zarvik::testing {
namespace {

using nlohmann::json;
using OutboxFile = OnlineTest;

json Achievement(const std::string& id) {
    return {{"achievement", id}, {"percent", 100.0}};
}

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
        ASSERT_FALSE(o.Add("achievement", Achievement("a")));
        ASSERT_FALSE(o.Add("name", {{"name", "Smith"}}));
        ASSERT_FALSE(o.Add("achievement", Achievement("b")));
        ASSERT_FALSE(o.Remove("dev-2"));
    }
    Outbox again(dir, "dev");
    EXPECT_TRUE(again.warnings.empty());
    EXPECT_EQ(Ids(again), (std::vector<std::string>{"dev-1", "dev-3"}));
    // A removed entry's id is never given again: a resend of it would be taken for the new one.
    ASSERT_FALSE(again.Add("achievement", Achievement("c")));
    EXPECT_EQ(again.entries().back().id, "dev-4");
    EXPECT_EQ(again.entries().back().data, Achievement("c"));
}

TEST_F(OutboxFile, AFullDiskKeepsTheOutboxAsItWasAndSaysWhy) {
    Outbox o(dir, "dev");
    ASSERT_FALSE(o.Add("achievement", Achievement("a")));
    const std::string before = Read(dir / Outbox::kFileName);
    std::optional<std::string> err;
    {
        FileSizeLimit full(before.size() / 2);
        err = o.Add("achievement", Achievement("b"));
    }
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("cannot"), std::string::npos) << *err;
    EXPECT_EQ(Read(dir / Outbox::kFileName), before);
    EXPECT_EQ(Ids(o), (std::vector<std::string>{"dev-1"}));
    ASSERT_FALSE(o.Add("achievement", Achievement("b"))) << "room again: it takes it";
    EXPECT_EQ(Ids(Outbox(dir, "dev")), (std::vector<std::string>{"dev-1", "dev-2"}));
}

TEST_F(OutboxFile, ADamagedFileIsKeptAsideAndTheOutboxStartsEmpty) {
    const std::string good = Outbox::Format(Outbox::Contents{});
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"not JSON", "{\"format\": 1, \"next\""},
        {"another format", "{\"format\": 9}"},
        {"an unknown kind", R"({"format":1,"next":2,"player":"","name":"","verdicts":[],
            "entries":[{"id":"d-1","kind":"delete everything","data":{}}]})"},
        {"a percentage past 100", R"({"format":1,"next":2,"player":"","name":"","verdicts":[],
            "entries":[{"id":"d-1","kind":"achievement","data":{"achievement":"a","percent":150}}]})"},
        {"a recording outside its folder", R"({"format":1,"next":2,"player":"","name":"","verdicts":[],
            "entries":[{"id":"d-1","kind":"run","recordings":["../prefs.txt"],
            "data":{"board":"best","run":"","score":1,"level":1,"frames":1}}]})"},
        {"one id twice", R"({"format":1,"next":3,"player":"","name":"","verdicts":[],
            "entries":[{"id":"d-1","kind":"name","data":{"name":"a"}},{"id":"d-1","kind":"name","data":{"name":"b"}}]})"},
    };
    for (const auto& [what, text] : damaged) {
        SCOPED_TRACE(what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(dir / Outbox::kFileName, text);
        Outbox o(dir, "dev");
        EXPECT_TRUE(o.entries().empty());
        ASSERT_EQ(o.warnings.size(), 1u);
        EXPECT_NE(o.warnings[0].find("kept as"), std::string::npos) << o.warnings[0];
        EXPECT_EQ(Read(dir / "outbox.txt.bad"), text) << "kept as it was, for whoever looks into it";
        EXPECT_FALSE(o.Add("achievement", Achievement("a"))) << "and the rest works";
    }
    Outbox::Contents c;
    EXPECT_FALSE(Outbox::Parse(good, c)) << "the empty outbox reads";
}

TEST_F(OutboxFile, IsBoundedAndRefusesTheNewestPastItsBounds) {
    Outbox o(dir, "dev");
    for (size_t i = 0; i < Outbox::kMaxEntries; ++i) ASSERT_FALSE(o.Add("name", {{"name", "n"}}));
    auto err = o.Add("name", {{"name", "one too many"}});
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("full"), std::string::npos);
    EXPECT_EQ(o.entries().size(), Outbox::kMaxEntries);
    EXPECT_EQ(o.entries().back().data["name"], "n") << "none of those in it goes";

    fs::remove_all(dir);
    fs::create_directories(dir / Outbox::kRecordingsDir);
    Outbox r(dir, "dev");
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
    o.SweepRecordings({"chain.replay"});
    EXPECT_FALSE(fs::exists(o.RecordingPath("stray.gz")));
    EXPECT_TRUE(fs::exists(o.RecordingPath("chain.replay"))) << "the run under way keeps its links";
    Outbox::Verdict v;
    v.request = "dev-1";
    v.run = "r1";
    v.board = "best";
    v.status = "pending";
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
    const DeviceKey first = DeviceKey::LoadOrCreate(dir, notes, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(first.device.size(), 32u);
    EXPECT_EQ(first.secret.size(), 64u);
    struct stat st {};
    ASSERT_EQ(::stat((dir / DeviceKey::kFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const DeviceKey again = DeviceKey::LoadOrCreate(dir, notes, error);
    EXPECT_EQ(again.device, first.device);
    EXPECT_EQ(again.secret, first.secret);
    EXPECT_TRUE(notes.empty());

    ::chmod((dir / DeviceKey::kFileName).c_str(), 0644);
    DeviceKey::LoadOrCreate(dir, notes, error);
    ASSERT_EQ(::stat((dir / DeviceKey::kFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a key others could read is made private";
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].find(first.secret), std::string::npos);

    Write(dir / DeviceKey::kFileName, "zarvik-device 1\ndevice 12\n");
    notes.clear();
    const DeviceKey made = DeviceKey::LoadOrCreate(dir, notes, error);
    EXPECT_NE(made.secret, first.secret);
    EXPECT_TRUE(fs::exists(dir / "device.key.bad"));
    for (const std::string& n : notes) EXPECT_EQ(n.find(made.secret), std::string::npos);
    EXPECT_NE(DeviceKey::Make().secret, DeviceKey::Make().secret);
}

}  // namespace
}  // namespace zarvik::testing
