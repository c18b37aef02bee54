/*
 * Checks SaveFileSafely, the piecewise SafeFileWriter and LoadWholeFile, partly through the
 * favourites, project and palette-export writers. A save must either replace the whole file or
 * keep the old one and return an error carrying the system's reason, and in both cases leave no
 * temporary file behind. Failures are forced through SafeFileTesting hooks (failing writes,
 * temporaries named from the start, the pipe wait), each set by a small guard class and reset when
 * the guard goes out of scope. Further cases cover kept permissions and links, files written in
 * place (FIFOs, devices, hard-linked files), killed saves and the removal of their leftovers, and
 * capped reads from pipes.
 */
#include "SafeFile.h"
#include "FspFile.h"
#include "PaletteExport.h"
#include "ProjectDoc.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every writer of a user document, saving one small document to `path`.
struct Writer {
    const char* name;
    const char* file;
    // Saves the writer's fixed document to the given path. The name labels failure messages, and
    // file is the name the writer uses inside each test folder.
    std::function<FileResult(const std::string&)> save;
};

// Returns the favourites and project writers plus five palette exports that differ only in the
// file suffix. The lambdas capture schemes by copy, so they stay usable after Writers returns.
std::vector<Writer> Writers()
{
    const std::vector<FavoriteScheme> schemes = {Scheme("warm", {Rgb(255, 0, 0), Rgb(0, 0, 255)})};
    std::vector<Writer> writers = {
        {"favourites", "f.fsp", [=](const std::string& p) { return FspFile::Save(p, schemes); }},
        {"project", "p.tna", [](const std::string& p) { return ProjectFile::Write(CProjectDoc(), p); }},
    };
    for (const char* file : {"x.aco", "x.PspPalette", "x.txt", "x.cpl", "x.ai"})
        writers.push_back({file, file, [=](const std::string& p) { return PaletteExport::Export(p, schemes, {}); }});
    return writers;
}

// While the guard lives, writes fail with a no-space error after the given count. The destructor
// passes -1, after which the test's next save succeeds again.
class FullDisk {
public:
    explicit FullDisk(long long after) { SafeFileTesting::FailWritesAfter(after); }
    ~FullDisk() { SafeFileTesting::FailWritesAfter(-1); }
};

// While the guard lives, saves use temporaries named from the start instead of unnamed ones; the
// destructor switches back to unnamed ones.
class NamedTemporaries {
public:
    explicit NamedTemporaries(bool named) { SafeFileTesting::UseNamedTemporaries(named); }
    ~NamedTemporaries() { SafeFileTesting::UseNamedTemporaries(false); }
};

TEST(SafeFile, FailedWriteKeepsTheOldFileAndSaysWhy)
{
    for (const Writer& w : Writers()) {
        struct Case {
            long long after;
            bool named;  // a temporary file with a name from the start
        };
        // Covers a failure at the very first write and one after ten, each with both kinds of
        // temporary file.
        for (const Case c : {Case{0, false}, Case{10, false}, Case{10, true}}) {
            const NamedTemporaries kind(c.named);
            TempFolder folder;
            const std::string path = folder / w.file;
            WriteBytes(path, "previous content");
            FileResult r;
            {
                // The guard is scoped so that only this save meets the failing writes, and the
                // retry below runs normally.
                FullDisk disk(c.after);
                r = w.save(path);
            }
            EXPECT_FALSE(r) << w.name;
            EXPECT_NE(r.error.find("No space left"), std::string::npos) << w.name << ": " << r.error;
            EXPECT_EQ(ReadBytes(path), "previous content") << w.name;
            // The folder lists only the target, so the failed save removed its temporary file.
            EXPECT_EQ(folder.Entries(), std::vector<std::string>{w.file}) << w.name << ": no temporary file left";

            // A normal save afterwards must replace the content, which shows that the failed
            // attempt left nothing in the way of the next one.
            ASSERT_TRUE(w.save(path)) << w.name;
            EXPECT_NE(ReadBytes(path), "previous content") << w.name;
            EXPECT_EQ(folder.Entries(), std::vector<std::string>{w.file}) << w.name;
        }
    }
}

