// The text screen, line input and numbers read from typed lines.
#include "crt.h"
#include "keyboard.h"

#include <gtest/gtest.h>

#include "graph.h"
#include "headless/headless.h"

using namespace mw;

namespace {

std::string line(const std::string& screen, int row) {
    size_t pos = 0;
    for (int r = 1; r < row; ++r) pos = screen.find('\n', pos) + 1;
    return screen.substr(pos, screen.find('\n', pos) - pos);
}

}  // namespace

TEST(Textscreen, WrapsAfterColumn80AndScrollsAtTheBottom) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [] {
        Write(std::string(80, 'a'));
        EXPECT_EQ(WhereX(), 1);
        EXPECT_EQ(WhereY(), 2);
        Write("b");
        GotoXY(80, 25);
        Write("z");  // the last cell: the screen moves up one row
        EXPECT_EQ(WhereX(), 1);
        EXPECT_EQ(WhereY(), 25);
        return 0;
    }), 0);
    std::string s = h.screentext();
    EXPECT_EQ(line(s, 1), "b");
    EXPECT_EQ(line(s, 24), std::string(79, ' ') + "z");
    EXPECT_EQ(line(s, 25), "");
}

TEST(Textscreen, GotoXYIsOneBasedAndClrScrGoesHome) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [] {
        Write("alt");
        ClrScr();
        EXPECT_EQ(WhereX(), 1);
        EXPECT_EQ(WhereY(), 1);
        GotoXY(10, 3);
        EXPECT_EQ(WhereX(), 10);
        Write("Größe"_cp);
        EXPECT_EQ(WhereX(), 15);
        GotoXY(0, 3);  // off the screen: ignored
        EXPECT_EQ(WhereX(), 15);
        WriteLn();
        WriteLn("unten");
        return 0;
    }), 0);
    EXPECT_EQ(line(h.screentext(), 3), "         Größe");
    EXPECT_EQ(line(h.screentext(), 4), "unten");
    EXPECT_EQ(h.transcript, "alt\fGröße\nunten\n");
}

TEST(Textscreen, NumbersAreFormattedAsTheDialogsShowThem) {
    EXPECT_EQ(fmtint(-42), "-42");
    EXPECT_EQ(fmtint(7, 3), "  7");
    EXPECT_EQ(fmtreal(3.7, 3, 4), "3.7000");
    EXPECT_EQ(fmtreal(13.7, 9, 2), "    13.70");
    EXPECT_EQ(fmtreal(-1.5, 0, 0), "-2");
    EXPECT_EQ(fmtreal(-0.0001, 0, 2), "0.00");
}

TEST(Readline, EchoesErasesAndEndsOnTheNextRow) {
    headlesshost h("ab{bs}c\n{bs}{bs}x{up}y\n");
    std::string first, second;
    EXPECT_EQ(runprogram(h, [&] {
        first = ReadLine();
        EXPECT_EQ(WhereX(), 1);
        EXPECT_EQ(WhereY(), 2);
        second = ReadLine();
        return 0;
    }), 0);
    EXPECT_EQ(first, "ac");
    EXPECT_EQ(second, "xy");  // Backspace on an empty line does nothing; cursor keys type nothing
    EXPECT_EQ(line(h.screentext(), 1), "ac");
    EXPECT_EQ(line(h.screentext(), 2), "xy");
}

namespace {

// Keeps what the screen showed each time the program waited for a key.
class watchinghost final : public Host {
public:
    explicit watchinghost(std::string k) : keys(std::move(k)) {}
    std::vector<std::string> seen;  // the first row and the cursor column, at each wait
    void show() override { snapshot(shown); }
    int takekey() override {
        std::string row;
        for (int c = 0; c < textcols; ++c) row += static_cast<char>(shown.text[c].ch);
        row.erase(row.find_last_not_of(' ') + 1);
        seen.push_back(row + "|" + std::to_string(shown.cursorx));
        if (next >= keys.size()) halt(3);
        return static_cast<unsigned char>(keys[next++]);
    }
    bool keyready() override { return next < keys.size(); }

private:
    std::string keys;
    size_t next = 0;
    frame shown;
};

}  // namespace

