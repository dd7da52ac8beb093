#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "server/storage/DatabasePool.h"
#include "server/storage/PostgresDatabase.h"

namespace zarvik::server::test {

// A fresh, empty database of either engine for one test: an SQLite file in a temporary folder,
// or a database of its own on the PostgreSQL cluster named by ZARVIK_TEST_POSTGRES (`.ci/run`
// starts one with scripts/pg-cluster.sh), dropped afterwards. Without that variable the
// PostgreSQL cases are skipped, except under CI, where they fail.
class TestDatabase {
public:
    explicit TestDatabase(DbEngine engine) : engine_(engine) {
        std::mt19937_64 rng(std::random_device{}());
        name_ = "t" + std::to_string(rng() % 1000000000000ull);
        if (engine == DbEngine::sqlite) {
            dir_ = std::filesystem::temp_directory_path() / ("zarvik-server-" + name_);
            std::filesystem::create_directories(dir_);
            url_ = "sqlite:" + (dir_ / "server.db").string();
            return;
        }
        const char* admin = std::getenv("ZARVIK_TEST_POSTGRES");
        if (!admin || !*admin) return;
        admin_ = admin;
        PostgresDatabase(admin_).Script("CREATE DATABASE " + name_);
        url_ = admin_.substr(0, admin_.rfind('/') + 1) + name_;
    }
    ~TestDatabase() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        if (!admin_.empty()) {
            try {
                PostgresDatabase(admin_).Script("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
            } catch (const DbError&) {
            }
        }
    }
    // Empty when the engine cannot be had here.
    const std::string& url() const { return url_; }
    const std::filesystem::path& dir() const { return dir_; }

    // Skips (or, under CI, fails) a test whose engine cannot be had.
    static bool Missing(DbEngine engine) {
        if (engine == DbEngine::sqlite) return false;
        const char* admin = std::getenv("ZARVIK_TEST_POSTGRES");
        return !admin || !*admin;
    }

private:
    DbEngine engine_;
    std::string name_, url_, admin_;
    std::filesystem::path dir_;
};

// A temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::mt19937_64 rng(std::random_device{}());
        path_ = std::filesystem::temp_directory_path() / ("zarvik-server-" + std::to_string(rng() % 1000000000000ull));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline std::string EngineName(const ::testing::TestParamInfo<DbEngine>& info) {
    return info.param == DbEngine::sqlite ? "SQLite" : "PostgreSQL";
}

#define ZARVIK_NEED_ENGINE(engine)                                                                     \
    do {                                                                                               \
        if (::zarvik::server::test::TestDatabase::Missing(engine)) {                                   \
            if (std::getenv("CI")) FAIL() << "no PostgreSQL: scripts/test.sh starts a cluster for CI"; \
            GTEST_SKIP() << "no PostgreSQL here: set ZARVIK_TEST_POSTGRES (scripts/pg-cluster.sh)";    \
        }                                                                                              \
    } while (0)

}  // namespace zarvik::server::test
