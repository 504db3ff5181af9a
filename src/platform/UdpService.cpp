#include "platform/UdpService.h"

#include "platform/UdpServiceImpl.h"
#include "platform/UdpSocket.h"

namespace platform {

UdpService::UdpService() : impl_(std::make_shared<Impl>()) {
    Impl* loop = impl_.get();
    impl_->thread = std::thread([loop] { loop->io.run(); });
}

UdpService::~UdpService() { Stop(); }

void UdpService::Stop() {
    std::vector<std::weak_ptr<UdpSocket>> sockets;
    {
        std::lock_guard guard(impl_->lock);
        if (impl_->stopping) return;
        impl_->stopping = true;
        sockets.swap(impl_->sockets);
    }
    for (const std::weak_ptr<UdpSocket>& weak : sockets) {
        if (std::shared_ptr<UdpSocket> socket = weak.lock()) socket->Close();
    }
    // With every socket closed the loop runs out of work once their aborted
    // receives have been handed back, and the thread ends.
    impl_->work.reset();
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace platform
