// A careless player: taps and drags anywhere on the screen, on every panel, button and cell, for
// minutes of play, with the game's files on disk. Nothing may break what must always hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "bot/InvariantChecker.h"
#include "harness/TestGame.h"
#include "platform/Random.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

Vec2 AnyPoint(World& w, Random& r) {
    const Vec3 p = w.camera.ScreenToWorldPoint(
        {static_cast<float>(r.Range(0, 539)) + 0.5f, static_cast<float>(r.Range(0, 959)) + 0.5f});
    return {p.x, p.y};
}

class Monkey : public ::testing::TestWithParam<uint64_t> {};

TEST_P(Monkey, TapsAndDragsAnywhereBreakNothing) {
    const uint64_t seed = GetParam();
    const fs::path dir =
        fs::temp_directory_path() / ("zarvik-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        TestGame g(seed, seed % 2 == 0, dir);  // every other one meets the tutorial first
        InvariantChecker checker(*g.world);
        g.driver->checks.push_back([&checker] { checker.AfterFrame(); });
        Random hand(seed * 7919 + 1);  // the monkey's own choices, apart from the game's draws
        const uint64_t end = g.world->time().frameCount + 30000;
        while (g.world->time().frameCount < end && checker.violations().empty()) {
            switch (hand.Range(0, 5)) {
                case 0:
                case 1:
                case 2:
                    g.Tap(AnyPoint(*g.world, hand));
                    break;
                case 3:
                    g.Drag({AnyPoint(*g.world, hand), AnyPoint(*g.world, hand)}, hand.Range(1, 6),
                           hand.Range(0, 9) == 0);
                    break;
                default:
                    g.Step(hand.Range(1, 90));
                    break;
            }
        }
        EXPECT_TRUE(checker.violations().empty()) << "seed " << seed << ": " << checker.violations().front();
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace zarvik
