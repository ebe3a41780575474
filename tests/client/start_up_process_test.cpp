// The client program's start-up switch as a process: a start whose scene lies outside this
// program ends it with exit code 1 and an error naming the scene. Headless, so no display is
// needed; each run is bounded by a timeout.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/variant.h"

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
    int exit_code = -1;
    String output;
};

ProcessRun run_client(const fs::path& bin, const String& args, const fs::path& dir) {
    const fs::path out = dir / "out.txt";
    const String command = "cd '" + dir.string() + "' && SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" +
                           (dir / "data").string() + "' timeout 20 '" + bin.string() + "' --headless " +
                           args + " > '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ProcessRun r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::ostringstream s;
    s << in.rdbuf();
    r.output = s.str();
    return r;
}

}  // namespace

TEST(StartUpProcess, OutsideScenesQuitWithCodeOne) {
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path().parent_path() / "client";
    if (!fs::exists(bin)) GTEST_SKIP() << "client program not built: " << bin;
    char tmpl[] = "/tmp/start_up_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;

    struct Case {
        const char* args;
        const char* scene;
    } cases[] = {
        {"--server", "server/Server"},
        {"--questbot", "tools/bot/QuestBot"},
        {"--botclient", "tools/bot/BotClient"},
        {"--autopilot=plan.json --botclient", "tools/bot/BotClient"},  // first match wins
        {"-- --questbot", "tools/bot/QuestBot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProcessRun r = run_client(bin, c.args, dir);
        EXPECT_EQ(r.exit_code, 1) << r.output;
        EXPECT_NE(r.output.find(str_format("[Main] Can't start %s: scene not available.", c.scene)),
                  String::npos)
            << r.output;
        EXPECT_EQ(r.output.find("[Client]"), String::npos) << r.output;  // the client never started
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
