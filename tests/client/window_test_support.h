// The pieces of the real-window tests: a child process (the client or the stand-in server)
// with its output in a file, the "[InputScript] rect" lines of a client log, and pixel probes
// that allow for the renderers' small differences.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/rect2.h"
#include "platform/core/variant.h"
#include "platform/render/image.h"
#include "shared/world_map.h"

extern char** environ;

namespace window_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline String read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A child process with its output in a file; killed (by its own id) if still running at the end.
class Child {
public:
    bool start(const std::vector<String>& argv, const fs::path& cwd, const fs::path& output,
               const std::map<String, String>& extra_env) {
        std::vector<String> env_strings;
        for (char** e = environ; *e; ++e) {
            const String entry(*e);
            const String key = entry.substr(0, entry.find('='));
            if (!extra_env.count(key)) env_strings.push_back(entry);
        }
        for (const auto& [k, v] : extra_env) env_strings.push_back(k + "=" + v);
        std::vector<char*> args, env;
        for (const String& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const String& e : env_strings) env.push_back(const_cast<char*>(e.c_str()));
        env.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        const int rc = posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) _pid = -1;
        return _pid > 0;
    }
    // The exit code, or -1 when it did not end in time (it is killed then).
    int wait_for_exit(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (_pid > 0) {
            int status = 0;
            const pid_t r = waitpid(_pid, &status, WNOHANG);
            if (r == _pid) {
                _pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(20ms);
        }
        stop();
        return -1;
    }
    void stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
                _pid = -1;
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    ~Child() { stop(); }

private:
    pid_t _pid = -1;
};

// The programs a real-window test runs: the client in the build folder, the stand-in server
// beside the test binary; their existence checked.
struct WindowPrograms {
    fs::path build;  // the build folder, its tools below it
    fs::path client;
    fs::path stub;
};
inline WindowPrograms window_programs() {
    const fs::path exe_dir = fs::canonical("/proc/self/exe").parent_path();
    return {exe_dir.parent_path(), exe_dir.parent_path() / "client", exe_dir / "stub_game_server"};
}
inline ::testing::AssertionResult programs_exist(const WindowPrograms& programs) {
    for (const fs::path& p : {programs.client, programs.stub})
        if (!fs::exists(p)) return ::testing::AssertionFailure() << p << " is missing";
    return ::testing::AssertionSuccess();
}

// "[InputScript] rect <Name> x y w h" lines of the client's output.
inline std::map<String, Rect2> rects_in(const String& log) {
    std::map<String, Rect2> out;
    std::istringstream lines(log);
    String line;
    const String prefix = "[InputScript] rect ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::istringstream fields(line.substr(prefix.size()));
        String name;
        double x, y, w, h;
        if (fields >> name >> x >> y >> w >> h) out[name] = Rect2(x, y, w, h);
    }
    return out;
}

// Whether two colours match within `tol` on each channel.
inline bool close_colour(Color got, Color want, float tol) {
    return std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
           std::abs(got.b - want.b) <= tol;
}

