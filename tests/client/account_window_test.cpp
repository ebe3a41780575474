// The client program in a real window against the stand-in server program on 127.0.0.1: typed
// login, character select, creating a character with a chosen look, world entry. Input goes
// through the window's event queue (a script the client replays); screenshots are checked by
// pixel probes. Needs a display: the test is run under a virtual one, and skips without it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "client/player/villager_sprite.h"
#include "platform/render/image.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

String read_file(const fs::path& p) {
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

// "[InputScript] rect <Name> x y w h" lines of the client's output.
std::map<String, Rect2> rects_in(const String& log) {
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

// Software and hardware renderers differ slightly; a probe allows for it.
::testing::AssertionResult near(const Image& img, Vector2 at, Color want, float tol = 0.05f) {
    const Color got = img.get_pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << at.x << ", " << at.y << ") is (" << got.r << ", " << got.g << ", " << got.b
           << "), expected (" << want.r << ", " << want.g << ", " << want.b << ")";
}

}  // namespace

TEST(AccountWindow, LoginSelectCreateAndEnterTheWorld) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
    const fs::path exe_dir = fs::canonical("/proc/self/exe").parent_path();
    const fs::path client_bin = exe_dir.parent_path() / "client";
    const fs::path stub_bin = exe_dir / "stub_game_server";
    ASSERT_TRUE(fs::exists(client_bin)) << client_bin;
    ASSERT_TRUE(fs::exists(stub_bin)) << stub_bin;

    char tmpl[] = "/tmp/account_window_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    struct Cleanup {
        fs::path d;
        ~Cleanup() {
            std::error_code ec;
            if (!std::getenv("CLIENT_KEEP_E2E")) fs::remove_all(d, ec);
        }
    } cleanup{dir};

    // The client's content root is its working directory: a panorama of one colour, no villager art.
    const Color panorama(0.20f, 0.45f, 0.30f);
    fs::create_directories(dir / "assets/ui");
    ASSERT_TRUE(Image(64, 36, panorama).save_png((dir / "assets/ui/login_panorama.png").string()));

    Child stub;
    ASSERT_TRUE(stub.start({stub_bin.string(), "--port", "0", "--log-calls"}, dir, dir / "stub.log", {}));
    int port = 0;
    for (int i = 0; i < 250 && port == 0; ++i) {
        const String log = read_file(dir / "stub.log");
        const String marker = "ws://127.0.0.1:";
        const size_t at = log.find(marker);
        if (at != String::npos) {
            const char* begin = log.data() + at + marker.size();
            std::from_chars(begin, log.data() + log.size(), port);
        }
        if (port == 0) std::this_thread::sleep_for(20ms);
    }
    ASSERT_GT(port, 0) << read_file(dir / "stub.log");

    std::ostringstream script;
    script << "wait LoginButton\nframes 5\nclick ServerAddress\n";
    // Release builds prefill the hosted server's address.
    for (int i = 0; i < 32; ++i) script << "key BACKSPACE\n";
    script << "type 127.0.0.1:" << port << "\n"
           << "click UsernameField\ntype alice\nclick PasswordField\ntype hunter2\nframes 3\n"
           << "rect Frame\nrect LoginButton\nrect PasswordField\n"
           << "shot " << (dir / "login.png").string() << "\n"
           << "key ENTER\n"
           << "wait CharacterSelect 15\nframes 5\n"
           << "rect CharSlot1\nrect PlayButton\nrect CharSlot2/Margin/VBox/EmptyView/CreateButton\n"
           << "shot " << (dir / "select.png").string() << "\n"
           << "click CharSlot2/Margin/VBox/EmptyView/CreateButton\nwait CharacterCreate\n"
           << "click GRight\nclick SRight\nclick OLeft\nclick NameField\ntype Bramble\nframes 3\n"
           << "rect PreviewBox\n"
           << "shot " << (dir / "create.png").string() << "\n"
           << "click ButtonsRow/CreateButton\n"
           << "gone CharacterSelect 15\nframes 5\nquit\n";
    {
        std::ofstream out(dir / "script.txt");
        out << script.str();
    }

    Child client;
    ASSERT_TRUE(client.start({client_bin.string()}, dir, dir / "client.log",
                             {{"CLIENT_INPUT_SCRIPT", (dir / "script.txt").string()},
                              {"SDL_AUDIODRIVER", "dummy"},
                              {"XDG_DATA_HOME", (dir / "data").string()}}));
    const int rc = client.wait_for_exit(60s);
    const String client_log = read_file(dir / "client.log");
    ASSERT_EQ(rc, 0) << client_log;
    stub.stop();
    const String stub_log = read_file(dir / "stub.log");

    // What reached the server: the typed login, then the new character with the chosen look.
    EXPECT_NE(stub_log.find(R"j("username":"alice","password":"(hidden)","register":false,"invite":"")j"),
              String::npos)
        << stub_log;
    EXPECT_NE(stub_log.find(R"j({"name":"Bramble","appearance":"female/skin2/cloth3"})j"), String::npos)
        << stub_log;
    EXPECT_EQ(stub_log.find("hunter2"), String::npos);

    const auto rects = rects_in(client_log);
    for (const char* name : {"Frame", "LoginButton", "PasswordField", "CharSlot1", "PlayButton",
                             "CharSlot2/Margin/VBox/EmptyView/CreateButton", "PreviewBox"})
        ASSERT_TRUE(rects.count(name)) << name << "\n" << client_log;

    // Login: the panorama behind the frame (away from any wisp), the frame's panel, the button,
    // the focused password field.
    const Image login = Image::decode(read_file(dir / "login.png"));
    ASSERT_FALSE(login.is_empty());
    ASSERT_EQ(login.get_width(), 1280);
    int panorama_hits = 0;
    for (Vector2 p :
         {Vector2(4, 4), Vector2(1275, 4), Vector2(4, 715), Vector2(1275, 715), Vector2(200, 360)})
        if (near(login, p, panorama)) ++panorama_hits;
    EXPECT_GE(panorama_hits, 3);
    const Rect2 frame = rects.at("Frame");
    const Color panel_on_panorama = Color(0.08f, 0.07f, 0.10f).lerp(panorama, 0.08f);
    EXPECT_TRUE(near(login, frame.position + Vector2(6, frame.size.y - 6), panel_on_panorama));
    const Rect2 login_button = rects.at("LoginButton");
    EXPECT_TRUE(near(login, login_button.position + Vector2(4, 4), Color(0.20f, 0.18f, 0.22f)));
    const Rect2 password = rects.at("PasswordField");
    EXPECT_TRUE(near(login, password.position + Vector2(3, 3), Color(0.04f, 0.04f, 0.05f)));
    EXPECT_TRUE(near(login, password.position, Color(0.95f, 0.78f, 0.35f), 0.1f));  // the focus border

    // Character select: its background, a slot's frame, the filled slot's Play and the empty
    // slot's Create buttons.
    const Image select = Image::decode(read_file(dir / "select.png"));
    ASSERT_FALSE(select.is_empty());
    EXPECT_TRUE(near(select, Vector2(4, 4), Color(0.07f, 0.08f, 0.12f)));
    const Rect2 slot = rects.at("CharSlot1");
    EXPECT_TRUE(near(select, slot.position + Vector2(1, slot.size.y / 2), Color(0.45f, 0.38f, 0.26f), 0.08f));
    EXPECT_TRUE(near(select, rects.at("PlayButton").position + Vector2(4, 4), Color(0.20f, 0.18f, 0.22f)));
    EXPECT_TRUE(near(select,
                     rects.at("CharSlot2/Margin/VBox/EmptyView/CreateButton").position + Vector2(4, 4),
                     Color(0.20f, 0.18f, 0.22f)));

    // Creation: the screen dimmed behind the overlay, the preview figure in the chosen skin and outfit.
    const Image create = Image::decode(read_file(dir / "create.png"));
    ASSERT_FALSE(create.is_empty());
    EXPECT_TRUE(near(create, Vector2(4, 4), Color(0.07f, 0.08f, 0.12f).lerp(Color(0, 0, 0), 0.6f), 0.03f));
    const Vector2 centre = rects.at("PreviewBox").get_center();
    EXPECT_TRUE(near(create, centre, VillagerSprite::outfit_color("cloth3")));
    EXPECT_TRUE(near(create, centre + Vector2(0, -38), VillagerSprite::skin_color("skin2")));
}
