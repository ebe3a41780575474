// The client program in a real window against the stand-in server: "/bug it froze" typed into
// the chat opens the feedback form, and Send hands the server a report with a screenshot of the
// window. Needs a display: run under a virtual one; skips without it.
#include <gtest/gtest.h>

#include <charconv>

#include "platform/core/log.h"
#include "shared/net_msg.h"
#include "window_test_support.h"

using namespace window_test;

using FeedbackWindow = WindowTest;

TEST_F(FeedbackWindow, ABugTypedIntoTheChatReachesTheServerWithAScreenshot) {
    fs::create_directories(dir / "content");

    Child stub;
    const int port = start_stub_server(stub, stub_bin, dir);
    ASSERT_GT(port, 0) << read_file(dir / "stub.log");

    std::ostringstream script;
    script << play_lines(port) << "wait Minimap 15\nframes 5\nclick ChatButton\nframes 3\nclick ChatInput\n"
           << "type /bug it froze\nkey ENTER\n"
           << "wait FeedbackPanel 5\nframes 3\nclick Buttons/SendButton\n"
           << "gone FeedbackPanel 5\nframes 10\nquit\n";
    Child client;
    ASSERT_TRUE(start_scripted_client(client, client_bin, dir, script.str(), dir / "content"));
    const int rc = client.wait_for_exit(90s);
    const String client_log = read_file(dir / "client.log");
    ASSERT_EQ(rc, 0) << client_log;
    stub.stop();

    // One report line, with the text and a screenshot (logged by its size); no chat line.
    const String stub_log = read_file(dir / "stub.log");
    const size_t at = stub_log.find(str_format("Received %d ", NetMsg::MSG_FEEDBACK));
    ASSERT_NE(at, String::npos) << stub_log;
    const String line = stub_log.substr(at, stub_log.find('\n', at) - at);
    EXPECT_NE(line.find("\"kind\":\"bug\""), String::npos) << line;
    EXPECT_NE(line.find("\"text\":\"it froze\""), String::npos) << line;
    EXPECT_NE(line.find("\"screen\":\"1280x720\""), String::npos) << line;
    const String marker = "\"shot\":\"(";
    const size_t shot = line.find(marker);
    ASSERT_NE(shot, String::npos) << line;
    size_t bytes = 0;
    std::from_chars(line.data() + shot + marker.size(), line.data() + line.size(), bytes);
    EXPECT_GT(bytes, 1000u) << line;
    EXPECT_EQ(stub_log.find(str_format("Received %d ", NetMsg::MSG_CHAT)), String::npos) << stub_log;
}
