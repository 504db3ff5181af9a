/*
 * Builds a throwaway network out of three namespaces with the ip command and takes it down again.
 * The constructor first clears labs whose process has died, then builds step by step. Each
 * namespace is noted in made_ once it has been added, and TearDown works from that list, so a
 * half-built lab is undone the same way as a whole one. Commands that must succeed go through Run,
 * cleanup through RunQuietly.
 */
#include "NetnsLab.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "Spawn.h"

namespace app::e2e {

namespace {

constexpr const char* LabPrefix = "tobrin-e2e-";
constexpr const char* NetnsFolder = "/run/netns";

// Runs a short configuration command to its end; throws with its error output when it fails.
void Run(const std::vector<std::string>& argv) {
    // mkstemp writes the unique name into this array, so it cannot be a string literal. Only the
    // name is needed: the descriptor is closed and Spawn reopens the file by path for the child's
    // stderr.
    char pattern[] = "/tmp/tobrin-e2e-cmd-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "mkstemp");
    ::close(fd);
    const std::filesystem::path err = pattern;
    const pid_t pid = Spawn(argv, "/dev/null", err);
    int status = 0;
    for (int interrupted = 0; interrupted < 100 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR; ++interrupted) {
    }
    // Read after the wait, when the child has written all it had to say, and before the file is
    // removed.
    const std::string message = ReadWhole(err);
    std::filesystem::remove(err);
    if (ExitCodeOf(status) != 0) {
        std::string command;
        for (const std::string& arg : argv) command += arg + " ";
        throw std::runtime_error(command + "failed: " + message);
    }
}

void RunQuietly(const std::vector<std::string>& argv) {
    try {
        Run(argv);
    } catch (const std::exception&) {
        // Cleaning up what may already be gone.
    }
}

// Signal 0 delivers nothing and only tests the pid; EPERM means the process exists but belongs to
// another user.
bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string NetnsLab::WhyNotAvailable() {
    if (::geteuid() != 0) return "network namespaces need root";
    if (::access("/usr/sbin/ip", X_OK) != 0 && ::access("/sbin/ip", X_OK) != 0 && ::access("/usr/bin/ip", X_OK) != 0)
        return "ip (iproute2) is not installed";
    return {};
}

NetnsLab::NetnsLab() {
    static std::atomic<int> counter{0};
    // Process 1234 gets "tobrin-e2e-1234-0" for its first lab and "tobrin-e2e-1234-1" for the
    // next. RemoveAbandonedLabs reads the pid back from this name, so it must stay right behind
    // the prefix.
    prefix_ = LabPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    phone_ = prefix_ + "-phone";
    device_ = prefix_ + "-device";
    bridge_ = prefix_ + "-bridge";
    RemoveAbandonedLabs();
    try {
        Build();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the cleanup has
        // to happen here.
        TearDown();
        throw;
    }
}

NetnsLab::~NetnsLab() { TearDown(); }

void NetnsLab::Build() {
    for (const std::string* ns : {&phone_, &device_, &bridge_}) {
        Run({"ip", "netns", "add", *ns});
        made_.push_back(*ns);
        Run({"ip", "-n", *ns, "link", "set", "lo", "up"});
    }
    Run({"ip", "-n", bridge_, "link", "add", "br0", "type", "bridge"});
    Run({"ip", "-n", bridge_, "link", "set", "br0", "up"});
    struct Host {
        const std::string& ns;
        const char* bridgePort;
        const char* address;
    };
    for (const Host& host : {Host{phone_, "vphone", PhoneAddress}, Host{device_, "vdevice", DeviceAddress}}) {
        // Made inside the namespaces, so the names never meet those of the machine or of another lab.
        Run({"ip", "link", "add", "eth0", "netns", host.ns, "type", "veth", "peer", "name", host.bridgePort, "netns",
             bridge_});
        Run({"ip", "-n", bridge_, "link", "set", host.bridgePort, "master", "br0"});
        Run({"ip", "-n", bridge_, "link", "set", host.bridgePort, "up"});
        Run({"ip", "-n", host.ns, "addr", "add", std::string(host.address) + "/24", "dev", "eth0"});
        Run({"ip", "-n", host.ns, "link", "set", "eth0", "up"});
        Run({"ip", "-n", host.ns, "route", "add", "default", "dev", "eth0"});
    }
}

// netem acts on what a port sends, XDP on what it receives; with both ports covered, a frame
// between the hosts meets one drop chance either way. At 20 percent, a request and its reply both
// arrive in 0.8 * 0.8 = 64% of the tries.
void NetnsLab::SetLoss(int percent, const std::filesystem::path& xdpFallback) {
    const char* ports[] = {"vphone", "vdevice"};
    try {
        for (const char* port : ports)
            Run({"ip", "netns", "exec", bridge_, "tc", "qdisc", "add", "dev", port, "root", "netem", "loss",
                 std::to_string(percent) + "%"});
        return;
    } catch (const std::runtime_error& noNetem) {
        if (xdpFallback.empty() || !std::filesystem::exists(xdpFallback)) throw;
        // The first port may have got its qdisc before the second failed. Deleting one that was
        // not added fails, hence RunQuietly.
        for (const char* port : ports) RunQuietly({"ip", "netns", "exec", bridge_, "tc", "qdisc", "del", "dev", port, "root"});
    }
    // On receive at each bridge port: the phone's frames going in, the device's too.
    for (const char* port : ports)
        Run({"ip", "-n", bridge_, "link", "set", "dev", port, "xdpgeneric", "obj", xdpFallback.string(), "sec", "xdp"});
}

LabProcess NetnsLab::Start(const std::string& ns, const std::vector<std::string>& argv,
                           const std::filesystem::path& scratch, const std::string& tag) {
    std::vector<std::string> command{"ip", "netns", "exec", ns};
    command.insert(command.end(), argv.begin(), argv.end());
    return LabProcess::Start(command, scratch, tag);
}

void NetnsLab::TearDown() {
    // Deleting a namespace takes its veth end, and with it the peer.
    for (auto ns = made_.rbegin(); ns != made_.rend(); ++ns) RunQuietly({"ip", "netns", "del", *ns});
    made_.clear();
}

void NetnsLab::RemoveAbandonedLabs() {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(NetnsFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.rfind(LabPrefix, 0) != 0) continue;
        const std::string rest = name.substr(std::string(LabPrefix).size());
        // atol stops at the first non-digit, so "1234-0-phone" gives 1234; a name without a
        // leading number gives 0 and is left alone.
        const pid_t owner = static_cast<pid_t>(std::atol(rest.c_str()));
        if (owner > 0 && !ProcessAlive(owner)) RunQuietly({"ip", "netns", "del", name});
    }
}

}  // namespace app::e2e
