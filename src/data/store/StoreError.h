#pragma once

#include <stdexcept>
#include <string>

namespace vorimo {

// A failure of the database itself (a unique key violated, a file that cannot be written, ...)
// or a statement naming a table or column outside the schema.
class StoreError : public std::runtime_error {
public:
    // What went wrong, as far as the person using the program can do something about it.
    enum class Kind {
        Other,      // a fault of the program or of a value (an unknown column, a key already taken)
        Busy,       // another program holds the file locked
        ReadOnly,   // the file or its folder cannot be written
        Full,       // no room left on the disk
        Damaged,    // the file is not a database or is corrupt
        CannotOpen, // the file cannot be opened or made
        Disk,       // reading or writing the file failed
    };

    explicit StoreError(const std::string& message, Kind kind = Kind::Other)
        : std::runtime_error(message)
        , m_kind(kind) {}
    explicit StoreError(const char* message, Kind kind = Kind::Other)
        : std::runtime_error(message)
        , m_kind(kind) {}

    Kind kind() const noexcept { return m_kind; }
    // Whether the message tells a person what happened to the file and what to do (every kind
    // but Other, whose message is a developer's).
    bool isAboutTheFile() const noexcept { return m_kind != Kind::Other; }

private:
    Kind m_kind;
};

} // namespace vorimo
