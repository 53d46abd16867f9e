#include "support/main/TestMain.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vorimo::test {
namespace {

std::map<std::string, TestMainFunction>& registeredMains() {
    static std::map<std::string, TestMainFunction> mains;
    return mains;
}

} // namespace

bool registerTestMain(const char* name, TestMainFunction run) {
    return registeredMains().emplace(name, run).second;
}

} // namespace vorimo::test

// Usage: <program> TestClass [Qt Test arguments]. The class runs as if it were a program named
// after it beside this one (its application name, and what Qt Test prints, stay the class's).
int main(int argc, char* argv[]) {
    const auto& mains = vorimo::test::registeredMains();
    const auto found = argc >= 2 ? mains.find(argv[1]) : mains.end();
    if (found == mains.end()) {
        std::fprintf(stderr, "usage: %s TestClass [Qt Test arguments]\ntest classes:", argv[0]);
        for (const auto& [name, run] : mains)
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::string program = argv[0];
    const std::size_t slash = program.find_last_of("/\\");
    program = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + found->first;
    std::vector<char*> arguments{program.data()};
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}
