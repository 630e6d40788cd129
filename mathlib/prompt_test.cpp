// The prompted input routines, driven by key scripts in-process.
#include "prompt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "headless/headless.h"
#include "platform/screen/crt.h"
#include "testrun.h"

using namespace mw;

// Every row starts from 99, which no row reads, so a 99 afterwards proves that refused text leaves
// the variable alone. 40000 fails on the 16-bit range in toint16; 5{bs} leaves an empty buffer,
// which is no number either.
TEST(Readint, TypedTextAsIntegerTable) {
    struct row {
        const char* typed;
        bool reads;
        int16_t value;
    };
    const row rows[] = {
        {"007", true, 7},      {"   12", true, 12},     {"12 ", false, 0},   {"$1F", true, 31},
        {"-$1F", true, -31},   {"+", false, 0},        {"5{bs}", false, 0}, {"-32768", true, -32768},
        {"32767", true, 32767}, {"40000", false, 0},   {"1.0", false, 0},   {"$", false, 0},
        {"2147483648", false, 0},
    };
    for (const row& r : rows) {
        int16_t v = 99;
        // A refused text is followed by nothing: the routine asks again and the run ends for want of keys.
        outcome o = run(std::string(r.typed) + "\n", [&] { readint(v); });
        if (r.reads) {
            EXPECT_EQ(o.code, 0) << r.typed;
            EXPECT_EQ(v, r.value) << r.typed;
            EXPECT_TRUE(o.tones.empty()) << r.typed;
        } else {
            EXPECT_EQ(o.code, 3) << r.typed;
            EXPECT_EQ(v, 99) << r.typed;
            // Exactly one: promptloop sounds the tone at the start of the pass after a failure,
            // before it waits for the key that never comes.
            ASSERT_EQ(o.tones.size(), 1u) << r.typed;
            EXPECT_EQ(o.tones[0].hz, 220);
            EXPECT_EQ(o.tones[0].ms, 200);
        }
    }
}

// The limit lies between 1e38, which reads, and 2e38, which does not. A lone point reads as 0, a
// lone minus is refused; blanks may lead but not follow.
TEST(Readreal, TypedTextAsRealTable) {
    struct row {
        const char* typed;
        bool reads;
        double value;
    };
    const row rows[] = {
        {".5", true, 0.5},   {"5.", true, 5},        {"1e3", true, 1000}, {"1E+3", true, 1000},
        {"1,5", false, 0},   {"2e64", false, 0},     {".", true, 0},      {"-", false, 0},
        {"-2.5e-2", true, -0.025}, {"1e38", true, 1e38}, {"2e38", false, 0}, {"1e", false, 0},
        {"  3.25", true, 3.25}, {"3.25 ", false, 0},
    };
    for (const row& r : rows) {
        double v = 99;
        outcome o = run(std::string(r.typed) + "\n", [&] { readreal(v, 3, 4); });
        EXPECT_EQ(o.code, r.reads ? 0 : 3) << r.typed;
        EXPECT_DOUBLE_EQ(v, r.reads ? r.value : 99) << r.typed;
    }
}

