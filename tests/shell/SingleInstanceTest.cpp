/*
 * Tests SingleInstance, which lets the first start of the program claim a key and later starts
 * hand over to it. Each later start runs as a separate `tna-instance-probe` process. The probe's
 * exit code tells whether it found a running instance (0) or became the running one itself (1).
 * The first instance answers from inside this test process, so every wait keeps pumping the Qt
 * event loop; otherwise the probe's connection and the `OnActivate`/`OnOpen` callbacks would never
 * be serviced. `App()` creates one `QCoreApplication` on first use and shares it across all tests.
 * `UniqueKey` adds the process id so that parallel test runs do not collide.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>
#include <string>
#include <vector>

#include "ui/SingleInstance.h"

namespace {

QCoreApplication& App()
{
    // Static because Qt requires `argc` and `argv` to stay valid for the whole lifetime of the
    // application object.
    static int argc = 1;
    static char name[] = "MainWindowTest";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

std::string UniqueKey(const char* what)
{
    // For example, what "open" in process 4242 gives "tintonia-test-open-4242".
    return std::string("tintonia-test-") + what + "-" + std::to_string(::getpid());
}

// Runs a later start as its own process while this one keeps serving.
int RunSecondStart(const std::string& key, const std::string& file = {})
{
    QProcess probe;
    QStringList arguments = {QString::fromStdString(key)};
    if (!file.empty())
        arguments << QString::fromStdString(file);
    probe.start(QString(TINTONIA_BIN_DIR) + "/tna-instance-probe", arguments);
    // A blocking `waitForFinished` alone would starve the first instance living in this process.
    // The loop alternates 20 ms of event processing with 20 ms of waiting, up to 10 s in all.
    QDeadlineTimer deadline(10000);
    while (probe.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        App().processEvents(QEventLoop::AllEvents, 20);
        probe.waitForFinished(20);
    }
    // A crashed probe reports -1, so it can never pass for either the 0 or the 1 outcome.
    return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
}

TEST(SingleInstance, ASecondStartActivatesTheFirstAndEnds)
{
    App();
    const std::string key = UniqueKey("second");
    SingleInstance first(key);
    ASSERT_EQ(first.Claim(), SingleInstance::Role::First);
    int activations = 0;
    first.OnActivate([&] { ++activations; });

    EXPECT_EQ(RunSecondStart(key), 0);  // 0: it found us and ended
    // The activation may arrive after the probe has already exited, so events are pumped for up to
    // 50 × 20 ms until it shows up.
    for (int i = 0; i < 50 && activations == 0; ++i) App().processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(activations, 1);

    // A second probe checks that the server keeps accepting after its first connection was served.
    EXPECT_EQ(RunSecondStart(key), 0);
    for (int i = 0; i < 50 && activations == 1; ++i) App().processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(activations, 2);
}

TEST(SingleInstance, ASecondStartHandsItsFileToTheFirst)
{
    App();
    const std::string key = UniqueKey("open");
    SingleInstance first(key);
    ASSERT_EQ(first.Claim(), SingleInstance::Role::First);
    int activations = 0;
    std::vector<std::string> opened;
    first.OnActivate([&] { ++activations; });
    first.OnOpen([&](const std::string& path) { opened.push_back(path); });
    // The path holds a space, a newline and two non-ASCII bytes. Any hand-over that splits on
    // lines or whitespace, or re-encodes the text, would break the equality check below.
    const std::string odd = "/tmp/a song\nwith a line break \xC3\xBC.tna";
    EXPECT_EQ(RunSecondStart(key, odd), 0);
    for (int i = 0; i < 50 && opened.empty(); ++i) App().processEvents(QEventLoop::AllEvents, 20);
    // Handing over a file still counts as exactly one activation.
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(opened, std::vector<std::string>{odd});
}

TEST(SingleInstance, AfterTheFirstEndsTheNextStartIsFirstAgain)
{
    App();
    const std::string key = UniqueKey("again");
    {
        SingleInstance first(key);
        ASSERT_EQ(first.Claim(), SingleInstance::Role::First);
    }
    // The inner scope destroyed `first`, so nothing holds the key and the probe claims it.
    EXPECT_EQ(RunSecondStart(key), 1);  // 1: it became the running instance
}

TEST(SingleInstance, ASocketLeftByACrashedProgramIsTakenOver)
{
    App();
    const std::string key = UniqueKey("stale");
    // A temporary instance, used only to learn where the socket file goes.
    const QByteArray path = QByteArray::fromStdString(SingleInstance(key).SocketPath());
    // A bound socket file with nobody listening: what a killed program leaves.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most size − 1 bytes; the zero-initialised `addr` keeps the terminating null.
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    ::unlink(path.constData());
    // Binding creates the socket file. Closing without ever listening leaves a file that no one
    // answers on.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));

    SingleInstance first(key);
    // The claim must notice that nothing answers and take the place over instead of failing.
    EXPECT_EQ(first.Claim(), SingleInstance::Role::First);
    EXPECT_EQ(RunSecondStart(key), 0);
}

TEST(SingleInstance, TheSocketLivesInTheUsersRuntimeFolder)
{
    App();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // A bare key is placed in the runtime folder, while a key that is already a path is used as it
    // stands.
    EXPECT_EQ(SingleInstance("tintonia").SocketPath(), (runtime + "/tintonia").toStdString());
    EXPECT_EQ(SingleInstance("/some/where/sock").SocketPath(), "/some/where/sock");
}

TEST(SingleInstance, AFileOrFolderInTheSocketsPlaceIsLeftAloneAndTheClaimSaysSo)
{
    App();
    for (const bool folder : {false, true}) {
        const std::string key = UniqueKey(folder ? "folder" : "file");
        const QString path = QString::fromStdString(SingleInstance(key).SocketPath());
        if (folder)
            ASSERT_TRUE(QDir().mkpath(path));
        else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("someone else's");
        }
        SingleInstance first(key);
        EXPECT_EQ(first.Claim(), SingleInstance::Role::Failed);
        EXPECT_NE(first.Error().find(path.toStdString()), std::string::npos) << first.Error();
        // 14 is the length of "someone else's". The claim must neither delete nor overwrite what
        // it found.
        EXPECT_TRUE(folder ? QDir(path).exists() : QFile(path).size() == 14);
        if (folder)
            QDir().rmdir(path);
        else
            QFile::remove(path);
    }
}

TEST(SingleInstance, AHandlerMayRunAModalLoopWhileTheLaterStartEnds)
{
    // What a message box does when the handed-over file cannot be opened: the
    // handler's own loop runs on while the later start has already gone.
    App();
    const std::string key = UniqueKey("modal");
    SingleInstance first(key);
    ASSERT_EQ(first.Claim(), SingleInstance::Role::First);
    QProcess probe;
    bool probeEndedInHandler = false;
    int opened = 0;
    first.OnOpen([&](const std::string&) {
        ++opened;
        // Inside the handler, this nested loop waits up to 8 s for the probe to exit. It mimics a
        // modal dialog that is still open after the later start has gone.
        QDeadlineTimer deadline(8000);
        while (probe.state() != QProcess::NotRunning && !deadline.hasExpired())
            App().processEvents(QEventLoop::AllEvents, 20);
        probeEndedInHandler = probe.state() == QProcess::NotRunning;
        // Further pumping while still inside the handler lets the connection's closing events
        // arrive before the handler returns.
        for (int i = 0; i < 10; ++i) App().processEvents(QEventLoop::AllEvents, 20);
    });
    probe.start(QString(TINTONIA_BIN_DIR) + "/tna-instance-probe", {QString::fromStdString(key), "/tmp/broken.emf"});
    QDeadlineTimer deadline(10000);
    // The test needs both outcomes: the handler has run, and the probe has ended.
    while ((opened == 0 || probe.state() != QProcess::NotRunning) && !deadline.hasExpired())
        App().processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(probeEndedInHandler);
    // Exit code 0 shows the probe counted as handed over even though the handler had not yet
    // returned.
    EXPECT_EQ(probe.exitCode(), 0);
    // Drains any events still pending before `first` is destroyed.
    for (int i = 0; i < 10; ++i) App().processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace
