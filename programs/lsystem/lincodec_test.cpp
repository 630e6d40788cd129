/*
 * Tests the record codec and the text parser at three levels: single reals, whole records and the
 * nine built-in files. The record tests share one sample set whose fields differ, so a swapped or
 * shifted field shows up as a wrong value. Expected bytes and offsets are written out as literals,
 * which keeps the tests independent of the constants they check. The last test ties the parser and
 * the encoder to the files the build produced.
 */
#include "lincodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace lsystem;

namespace {

std::string hex(const uint8_t* b, size_t n) {
    std::string s;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        // The first byte gets no leading space. A space, two digits and the terminator just fill
        // the four-byte buffer.
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
        s += buf;
    }
    return s;
}

// A parameter set with every field different from its neighbours and reals
// that the six-byte format holds exactly only after rounding.
linrecord sample() {
    linrecord r;
    r.filename = "meinWeg";
    // The codec stores these bytes as they are; only parsefractaltext converts to code page 437.
    r.title = "Weg mit Ästen";
    r.factorkind = "q";
    r.axiom = "F(+F-)A";
    r.hasblocks = "j";
    // Gives "F0", "f1" up to "D11", so a rule stored in the wrong slot is recognised by its text.
    for (int i = 0; i < rulecount; ++i) r.rule[i] = std::string(1, rulesymbols[i]) + std::to_string(i);
    for (int i = 0; i < blockcount; ++i) r.block[i] = std::string(i + 1, 'F');
    r.startsize1 = 270, r.startsize2 = -5, r.startx = 639, r.starty = 479;
    r.startdir = -90, r.savedstage = 7, r.numerator = 1, r.denominator = 3;
    // Rounded beforehand, since a plain 1.0 / 3 has more bits than the record keeps and would not
    // compare equal after a round trip.
    r.factor = roundreal(1.0 / 3), r.anglea = roundreal(25.7), r.angleb = roundreal(-1e-30);
    return r;
}

}  // namespace

