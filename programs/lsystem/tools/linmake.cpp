// Build tool: turns the readable parameter sets in fractals/*.txt into ".LIN"
// files and into a source file that carries the same bytes in the program.
//   linmake <directory for the .LIN files> <source file to write> <text files...>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lincodec.h"

using namespace lsystem;

int main(int argc, char** argv) {
    // Two outputs and at least one text file are needed. Wrong usage returns 2, and a failure
    // during the work returns 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: linmake <lin directory> <source file> <fractal text files...>\n");
        return 2;
    }
    std::string outdir = argv[1];
    std::ostringstream src;
    src << "// Written by linmake from programs/lsystem/fractals; edit those files instead.\n"
        << "#include \"lincodec.h\"\n\nnamespace lsystem {\n\nnamespace {\n";
    std::vector<std::string> names;
    for (int a = 3; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        linrecord lin;
        std::string error;
        // A file that did not open is caught first, so its empty text is never parsed and the
        // message says that it cannot be read.
        if (!in || !parsefractaltext(text.str(), lin, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[a], in ? error.c_str() : "cannot be read");
            return 1;
        }
        if (lin.filename.empty()) {
            std::fprintf(stderr, "%s: no filename given\n", argv[a]);
            return 1;
        }
        linbytes bytes = encoderecord(lin);
        std::string path = outdir + "/" + lin.filename + ".LIN";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!out) {
            std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
            return 1;
        }
        // The array takes its number from names before the name is added, so file0 belongs to
        // names[0]. The table written at the end relies on this.
        src << "const uint8_t file" << names.size() << "[] = {";
        // A new line starts before every 24th value. Without int() the bytes would be written as
        // characters, not numbers.
        for (size_t i = 0; i < bytes.size(); ++i) src << (i % 24 ? "" : "\n    ") << int(bytes[i]) << ",";
        src << "\n};\n";
        names.push_back(lin.filename);
    }
    src << "\n}  // namespace\n\nconst builtinfile builtinfiles[] = {\n";
    for (size_t i = 0; i < names.size(); ++i) src << "    {\"" << names[i] << "\", file" << i << "},\n";
    src << "};\nconst int builtincount = " << names.size() << ";\n\n}  // namespace lsystem\n";
    // The source file is opened only after every set has been converted, so a bad text leaves the
    // previous source as it was. The .LIN files of the sets before it are already written by then.
    std::ofstream out(argv[2], std::ios::binary);
    out << src.str();
    return out ? 0 : 1;
}
