#pragma once

namespace vorimo::bench {

// The largest resident memory the process has used so far, in megabytes (MiB); 0 when the
// platform cannot tell.
double peakMemoryMb();

} // namespace vorimo::bench
