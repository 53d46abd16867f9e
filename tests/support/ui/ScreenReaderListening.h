#pragma once

namespace vorimo::test {

// Turns Qt's accessibility on or off as a platform bridge does when a screen reader connects or
// leaves. Only while it is on does Qt hand accessibility events to update handlers (the kit's
// event screen, a test's recorder); offscreen, nothing turns it on otherwise. Returns whether
// Qt is then on as asked.
bool setScreenReaderListening(bool on);

} // namespace vorimo::test
