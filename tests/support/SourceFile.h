#pragma once

#include <QString>

namespace vorimo::test {

// A committed file of the source tree, by its path from the repository's root ("assets/seed/
// demo.chama.json"); empty when it is not there. The root is fixed when the test support is
// built, so a compiler cache shared between checkouts cannot point a test at another one.
QString sourceFile(const QString& fromRoot);

} // namespace vorimo::test
