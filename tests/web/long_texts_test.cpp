// Texts of the site's replies that the program shows, each far longer than
// any name, version, address or message: what reaches a box, a label or a
// list row is the text's first thousand characters.

#include "web_fixture.h"

#include "core/game_state.h"
#include "core/text.h"
#include "launcher/settings.h"
#include "multiplayer/session_list.h"
#include "platform/ui/list_control.h"
#include "web/game_list.h"
#include "web/requests.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kShown = 1000;
// Two bytes each: a cut counts characters, and never splits one.
const std::string kLong = [] {
    std::string text;
    // Odd positions are "é" (two bytes), even ones "a": 1500 characters in 2250 bytes. The first
    // 1000 characters are 500 of each, or 1500 bytes.
    for (int i = 0; i < 1500; ++i) text += (i % 2 ? "é" : "a");
    return text;
}();
const std::string kShownPart = Left(kLong, kShown);

class MapsWindow : public ui::Form {
public:
    MapsWindow() : ui::Form("MapsWindow") {}
    ui::ListBox List2{*this, "List2"};
};

class LongTexts : public WebTest {
protected:
    void TearDown() override {
        // SessionsWindow() is the window that server_en_cours fills below; it is unloaded before
        // the base class's teardown runs.
        SessionsWindow().Unload();
        WebTest::TearDown();
    }
};

TEST_F(LongTexts, EachReplysShownTextsAreCutToAThousandCharacters) {
    // Both checks hold only when Left counts characters: a byte cut at 1000 would give 1000 bytes,
    // not 1500.
    ASSERT_EQ(Len(kShownPart), kShown);
    ASSERT_EQ(kShownPart.size(), 1500u);

    server_.ServeFixed("/script/nouveaujoueur.php3",
                       "<JOUEUR><CLE>7</CLE><VER>" + kLong + "</VER><URL>" + kLong + "</URL></JOUEUR>");
    EXPECT_TRUE(status_.InfoJoueur(&caller_));
    ASSERT_EQ(boxes_.size(), 1u);
    // The version and the address are each cut to 1000 characters before they are put in the
    // prompt.
    EXPECT_EQ(boxes_[0].prompt, "New version " + kShownPart + " at the url:\r\n" + kShownPart);
    EXPECT_EQ(ServerVersion, kShownPart);

    server_.ServeFixed("/script/getmess.php3", "<MESS><CLE>" + kLong + "</CLE><NOM>" + kLong + "</NOM><DATE>" + kLong +
                                                   "</DATE><MESSAGE>" + kLong + "</MESSAGE></MESS>");
    int32_t board = 0;
    EXPECT_EQ(status_.RecupMessage(caller_, board),
              "#" + kShownPart + " send by " + kShownPart + " " + kShownPart + "\r\n" + kShownPart + "\r\n\r\n");

    WebServerHost = server_.Host();
    server_.ServeFixed("/script/get_server2.php3", "<SERVEURS><CLE_SERVEUR>1</CLE_SERVEUR><NOM>" + kLong +
                                                       "</NOM><VERSION>" + kLong + "</VERSION><IP>" + kLong +
                                                       "</IP><COMMENT>" + kLong + "</COMMENT></SERVEURS>");
    EXPECT_TRUE(status_.server_en_cours(caller_));
    ASSERT_EQ(SessionsWindow().lstserv.ListCount(), 1);
    // The row is cut twice: "SERVER " plus kLong to 100 characters (7 of the prefix, then 93 of
    // the text), followed by the comment's 1000-character cut.
    EXPECT_EQ(SessionsWindow().lstserv.List(0), Left("SERVER " + kLong, 100) + kShownPart);
    const ServerEntry shown{1, 0, kShownPart, kShownPart, kShownPart, kShownPart};
    EXPECT_EQ(WebServers[0], shown);

    server_.ServeFixed("/script/get_map.php3", "<MAPS><MAP>" + kLong + "</MAP></MAPS>");
    MapsWindow maps;
    maps.Show();
    EXPECT_TRUE(status_.Get_Map(maps));
    ASSERT_EQ(maps.List2.ListCount(), 1);
    // The map name is cut first, then upper-cased.
    EXPECT_EQ(maps.List2.List(0), UCase(kShownPart));
    maps.Unload();
}

}  // namespace
