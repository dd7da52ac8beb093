/*
 * Loads the game's real art and checks that it is complete and that kinds differ by shape, then
 * tries the loader and the directory search on small trees built in the temp directory. For the
 * real art, AssetPaths yields a directory or nothing, SpriteAtlas::Load reads it, and Art looks a
 * picture up by name. Load returns false with an error when the set as a whole is unusable, while
 * a single bad picture only lands in problems().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "frontend/sdl/AssetPaths.h"
#include "frontend/sdl/SpriteAtlas.h"
#include "frontend/sdl/SpriteNames.h"

namespace zarvik {
namespace {

TEST(Assets, EverySpriteTheGameShowsHasSoundArt) {
    std::vector<std::filesystem::path> looked;
    auto dir = AssetPaths::Find(&looked);
    ASSERT_TRUE(dir) << "looked in " << AssetPaths::Join(looked);
    SpriteAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(*dir, error)) << error;
    // ADD_FAILURE does not stop the test, so one run lists every bad or missing picture at once.
    for (auto& p : atlas.problems()) ADD_FAILURE() << p;
    for (auto& name : SpriteNames::All()) {
        const PixelArt* art = atlas.Art(name);
        if (!art) {
            ADD_FAILURE() << "no pixel art for '" << name << "'";
            continue;
        }
        // Alpha is the lowest byte of a pixel, so one pixel with a nonzero low byte makes the
        // picture visible.
        bool visible = false;
        for (uint32_t px : art->pixels) visible = visible || (px & 0xffu) != 0;
        EXPECT_TRUE(visible) << name << " is fully transparent";
    }
}

TEST(Assets, KindsDifferInShapeNotOnlyInColour) {
    // Silhouettes (which pixels are opaque) of the characters and of the card icons differ
    // pairwise, so a colour-blind player still tells them apart.
    auto dir = AssetPaths::Find();
    ASSERT_TRUE(dir);
    SpriteAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(*dir, error)) << error;
    // A character's shape is its silhouette; a card face is an opaque square, so its shape is
    // where its dark outlines run.
    auto shape = [&](const std::string& n, bool inkOnly) {
        // One flag per pixel, row order kept. A missing picture gives an empty vector, so two
        // missing names compare equal and fail as sharing a shape.
        std::vector<bool> s;
        const PixelArt* a = atlas.Art(n);
        if (a)
            for (uint32_t px : a->pixels) {
                const uint32_t r = px >> 24, g = (px >> 16) & 0xff, b = (px >> 8) & 0xff;
                const bool opaque = (px & 0xffu) != 0;
                // Ink is an opaque pixel whose channels sum to under 150: (40, 40, 40) gives 120
                // and counts, (60, 60, 60) gives 180 and does not.
                s.push_back(inkOnly ? opaque && r + g + b < 150 : opaque);
            }
        return s;
    };
    auto differ = [&](const std::vector<std::string>& names, bool inkOnly) {
        // Compares each unordered pair once; the 11 characters below make 55 pairs.
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j)
                EXPECT_NE(shape(names[i], inkOnly), shape(names[j], inkOnly))
                    << names[i] << " and " << names[j] << " share a shape";
    };
    differ({"prisoner", "enemy_knife", "enemy_gun", "enemy_shotgun", "enemy_rifle", "enemy_bomber", "enemy_doctor",
            "enemy_bat", "enemy_mines", "enemy_trap", "ally"},
           false);
    std::vector<std::string> faces;
    for (const char* s : {"knife", "baton", "gun", "shotgun", "rifle", "mine", "bomb", "cam", "heart", "potion", "shield",
                          "syringe", "shovel", "shoes"})
        faces.push_back(std::string("card_face_") + s);
    differ(faces, true);
}

TEST(Assets, DamagedPictureIsLeftOutAndReported) {
    auto dir = std::filesystem::temp_directory_path() / "zarvik_sdl_assets_test";
    // Clears what an interrupted earlier run may have left, which would change the counts below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sprites");
    {
        // Each stream is a temporary that closes at its semicolon, so the files are complete
        // before Load reads them.
        std::ofstream(dir / "palette.txt") << "color . none\ncolor k 000000\n";
        std::ofstream(dir / "sprites" / "good.txt") << "size 2 1\nrows\nk.\n";
        // Declares two rows but holds one, unlike good.txt, whose size matches its single row.
        std::ofstream(dir / "sprites" / "broken.txt") << "size 2 2\nrows\nk.\n";
    }
    SpriteAtlas atlas;
    std::vector<std::string> logged;
    atlas.log = [&](const std::string& l) { logged.push_back(l); };
    std::string error;
    ASSERT_TRUE(atlas.Load(dir, error)) << error;
    EXPECT_TRUE(atlas.Art("good"));
    EXPECT_FALSE(atlas.Art("broken"));
    ASSERT_EQ(atlas.problems().size(), 1u);
    EXPECT_NE(atlas.problems()[0].find("broken.txt"), std::string::npos);
    ASSERT_EQ(logged.size(), 1u);

    // Without the palette no picture can be coloured, so the whole load fails and the error names
    // the file.
    std::filesystem::remove(dir / "palette.txt");
    EXPECT_FALSE(atlas.Load(dir, error));
    EXPECT_NE(error.find("palette.txt"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zarvik

namespace zarvik {
namespace {

TEST(AssetPaths, InstalledGameFindsShareNextToItsBinaryFirst) {
    auto root = std::filesystem::temp_directory_path() / "zarvik_sdl_prefix";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "bin");
    std::vector<std::filesystem::path> looked;
    // Nothing installed: the build tree's own assets.
    auto dir = AssetPaths::FindFrom(root / "bin", &looked);
    ASSERT_TRUE(dir);
    EXPECT_NE(*dir, (root / "share" / "zarvik").lexically_normal());
    EXPECT_EQ(looked.front(), root / "share" / "zarvik");

    // An empty sprites directory is enough for the installed location to be chosen.
    std::filesystem::create_directories(root / "share" / "zarvik" / "sprites");
    dir = AssetPaths::FindFrom(root / "bin");
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir, (root / "share" / "zarvik").lexically_normal());

    // The override wins; a wrong one falls through to the rest.
    setenv("ZARVIK_ASSETS", (root / "nowhere").c_str(), 1);
    // The override names a directory that was not created, so the search goes on to the installed
    // one.
    EXPECT_EQ(*AssetPaths::FindFrom(root / "bin"), (root / "share" / "zarvik").lexically_normal());
    // The environment belongs to the whole process, so a value left set would reach later tests.
    unsetenv("ZARVIK_ASSETS");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace zarvik