// decimalcomma is set on the host before the program runs, so this test builds its own
// headlesshost instead of calling run. With the setting one comma may stand for the point, but not
// beside a second separator or in the exponent.
TEST(Readreal, TheDecimalCommaWhereTheRunTakesItTable) {
    struct row {
        const char* typed;
        bool bydefault;  // read without the setting
        bool withcomma;  // read with it
        double value;
    };
    const row rows[] = {
        {"0,5", false, true, 0.5},  {"1,5e3", false, true, 1500}, {"-,25", false, true, -0.25},
        {"1.5", true, true, 1.5},   {"1,5,3", false, false, 0},   {"1,5.3", false, false, 0},
        {"1e3,5", false, false, 0}, {"1 ,5", false, false, 0},
    };
    for (const row& r : rows) {
        for (bool comma : {false, true}) {
            double v = 99;
            headlesshost h(std::string(r.typed) + "\n");
            h.decimalcomma = comma;
            const int code = runprogram(h, [&] {
                readreal(v, 3, 4);
                return 0;
            });
            const bool reads = comma ? r.withcomma : r.bydefault;
            EXPECT_EQ(code, reads ? 0 : 3) << r.typed << " " << comma;
            EXPECT_DOUBLE_EQ(v, reads ? r.value : 99) << r.typed << " " << comma;
            // The hint is the host's, for a refused text with a comma, without the setting.
            const bool hint = !comma && !reads && std::string(r.typed).find(',') != std::string::npos;
            EXPECT_EQ(h.notices.size(), hint ? 1u : 0u) << r.typed << " " << comma;
            EXPECT_EQ(h.transcript.find("Tipp"), std::string::npos);
        }
    }
    // Once a run, however often a comma is refused.
    headlesshost h("0,5\n1,5\n2\n");
    double v = 0;
    EXPECT_EQ(runprogram(h, [&] {
        readreal(v, 3, 4);
        return 0;
    }), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(h.notices,
              std::vector<std::string>{"Tipp: Dezimalpunkt statt Komma, oder in den Einstellungen das Dezimalkomma einschalten"});
}

// Enter as the first key takes the continue in promptloop, which jumps to the loop condition; ok
// is still true there, so the loop ends without a conversion or a line end. readstring has no loop
// and returns before editline would clear its text.
TEST(Readint, EnterFirstKeepsTheValueAndWritesNothingMore) {
    int16_t v = 17;
    outcome o = run("\n", [&] { readint(v); });
    EXPECT_EQ(v, 17);
    EXPECT_EQ(o.transcript, "Es gilt 17 , bitte neue Integer-Zahl   oder ╝   ");
    double y = 3.7;
    o = run("\n", [&] { readreal(y, 3, 4); });
    EXPECT_EQ(o.transcript, "Es gilt 3.7000 , bitte neue real-Zahl   oder ╝   ");
    std::string s = "asd";
    o = run("\n", [&] { readstring(s); });
    EXPECT_EQ(s, "asd");
    EXPECT_EQ(o.transcript, "Es gilt  asd , bitte neue Zeichenkette   oder ╝   ");
}

// After a failure the same continue finds ok false and goes round again, so Enter no longer keeps
// the value. Passes two and three each sound the tone, and the Enter pass skips WriteLn, which
// puts two prompts on one line.
TEST(Readint, EnterAfterAFailureRepeatsThePromptWithTheTone) {
    int16_t v = 1;
    outcome o = run("x\n\n5\n", [&] { readint(v); });
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(o.tones.size(), 2u);
    EXPECT_EQ(o.transcript,
              "Es gilt 1 , bitte neue Integer-Zahl   oder ╝   x\n"
              ", bitte neue Integer-Zahl   , bitte neue Integer-Zahl   5\n");
}

TEST(Readint, ExerciseFormWritesNoLineEnd) {
    int16_t v = 1;
    outcome o = run("x\n5\n", [&] { readint(v, inputform::exercise); });
    EXPECT_EQ(v, 5);
    EXPECT_EQ(o.transcript, "Es gilt 1 , bitte neue Integer-Zahl   oder ╝   x, bitte neue Integer-Zahl   5");
}

// The first key is read once, before the loop, and given to editline again in each pass. Without
// the {bs} the second pass would therefore read 94.
TEST(Readsingle, FirstKeyIsTypedAgainInEveryPassAndCanBeErased) {
    int16_t v = 17;
    headlesshost h("9x\n{bs}4\n");
    EXPECT_EQ(runprogram(h, [&] {
        GotoXY(5, 3);
        readintsingle(v);
        return 0;
    }), 0);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(h.tones.size(), 1u);
    // The value began at column 5; typing starts one column to its right, and the
    // second pass types the 9 again behind the refused text, where the cursor stayed.
    std::string screen = h.screentext();
    // Skipping two line ends reaches row 3: five blanks, 9 in column 6, x in 7, then 4 in 8, where
    // the retyped 9 was erased.
    EXPECT_EQ(screen.substr(screen.find('\n', screen.find('\n') + 1) + 1, 9), "     9x4\n");

    // readrealsingle returns to the start column and blanks the field in each pass, so nothing of
    // the refused a is left before 2.5.
    double y = 3.7;
    headlesshost hr("a\n{bs}2.5\n");
    EXPECT_EQ(runprogram(hr, [&] {
        readrealsingle(y, 3, 4);
        return 0;
    }), 0);
    EXPECT_DOUBLE_EQ(y, 2.5);
    EXPECT_EQ(hr.tones.size(), 1u);
    EXPECT_EQ(hr.screentext().substr(0, 4), "2.5\n");
}

TEST(Readsingle, EnterKeepsTheValue) {
    int16_t v = -3;
    double y = 0.25;
    outcome o = run("\n\n", [&] {
        readintsingle(v);
        readrealsingle(y, 6, 2);
    });
    EXPECT_EQ(v, -3);
    EXPECT_EQ(y, 0.25);
    EXPECT_EQ(o.transcript, "-3 " "  0.25");
}

TEST(Editline, EveryKeyButEnterBackspaceEscapeIsEchoedAndKeptTable) {
    // readstring shows "Es gilt  asd , bitte neue Zeichenkette   oder ╝   "
    // and the line starts behind it. The row shows what the screen holds.
    const std::string prompt = "Es gilt  asd , bitte neue Zeichenkette   oder ╝   ";
    struct row {
        std::string keys;
        std::string text;  // the string afterwards
        std::string shown;  // the first screen row behind the prompt, or the whole row where it starts with "|"
    };
    // An extended key is kept as 0 and its scan code, so that text holds zero bytes and needs its
    // length, 7, spelled out. The literal with \x07 is split because a hex escape would swallow
    // the b behind it. Five Backspaces take the x, three blanks and the ╝, so y lands where the ╝
    // stood.
    const row rows[] = {
        {"1{tab}2\n", "1\t2", "1○2"},
        {"{left}F{right}+F\n", std::string("\0KF\0M+F", 7), " KF M+F"},
        {"a{#7}b{#1}c\n", "a\x07" "b\x01" "c", "a•b☺c"},
        {"ab{esc}{tab}c\n", "\tc", "○c"},
        {"{esc}xy\n", "xy", "xy"},
        {"ab{esc}{esc}\n", "", ""},
        // Backspace takes the typed text back, then moves on into the prompt.
        {"x{bs}{bs}{bs}{bs}{bs}y\n", "y", "|Es gilt  asd , bitte neue Zeichenkette   oder y"},
        {"ab{bs}{bs}{bs}\n", "", "|Es gilt  asd , bitte neue Zeichenkette   oder ╝"},
    };
    for (const row& r : rows) {
        std::string s = "asd";
        headlesshost h(r.keys);
        EXPECT_EQ(runprogram(h, [&] {
            readstring(s);
            return 0;
        }), 0);
        EXPECT_EQ(s, r.text) << r.keys;
        const std::string screen = h.screentext();
        const std::string first = screen.substr(0, screen.find('\n'));
        // A bar means the line ate into the prompt, so the whole row is compared. With nothing
        // shown behind the prompt, the row lacks its trailing blanks and the expected text is cut
        // to match.
        if (r.shown.starts_with("|"))
            EXPECT_EQ(first, r.shown.substr(1)) << r.keys;
        else
            EXPECT_EQ(first, (prompt + r.shown).substr(0, first.size() > prompt.size() ? std::string::npos : first.size()))
                << r.keys;
    }
}

// Tab and extended keys stay in the buffer and spoil the number, so 1{tab}2 costs one tone before
// 5 reads. Escape and Backspace edit instead: 99{esc}42 gives 42 at once, without a tone.
TEST(Editline, NumbersWithTabsOrExtendedKeysAreRefusedAndEscapeClears) {
    struct row {
        std::string keys;
        int tones;
        int16_t value;
    };
    const row rows[] = {
        {"1{tab}2\n5\n", 1, 5},
        {"{up}1\n5\n", 1, 5},
        {"1{del}2\n5\n", 1, 5},
        {"99{esc}42\n", 0, 42},
        {"{bs}{bs}7\n", 0, 7},
    };
    for (const row& r : rows) {
        int16_t v = 1;
        outcome o = run(r.keys, [&] { readint(v); });
        EXPECT_EQ(o.code, 0) << r.keys;
        EXPECT_EQ(v, r.value) << r.keys;
        EXPECT_EQ(static_cast<int>(o.tones.size()), r.tones) << r.keys;
    }
    // The single routines take an extended key as the start of the line too,
    // and its 0 again in the next pass, where Backspace takes it off.
    int16_t single = 5;
    // Home gives 0 and a scan code, which are refused together. The next pass repeats just the 0,
    // the first key, so one {bs} is enough before the 7.
    outcome o = run("{home}\n{bs}7\n", [&] { readintsingle(single); });
    EXPECT_EQ(single, 7);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.tones.size(), 1u);
}