// The cases cover the exponent bias, the sign and the fraction. For -2 the exponent byte is 1 +
// 129 = 0x82, the fraction is 0 and only the sign bit is set, giving 80 in the last byte.
TEST(realcodec, EncodesTheKnownValues) {
    struct {
        double value;
        const char* bytes;
    } cases[] = {
        {1.0, "81 00 00 00 00 00"},   {0.5, "80 00 00 00 00 00"},  {-2.0, "82 00 00 00 00 80"},
        {360.0, "89 00 00 00 00 34"}, {60.0, "86 00 00 00 00 70"}, {0.0, "00 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        uint8_t b[6];
        ASSERT_TRUE(encodereal(c.value, b)) << c.value;
        EXPECT_EQ(hex(b, 6), c.bytes) << c.value;
        EXPECT_EQ(decodereal(b), c.value) << c.bytes;
    }
}

// The other bytes are nonzero and include a set sign bit, so decoding has to stop at the exponent
// byte to give 0.
TEST(realcodec, ExponentZeroReadsAsZeroWhateverTheMantissa) {
    const uint8_t b[6] = {0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF};
    EXPECT_EQ(decodereal(b), 0.0);
}

TEST(realcodec, RoundsToNearestAndRefusesWhatItCannotHold) {
    // 1 + 2^-40 lies halfway between 1 and 1 + 2^-39: ties go to the even fraction.
    EXPECT_EQ(roundreal(1 + std::ldexp(1.0, -40)), 1.0);
    // This is three quarters of a step above 1, so it goes up to the next representable value.
    EXPECT_EQ(roundreal(1 + 3 * std::ldexp(1.0, -41)), 1 + std::ldexp(1.0, -39));
    // A fraction that rounds up past its top carries into the exponent.
    EXPECT_EQ(roundreal(2 - std::ldexp(1.0, -45)), 2.0);
    // 1/3 keeps about 12 digits and comes back the same when stored again.
    double third = roundreal(1.0 / 3);
    EXPECT_NEAR(third, 1.0 / 3, 1e-12);
    // Rounding must be stable, or a set would change a little each time it is saved and loaded.
    EXPECT_EQ(roundreal(third), third);

    // The exponent byte is -128 + 129 = 1; one power lower would give 0, which is reserved for the
    // value zero.
    EXPECT_TRUE(realfits(std::ldexp(1.0, -128)));   // the smallest: exponent byte 1
    EXPECT_FALSE(realfits(std::ldexp(1.0, -129)));
    // All 39 fraction bits are set and the exponent byte is 126 + 129 = 255. The next power of two
    // would need 256.
    EXPECT_TRUE(realfits(std::ldexp(2 - std::ldexp(1.0, -39), 126)));  // the largest
    EXPECT_FALSE(realfits(std::ldexp(1.0, 127)));
    // Too small a value is refused and not quietly taken as zero.
    EXPECT_FALSE(realfits(1e-50));
    EXPECT_FALSE(realfits(NAN));
    EXPECT_FALSE(realfits(INFINITY));
}

// Reads the record with its own small decoders, so an error made alike in encoderecord and
// decoderecord cannot cancel out.
TEST(reccodec, FieldsLieAtTheirOffsets) {
    linbytes b = encoderecord(sample());
    auto str = [&](size_t off) { return std::string(reinterpret_cast<const char*>(&b[off + 1]), b[off]); };
    auto i16 = [&](size_t off) { return static_cast<int16_t>(b[off] | (b[off + 1] << 8)); };
    EXPECT_EQ(str(0), "meinWeg");
    EXPECT_EQ(str(31), "Weg mit Ästen");
    EXPECT_EQ(str(287), "q");
    EXPECT_EQ(str(543), "F(+F-)A");
    EXPECT_EQ(str(799), "j");
    // Consecutive rules lie 256 bytes apart, as do the blocks below.
    const size_t ruleoffsets[] = {1055, 1311, 1567, 1823, 2079, 2335, 2591, 2847, 3103, 3359, 3615, 3871};
    for (int i = 0; i < rulecount; ++i) EXPECT_EQ(str(ruleoffsets[i]), std::string(1, rulesymbols[i]) + std::to_string(i));
    const size_t blockoffsets[] = {4127, 4383, 4639, 4895};
    for (int i = 0; i < blockcount; ++i) EXPECT_EQ(str(blockoffsets[i]), std::string(i + 1, 'F'));
    EXPECT_EQ(i16(5151), 270);
    EXPECT_EQ(i16(5153), -5);
    EXPECT_EQ(i16(5155), 639);
    EXPECT_EQ(i16(5157), 479);
    EXPECT_EQ(i16(5159), -90);
    EXPECT_EQ(i16(5161), 7);
    EXPECT_EQ(i16(5163), 1);
    EXPECT_EQ(i16(5165), 3);
    EXPECT_EQ(decodereal(&b[5167]), roundreal(1.0 / 3));
    EXPECT_EQ(decodereal(&b[5173]), roundreal(25.7));
    EXPECT_EQ(decodereal(&b[5179]), roundreal(-1e-30));
    // The bytes after a string's text are zero.
    EXPECT_EQ(b[1 + 7], 0);
    // The last byte of the fourth block's slot, 4895 + 255, directly before the integers.
    EXPECT_EQ(b[5150], 0);
}

TEST(reccodec, RoundTripGivesBackEveryFieldBitForBit) {
    linrecord r = sample();
    linbytes b = encoderecord(r);
    linrecord back;
    ASSERT_TRUE(decoderecord(b.data(), b.size(), back));
    EXPECT_EQ(back, r);
    // Compared as bytes because == on doubles would accept 0.0 for -0.0.
    EXPECT_EQ(std::memcmp(&back.factor, &r.factor, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&back.angleb, &r.angleb, sizeof(double)), 0);
    EXPECT_EQ(encoderecord(back), b);
}

// Fills the space behind several texts with 0xA5. Decoding must go by the length byte and not by a
// terminating zero.
TEST(reccodec, BytesAfterTheTextChangeNothing) {
    // The filename slot is 31 bytes and the others are 256, hence the two limits in the loop.
    linbytes b = encoderecord(sample());
    for (size_t off : {size_t{0}, size_t{31}, size_t{543}, size_t{1055}, size_t{4895}})
        for (size_t i = off + 1 + b[off]; i < off + (off == 0 ? 31 : 256); ++i) b[i] = 0xA5;
    linrecord back;
    ASSERT_TRUE(decoderecord(b.data(), b.size(), back));
    EXPECT_EQ(back, sample());
}

// Covers both directions: the encoder cuts 40 characters to 30 and 300 to 255, and the decoder
// limits a length byte of 200 to the 30 the field can hold.
TEST(reccodec, TooLongTextsAreCutAndDamagedLengthsStayInTheirField) {
    linrecord r;
    r.filename = std::string(40, 'x');
    r.title = std::string(300, 't');
    linbytes b = encoderecord(r);
    EXPECT_EQ(b[0], 30);
    EXPECT_EQ(b[31], 255);
    b[0] = 200;  // a length byte no saved file has
    linrecord back;
    ASSERT_TRUE(decoderecord(b.data(), b.size(), back));
    EXPECT_EQ(back.filename, std::string(30, 'x'));
}

TEST(reccodec, ShortRecordIsRefusedAndLeavesTheSetAlone) {
    linbytes b = encoderecord(sample());
    linrecord kept;
    kept.title = "bisher";
    // One byte short is enough for a refusal.
    EXPECT_FALSE(decoderecord(b.data(), linrecordsize - 1, kept));
    EXPECT_EQ(kept.title, "bisher");
}

// The text mixes line endings, extra blanks and a comment line, and leaves several fields out.
// Factor is among those left out, so it must come from 2 / 3.
TEST(fractaltext, ReadsEveryKindOfField) {
    const char* text =
        "# comment\n"
        "filename = Test\r\n"
        "title    =  Baum mit Ästen  \n"
        "rule +   = +\n"
        "rule D   = DD\n"
        "block B  = F(F)\n"
        "startdir = -90\n"
        "factorkind = q\n"
        "numerator = 2\n"
        "denominator = 3\n"
        "anglea = 25.7\n";
    linrecord r;
    std::string error;
    ASSERT_TRUE(parsefractaltext(text, r, error)) << error;
    EXPECT_EQ(r.filename, "Test");
    EXPECT_EQ(r.title, "Baum mit \x8Esten");  // code page 437
    EXPECT_EQ(r.rule[ruleplus], "+");
    EXPECT_EQ(r.rule[ruleD], "DD");
    EXPECT_EQ(r.rule[ruleF], "");
    EXPECT_EQ(r.block[1], "F(F)");
    EXPECT_EQ(r.startdir, -90);
    EXPECT_EQ(r.factor, roundreal(2.0 / 3));  // worked out from the fraction
    EXPECT_EQ(r.anglea, roundreal(25.7));
}

TEST(fractaltext, RefusesWhatItCannotStore) {
    // In order: no "=", an unknown key, a number above 32767, trailing letters, a decimal comma, a
    // repeated key, and a file name of 31 characters.
    const char* bad[] = {
        "filename Koch",         "colour = 3",         "startx = 40000",     "startx = 12a",
        "anglea = 1,5",          "axiom = F\naxiom = F", "filename = 0123456789012345678901234567890",
    };
    for (const char* text : bad) {
        linrecord r;
        std::string error;
        EXPECT_FALSE(parsefractaltext(text, r, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The build writes the files from the readable forms: both say the same.
TEST(fractaltext, BuiltInFilesAreTheTextsInTheRepository) {
    // Each text is parsed and encoded, then compared with the .LIN file on disk and with the array
    // linked into the program.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FRACTALS_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        linrecord r;
        std::string error;
        ASSERT_TRUE(parsefractaltext(text.str(), r, error)) << entry.path() << ": " << error;
        std::ifstream lin(std::string(LIN_DIR) + "/" + r.filename + ".LIN", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(lin)), std::istreambuf_iterator<char>());
        linbytes expected = encoderecord(r);
        EXPECT_EQ(bytes, std::string(expected.begin(), expected.end())) << r.filename;
        const builtinfile* b = nullptr;
        for (int i = 0; i < builtincount; ++i)
            if (r.filename == builtinfiles[i].name) b = &builtinfiles[i];
        // Must stop the test here, because the comparison below reads through the pointer.
        ASSERT_NE(b, nullptr) << r.filename;
        EXPECT_EQ(std::memcmp(b->bytes, expected.data(), linrecordsize), 0) << r.filename;
        ++count;
    }
    // Every text found a built-in file above; the two counts also catch a missing text or a
    // built-in file without one.
    EXPECT_EQ(count, 9);
    EXPECT_EQ(builtincount, 9);
}
