#include "ui/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <QStandardPaths>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "SystemError.h"

namespace {
constexpr char kKnock[] = "activate\n";
// "open " and the path in base64 (a path may hold any byte but NUL), one line.
constexpr char kOpen[] = "open ";
constexpr int kWaitMs = 2000;

std::string SocketPathOf(const std::string& key)
{
    if (key.find('/') != std::string::npos)
        return key;
    // Qt checks that $XDG_RUNTIME_DIR is the user's own and private, and makes
    // a private folder under the temporary folder when it is not set.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return (runtime.isEmpty() ? std::string("/tmp") : runtime.toStdString()) + "/" + key;
}
}  // namespace

SingleInstance::SingleInstance(std::string key) : key_(std::move(key)), path_(SocketPathOf(key_)) { }

SingleInstance::~SingleInstance() = default;

std::string SingleInstance::DefaultKey()
{
    if (const char* key = std::getenv("TINTONIA_INSTANCE_KEY"); key && *key)
        return key;
    return "tintonia";
}

bool SingleInstance::Knock(const std::string& forwardPath)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path_));
    if (!socket.waitForConnected(kWaitMs))
        return false;
    if (forwardPath.empty())
        socket.write(kKnock);
    else
        socket.write(QByteArray(kOpen) + QByteArray::fromStdString(forwardPath).toBase64() + "\n");
    socket.waitForBytesWritten(kWaitMs);
    // The running program closes the connection once it has read the line.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWaitMs);
    return true;
}

SingleInstance::Role SingleInstance::Claim(const std::string& forwardPath)
{
    if (Knock(forwardPath))
        return Role::Second;
    // Nobody answered. A socket still there was left by a program that did not
    // end cleanly and is taken over; a file or folder of another kind is not
    // ours to remove.
    struct stat st { };
    if (::lstat(path_.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error_ = path_ + " exists and is not Tintonia's socket";
            return Role::Failed;
        }
        if (::unlink(path_.c_str()) != 0) {
            error_ = "cannot remove the old socket " + path_ + ": " + SystemErrorText(errno);
            return Role::Failed;
        }
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(QString::fromStdString(path_))) {
        error_ = "cannot listen on " + path_ + ": " + server_->errorString().toStdString();
        server_.reset();
        return Role::Failed;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this] { Accept(); });
    return Role::First;
}

void SingleInstance::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto read = [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine();
            // Done with the connection before anything of ours runs: what the
            // line asks may open a message box, whose loop would otherwise run
            // inside this socket's notification while the other end goes away.
            socket->disconnectFromServer();
            const bool open = line.startsWith(kOpen) && line.endsWith('\n');
            if (line != kKnock && !open)
                return;
            const std::string path =
                open ? QByteArray::fromBase64(line.mid(5).chopped(1)).toStdString() : std::string();
            QMetaObject::invokeMethod(
                server_.get(), [this, open, path] { Deliver(open, path); }, Qt::QueuedConnection);
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
        read();  // the knock may have arrived with the connection
    }
}

void SingleInstance::Deliver(bool open, const std::string& path)
{
    if (onActivate_)
        onActivate_();
    if (open && !path.empty() && onOpen_)
        onOpen_(path);
}