// A path whose parent is a plain file gives the ENOTDIR message for each writer, and a missing
// folder chain gives ENOENT; the plain file itself is unchanged.
TEST(SafeFile, FolderThatCannotBeWrittenIsReported)
{
    TempFolder folder;
    WriteBytes(folder / "plain", "a file, not a folder");
    for (const Writer& w : Writers()) {
        const FileResult r = w.save(folder / "plain" + "/" + w.file);
        EXPECT_FALSE(r) << w.name;
        EXPECT_NE(r.error.find("Not a directory"), std::string::npos) << w.name << ": " << r.error;
    }
    const FileResult missing = SaveFileSafely(folder / "no/such/folder/f.fsp", "x");
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
    EXPECT_EQ(ReadBytes(folder / "plain"), "a file, not a folder");

    // Folder permissions only stop users other than root.
    if (::geteuid() != 0) {
        const std::string locked = folder / "locked";
        fs::create_directory(locked);
        WriteBytes(locked + "/f.fsp", "previous content");
        // Read and search rights but no write right on the folder, so nothing can be created
        // beside the target. The rights are restored right after the save, before the checks run.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        const FileResult r = FspFile::Save(locked + "/f.fsp", {});
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;
        EXPECT_EQ(ReadBytes(locked + "/f.fsp"), "previous content");
    }
}