TEST(Editline, PastTheLimitKeysAreShownButNotKept) {
    std::string s = "asd";
    // The first 255 of the 300 characters are kept. Backspace takes one off the buffer as well as
    // the screen, leaving 254, and z fills the free place.
    outcome o = run(std::string(300, 'q') + "{bs}z\n", [&] { readstring(s); });
    EXPECT_EQ(s, std::string(254, 'q') + "z");
    // Every key was echoed; Backspace took the last one shown back.
    EXPECT_EQ(o.transcript.substr(o.transcript.find("\xE2\x95\x9D   ") + 6), std::string(299, 'q') + "q z");
    std::string e = "asd";
    run("a{bs}\n", [&] { readstring(e); });
    EXPECT_EQ(e, "");
}

// After 77 dashes, a, b and c fill columns 78 to 80 and the cursor wraps to row 2. The first {bs}
// goes back to column 80 of row 1, the next two reach 78, and z written there leaves the cursor at
// 79.
TEST(Editline, BackspaceTakesWrappedTextBackOverTheRowEnd) {
    headlesshost h("bc{bs}{bs}{bs}z\n");
    std::string buffer;
    EXPECT_EQ(runprogram(h, [&] {
        Write(std::string(77, '-'));
        editline('a', buffer);
        EXPECT_EQ(WhereX(), 79);
        EXPECT_EQ(WhereY(), 1);
        return 0;
    }), 0);
    EXPECT_EQ(buffer, "z");
    EXPECT_EQ(h.screentext().substr(0, 80), std::string(77, '-') + "z\n\n");
}

