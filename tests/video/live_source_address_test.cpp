// SPDX-License-Identifier: GPL-3.0-or-later
// The live source address rule: which addresses are taken and what FFmpeg is told to open for
// them, and the addresses that must be refused, tricks included.
#include <gtest/gtest.h>

#include <string>

#include "video/live_source_address.h"

namespace tesselink {
namespace {

LiveSourceEnvironment X11(const char* display = ":0") { return LiveSourceEnvironment{display, ""}; }

TEST(LiveSourceAddressTest, NetworkStreamsOpenWithTheirOwnProtocolsOnly) {
    struct Case {
        const char* text;
        LiveSourceKind kind;
        const char* url;
        const char* protocols;
    };
    const Case cases[] = {
        {"udp://127.0.0.1:1234", LiveSourceKind::Udp, "udp://127.0.0.1:1234", "udp"},
        {"UDP://@239.0.0.1:5000?localaddr=127.0.0.1&fifo_size=1000", LiveSourceKind::Udp,
         "udp://@239.0.0.1:5000?localaddr=127.0.0.1&fifo_size=1000", "udp"},
        {"udp://:5000", LiveSourceKind::Udp, "udp://:5000", "udp"},
        {"rtp://127.0.0.1:5004", LiveSourceKind::Rtp, "rtp://127.0.0.1:5004", "rtp,udp"},
        {"srt://127.0.0.1:9000?mode=caller&latency=20000", LiveSourceKind::Srt,
         "srt://127.0.0.1:9000?mode=caller&latency=20000", "srt"},
        {"srt://[::1]:9000", LiveSourceKind::Srt, "srt://[::1]:9000", "srt"},
        {"rtmp://media.local/live/stream", LiveSourceKind::Rtmp, "rtmp://media.local/live/stream", "rtmp,tcp"},
        {"rtmp://user:secret@media.local:1935/app/key", LiveSourceKind::Rtmp,
         "rtmp://user:secret@media.local:1935/app/key", "rtmp,tcp"},
        {"rtsp://192.168.0.10:554/stream1?channel=1", LiveSourceKind::Rtsp, "rtsp://192.168.0.10:554/stream1?channel=1",
         "rtsp,rtp,udp,tcp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LiveSourceAddress address;
        std::string why;
        ASSERT_TRUE(ParseLiveSourceAddress(c.text, X11(), address, &why)) << why;
        EXPECT_EQ(address.Kind, c.kind);
        EXPECT_EQ(address.Url, c.url);
        EXPECT_EQ(address.Text, c.text);
        EXPECT_EQ(address.ProtocolWhitelist, c.protocols);
        EXPECT_FALSE(address.FormatWhitelist.empty());
    }
}

TEST(LiveSourceAddressTest, DevicesAndDesktopOpenTheirCaptureFormat) {
    LiveSourceAddress address;
    std::string why;
    // A device that is not plugged in yet is taken: the source retries until it comes.
    ASSERT_TRUE(ParseLiveSourceAddress("v4l2:/dev/video-not-plugged-in", X11(), address, &why)) << why;
    EXPECT_EQ(address.Kind, LiveSourceKind::Device);
    EXPECT_EQ(address.Url, "/dev/video-not-plugged-in");
    EXPECT_EQ(address.InputFormat, "v4l2");
    EXPECT_EQ(address.FormatWhitelist, "v4l2");

    // A screen number replaces the screen of the session's display.
    ASSERT_TRUE(ParseLiveSourceAddress("desktop:1", X11(":3.0"), address, &why)) << why;
    EXPECT_EQ(address.Kind, LiveSourceKind::Desktop);
    EXPECT_EQ(address.Url, ":3.1");
    EXPECT_EQ(address.InputFormat, "x11grab");
    EXPECT_FALSE(address.HasRectangle);

    ASSERT_TRUE(ParseLiveSourceAddress("desktop:0,10,20,640,480", X11(":0"), address, &why)) << why;
    EXPECT_EQ(address.Url, ":0.0+10,20");
    EXPECT_TRUE(address.HasRectangle);
    EXPECT_EQ(address.Width, 640);
    EXPECT_EQ(address.Height, 480);

    // A display given outright, beside a session that has one.
    ASSERT_TRUE(ParseLiveSourceAddress("desktop::1.0,0,0,16384,2", X11(":0"), address, &why)) << why;
    EXPECT_EQ(address.Url, ":1.0+0,0");
    EXPECT_EQ(address.Width, 16384);
}

TEST(LiveSourceAddressTest, RefusesEverythingElseWithItsReason) {
    struct Case {
        std::string text;
        const char* reason;  // a part of the message
    };
    const Case cases[] = {
        {"", "empty"},
        {"file:/etc/passwd", "not a live source"},
        {"concat:a.mp4|b.mp4", "not a live source"},
        {"x%03d.png", "not a live source"},
        {"/dev/video0", "not a live source"},
        {"http://server/live.m3u8", "not a live source"},
        {"hls+http://server/live.m3u8", "not a live source"},
        {"udp:127.0.0.1:1234", "not a live source"},
        {"udp://127.0.0.1", "no port"},
        {"udp://127.0.0.1:", "without a port"},
        {"udp://127.0.0.1:0", "from 1 to 65535"},
        {"udp://127.0.0.1:65536", "from 1 to 65535"},
        {"udp://127.0.0.1:12ab", "from 1 to 65535"},
        {"udp://127.0.0.1:1234/file.ts", "takes none"},
        {"udp://me@127.0.0.1:1234", "user name"},
        {"udp://127.0.0.1:1234|file:/etc/passwd", "character '|'"},
        {"udp://127.0.0.1:1234?protocol_whitelist=file,udp", "does not take"},
        {"udp://127.0.0.1:1234?fifo_size=999999999999", "fifo_size=999999999999"},
        {"udp://127.0.0.1:1234?buffer_size=-1", "takes a number"},
        {"udp://127.0.0.1:1234?fifo_size=10&fifo_size=20", "twice"},
        {"udp://127.0.0.1:1234?fifo_size", "without a value"},
        {"udp://127.0.0.1:1234?=5", "without a name"},
        {"udp://127.0.0.1:1234#x", "character '#'"},
        {"udp://127.0.0.1:1234 -f concat", "blank"},
        {std::string("udp://127.0.0.1:1234\nfile:/etc/passwd"), "control character"},
        {std::string("udp://127.0.0.1:1234\0file:x", 28), "control character"},
        {"udp://127.0.0.1:1234?sources=\xc3\xa4", "beyond ASCII"},
        {"udp://" + std::string(3000, 'a') + ":1234", "longer than 2048"},
        {"udp://ho$t:1234", "host name"},
        {"srt://[::1:9000", "closing ']'"},
        {"srt://127.0.0.1:9000?passphrase=abcdefghij&exec=1", "\"exec\""},
        {"srt://127.0.0.1:9000?latency=soon", "takes a number"},
        {"rtmp://", "no host"},
        {"rtsp:///stream", "no host"},
        {"rtsp://cam\\stream", "character '\\'"},
        {"v4l2:video0", "path in /dev"},
        {"v4l2:/dev/", "path in /dev"},
        {"v4l2:/etc/passwd", "path in /dev"},
        {"v4l2:/dev/../etc/passwd", "not plain"},
        {"v4l2:/dev//video0", "not plain"},
        {"v4l2:/dev/shm", "not a capture device"},
        {"v4l2:/dev/video0;rm", "character ';'"},
        {"desktop:0,1,2,3", "desktop:SCREEN,X,Y,W,H"},
        {"desktop:0,0,0,0,480", "empty rectangle"},
        {"desktop:0,0,0,16385,480", "from 1 to 16384"},
        {"desktop:0,-5,0,640,480", "from 0 to 65535"},
        {"desktop:remote.host:0", "a screen is a number"},
        {"desktop::0.0.1", "a display is :D or :D.S"},
        {"desktop:", "a screen is a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        LiveSourceAddress address;
        std::string why;
        EXPECT_FALSE(ParseLiveSourceAddress(c.text, X11(), address, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // A message is one printable line, whatever the address held.
        for (char ch : why) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << why;
        EXPECT_LT(why.size(), 400u);
    }
}

TEST(LiveSourceAddressTest, DesktopNeedsAnX11Session) {
    LiveSourceAddress address;
    std::string why;
    EXPECT_FALSE(ParseLiveSourceAddress("desktop:0", LiveSourceEnvironment{"", "wayland-0"}, address, &why));
    EXPECT_NE(why.find("not available on Wayland"), std::string::npos) << why;
    EXPECT_FALSE(ParseLiveSourceAddress("desktop::0", LiveSourceEnvironment{"", ""}, address, &why));
    EXPECT_NE(why.find("DISPLAY is not set"), std::string::npos) << why;
    // Wayland with its X server beside it captures through that one.
    EXPECT_TRUE(ParseLiveSourceAddress("desktop:0", LiveSourceEnvironment{":1", "wayland-0"}, address, &why)) << why;
    EXPECT_EQ(address.Url, ":1.0");
}

}  // namespace
}  // namespace tesselink