// Software and hardware renderers differ slightly; a probe allows for it.
inline ::testing::AssertionResult near(const Image& img, Vector2 at, Color want, float tol = 0.05f) {
    const Color got = img.get_pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    if (close_colour(got, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << at.x << ", " << at.y << ") is (" << got.r << ", " << got.g << ", " << got.b
           << "), expected (" << want.r << ", " << want.g << ", " << want.b << ")";
}

// Pixels of the box, within the image, for which `counts(x, y)` holds.
template <typename Counts>
int count_in(const Image& img, Rect2 box, Counts counts) {
    int n = 0;
    for (int y = static_cast<int>(box.position.y); y < static_cast<int>(box.position.y + box.size.y); ++y)
        for (int x = static_cast<int>(box.position.x); x < static_cast<int>(box.position.x + box.size.x); ++x)
            if (x >= 0 && y >= 0 && x < img.get_width() && y < img.get_height() && counts(x, y)) ++n;
    return n;
}

// Pixels of the colour in the box, allowing for the renderers' differences and a label's
// anti-aliased edges. Counted without a probe's message, which a whole window would spend
// seconds writing.
inline int count_near(const Image& img, Rect2 box, Color want, float tol = 0.1f) {
    return count_in(img, box, [&](int x, int y) { return close_colour(img.get_pixel(x, y), want, tol); });
}

// Text pixels (bright on the dark theme) in the box.
inline int bright_pixels(const Image& img, Rect2 box) {
    return count_in(img, box, [&](int x, int y) {
        const Color c = img.get_pixel(x, y);
        return c.r + c.g + c.b > 1.5f;
    });
}

// Pixels of the box that differ between the two frames.
inline int changed_pixels(const Image& a, const Image& b, Rect2 box, float tol = 0.08f) {
    return count_in(a, box,
                    [&](int x, int y) { return !close_colour(a.get_pixel(x, y), b.get_pixel(x, y), tol); });
}

// A folder of the test's own below /tmp, removed afterwards unless CLIENT_KEEP_E2E is set.
class ScratchDir {
public:
    explicit ScratchDir(const String& prefix) {
        String tmpl = "/tmp/" + prefix + "_XXXXXX";
        if (mkdtemp(tmpl.data())) _path = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!_path.empty() && !std::getenv("CLIENT_KEEP_E2E")) fs::remove_all(_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return _path; }
    bool ok() const { return !_path.empty(); }

private:
    fs::path _path;
};

// A real-window test: skipped without a display; the client, the stand-in server and the build
// folder found, and a scratch folder of its own (named after the suite: CombatWindow's is
// combat_window_XXXXXX) made, before the body runs.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
        const WindowPrograms programs = window_programs();
        ASSERT_TRUE(programs_exist(programs));
        build = programs.build;
        client_bin = programs.client;
        stub_bin = programs.stub;

        String prefix;
        for (const char c :
             String(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name())) {
            if (std::isupper(static_cast<unsigned char>(c)) && !prefix.empty()) prefix += '_';
            prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        scratch = std::make_unique<ScratchDir>(prefix);
        ASSERT_TRUE(scratch->ok());
        dir = scratch->path();
    }

    fs::path build, client_bin, stub_bin;
    fs::path dir;

private:
    std::unique_ptr<ScratchDir> scratch;
};

// Input-script lines that clear the address field (release builds prefill the hosted server's
// address), then type the stand-in server's address and alice's name and password.
inline String login_lines(int port) {
    std::ostringstream s;
    s << "wait LoginButton\nframes 5\nclick ServerAddress\n";
    for (int i = 0; i < 32; ++i) s << "key BACKSPACE\n";
    s << "type 127.0.0.1:" << port << "\n"
      << "click UsernameField\ntype alice\nclick PasswordField\ntype hunter2\n";
    return s.str();
}

// Logs in and plays the account's first character.
inline String play_lines(int port) {
    return login_lines(port) + "key ENTER\nwait CharacterSelect 15\nframes 5\nclick PlayButton\n";
}

// Starts the stand-in server on any free port (calls logged) and returns that port, 0 when it
// did not say within 5 s. `extra` goes after the standard arguments (a scenario, say).
inline int start_stub_server(Child& stub, const fs::path& stub_bin, const fs::path& dir,
                             const std::vector<String>& extra = {}) {
    std::vector<String> argv{stub_bin.string(), "--port", "0", "--log-calls"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (!stub.start(argv, dir, dir / "stub.log", {})) return 0;
    int port = 0;
    for (int i = 0; i < 250 && port == 0; ++i) {
        const String log = read_file(dir / "stub.log");
        const String marker = "ws://127.0.0.1:";
        const size_t at = log.find(marker);
        if (at != String::npos) {
            const char* begin = log.data() + at + marker.size();
            std::from_chars(begin, log.data() + log.size(), port);
        }
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return port;
}

// Draws the placeholder world into `world` with the minimap pictures of its zones, by the build's
// own tools; false (the tools' output in `dir`) when either fails.
inline ::testing::AssertionResult make_placeholder_world(const fs::path& build, const fs::path& dir,
                                                         const fs::path& world) {
    for (const char* tool : {"make_placeholder_world", "make_minimap"}) {
        Child child;
        const fs::path log = dir / (String(tool) + ".log");
        if (!child.start({(build / "tools" / tool).string(), world.string()}, dir, log, {}) ||
            child.wait_for_exit(std::chrono::seconds(60)) != 0)
            return ::testing::AssertionFailure() << tool << " failed:\n" << read_file(log);
    }
    return ::testing::AssertionSuccess();
}

// Writes the input script into the folder and starts the client program on it: no sound, its
// settings below the folder, and the content root given (none: the folder, its working one).
inline bool start_scripted_client(Child& client, const fs::path& client_bin, const fs::path& dir,
                                  const String& script, const fs::path& content_root = {}) {
    {
        std::ofstream out(dir / "script.txt");
        out << script;
    }
    std::map<String, String> env{{"CLIENT_INPUT_SCRIPT", (dir / "script.txt").string()},
                                 {"SDL_AUDIODRIVER", "dummy"},
                                 {"XDG_DATA_HOME", (dir / "data").string()},
                                 // Waits only bound a failure: generous, for loaded and sanitizer runs.
                                 {"CLIENT_INPUT_SCRIPT_WAIT_SCALE", "4"}};
    if (!content_root.empty()) env["CLIENT_CONTENT_ROOT"] = content_root.string();
    return client.start({client_bin.string()}, dir, dir / "client.log", env);
}

// Lines of a client log saying that a content file (a picture, sound, font, scene, zone or data
// file) was missing or unreadable, so a stand-in was drawn or played or nothing at all.
inline std::vector<String> missing_content_lines(const String& log) {
    static constexpr const char* MARKERS[] = {"not found:",          "could not be read:",
                                              "cannot be read",      "Can't decode",
                                              "Missing sheet",       "Missing crop art",
                                              "Missing actor scene", "Missing wisp scene",
                                              "No scene file",       "Can't read the scene file",
                                              "No icon at",          "No icon for '",
                                              "Could not open",      "Tile image missing",
                                              "Failed to load zone", "No collision JSON",
                                              "No resource data",    "Failed to parse resource",
                                              "No panorama texture", "No map for zone",
                                              "to find its base",    "No Sable scene"};
    std::vector<String> out;
    std::istringstream lines(log);
    for (String line; std::getline(lines, line);)
        for (const char* marker : MARKERS)
            if (line.find(marker) != String::npos) {
                out.push_back(line);
                break;
            }
    return out;
}

inline Variant read_json(const fs::path& path) {
    return Json::parse(read_file(path)).value_or(Variant());
}

inline Vector2i tile_of(const Dictionary& row) {
    return {static_cast<int>(row.get_int("x", -1)), static_cast<int>(row.get_int("y", -1))};
}

// The tile of the town's NPC of that name: NPCs stand by their bottom centre.
inline Vector2i town_npc_tile(const fs::path& world, const String& name) {
    const Variant zone = read_json(world / "client/world/zones/TownZone.tmj");
    for (const Variant& layer : zone.as_dict().get_array("layers"))
        for (const Variant& object : layer.as_dict().get_array("objects")) {
            const Dictionary& o = object.as_dict();
            if (o.get_string("name", "") != name) continue;
            return WorldMap::local_to_world("town", Vector2i(static_cast<int>(o.get_float("x", 0) / 32),
                                                             static_cast<int>(o.get_float("y", 0) / 32) - 1));
        }
    return {-1, -1};
}

// The payloads of the stand-in server's "<what> <type> <payload>" log lines for one message type:
// what it received ("Received") or sent ("Sent").
inline std::vector<Dictionary> logged(const String& stub_log, const char* what, int msg_type) {
    std::vector<Dictionary> out;
    std::istringstream lines(stub_log);
    const String marker = str_format("%s %d ", what, msg_type);
    for (String line; std::getline(lines, line);) {
        const size_t at = line.find(marker);
        if (at == String::npos) continue;
        const Variant payload = Json::parse(line.substr(at + marker.size())).value_or(Variant());
        if (payload.is_dict()) out.push_back(payload.as_dict());
    }
    return out;
}

// What the stand-in server received of one message type.
inline std::vector<Dictionary> received(const String& stub_log, int msg_type) {
    return logged(stub_log, "Received", msg_type);
}

}  // namespace window_test
