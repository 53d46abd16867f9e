#pragma once

#include <Qt>

class QWidget;

namespace vorimo {

// Where focus lands when a page or a sheet opens, so that a screen reader says where the user
// is and never lands on an unnamed container: the selected tab of its tab bar, else its first
// heading (a title label, reached this way only, never by Tab), else its first control.
class FocusLanding final {
public:
    FocusLanding() = delete;

    // The widget of `root` focus lands on; nullptr when it holds none of them.
    static QWidget* targetIn(QWidget* root);
    // Focuses that widget; false when there is none.
    static bool focusIn(QWidget* root, Qt::FocusReason reason = Qt::OtherFocusReason);
    // The first heading of `root` with a text; nullptr when it has none. A page pushed for one
    // record (a member, a loan) lands there, on whose it is, before its tabs.
    static QWidget* headingIn(QWidget* root);
    // Whether `widget` is a heading with a text, one focus may land on though it is no Tab stop.
    static bool isHeading(const QWidget* widget);
    // Focuses the first field of `root` that shows an error (a TextField or a field in a
    // FieldFrame), where a screen reader reads its message; when that field holds the focus
    // already, its message is announced (ReaderNotice). False when no field shows an error.
    static bool focusFirstInvalid(QWidget* root);
};

} // namespace vorimo
