// A program that is not the owner of what another program leaves in a shared folder: a library
// loaded into it ahead of everything else (LD_PRELOAD) gives up, as the program starts and
// before any thread of it runs, root's right to read and write any file whatever its mode
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH). A file another program makes unreadable (mode 000)
// is then one this program cannot open, as on a share that takes files but does not give them
// back to this user. Its own files it keeps reaching as their owner.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void GiveUpTheOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return;
  for (const unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    const unsigned bit = 1u << (cap % 32);
    data[cap / 32].effective &= ~bit;
    data[cap / 32].permitted &= ~bit;
    data[cap / 32].inheritable &= ~bit;
  }
  syscall(SYS_capset, &header, data);
}

}  // namespace
