// SHA-256 vectors, JSON, content files, randomness and the worker pool.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/core/rng.h"
#include "platform/core/sha256.h"
#include "platform/core/worker_pool.h"

// Checks independent helpers through their public calls: hashing, JSON, file reading below a root,
// random numbers and a thread pool. The tests share no locals, but the ContentFiles root is
// global, so the test that moves it saves the old value and puts it back at the end.
TEST(Sha256, KnownVectors) {
    EXPECT_EQ(Sha256::hex_digest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::hex_digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // At 56 bytes the message leaves no room in its 64-byte block for the padding bit and the
    // 8-byte length, so the padding spills into a second block.
    EXPECT_EQ(Sha256::hex_digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes make exactly 15625 blocks of 64, so the padding stands in a block of its
    // own.
    EXPECT_EQ(Sha256::hex_digest(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Json, ParsesInOrderAndRefusesBadText) {
    auto v = Json::parse(R"({"z": 1, "a": [1, 2.5, "x", true, null], "m": {"k": -7}})");
    ASSERT_TRUE(v);
    const Dictionary& d = v->as_dict();
    // "z" stands first in the text, so sorted keys would fail here.
    EXPECT_EQ(d.keys()[0].as_string(), "z");
    EXPECT_TRUE(d.get_array("a")[0].is_int());
    EXPECT_TRUE(d.get_array("a")[1].is_float());
    EXPECT_EQ(d.get_dict("m").get_int("k"), -7);
    EXPECT_FALSE(Json::parse("{\"a\": "));
    EXPECT_FALSE(Json::parse(""));
    // The brackets balance, so depth is the sole ground for refusal.
    EXPECT_FALSE(Json::parse(std::string(100, '[') + std::string(100, ']')));  // too deep
    EXPECT_EQ(Json::stringify(*v), R"({"z":1,"a":[1,2.5,"x",true,null],"m":{"k":-7}})");
}

TEST(ContentFiles, ReadsBelowRootAndRefusesEscapes) {
    char tmpl[] = "/tmp/contentXXXXXX";
    // mkdtemp fills in the X characters in place, so it needs a writable array, not a literal.
    const std::string dir = mkdtemp(tmpl);
    std::filesystem::create_directories(dir + "/data");
    std::ofstream(dir + "/data/good.json") << "[1, 2]";
    std::ofstream(dir + "/data/bad.json") << "[1, ";
    std::ofstream(dir + "/secret.txt") << "no";
    const std::string old_root = ContentFiles::root();
    // The root is the subdirectory, which leaves secret.txt one level above it: a path that
    // climbed out would find a real file.
    ContentFiles::set_root(dir + "/data");
    EXPECT_EQ(ContentFiles::read_json("good.json").status, ContentFiles::JsonStatus::OK);
    EXPECT_EQ(ContentFiles::read_json("good.json").value.as_array().size(), 2u);
    const ContentFiles::JsonFile bad = ContentFiles::read_json("bad.json");
    EXPECT_EQ(bad.status, ContentFiles::JsonStatus::MALFORMED);
    String parser_says;
    // Parsing the same text directly yields the message to compare with, so no wording is fixed
    // here.
    EXPECT_FALSE(Json::parse("[1, ", &parser_says));
    EXPECT_EQ(bad.error, parser_says) << "the parser's own message";
    // Too large to read whole: there, but not read.
    std::ofstream(dir + "/data/huge.json") << "[";
    // Grows the file to 67108865 bytes, one more than 64 MiB.
    std::filesystem::resize_file(dir + "/data/huge.json", (64u << 20) + 1);
    EXPECT_EQ(ContentFiles::read_json("huge.json").status, ContentFiles::JsonStatus::UNREADABLE);
    EXPECT_EQ(ContentFiles::read_json("none.json").status, ContentFiles::JsonStatus::MISSING);
    for (const char* p : {"../secret.txt", "/etc/passwd", "a/../../secret.txt", "..\\secret.txt", ""}) {
        EXPECT_FALSE(ContentFiles::exists(p)) << p;
        EXPECT_FALSE(ContentFiles::read_text(p)) << p;
    }
    ContentFiles::set_root(old_root);
    std::filesystem::remove_all(dir);
}

TEST(Rng, ScriptedAndDefault) {
    ScriptedRng s{0.25, 0.75};
    s.push_int(99);
    EXPECT_DOUBLE_EQ(s.randf(), 0.25);
    EXPECT_DOUBLE_EQ(s.randf(), 0.75);
    // Both scripted reals are used up, so randf falls back to 0.0 and does not start over.
    EXPECT_DOUBLE_EQ(s.randf(), 0.0);
    EXPECT_EQ(s.randi_range(1, 10), 10);  // clamped into range
    DefaultRng a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        // Reversed bounds must act like ordered ones: with equal seeds, (5, 3) and (3, 5) draw the
        // same number.
        const int64_t x = a.randi_range(5, 3);
        EXPECT_EQ(x, b.randi_range(3, 5));
        EXPECT_TRUE(x >= 3 && x <= 5);
        const double f = a.randf();
        // The result is dropped, but the draw keeps b level with a for the next round.
        b.randf();
        EXPECT_TRUE(f >= 0.0 && f < 1.0);
    }
}

TEST(WorkerPool, TasksHandBackThroughAGuardedTable) {
    WorkerPool pool(3);
    std::mutex table_mutex;
    std::vector<int> ready;  // what the main thread drains
    std::vector<WorkerPool::TaskId> ids;
    for (int i = 0; i < 20; ++i) {
        // i is copied because the loop moves on before a task may run. The other locals are
        // captured by reference, so the waits below are needed: pool is destroyed after ready and
        // table_mutex, and a task still running would touch dead objects.
        ids.push_back(pool.add_task([&, i] {
            std::lock_guard<std::mutex> lock(table_mutex);
            ready.push_back(i * i);
        }));
    }
    for (auto id : ids) {
        pool.wait_for_task_completion(id);
        EXPECT_TRUE(pool.is_task_completed(id));
    }
    std::lock_guard<std::mutex> lock(table_mutex);
    // With three threads the order of the squares is open, so the count is checked.
    EXPECT_EQ(ready.size(), 20u);
    EXPECT_FALSE(pool.is_task_completed(9999));
}
