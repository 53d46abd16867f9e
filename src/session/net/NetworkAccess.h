#pragma once

class QNetworkAccessManager;

namespace vorimo {

// The one QNetworkAccessManager of the GUI thread, shared by every client so that connections are
// reused. It keeps no cookies (the bearer token is the only credential) and follows redirects only
// within the same origin, so the Authorization header never leaves for another host. Created on
// first use and owned by the application object.
QNetworkAccessManager* networkAccess();

} // namespace vorimo