TEST(SafeFile, KeepsPermissionsAndLinks)
{
    TempFolder folder;
    const std::string path = folder / "shared.fsp";
    WriteBytes(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(SaveFileSafely(path, "new"));
    // The replaced file keeps its 0640 mode instead of taking a new file's defaults.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A new file gets 0666 less the umask, whichever way its temporary file is
    // made; a replaced one keeps its mode whatever the umask says.
    for (const bool named : {false, true}) {
        const NamedTemporaries kind(named);
        for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(027), mode_t(0)}) {
            const std::string fresh = folder / ("fresh" + std::to_string(mask) + (named ? "n" : "u") + ".fsp");
            const mode_t previous = ::umask(mask);
            const FileResult made = SaveFileSafely(fresh, "x");
            const FileResult kept = SaveFileSafely(path, "again");
            ::umask(previous);
            ASSERT_TRUE(made) << made.error;
            ASSERT_TRUE(kept) << kept.error;
            struct stat info { };
            ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
            // With umask 027 a new file gets 0666 & ~027 = 0640; with 077 it gets 0600.
            EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask) << "umask " << mask << (named ? ", named" : "");
            ASSERT_EQ(::stat(path.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0640u) << "umask " << mask << (named ? ", named" : "");
        }
    }

    // A 254-character name is within the usual 255-byte limit, but a dot, the name,
    // .tintonia-save- and 16 hex digits would come to 286 bytes, yet the save must succeed.
    const std::string longName = folder / (std::string(250, 'n') + ".fsp");
    EXPECT_TRUE(SaveFileSafely(longName, "long")) << "the temporary name stays within the limit";
    EXPECT_EQ(ReadBytes(longName), "long");

    // Saving through a symbolic link writes the file it points to and leaves the link a link.
    fs::create_symlink(path, folder / "link.fsp");
    ASSERT_TRUE(SaveFileSafely(folder / "link.fsp", "through the link"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.fsp"));
    EXPECT_EQ(ReadBytes(path), "through the link");
}

// Write appends, and WriteAt overwrites without moving the append position: ....body, then head
// over the dots, gives headbody, and +tail lands after it. Nothing reaches the target until
// Commit. A writer destroyed without Commit leaves the old content and no extra entry.
TEST(SafeFile, WriterInPiecesAppearsOnlyWhenCommitted)
{
    TempFolder folder;
    const std::string path = folder / "out.wav";
    WriteBytes(path, "old");
    {
        SafeFileWriter writer;
        ASSERT_TRUE(writer.Open(path));
        ASSERT_TRUE(writer.Write("....body"));
        ASSERT_TRUE(writer.WriteAt(0, "head"));
        ASSERT_TRUE(writer.Write("+tail"));
        EXPECT_EQ(ReadBytes(path), "old");
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(ReadBytes(path), "headbody+tail");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
    {
        SafeFileWriter abandoned;
        ASSERT_TRUE(abandoned.Open(path));
        ASSERT_TRUE(abandoned.Write("never seen"));
    }
    EXPECT_EQ(ReadBytes(path), "headbody+tail");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
}

// A leftover temporary file exactly as a save killed between naming it and the
// rename leaves it: the name that carries the file's own inode number.
std::string MakeLeftover(const TempFolder& folder, const std::string& target, const std::string& bytes)
{
    // The file is created first and renamed afterwards because its name needs the inode number,
    // which exists only once the file does; the rename keeps the inode.
    const std::string first = folder / "leftover";
    WriteBytes(first, bytes);
    struct stat info { };
    ::stat(first.c_str(), &info);
    char digits[17];
    // Sixteen zero-padded lowercase hex digits plus the terminator fill the 17-byte buffer; for
    // example, inode 0x1a2b gives 0000000000001a2b.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(info.st_ino));
    const std::string name = "." + target + ".tintonia-save-" + digits;
    fs::rename(first, folder / name);
    return name;
}

// Each kept file breaks one condition for removal: a name of the right shape with wrong or non-hex
// digits, a second hard link, a lock held through heldFd, or another owner. Only killed breaks
// none, and the next save of out.gpl removes it.
TEST(SafeFile, CleanUpRemovesOnlyTemporariesItProvesItMade)
{
    TempFolder folder;
    const std::string killed = MakeLeftover(folder, "out.gpl", "cut off");
    // The user's own files, some in the shape of a temporary name, and leftovers
    // that are not provably ours.
    std::vector<std::string> kept = {".out.gpl.backup", ".out.gpl.201224", ".out.gpl.a1B2c3", "out.gpl.part",
        ".out.gpl.tintonia-save-0000000000000001", ".out.gpl.tintonia-save-zzzzzzzzzzzzzzzz"};
    for (const std::string& name : kept) WriteBytes(folder / name, "the user's");
    // Another name for a leftover makes it the user's file too.
    const std::string shared = MakeLeftover(folder, "out.gpl", "linked");
    fs::create_hard_link(folder / shared, folder / "kept-link");
    kept.insert(kept.end(), {shared, "kept-link"});
    // A leftover a running writer still holds.
    const std::string held = MakeLeftover(folder, "out.gpl", "held");
    const int heldFd = ::open((folder / held).c_str(), O_RDONLY | O_CLOEXEC);
    // The exclusive lock is taken on the test's own descriptor and released only after the export,
    // so it is held the whole time the save's cleanup looks at the file.
    ASSERT_EQ(::flock(heldFd, LOCK_EX), 0);
    kept.push_back(held);
    // One that belongs to another user (only root can make one).
    if (::geteuid() == 0) {
        const std::string foreign = MakeLeftover(folder, "out.gpl", "foreign");
        ASSERT_EQ(::chown((folder / foreign).c_str(), 65534, 65534), 0);
        kept.push_back(foreign);
    }

    const std::vector<FavoriteScheme> schemes = {Scheme("warm", {Rgb(255, 0, 0)})};
    ASSERT_TRUE(PaletteExport::Export(folder / "out.gpl", schemes, {}));
    ::close(heldFd);

    kept.push_back("out.gpl");
    std::sort(kept.begin(), kept.end());
    // The expected list is sorted to match the sorted order of Entries.
    EXPECT_EQ(folder.Entries(), kept) << killed << " alone is removed";
    for (const char* name : {".out.gpl.backup", ".out.gpl.201224"})
        EXPECT_EQ(ReadBytes(folder / name), "the user's") << name;
}

// Both kinds of temporary file: unnamed until the rename, and named from the start
// (file systems without unnamed files).
TEST(SafeFile, KilledSaveLeavesNothingOrALeftoverTheNextSaveProvesAndRemoves)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        const NamedTemporaries kind(named);
        TempFolder folder;
        WriteBytes(folder / "out.wav", "old");
        // A child killed in the middle of writing.
        const pid_t child = ::fork();
        if (child == 0) {
            SafeFileWriter writer;
            if (writer.Open(folder / "out.wav") && writer.Write(std::string(100000, 'x')))
                ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::vector<std::string> left = folder.Entries();
        // An unnamed temporary goes away with the process, leaving only out.wav. A named one
        // stays, and because it starts with a dot it sorts before out.wav as left[0]; its name
        // must carry its own inode number, as in MakeLeftover.
        ASSERT_EQ(left.size(), named ? 2u : 1u);
        if (named) {
            struct stat info { };
            ASSERT_EQ(::stat((folder / left[0]).c_str(), &info), 0);
            char digits[17];
            std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(info.st_ino));
            EXPECT_EQ(left[0], std::string(".out.wav.tintonia-save-") + digits);
        }
        EXPECT_EQ(ReadBytes(folder / "out.wav"), "old");
        // The next save removes that leftover and replaces the old content.
        ASSERT_TRUE(SaveFileSafely(folder / "out.wav", "new"));
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
        EXPECT_EQ(ReadBytes(folder / "out.wav"), "new");
    }
}

