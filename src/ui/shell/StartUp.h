#pragma once

namespace vorimo {

// The program: starts the toolkit and the shared services in order (en-US locale, the preference
// store, the error reporter, the one provider container with the opened store as its only
// override), then shows the window with the root view and runs until it quits. Returns the
// exit status.
int runVorimo(int argc, char** argv);

} // namespace vorimo
