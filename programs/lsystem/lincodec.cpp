/*
 * Converts a parameter set between its three forms: the record in memory, the fixed 5185-byte file
 * image and the readable key = value text. The image writer and reader walk the same offsets field
 * by field and must be changed together. Reals pass through one 6-byte codec, which the text
 * parser uses too, so a number typed in text equals the one read back from a file. Both readers
 * fill a local record and move it to the caller only on success.
 */
#include "lincodec.h"

#include <cmath>
#include <cstring>
#include <map>

#include "platform/cp437.h"
#include "platform/screen/crt.h"

namespace lsystem {

// Example: 60 is 1.875 * 2^5, so the exponent byte is 5 + 129 = 134 and the fraction is 0.875 *
// 2^39. In hex the bytes are 86 00 00 00 00 70; for -60 the last is F0.
bool encodereal(double value, uint8_t out[6]) {
    // Cleared first, so each early return leaves six zero bytes, which decode as 0. A negative
    // zero loses its sign here.
    std::memset(out, 0, 6);
    if (value == 0) return true;
    if (!std::isfinite(value)) return false;
    bool negative = value < 0;
    int e2 = 0;
    // value = m * 2^e2 with m in [0.5, 1), so |value| = (2m) * 2^(e2 - 1).
    double m = std::frexp(std::fabs(value), &e2);
    // The fraction below the leading 1 as a 39-bit number; the double holds it
    // exactly before rounding, and nearbyint rounds to nearest, ties to even.
    double fraction = std::nearbyint(std::ldexp(2 * m - 1, 39));
    int exponent = e2 - 1 + 129;
    // Rounding can carry into the next power of two. For 2 - 2^-50 the fraction rounds up to 2^39,
    // so it becomes 0 and the exponent goes from 129 to 130, which reads back as exactly 2.
    if (fraction >= std::ldexp(1.0, 39)) {
        fraction = 0;
        ++exponent;
    }
    // Tested after the carry, which may itself push the exponent past 255. Exponent 0 is reserved
    // for zero, so a value below 2^-128 is refused and not quietly taken as 0.
    if (exponent < 1 || exponent > 255) return false;
    uint64_t bits = static_cast<uint64_t>(fraction);
    // The leading 1 of the fraction is implied and not stored, which frees bit 39 for the sign.
    if (negative) bits |= uint64_t{1} << 39;
    out[0] = static_cast<uint8_t>(exponent);
    for (int i = 1; i <= 5; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * (i - 1)));
    return true;
}

double decodereal(const uint8_t in[6]) {
    // An exponent byte of 0 means zero whatever the other five bytes hold.
    if (in[0] == 0) return 0;
    uint64_t bits = 0;
    for (int i = 5; i >= 1; --i) bits = (bits << 8) | in[i];
    bool negative = (bits >> 39) & 1;
    uint64_t fraction = bits & ((uint64_t{1} << 39) - 1);
    // Puts the implied 1 back above the fraction. The 40-bit whole number fits a double exactly,
    // so decoding loses nothing. For exponent byte 134 the shift is 134 - 129 - 39 = -34, and
    // 1.875 * 2^39 * 2^-34 = 60.
    double v = std::ldexp(static_cast<double>((uint64_t{1} << 39) | fraction), in[0] - 129 - 39);
    return negative ? -v : v;
}

bool realfits(double value) {
    uint8_t b[6];
    return encodereal(value, b);
}

// A value outside the format's range comes back as 0, so callers that must tell the difference ask
// realfits first.
double roundreal(double value) {
    uint8_t b[6];
    encodereal(value, b);
    return decodereal(b);
}

namespace {

// A field takes capacity + 1 bytes, the length byte and then the text. The capacity may not exceed
// 255, or the length would not fit its byte.
void putstring(linbytes& out, size_t offset, size_t capacity, const std::string& s) {
    size_t n = std::min(s.size(), capacity);
    out[offset] = static_cast<uint8_t>(n);
    std::memcpy(&out[offset + 1], s.data(), n);
}

// Low byte first, whatever the byte order of the machine: -2 is FFFE in hex and is written as FE
// FF. getint reverses this.
void putint(linbytes& out, size_t offset, int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    out[offset] = static_cast<uint8_t>(u & 0xFF);
    out[offset + 1] = static_cast<uint8_t>(u >> 8);
}

void putreal(linbytes& out, size_t offset, double v) { encodereal(v, &out[offset]); }

// A length byte beyond the capacity can only come from a damaged file; the
// text is cut at the capacity rather than read from the next field.
std::string getstring(const uint8_t* in, size_t offset, size_t capacity) {
    size_t n = std::min<size_t>(in[offset], capacity);
    return std::string(reinterpret_cast<const char*>(in + offset + 1), n);
}

int16_t getint(const uint8_t* in, size_t offset) {
    return static_cast<int16_t>(static_cast<uint16_t>(in[offset] | (in[offset + 1] << 8)));
}

}  // namespace