// The old value takes 10 columns but 3 + 4 + 1 = 8 are blanked, so its last two zeros stay in
// columns 9 and 10.
TEST(Readsingle, TypingOverAWideRealBlanksWidthPlusDecimalsPlusOne) {
    double y = -1234.5;  // shown as -1234.5000, wider than its field of width 3 with 4 decimals
    headlesshost h("7\n");
    EXPECT_EQ(runprogram(h, [&] {
        readrealsingle(y, 3, 4);
        return 0;
    }), 0);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(h.screentext().substr(0, 11), "7       00\n");
}

// The width is a minimum: 4.0000 takes six columns in a field of 3, while 1234.5 is padded to 9.
TEST(Readreal, ShowsTheValueCorrectlyRounded) {
    double y = 3.99996;  // rounds up through every decimal
    outcome o = run("\n", [&] { readreal(y, 3, 4); });
    EXPECT_EQ(o.transcript.substr(0, 15), "Es gilt 4.0000 ");
    double tiny = -0.00001;  // no minus sign before a shown zero
    o = run("\n", [&] { readreal(tiny, 3, 4); });
    EXPECT_EQ(o.transcript.substr(0, 15), "Es gilt 0.0000 ");
    double big = 1234.5;
    o = run("\n", [&] { readreal(big, 9, 1); });
    EXPECT_EQ(o.transcript.substr(0, 18), "Es gilt    1234.5 ");
}

