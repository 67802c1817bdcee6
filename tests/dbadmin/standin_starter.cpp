// A stand-in of the station's starter program: it writes the arguments it received into the
// station's ARGV.TXT (the station is two folders above its INI folder argument) and leaves the
// success marker when the conversion module is vaskirna.
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    std::filesystem::path station = std::filesystem::path(argv[3]).parent_path().parent_path();
    std::ofstream received(station / "ARGV.TXT");
    for (int i = 1; i < argc; ++i) received << argv[i] << "\n";
    if (std::string(argv[2]) == "vaskirna") std::ofstream(station / "SUCCESS.DAT") << "";
    return 0;
}