linbytes encoderecord(const linrecord& lin) {
    // The zero fill matters: putstring writes only the text itself, so without it the rest of each
    // field would be undefined and equal records could give different files.
    linbytes out{};
    putstring(out, offfilename, 30, lin.filename);
    putstring(out, offtitle, 255, lin.title);
    putstring(out, offfactorkind, 255, lin.factorkind);
    putstring(out, offaxiom, 255, lin.axiom);
    putstring(out, offhasblocks, 255, lin.hasblocks);
    // Each rule takes 256 bytes, a length byte and 255 characters. The twelfth starts at 1055 +
    // 256 * 11 = 3871 and ends just where the blocks begin, at 4127.
    for (int i = 0; i < rulecount; ++i) putstring(out, offrule + 256 * i, 255, lin.rule[i]);
    for (int i = 0; i < blockcount; ++i) putstring(out, offblock + 256 * i, 255, lin.block[i]);
    putint(out, offstartsize1, lin.startsize1);
    putint(out, offstartsize2, lin.startsize2);
    putint(out, offstartx, lin.startx);
    putint(out, offstarty, lin.starty);
    putint(out, offstartdir, lin.startdir);
    putint(out, offsavedstage, lin.savedstage);
    putint(out, offnumerator, lin.numerator);
    putint(out, offdenominator, lin.denominator);
    putreal(out, offfactor, lin.factor);
    putreal(out, offanglea, lin.anglea);
    putreal(out, offangleb, lin.angleb);
    return out;
}

// Only the size is checked. Bytes past the record are ignored, and the contents are taken as they
// are, apart from cutting overlong strings.
bool decoderecord(const uint8_t* in, size_t size, linrecord& lin) {
    if (size < linrecordsize) return false;
    linrecord r;
    r.filename = getstring(in, offfilename, 30);
    r.title = getstring(in, offtitle, 255);
    r.factorkind = getstring(in, offfactorkind, 255);
    r.axiom = getstring(in, offaxiom, 255);
    r.hasblocks = getstring(in, offhasblocks, 255);
    for (int i = 0; i < rulecount; ++i) r.rule[i] = getstring(in, offrule + 256 * i, 255);
    for (int i = 0; i < blockcount; ++i) r.block[i] = getstring(in, offblock + 256 * i, 255);
    r.startsize1 = getint(in, offstartsize1);
    r.startsize2 = getint(in, offstartsize2);
    r.startx = getint(in, offstartx);
    r.starty = getint(in, offstarty);
    r.startdir = getint(in, offstartdir);
    r.savedstage = getint(in, offsavedstage);
    r.numerator = getint(in, offnumerator);
    r.denominator = getint(in, offdenominator);
    r.factor = decodereal(in + offfactor);
    r.anglea = decodereal(in + offanglea);
    r.angleb = decodereal(in + offangleb);
    lin = std::move(r);
    return true;
}

namespace {

// The carriage return is removed at the end only, which lets text with CR LF line ends through.
// The result is a view into the caller's text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

// At the first bad line the parse stops, error names the line, and lin keeps its old contents.
bool parsefractaltext(std::string_view text, linrecord& lin, std::string& error) {
    linrecord r;
    // The maps point into the local record r, so one loop can fill any field by its key. They must
    // not be used once r has been moved from.
    std::map<std::string, std::string*> strings = {
        {"filename", &r.filename}, {"title", &r.title},         {"factorkind", &r.factorkind},
        {"axiom", &r.axiom},       {"hasblocks", &r.hasblocks},
    };
    // Keys are compared with regard to case, as "rule F" and "rule f" are two different rules.
    for (int i = 0; i < rulecount; ++i) strings[std::string("rule ") + rulesymbols[i]] = &r.rule[i];
    for (int i = 0; i < blockcount; ++i) strings[std::string("block ") + char('A' + i)] = &r.block[i];
    std::map<std::string, int16_t*> ints = {
        {"startsize1", &r.startsize1}, {"startsize2", &r.startsize2}, {"startx", &r.startx},
        {"starty", &r.starty},         {"startdir", &r.startdir},     {"savedstage", &r.savedstage},
        {"numerator", &r.numerator},   {"denominator", &r.denominator},
    };
    std::map<std::string, double*> reals = {{"factor", &r.factor}, {"anglea", &r.anglea}, {"angleb", &r.angleb}};
    std::map<std::string, bool> seen;

    int lineno = 0;
    // pos may equal the size, which gives an empty last line after a final newline. Without a
    // final newline, end is the size and pos becomes size + 1, which ends the loop.
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineno;
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineno) + ": " + why;
            return false;
        };
        // Only the first "=" separates, so a value may contain further ones. A "#" after the start
        // of a line belongs to the value as well.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail("expected \"key = value\"");
        std::string key(trim(line.substr(0, eq)));
        // Converted before the length check, so the limit counts the bytes stored in the file: an
        // ä is two bytes in UTF-8 but one here.
        std::string value = mw::utf8tocp437(trim(line.substr(eq + 1)));
        if (seen[key]) return fail("\"" + key + "\" given twice");
        seen[key] = true;
        if (auto s = strings.find(key); s != strings.end()) {
            size_t capacity = key == "filename" ? 30 : 255;
            if (value.size() > capacity) return fail("\"" + key + "\" is longer than " + std::to_string(capacity));
            *s->second = value;
        } else if (auto i = ints.find(key); i != ints.end()) {
            long v;
            if (!mw::texttoint(value, v) || v < -32768 || v > 32767) return fail("\"" + key + "\" needs a 16-bit whole number");
            *i->second = static_cast<int16_t>(v);
        } else if (auto d = reals.find(key); d != reals.end()) {
            double v;
            // The range is checked before rounding, because roundreal would turn a number that
            // does not fit into 0.
            if (!mw::texttoreal(value, v) || !realfits(v)) return fail("\"" + key + "\" needs a number");
            *d->second = roundreal(v);
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    // A fraction needs its value written only once.
    if (r.factorkind == "q" && !seen["factor"] && r.denominator != 0)
        r.factor = roundreal(static_cast<double>(r.numerator) / r.denominator);
    lin = std::move(r);
    return true;
}

}  // namespace lsystem