// Runs `save` on a thread and says whether it ended within `limit`.
bool EndsWithin(std::chrono::milliseconds limit, const std::function<void()>& save)
{
    std::promise<void> done;
    std::future<void> ended = done.get_future();
    std::thread([&] {
        save();
        done.set_value();
    }).detach();
    const bool inTime = ended.wait_for(limit) == std::future_status::ready;
    // After a timeout the function still waits for the detached thread, because that thread uses
    // done and save by reference and they must outlive it. The result only records whether the
    // wait fit within the limit.
    if (!inTime)
        ended.wait();
    return inTime;
}

class PipeWait {
public:
    // While the guard lives, sets how long in milliseconds the pipe hooks wait for the other end;
    // the destructor passes -1.
    explicit PipeWait(int ms) { SafeFileTesting::SetPipeWait(ms); }
    ~PipeWait() { SafeFileTesting::SetPipeWait(-1); }
};

TEST(SafeFile, FifosDevicesAndStandardOutputAreWrittenThrough)
{
    TempFolder folder;

    // A FIFO with a reader gets the bytes and stays a FIFO.
    const std::string fifo = folder / "out.gpl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string arrived;
    // The reader runs on its own thread so that the save has an open reader end to write to.
    std::thread reader([&] { arrived = ReadBytes(fifo); });
    ASSERT_TRUE(SaveFileSafely(fifo, "through the fifo"));
    reader.join();
    EXPECT_EQ(arrived, "through the fifo");
    EXPECT_TRUE(fs::is_fifo(fifo));

    // Without a reader: refused after the wait, not blocked for good.
    const PipeWait wait(300);
    FileResult alone;
    // With the 300 ms wait, the save must give up well inside three seconds with an error naming
    // the missing reader, and the FIFO is not replaced by a regular file.
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(3), [&] { alone = SaveFileSafely(fifo, "nobody reads"); }));
    EXPECT_FALSE(alone);
    EXPECT_NE(alone.error.find("no program reads from this FIFO"), std::string::npos) << alone.error;
    EXPECT_TRUE(fs::is_fifo(fifo));

    // Standard output reached through a link: the bytes go down the pipe, the link stays.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string link = folder / "stdout.wav";
    // The link resolves through /proc/self/fd to the write end of a pipe, so the writer must
    // stream into it: Streaming reports this, and WriteAt, which needs seeking, fails.
    fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), link);
    SafeFileWriter writer;
    ASSERT_TRUE(writer.Open(link));
    EXPECT_TRUE(writer.Streaming());
    ASSERT_TRUE(writer.Write("RIFF"));
    EXPECT_FALSE(writer.WriteAt(0, "RIFX")) << "a pipe cannot be rewound";
    ::close(ends[1]);
    char got[16] = {};
    // Exactly the four bytes of RIFF arrive, so the refused WriteAt sent nothing down the pipe.
    EXPECT_EQ(::read(ends[0], got, sizeof got), 4);
    EXPECT_EQ(std::string(got), "RIFF");
    ::close(ends[0]);
    EXPECT_TRUE(fs::is_symlink(link));

    // A character device made here (the same device as /dev/null).
    const std::string device = folder / "null";
    // Making a character device needs privilege, so these checks run only where mknod succeeds.
    // After saving to the device and through a link to it, both stay what they were.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        ASSERT_TRUE(SaveFileSafely(device, "discarded"));
        EXPECT_TRUE(fs::is_character_file(device));
        fs::create_symlink(device, folder / "to-device");
        ASSERT_TRUE(SaveFileSafely(folder / "to-device", "discarded"));
        EXPECT_TRUE(fs::is_character_file(device));
        EXPECT_TRUE(fs::is_symlink(folder / "to-device"));
    }

    // Anything else is refused with what it is.
    fs::create_directory(folder / "dir.gpl");
    // A folder and a bound Unix socket are refused, the error names the kind of file, and the
    // socket is left in place.
    const FileResult dir = SaveFileSafely(folder / "dir.gpl", "x");
    EXPECT_NE(dir.error.find("it is a folder"), std::string::npos) << dir.error;
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder / "s.gpl";
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const FileResult socketSave = SaveFileSafely(socketPath, "x");
    EXPECT_NE(socketSave.error.find("it is a socket"), std::string::npos) << socketSave.error;
    EXPECT_TRUE(fs::is_socket(socketPath));
    ::close(sock);
}

