#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "LabProcess.h"

namespace app::e2e {

// Three network namespaces made for one test: a phone and a device, each with one veth into a
// bridge living in the third, on a private /24 with a default route on each host's veth (without
// it the limited broadcast fails with "Network is unreachable"). Nothing links them to the
// machine's own interfaces. Everything goes away with the lab, also after a failed test; a lab
// whose test process died is removed by the next one.
class NetnsLab {
public:
    static constexpr const char* PhoneAddress = "10.231.7.2";
    static constexpr const char* DeviceAddress = "10.231.7.3";

    // Empty when labs can be made here; else why not (no root, no ip).
    static std::string WhyNotAvailable();

    // Throws std::runtime_error (after undoing what was made) when the lab cannot be built.
    NetnsLab();
    ~NetnsLab();
    NetnsLab(const NetnsLab&) = delete;
    NetnsLab& operator=(const NetnsLab&) = delete;

    const std::string& PhoneNs() const { return phone_; }
    const std::string& DeviceNs() const { return device_; }

    // Drops percent of the frames the bridge forwards, both ways: with netem where the kernel has it,
    // else with xdpFallback, an XDP object built to drop that share (none: no fallback). Throws
    // std::runtime_error when neither can be had.
    void SetLoss(int percent, const std::filesystem::path& xdpFallback = {});

    // Runs argv inside the namespace; stdout and stderr go to files named after tag in scratch.
    LabProcess Start(const std::string& ns, const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                     const std::string& tag);

private:
    void Build();
    void TearDown();
    static void RemoveAbandonedLabs();

    std::string prefix_;
    std::string phone_;
    std::string device_;
    std::string bridge_;
    std::vector<std::string> made_;
};

}  // namespace app::e2e
