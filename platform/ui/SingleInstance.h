#pragma once
// SingleInstance: at most one running Tintonia per user. The first start
// listens on a local socket in the user's runtime folder ($XDG_RUNTIME_DIR,
// private to the user); a later start finds it, asks the running program to
// come forward and is told to end without showing anything. A later start
// given a file hands it over: the running program comes forward and opens it.
// A socket left behind by a crashed program is taken over; anything else at
// the socket's path is left alone and the claim fails, saying why.
// The handlers run from the event loop after the connection is finished, never
// inside the socket's own notification, so they may run modal loops.
// Needs a running Qt application object for the activation to arrive.
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

class SingleInstance {
public:
    enum class Role { First, Second, Failed };

    explicit SingleInstance(std::string key = DefaultKey());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Decides this process's role. Second: the running instance has been asked
    // to come forward (and to open `forwardPath` when one is given). Failed: no
    // socket could be made (Error() says why); the program may run, but must
    // say that it runs without the hand-over.
    Role Claim(const std::string& forwardPath = {});
    // Called on the first instance each time a later start knocks.
    void OnActivate(std::function<void()> handler) { onActivate_ = std::move(handler); }
    // Called on the first instance, after OnActivate, with a file a later start handed over.
    void OnOpen(std::function<void(const std::string&)> handler) { onOpen_ = std::move(handler); }

    const std::string& Key() const { return key_; }
    // The socket's path: the key itself when it holds a '/', else the key in
    // the user's runtime folder.
    const std::string& SocketPath() const { return path_; }
    // Why the claim failed, naming the socket's path.
    const std::string& Error() const { return error_; }
    // "tintonia", or $TINTONIA_INSTANCE_KEY when set (scripts that run a
    // private copy beside the user's own).
    static std::string DefaultKey();

private:
    bool Knock(const std::string& forwardPath);
    void Accept();
    void Deliver(bool open, const std::string& path);

    std::string key_;
    std::string path_;
    std::string error_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> onActivate_;
    std::function<void(const std::string&)> onOpen_;
};