// With refused, a blank line fails at once and the 12 below it is not looked at; with waits,
// reading goes on to it. The whole first word must be a number, so 12abc fails even though it
// starts with digits.
TEST(Readfirstnumber, FirstWordOfALineTable) {
    struct row {
        const char* typed;
        blankline rule;
        bool reads;
        long value;
    };
    const row rows[] = {
        {"12\n", blankline::refused, true, 12},        {"  \t-7 x y\n", blankline::refused, true, -7},
        {"x 12\n", blankline::refused, false, 0},      {"\n12\n", blankline::refused, false, 0},
        {"   \n12\n", blankline::refused, false, 0},   {"\n \t\n12 x\n", blankline::waits, true, 12},
        {"12abc\n", blankline::waits, false, 0},       {"$10\n", blankline::waits, true, 16},
        {"2147483648\n", blankline::refused, false, 0},
    };
    for (const row& r : rows) {
        long v = 99;
        bool read = false;
        outcome o = run(r.typed, [&] { read = readfirstnumber(v, r.rule); });
        EXPECT_EQ(o.code, 0) << r.typed;
        EXPECT_EQ(read, r.reads) << r.typed;
        if (r.reads) {
            EXPECT_EQ(v, r.value) << r.typed;
        }
        EXPECT_TRUE(o.tones.empty()) << r.typed;
    }
    double x = 0;
    EXPECT_TRUE(run(" 3.5e1 2\n", [&] { EXPECT_TRUE(readfirstnumber(x, blankline::refused)); }).code == 0);
    EXPECT_DOUBLE_EQ(x, 35);
    // Code 0 shows that the blank line ended the read; waiting for another line would have run out
    // of keys.
    EXPECT_EQ(run("\n", [&] { EXPECT_FALSE(readfirstnumber(x, blankline::refused)); }).code, 0);
}

TEST(Readfirstnumber, DropsTheRestOfTheLine) {
    long a = 0, b = 0;
    run("5 6\n7\n", [&] {
        readfirstnumber(a, blankline::refused);
        readfirstnumber(b, blankline::refused);
    });
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 7);
}

TEST(Askuntil, RefusesWhatDoesNotReadOrCannotBeUsedTable) {
    struct row {
        const char* typed;
        bool quiet;  // an unusable answer without the tone
        long value;
        size_t tones;
        size_t questions;
    };
    // Text that does not read gets its tone from askuntil itself, a number outside 1 to 9 from the
    // refused argument, which quiet replaces with a lambda that does nothing. So x, 12, 3 sounds
    // once when quiet.
    const row rows[] = {
        {"5\n", false, 5, 0, 1},       {"x\n5\n", false, 5, 1, 2},        {"12\n3\n", false, 3, 1, 2},
        {"\n12\nx\n4\n", false, 4, 3, 4}, {"12\n0\n3\n", true, 3, 0, 3}, {"x\n12\n3\n", true, 3, 1, 3},
    };
    for (const row& r : rows) {
        long v = 0;
        size_t questions = 0;
        auto ask = [&](long& a) {
            ++questions;
            Write("? ");
            return readfirstnumber(a, blankline::refused);
        };
        auto usable = [](long a) { return a >= 1 && a <= 9; };
        outcome o = run(r.typed, [&] {
            if (r.quiet)
                askuntil(v, ask, usable, [] {});
            else
                askuntil(v, ask, usable);
        });
        EXPECT_EQ(o.code, 0) << r.typed;
        EXPECT_EQ(v, r.value) << r.typed;
        EXPECT_EQ(o.tones.size(), r.tones) << r.typed;
        EXPECT_EQ(questions, r.questions) << r.typed;
    }
}

// readint writes the 0 into the copy made for that pass, not into v, so the next pass starts from
// 7 again. The caller's refused replaces the default and has to sound the tone itself, hence one
// tone and not two.
TEST(Askuntil, ARefusedAnswerGivesWayToTheValueFromBefore) {
    int16_t v = 7;
    int tidied = 0;
    outcome o = run("0\n\n", [&] {
        askuntil(v, [](int16_t& a) { readint(a); }, [](int16_t a) { return a != 0; },
                 [&] {
                     refusaltone();
                     ++tidied;
                 });
    });
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(tidied, 1);
    EXPECT_EQ(o.tones.size(), 1u);
    // The second question shows 7 again, not the refused 0, and Enter keeps it.
    const std::string shown = "Es gilt 7 ";
    const size_t first = o.transcript.find(shown);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(o.transcript.find(shown, first + 1), std::string::npos);
}