TEST(SafeFile, ReadOnlyFilesDanglingLinksAndHardLinks)
{
    TempFolder folder;
    // A read-only file is refused, even for root, until the user agrees.
    const std::string locked = folder / "locked.gpl";
    WriteBytes(locked, "keep me");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(IsReadOnlyFile(locked));
    // The refusal has exact text. AllowReplacingReadOnly permits one replacement, which keeps the
    // read-only mode, and the save after it is refused again.
    const FileResult refused = SaveFileSafely(locked, "new");
    EXPECT_EQ(refused.error, "cannot replace " + locked + ": the file is read-only");
    EXPECT_EQ(ReadBytes(locked), "keep me");
    AllowReplacingReadOnly(locked);
    ASSERT_TRUE(SaveFileSafely(locked, "agreed"));
    EXPECT_EQ(ReadBytes(locked), "agreed");
    EXPECT_EQ(fs::status(locked).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(SaveFileSafely(locked, "again")) << "the agreement was for one save";

    // A dangling link, directly and through a second link: its target is created.
    fs::create_symlink("made.gpl", folder / "first");
    fs::create_symlink("first", folder / "second");
    // The link second points to first, which points to the missing made.gpl. The save follows both
    // links, creates made.gpl in the folder, and leaves both links as they were.
    ASSERT_TRUE(SaveFileSafely(folder / "second", "made"));
    EXPECT_TRUE(fs::is_symlink(folder / "second"));
    EXPECT_TRUE(fs::is_symlink(folder / "first"));
    EXPECT_EQ(ReadBytes(folder / "made.gpl"), "made");
    fs::create_symlink("no/such/folder/x.gpl", folder / "lost");
    // A dangling link into a missing folder leads to no file that can be created, and the save
    // reports ENOENT.
    EXPECT_NE(SaveFileSafely(folder / "lost", "x").error.find("No such file"), std::string::npos);

    // A file with two names is written in place: both names show the new content;
    // a failed write leaves it whole.
    for (const bool named : {false, true}) {
        const NamedTemporaries kind(named);
        const std::string one = folder / (named ? "one-named.gpl" : "one.gpl");
        const std::string two = folder / (named ? "two-named.gpl" : "two.gpl");
        WriteBytes(one, "shared content");
        fs::create_hard_link(one, two);
        {
            FullDisk disk(3);
            EXPECT_FALSE(SaveFileSafely(one, "never half written"));
        }
        EXPECT_EQ(ReadBytes(two), "shared content");
        ASSERT_TRUE(SaveFileSafely(one, "new"));
        EXPECT_EQ(ReadBytes(two), "new");
        // Both names still refer to the same inode, with two links.
        EXPECT_EQ(fs::hard_link_count(one), 2u);
        EXPECT_TRUE(fs::equivalent(one, two));
    }
    // The folder holds no temporary file from any save in this test.
    EXPECT_EQ(folder.Entries(),
        (std::vector<std::string>{"first", "locked.gpl", "lost", "made.gpl", "one-named.gpl", "one.gpl", "second",
            "two-named.gpl", "two.gpl"}))
        << "no temporary file left";
}

TEST(SafeFile, LoadReadsPipesToTheEndWithinItsBounds)
{
    TempFolder folder;
    // A pipe has no size to ask for: it is read to its end, and no further than the cap.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] {
        const std::string text = "GIMP Palette\n0 0 0\n";
        [[maybe_unused]] const ssize_t n = ::write(ends[1], text.data(), text.size());
        ::close(ends[1]);
    });
    std::string bytes;
    // A pipe's read end has no size to ask for, so LoadWholeFile reads until the writer closes its
    // end; the cap of 1000 is above the 19 bytes sent.
    ASSERT_TRUE(LoadWholeFile("/proc/self/fd/" + std::to_string(ends[0]), bytes, 1000));
    writer.join();
    ::close(ends[0]);
    EXPECT_EQ(bytes, "GIMP Palette\n0 0 0\n");
    // /dev/zero never ends, so the read stops at the 100000-byte cap with a too-large error
    // instead of running on.
    const FileResult endless = LoadWholeFile("/dev/zero", bytes, 100000);
    EXPECT_NE(endless.error.find("too large"), std::string::npos) << endless.error;

    // A FIFO that nobody writes to is given up after the wait.
    const PipeWait wait(300);
    const std::string fifo = folder / "in.fsp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FileResult silent;
    // No writer ever opens the FIFO, so the load gives up after the 300 ms wait and reports that
    // nothing came.
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(3), [&] { silent = LoadWholeFile(fifo, bytes, 1000); }));
    EXPECT_NE(silent.error.find("nothing came from this FIFO"), std::string::npos) << silent.error;
}

}  // namespace
