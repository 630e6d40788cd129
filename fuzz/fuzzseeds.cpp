// Writes the seeds the suite makes itself: small print jobs of text and bit
// images, a picture as the dumps write it, and key scripts of every kind of key.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/image.h"
#include "platform/palette.h"
#include "platform/media/png.h"

namespace fs = std::filesystem;

namespace {

void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string image(int mode, int columns, int bytespercolumn) {
    std::string s = "\x1b*";
    s += static_cast<char>(mode);
    s += static_cast<char>(columns % 256);
    s += static_cast<char>(columns / 256);
    for (int i = 0; i < columns * bytespercolumn; ++i) s += static_cast<char>(i * 37);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzseeds DIR\n");
        return 2;
    }
    fs::path dir = argv[1];
    // The first byte of an escp seed is where the fuzz target cuts the job.
    put(dir / "escp" / "text", std::string("\x07") + "Koordinaten: x y\r\n  12  34\r\n\x0c\tEnde\x08!");
    put(dir / "escp" / "hardcopy", std::string("\x05") + "\x1b" "3\x18" + image(39, 40, 3) + "\r\n" + image(39, 40, 3) +
                                       "\x1b" "2");
    put(dir / "escp" / "densities", std::string("\x01") + image(0, 20, 1) + image(1, 9, 1) + image(40, 7, 3) +
                                        "\x1bJ\x30\x1b" "A\x0c" + image(33, 3, 3) + "\x1b@\x1b*");
    mw::image small(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) small.at(x, y) = static_cast<uint8_t>((x + y) % 16);
    fs::create_directories(dir / "png");
    mw::writepng((dir / "png" / "picture.png").string(), small, mw::standardpalette, 16);
    mw::image page(24, 24);
    page.at(3, 4) = 1;
    const mw::rgb paperandink[2] = {{255, 255, 255}, {0, 0, 0}};
    mw::writepng((dir / "png" / "page.png").string(), page, paperandink, 2, 180);
    put(dir / "settings" / "good", "# Einstellungen\nprinter=cups:Raum_204\nprintdir=/home/l/Ausdrucke\nfullscreen=yes\n");
    put(dir / "settings" / "device", "\xEF\xBB\xBFprinter = /dev/usb/lp0\r\nfullscreen=no");
    put(dir / "settings" / "bad", "printer=cups\nprinter=cups:x\nfarbe=blau\nfullscreen=ja\n");
    put(dir / "keys" / "named", "a\n{enter}{bs}{esc}{tab}{up}{down}{left}{right}{home}{end}{pgup}{pgdn}{ins}{del}");
    put(dir / "keys" / "codes", "{f1}{f10}{#0}{#255}{{x}{idle 20}b{nonsense}{#256}ä ß╝\r\n");
    for (const char* p : {"c:\\fraktale\\LinDaten\\muster.LIN", "..\\..\\..\\tmp\\x", "a:\\..\\LINDATEN\\.\\x.lin",
                          "\\sub\\TIEF\\..\\..\\..\\y", "q:x", "z:\\nirgends", "x\\..\\..\\y"}) {
        static int n = 0;
        put(dir / "drives" / ("path" + std::to_string(++n)), p);
    }
    // A field file: walls round a loop of wire with a head, its tail and a source, the last row zeros.
    std::string field(23 * 78, '\0');
    for (int row = 0; row < 22; ++row)
        for (int column = 0; column < 78; ++column) {
            bool loop = (row == 5 || row == 9) ? column >= 10 && column <= 40 : (column == 10 || column == 40) && row > 5 && row < 9;
            field[row * 78 + column] = static_cast<char>(loop ? ' ' : 178);
        }
    field[5 * 78 + 12] = static_cast<char>(254);
    field[5 * 78 + 11] = static_cast<char>(249);
    field[9 * 78 + 20] = 'Q';
    put(dir / "field" / "loop", field + "\x03");
    return 0;
}
