// The stored recordings end in WebAssembly where they end natively: the same touches on the same
// start make the same game, frame for frame, in the browser's build.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ReplaySession.h"
#include "platform/ScratchDirectory.h"
#include "platform/headless/InputReplayer.h"
#include "scenes/GameDump.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(StoredReplays, EndAsTheyEndNatively) {
    const fs::path data = fs::path(ZARVIK_TEST_DATA) / "replays";
    for (const char* name : {"level1", "deep"}) {
        SCOPED_TRACE(name);
        auto parsed = InputReplayer::Parse(ReadText(data / (std::string(name) + ".replay")));
        ASSERT_TRUE(parsed.replay) << parsed.error;
        ScratchDirectory dir("stored-replay");
        ASSERT_FALSE(dir.path().empty());
        ReplaySession replay(std::move(*parsed.replay), dir.path());
        ASSERT_TRUE(replay.ready()) << replay.error();
        replay.driver().Frames(replay.replayer().replay().Length());
        const auto want = nlohmann::json::parse(ReadText(data / (std::string(name) + ".expected.json")));
        const auto got = nlohmann::json::parse(GameDump::Text(replay.world()));
        EXPECT_EQ(want, got) << "the recording of " << name << " ends elsewhere here than natively";
    }
}

}  // namespace
}  // namespace zarvik
