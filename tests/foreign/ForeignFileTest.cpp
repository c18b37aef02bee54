// Foreign files (this test program, a shell script, a PNG picture, a ZIP archive and
// random bytes with long runs of 0xFF) given to every reader a user's file reaches: each
// must refuse them and say why (the MPEG decoder, run as a program, with a non-zero status).
// The lenient readers (the monitor file keeps the defaults, the skin archive keeps the
// pictures before a bad record) must take nothing from them and note why.
#include "ChordDef.h"
#include "ColorTables.h"
#include "FspFile.h"
#include "HearingThreshold.h"
#include "LayoutIni.h"
#include "MetaContainer.h"
#include "MetaFiles.h"
#include "MonitorState.h"
#include "ProjectDoc.h"
#include "SkinArchive.h"
#include "WaveFileReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// Standard reflected CRC-32 over bytes from index from to the end, the checksum both PNG chunks
// and ZIP entries carry; the register starts all ones and is inverted at the end.
uint32_t Crc32(const Bytes& bytes, size_t from = 0)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is XORed in only for odd values, with no branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Appends v most significant byte first, as PNG lengths, CRCs and the zlib Adler-32 need; 16
// becomes 00 00 00 10.
void PutBe32(Bytes& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Appends the low bytes little-endian first, bytes of them, as ZIP fields and deflate lengths
// need; PutLe(out, 10, 2) appends 0A 00.
void PutLe(Bytes& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A 16 x 16 grey PNG, its pixels in one stored (uncompressed) deflate block.
Bytes Png()
{
    // The chunk CRC starts at from, after the length field, so it covers the type and data but not
    // the length.
    auto chunk = [](Bytes& png, const char* type, const Bytes& data) {
        PutBe32(png, static_cast<uint32_t>(data.size()));
        const size_t from = png.size();
        png += type;
        png += data;
        PutBe32(png, Crc32(png, from));
    };
    Bytes png = "\x89PNG\r\n\x1a\n";
    Bytes header;
    PutBe32(header, 16);
    PutBe32(header, 16);
    header += Bytes("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
    chunk(png, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < 16; ++y) {
        raw.push_back(0);  // no filter
        // Values stay within a byte: x = 15, y = 15 gives 255. Each row is a filter byte plus 16
        // pixels, so raw is 16 × 17 = 272 bytes.
        for (int x = 0; x < 16; ++x) raw.push_back(static_cast<char>(x * 16 + y));
    }
    // Adler-32 of the uncompressed data, which zlib stores after the deflate stream.
    uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    Bytes zlib = "\x78\x01";
    zlib.push_back(1);  // final stored block
    PutLe(zlib, static_cast<uint32_t>(raw.size()), 2);
    // A stored block's length is followed by its one's complement: 272 (0x0110) is followed by
    // 0xFEEF.
    PutLe(zlib, static_cast<uint32_t>(~raw.size() & 0xFFFF), 2);
    zlib += raw;
    PutBe32(zlib, (b << 16) | a);
    chunk(png, "IDAT", zlib);
    // IEND carries no data, so its CRC covers only the type.
    chunk(png, "IEND", "");
    return png;
}

// A ZIP archive holding one stored text file.
Bytes Zip()
{
    const Bytes name = "readme.txt";
    const Bytes text = "Colours are pitches.\n";
    // The same CRC goes in the local header and in the central directory entry; readers that
    // compare the two find them equal.
    const uint32_t crc = Crc32(text);
    Bytes zip = "PK\x03\x04";
    PutLe(zip, 10, 2);
    PutLe(zip, 0, 2);
    PutLe(zip, 0, 2);  // stored
    PutLe(zip, 0, 4);  // time and date
    PutLe(zip, crc, 4);
    PutLe(zip, static_cast<uint32_t>(text.size()), 4);
    PutLe(zip, static_cast<uint32_t>(text.size()), 4);
    PutLe(zip, static_cast<uint32_t>(name.size()), 2);
    PutLe(zip, 0, 2);
    zip += name + text;
    // Offset where the central directory begins, written into the end record so a reader can find
    // it from the end of the file.
    const uint32_t central = static_cast<uint32_t>(zip.size());
    zip += "PK\x01\x02";
    PutLe(zip, 20, 2);
    PutLe(zip, 10, 2);
    PutLe(zip, 0, 2);
    PutLe(zip, 0, 2);
    PutLe(zip, 0, 4);
    PutLe(zip, crc, 4);
    PutLe(zip, static_cast<uint32_t>(text.size()), 4);
    PutLe(zip, static_cast<uint32_t>(text.size()), 4);
    PutLe(zip, static_cast<uint32_t>(name.size()), 2);
    PutLe(zip, 0, 2);
    PutLe(zip, 0, 2);
    PutLe(zip, 0, 2);
    PutLe(zip, 0, 2);
    PutLe(zip, 0, 4);
    // The local header starts the archive, so its offset is 0.
    PutLe(zip, 0, 4);  // offset of the local header
    zip += name;
    const uint32_t centralSize = static_cast<uint32_t>(zip.size()) - central;
    zip += "PK\x05\x06";
    PutLe(zip, 0, 4);
    PutLe(zip, 1, 2);
    PutLe(zip, 1, 2);
    PutLe(zip, centralSize, 4);
    PutLe(zip, central, 4);
    PutLe(zip, 0, 2);
    return zip;
}

Bytes RandomWithSyncRuns()
{
    std::mt19937 random(21);
    Bytes bytes(200000, '\0');
    // Every fourth stretch of 700 bytes is all 0xFF: bytes 700–1399, 3500–4199 and so on. The rest
    // comes from a fixed seed, so each run sees the same bytes.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (i / 700) % 4 == 1 ? '\xFF' : static_cast<char>(random());
    return bytes;
}

// Reads the whole file in binary mode, so every byte is kept as it is on disk.
Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// name labels failure messages. Readers that open a file use path, and readers that parse memory
// use bytes.
struct Foreign {
    const char* name;
    fs::path path;
    Bytes bytes;
};

class ForeignFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps concurrent test runs from sharing or deleting
        // each other's files.
        folder_ = fs::temp_directory_path() / ("tintonia-foreign-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // The running test binary is the first foreign file. It is read in place, not copied into
        // folder_, so TearDown leaves it alone.
        const fs::path self = fs::read_symlink("/proc/self/exe");
        files_.push_back({"this test program", self, ReadAll(self)});
        Bytes script = "#!/bin/sh\n# prints the colours of a chord\n";
        for (int i = 0; i < 200; ++i)
            script += "echo \"note " + std::to_string(i) + " is hue " + std::to_string(i * 30 % 360) + "\"\n";
        Add("a shell script", "chord.sh", script);
        Add("a PNG picture", "picture.png", Png());
        Add("a ZIP archive", "archive.zip", Zip());
        Add("random bytes with runs of 0xFF", "noise.bin", RandomWithSyncRuns());
    }
    // Removes the folder with every file Add wrote and any out.wav the decoder left.
    void TearDown() override { fs::remove_all(folder_); }

    void Add(const char* name, const char* file, const Bytes& bytes)
    {
        const fs::path path = folder_ / file;
        // Written before being listed, so path-based readers and memory-based readers see the same
        // bytes.
        std::ofstream(path, std::ios::binary) << bytes;
        files_.push_back({name, path, bytes});
    }

    fs::path folder_;
    std::vector<Foreign> files_;
};

// Runs the decode command; the message it printed, and its status.
std::string DecodeCommand(const fs::path& in, const fs::path& out, int& status)
{
    // TINTONIA_BIN_DIR must be defined at build time. Paths are single-quoted for the shell, and
    // 2>&1 merges the error stream so the refusal message is captured.
    const std::string command =
        std::string(TINTONIA_BIN_DIR) + "/tintonia-cli decode '" + in.string() + "' '" + out.string() + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // If popen fails, the output is empty and status is left as the caller set it.
    if (!pipe)
        return output;
    char buffer[256];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int raw = pclose(pipe);
    // A run ended by a signal reports -1 rather than an exit code.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

TEST_F(ForeignFiles, EveryReaderRefusesThemAndSaysWhy)
{
    // Each reader's result for the file.
    struct Reader {
        const char* name;
        std::function<FileResult(const Foreign&)> read;
        // A lenient reader may succeed on foreign input, but it must leave a note saying what it
        // replaced.
        bool lenient = false;  // reads what it can and notes what it replaced
    };
    // Views the file's bytes for the readers that parse memory instead of opening a path.
    auto data = [](const Foreign& f) { return reinterpret_cast<const uint8_t*>(f.bytes.data()); };
    const Reader readers[] = {
        {"WAVE",
            [](const Foreign& f) {
                WaveFileReader reader;
                // Open only returns a bool, so the reader's Error() text is wrapped to give the
                // same FileResult shape as the others.
                return reader.Open(f.path.string()) ? FileResult::Success() : FileResult::Failure(reader.Error());
            }},
        {"favourites",
            [](const Foreign& f) {
                std::vector<FavoriteScheme> schemes;
                return FspFile::Load(f.path.string(), schemes);
            }},
        {"project",
            [](const Foreign& f) {
                CProjectDoc doc;
                return ProjectFile::Read(doc, f.path.string());
            }},
        {"skin archive",
            [](const Foreign& f) {
                SkinArchive archive;
                FileResult result = archive.Load(f.path.string(), "");
                // Clearing the note turns a success with any pictures into a failure of the
                // lenient check below.
                if (archive.Count() != 0)
                    result.note.clear();  // a picture taken from a foreign file is a fault
                return result;
            },
            true},
        {"layout", [](const Foreign& f) { return LayoutIni().Open(f.path.c_str()); }},
        {"enhanced metafile",
            [&](const Foreign& f) {
                meta::EmfFile file;
                return meta::ReadEmf(data(f), f.bytes.size(), file);
            }},
        {"Windows metafile",
            [&](const Foreign& f) {
                meta::WmfFile file;
                return meta::ReadWmf(data(f), f.bytes.size(), file);
            }},
        {"metafile container",
            [&](const Foreign& f) {
                meta::Bytes entry;
                return meta::ReadContainerEntry(data(f), f.bytes.size(), 0, entry);
            }},
        {"chord file",
            [](const Foreign& f) {
                ChordSet chords;
                return ReadChordFile(f.path.string(), chords);
            }},
        {"colour tables",
            [&](const Foreign& f) {
                std::vector<uint32_t> block;
                return ParseColorSystemBlock(data(f), f.bytes.size(), 1, block);
            }},
        {"ICC profile",
            [](const Foreign& f) {
                XyzValue xyz;
                return ReadXyzTag(f.path.string(), "rXYZ", xyz);
            }},
        {"hearing threshold",
            [](const Foreign& f) {
                std::vector<double> table;
                return ReadAthFile(f.path.string(), table);
            }},
        {"monitor file",
            [&](const Foreign& f) {
                MonitorState state;
                std::string profile;
                return DecodeMonitorFile(data(f), f.bytes.size(), state, profile);
            },
            true},
    };
    for (const Foreign& f : files_) {
        for (const Reader& r : readers) {
            const FileResult result = r.read(f);
            // A lenient reader that succeeded needs a note. Every other case must be a failure
            // with an error text, including a lenient reader that refused the file.
            if (r.lenient && result) {
                EXPECT_FALSE(result.note.empty()) << r.name << " took " << f.name << " without a note";
            } else {
                EXPECT_FALSE(result) << r.name << " took " << f.name;
                EXPECT_FALSE(result.error.empty()) << r.name << " refused " << f.name << " without a reason";
            }
        }
        int status = 0;
        // All files share one output path. A file left by an earlier run would make the existence
        // check below fail for a later one.
        const std::string said = DecodeCommand(f.path, folder_ / "out.wav", status);
        EXPECT_NE(status, 0) << f.name << ": " << said;
        EXPECT_NE(said.find("not an MPEG audio file"), std::string::npos) << f.name << ": " << said;
        // The decoder must refuse the file before creating its output.
        EXPECT_FALSE(fs::exists(folder_ / "out.wav")) << f.name;
    }
}

}  // namespace
