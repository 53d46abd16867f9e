#pragma once

#include <QString>

class QWidget;

namespace vorimo {

// What a control is for, so that the user's place can be found again after the content around
// it is built anew: "mark:M011", "claim:12:approve", "row:L004". A screen names its controls;
// the layer that rebuilds a page (its body, a column, an overlay) looks for the same name in the
// new content. A key needs to be unique only within the content that is rebuilt together.
class FocusKey final {
public:
    FocusKey() = delete;

    static void set(QWidget* control, const QString& key);
    // Empty when the control has no key.
    static QString of(const QWidget* control);
    // The nearest of `control` and its ancestors up to (not beyond) `scope` that has a key;
    // nullptr when none has.
    static QWidget* keyedAncestor(QWidget* control, const QWidget* scope);
    // The first widget below `scope` whose key is `key`; nullptr when none is.
    static QWidget* find(const QWidget* scope, const QString& key);
};

} // namespace vorimo
