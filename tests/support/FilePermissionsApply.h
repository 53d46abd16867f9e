#pragma once

namespace vorimo::test {

// While alive, file permissions hold for the calling thread even when the tests run as root,
// whose rights would otherwise let it write a read-only file: on Linux the thread sets aside its
// rights to override them, and takes them back at the end. Elsewhere it does nothing.
class FilePermissionsApply final {
public:
    FilePermissionsApply();
    ~FilePermissionsApply();
    FilePermissionsApply(const FilePermissionsApply&) = delete;
    FilePermissionsApply& operator=(const FilePermissionsApply&) = delete;

private:
    bool m_dropped = false;
};

} // namespace vorimo::test
