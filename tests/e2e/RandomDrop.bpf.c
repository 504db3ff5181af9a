// Drops DROP_PERCENT % of the frames a bridge port receives, at random: packet loss for kernels
// that have XDP but no netem qdisc.
#include <linux/bpf.h>

static unsigned int (*bpf_get_prandom_u32)(void) = (void*)BPF_FUNC_get_prandom_u32;

__attribute__((section("xdp"), used)) int random_drop(struct xdp_md* frame) {
    (void)frame;
    return bpf_get_prandom_u32() % 100 < DROP_PERCENT ? XDP_DROP : XDP_PASS;
}

char _license[] __attribute__((section("license"), used)) = "GPL";