TEST(Readline, EscapeStartsTheLineAfreshAndControlCharactersAreNotKept) {
    struct row {
        const char* keys;
        const char* line;
    };
    const row rows[] = {
        {"ab{esc}{tab}c\n", "c"},
        {"{esc}ab\n", "ab"},
        {"a{tab}b{#1}{#31}{#127}c\n", "ab\x7f" "c"},  // 127 is a glyph of its own
        {"§1 ¶2\n", "\x15" "1 \x14" "2"},  // the paragraph signs of a German keyboard
        // Typed over a row end, Escape takes the whole line back, never the prompt.
        {"0123456789012345678901234567890123456789012345678901234567890123456789{esc}z\n", "z"},
    };
    for (const row& r : rows) {
        headlesshost h(r.keys);
        std::string typed;
        EXPECT_EQ(runprogram(h, [&] {
            Write("Eingabe: ");
            typed = ReadLine();
            return 0;
        }), 0);
        EXPECT_EQ(typed, r.line) << r.keys;
        EXPECT_EQ(line(h.screentext(), 1), cp437toutf8("Eingabe: " + typed)) << r.keys;
        EXPECT_EQ(line(h.screentext(), 2), "") << r.keys;
    }
}

TEST(Readline, EveryEchoIsShownBeforeTheNextKeyIsAwaited) {
    // A window shows only what the program has handed over; a typed letter
    // that is not must not stay invisible until the next key.
    watchinghost h("ab\bc\r");
    EXPECT_EQ(runprogram(h, [] {
        ReadLine();
        return 0;
    }), 0);
    EXPECT_EQ(h.seen, (std::vector<std::string>{"|1", "a|2", "ab|3", "a|2", "ac|3"}));
}

TEST(Readline, NumbersOneAfterAnotherAcrossLines) {
    headlesshost h("12  3.5\n-7 x 9\n4\n");
    EXPECT_EQ(runprogram(h, [] {
        long i = 0;
        double r = 0;
        EXPECT_TRUE(ReadInt(i));
        EXPECT_EQ(i, 12);
        EXPECT_TRUE(ReadReal(r));
        EXPECT_EQ(r, 3.5);
        EXPECT_TRUE(ReadInt(i));  // the first line is used up: a new one is read
        EXPECT_EQ(i, -7);
        EXPECT_FALSE(ReadInt(i));  // "x" is no number and is passed over
        EXPECT_EQ(i, -7);
        ReadLn();  // drops the 9
        EXPECT_TRUE(ReadInt(i));
        EXPECT_EQ(i, 4);
        ReadLn();  // the line is open still: nothing more is read
        return 0;
    }), 0);
    EXPECT_EQ(h.exitcode, 0);
}

TEST(Readline, EchoInGraphicsModeStaysOffThePicture) {
    headlesshost h("abc\n");
    EXPECT_EQ(runprogram(h, [] {
        int d = VGA, m = VGAHi;
        InitGraph(d, m, "");
        ReadLine();
        return 0;
    }), 0);
    ASSERT_EQ(h.pictures.size(), 1u);
    for (uint8_t v : h.pictures[0].pixels) ASSERT_EQ(v, 0);
    EXPECT_EQ(h.transcript, "abc\n");
}

TEST(Random, StaysInRangeAndRepeatsFromTheSameSeed) {
    std::vector<int> a, b;
    for (auto* out : {&a, &b}) {
        headlesshost h;
        h.seed = 42;
        EXPECT_EQ(runprogram(h, [&] {
            Randomize();
            int counts[3] = {0, 0, 0};
            for (int i = 0; i < 30000; ++i) {
                int r = Random(3);
                EXPECT_GE(r, 0);
                EXPECT_LT(r, 3);
                ++counts[r];
            }
            for (int c : counts) EXPECT_NEAR(c, 10000, 400);
            for (int i = 0; i < 10; ++i) out->push_back(Random(1000));
            return 0;
        }), 0);
    }
    EXPECT_EQ(a, b);
}

TEST(Textscreen, GlyphsOfControlCodesNeitherSoundNorMove) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [] {
        GotoXY(3, 2);
        WriteGlyphs(std::string("\x07\x08\x0A\x0D\x00x", 6));
        EXPECT_EQ(WhereX(), 9);
        EXPECT_EQ(WhereY(), 2);
        return 0;
    }), 0);
    EXPECT_TRUE(h.tones.empty());
    EXPECT_EQ(line(h.screentext(), 2), "  \u2022\u25D8\u25D9\u266A x");
}
