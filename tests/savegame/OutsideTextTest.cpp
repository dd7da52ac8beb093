// Whatever bytes the game reads from outside (a damaged save its reader quotes, a history line
// edited by hand, the name of the data directory), the dump is JSON and every text on the screen
// is text the font can draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "SaveGameFixture.h"
#include "flow/ScoreManager.h"
#include "harness/FileSizeLimit.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "platform/ValidUtf8.h"
#include "scenes/GameDump.h"
#include "ui/HistoryPanel.h"
#include "ui/RunHistory.h"

namespace zarvik::testing {
namespace {

const std::string kMark = "\xEF\xBF\xBD";  // what a byte that is no UTF-8 shows as

// Every label on the screen holds text the font draws; the dump parses as JSON.
nlohmann::json CheckedDump(World& world) {
    for (GameObject* o : world.Objects()) {
        const auto* label = o->GetComponent<TextLabel>();
        if (!label) continue;
        EXPECT_TRUE(IsValidUtf8(label->text)) << o->name() << ": " << label->text;
    }
    std::string text;
    EXPECT_NO_THROW(text = GameDump::Text(world));
    return nlohmann::json::parse(text, nullptr, false);
}

bool AnyLogLineHas(const nlohmann::json& dump, const std::string& part) {
    for (const auto& line : dump["log"])
        if (line.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

class OutsideText : public SaveGameTest {
protected:
    void SetUp() override {
        SaveGameTest::SetUp();
        base_ = dir_;
    }
    void TearDown() override {
        SaveGameTest::TearDown();
        if (!HasFailure()) fs::remove_all(base_);
    }

public:
    void ForeignClassName() {
        Launch();
        game().LoadBoard(kEveryKindBoard, 2);
        saver().Save();
        std::vector<uint8_t> bytes = FileBytes(SaveFile());
        const std::string name = "SaveManager+SavedGameboard";
        auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
        ASSERT_NE(at, bytes.end());
        at[4] = 0xFF;
        WriteBytes(SaveFile(), bytes);
    }
    void ForeignCause() {
        std::ofstream(dir_ / RunHistory::kFileName, std::ios::binary) << "7\t2024-05-06\t3\t120\tkilled by a \xFF\t4\n";
    }
    void ForeignDirectory() {
        dir_ /= "zarvik\xFF";
        fs::create_directories(dir_);
    }
    void ContinueRun() { Continue(); }
    void OpenHistory() { HistoryPanel::instance()->Open(); }
    void FailAWrite() {
        FileSizeLimit full(0);
        ScoreManager::instance()->AddScore(500);  // a new best score for the preference file
    }

protected:
    fs::path base_;
};

TEST_F(OutsideText, TheDumpIsJsonAndTheScreenDrawsWhateverTheGameRead) {
    struct Case {
        const char* name;
        // Leaves in the data directory what the game reads, and does what makes it read it.
        void (OutsideText::*prepare)();
        void (OutsideText::*play)();
        std::string shows;  // what the dump holds, marks and all
    };
    const Case cases[] = {
        {"a saved board whose class name is no UTF-8", &OutsideText::ForeignClassName, &OutsideText::ContinueRun,
         "class \"Save" + kMark + "anager+SavedGameboard\""},
        {"a history cause with a byte 0xFF", &OutsideText::ForeignCause, &OutsideText::OpenHistory,
         "killed by a " + kMark + " on level 3"},
        {"a data directory whose name is no UTF-8, on a full disk", &OutsideText::ForeignDirectory,
         &OutsideText::FailAWrite, "zarvik" + kMark + ": File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_.reset();
        dir_ = base_;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        (this->*c.prepare)();
        Launch();
        (this->*c.play)();
        game().Step();
        const nlohmann::json dump = CheckedDump(*game().world);
        ASSERT_FALSE(dump.is_discarded()) << "the dump is not JSON";
        const std::string rows = dump.contains("historyPanel") ? dump["historyPanel"]["rows"].dump() : "";
        EXPECT_TRUE(AnyLogLineHas(dump, c.shows) || rows.find(c.shows) != std::string::npos ||
                    dump.value("notice", "").find(c.shows) != std::string::npos)
            << dump.dump(1);
    }
}

}  // namespace
}  // namespace zarvik::testing
