/*
 * Switches off, for the calling thread, the capabilities that let root pass over file permissions,
 * and switches them on again when the object is destroyed.
 */
#include "support/FilePermissionsApply.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vorimo::test {

#if defined(Q_OS_LINUX)
namespace {

// The rights that let a process read and write files whatever their permissions say.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool setOverrides(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // Only permitted rights can be made effective; asking for more would make capset fail.
    if (on)
        data[0].effective |= kOverrides & data[0].permitted;
    else
        data[0].effective &= ~kOverrides;
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

FilePermissionsApply::FilePermissionsApply() {
    // Stays false unless rights were really dropped, so the destructor leaves an ordinary user's
    // thread alone.
    m_dropped = geteuid() == 0 && setOverrides(false);
}

FilePermissionsApply::~FilePermissionsApply() {
    if (m_dropped)
        setOverrides(true);
}
#else
FilePermissionsApply::FilePermissionsApply() = default;
FilePermissionsApply::~FilePermissionsApply() = default;
#endif

} // namespace vorimo::test
